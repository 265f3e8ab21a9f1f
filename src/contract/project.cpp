/*
 * Copies a contract's header into a project row and a case row that carry the same number. Both
 * writers go through writeRowOf, which finds or starts the row, lets the caller fill it, and then
 * updates or inserts it in the given transaction. projectRecordHolds is asked before the write, so
 * that a total too large for the project row refuses the save.
 */
#include "contract/project.h"

#include "data/eg/contract.h"
#include "data/eg/project.h"
#include "data/ga/cases.h"
#include "platform/core/big5.h"
#include "runtime/settings.h"

namespace contract {
namespace {

using eg::cont1;
using eg::enge;

constexpr rt::Setting caseLinks{'6', 101, 2}; // either '1' links

void writeRowOf(db::Transaction& transaction, const db::Text& key, const db::Row& header,
                const std::function<void(db::Row&)>& fill) {
    const auto stored = transaction.database().find(key, header[cont1.engeno]);
    db::Row row = stored.value_or(db::Row(key.table()).set(key, header[cont1.engeno]));
    fill(row);
    if (stored)
        transaction.update(*stored, row);
    else
        transaction.insert(row);
}

} // namespace

bool projectRecordHolds(const db::Row& header) {
    return enge.amount.holds(header[cont1.tamount].rounded());
}

void writeProjectRecord(db::Transaction& transaction, const db::Row& header) {
    writeRowOf(transaction, enge.engeno, header, [&header](db::Row& project) {
        project.set(enge.condate, header[cont1.tradedate])
            .set(enge.amount, header[cont1.tamount])
            .set(enge.unpay, header[cont1.tamount])
            .set(enge.uamount, header[cont1.amount])
            .set(enge.taxmark, header[cont1.taxmark].toInt());
        // copyByName fills a scratch row, from which only the listed columns are taken; copying
        // straight into the project would also overwrite any other column whose name the header
        // shares.
        const db::Row namesakes = db::Row(enge).copyByName(header);
        const db::Columns copied{enge.tax,     enge.salesno, enge.engename, enge.address, enge.contact,
                                 enge.tel1,    enge.fax1,    enge.rem,      enge.ctmno,   enge.pauseflag,
                                 enge.clsmark, enge.deptno,  enge.tkindno};
        for (const db::Column& field : copied)
            project.setValue(field, namesakes.value(field));
    });
}

void removeProjectRecord(db::Transaction& transaction, const db::Row& header) {
    transaction.removeAll(enge, enge.engeno == header[cont1.engeno]);
}

void writeCase(db::Transaction& transaction, const db::Row& header) {
    using ga::case_;
    if (!caseLinks.text().contains(u'1'))
        return;
    // Each value is padded to its field's width, so that the labels after it keep their place.
    const auto padded = [&header](const db::Text& field) { return big5::padRight(header[field], field.width()); };
    // The memo is composed afresh at each save, so text added to it in the case does not last.
    writeRowOf(transaction, case_.caseno, header, [&](db::Row& row) {
        row.set(case_.casename, header[cont1.engename]);
        row.set(case_.memo, "工程名稱:" + padded(cont1.engename) + "\r地址:" + padded(cont1.address) + "\r連絡人:" +
                                padded(cont1.contact) + " 電話:" + padded(cont1.tel1) + " 傳真:" + padded(cont1.fax1));
    });
}

} // namespace contract
