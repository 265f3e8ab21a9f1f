/*
 * Answers small questions about master records and copies code tables into their mirror tables.
 * The customer and supplier field lists are built from one shared template, so a field added there
 * is copied for both. The two mirror functions write through the caller's transaction, so their
 * deletions and insertions stand or fall with it, and settings decide whether they write at all.
 */
#include "masterdata/records.h"

#include "data/ga/departments.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "data/st/references.h"
#include "data/st/suppliers.h"
#include "runtime/settings.h"

namespace masterdata {
namespace {

/// '0' leaves ga::dept alone and '1' replaces it; otherwise it only gains the codes that it lacks.
constexpr rt::Setting departmentMirror{'1', 297};
// '1' switches the mirroring off; with another value mirrorCategories() runs.
constexpr rt::Setting noCategoryMirror{'6', 103};

// The template works by member names, so a Party needs each field listed here under the same name.
// The caller's own fields stay in front.
template <class Party>
db::Columns copiedPartyFields(const Party& party, db::Columns own) {
    own.insert(own.end(),
               {party.addressr, party.addressc, party.addresss, party.email, party.tel1, party.tel2, party.fax1,
                party.fax2, party.paytype, party.payday, party.debtday, party.rem, party.idno, party.shortname,
                party.president, party.attention, party.mobtel, party.credit, party.countryno});
    return own;
}

} // namespace

db::Columns copiedCustomerFields() {
    using st::ctm;
    return copiedPartyFields(ctm, {ctm.ctmname, ctm.addresss2, ctm.addresss3, ctm.taxmark, ctm.salesno2, ctm.ctmkname,
                                   ctm.outside, ctm.taccount, ctm.areano, ctm.placeno, ctm.discrate});
}

db::Columns copiedSupplierFields() {
    return copiedPartyFields(st::sup, {st::sup.supname, st::sup.curtype});
}

db::Columns copiedGoodsFields() {
    using st::goods;
    return {goods.goodname, goods.spec,   goods.kindno, goods.unit,      goods.punit1,   goods.punit2, goods.gw,
            goods.gwunit,   goods.pquan1, goods.pquan2, goods.listprice, goods.safeqty,  goods.stocks, goods.cost,
            goods.desc2,    goods.supno,  goods.model,  goods.size1,     goods.gbarcode, goods.sgoodno};
}

// The record is left out by its key, so it never matches itself. nullopt means that no other
// record has the value.
std::optional<QString> otherWithSame(db::Database& database, const db::Row& record, const db::Text& field,
                                     const db::Text& key) {
    const auto other = database.first(db::from(key.table()).where(field == record[field] && key != record[key]));
    return other ? std::optional((*other)[key]) : std::nullopt;
}

QStringList numbersToDial(const QStringList& numbers, const QString& list) {
    QStringList all;
    // Text after the last comma of `list` is left out: "12,34,56" yields 12 and 34. Without a
    // comma lastIndexOf() gives -1, so left(0) takes nothing. Repeated numbers stay.
    for (const QString& given : numbers + QStringList{list.left(list.lastIndexOf(u',') + 1)})
        for (const QString& number : given.split(u','))
            if (!number.trimmed().isEmpty())
                all << number.trimmed();
    return all;
}

void mirrorDepartments(db::Transaction& transaction, const db::Rows& departments) {
    using ga::dept;
    if (departmentMirror.is('0'))
        return;
    if (departmentMirror.is('1'))
        transaction.removeAll(dept);
    for (const db::Row& department : departments) {
        const db::Row copy = db::Row(dept).copyByName(department);
        // A code already in ga::dept keeps its stored row, even if the name differs.
        if (!transaction.database().find(dept.deptno, copy[dept.deptno]))
            transaction.insert(copy);
    }
}

void mirrorCategories(db::Transaction& transaction, const db::Rows& categories) {
    if (noCategoryMirror.is('1'))
        return;
    // The table is emptied first and the insertions look for no existing code, so the rows passed
    // in should not repeat one.
    transaction.removeAll(st::tkind);
    for (const db::Row& category : categories)
        transaction.insert(db::Row(st::tkind).copyByName(category));
}

} // namespace masterdata
