#include "contract/saving.h"

#include "contract/project.h"
#include "runtime/posting.h"

namespace contract {
namespace {

const db::Row* firstWith(const db::Rows& rows, const db::Condition& condition) {
    const auto found = std::ranges::find_if(rows, [&](const db::Row& row) { return condition.matches(row); });
    return found == rows.end() ? nullptr : &*found;
}

/// Null for a row that has been added since the rows were read.
const db::Row* sameRowIn(const db::Rows& rows, const db::Row& row) {
    const auto found = std::ranges::find(rows, row.id(), &db::Row::id);
    return row.id() == 0 || found == rows.end() ? nullptr : &*found;
}

void keepReceived(db::Row& header, const db::Row& stored) {
    const db::Columns notTyped{cont1.moneypay, cont1.discount, cont1.preamount, cont1.dmark};
    for (const db::Column& field : notTyped)
        header.setValue(field, stored.value(field));
}

/// A billed quantity that the user has typed over stands.
void keepBilled(db::Rows& lines, const db::Rows& asRead, const db::Rows& stored) {
    for (db::Row& line : lines) {
        const db::Row* read = sameRowIn(asRead, line);
        const db::Row* now = read ? firstWith(stored, citem.pkno == (*read)[citem.pkno]) : nullptr;
        if (!now)
            continue;
        if (line[citem.shipqty] == (*read)[citem.shipqty])
            line.set(citem.shipqty, (*now)[citem.shipqty]);
        line.set(citem.debtamt, (*now)[citem.debtamt]);
    }
}

/// Another save gives every instalment a new identity; it is then known as bills know it, by its period and item.
void keepBillNumbers(db::Rows& instalments, const db::Rows& asRead, db::Rows stored) {
    for (db::Row& instalment : instalments) {
        const db::Row* read = sameRowIn(asRead, instalment);
        const db::Row* now = sameRowIn(stored, instalment);
        if (read && !now)
            now = firstWith(stored, citemip.secno == (*read)[citemip.secno] && citemip.payno == (*read)[citemip.payno]);
        if (read && !now)
            now = firstWith(stored, citemip.debtno == (*read)[citemip.debtno]);
        instalment.set(citemip.debtno, now ? (*now)[citemip.debtno] : QString());
        if (now)
            stored.erase(stored.begin() + (now - stored.data()));
    }
}

/// Bills know a line by its key, so the keys drawn here move past those that another save has given out meanwhile.
void moveNewKeys(rt::Document& typed, int lastKeyRead, int lastKeyStored) {
    const int shift = std::max(0, lastKeyStored - lastKeyRead);
    for (const db::Integer* key : {&citem.pkno, &citemi.pkno})
        for (db::Row& row : typed.linesIn(key->table()))
            if (row[*key] > lastKeyRead)
                row.set(*key, row[*key] + shift);
    typed.header.set(cont1.imaxno, typed.header[cont1.imaxno] + shift);
}

template <class Lines>
void stamp(rt::Document& typed, const Lines& table) {
    for (db::Row& row : typed.linesIn(table))
        row.set(table.ctmno, typed.header[cont1.ctmno]).set(table.tradedate, typed.header[cont1.tradedate]);
}

void complete(const Contract& edited, rt::Document& typed, const rt::Document* stored) {
    stamp(typed, citem);
    stamp(typed, citemi);
    stamp(typed, citemip);
    if (!stored)
        return;
    keepReceived(typed.header, stored->header);
    keepBilled(typed.linesIn(citem), edited.lines.original(), stored->linesIn(citem));
    keepBillNumbers(typed.linesIn(citemip), edited.instalments.original(), stored->linesIn(citemip));
    moveNewKeys(typed, edited.header.original().front()[cont1.imaxno], stored->header[cont1.imaxno]);
}

QString objection(const rt::Document& typed, const rt::Document* stored) {
    if (!stored && numbering.needsDate() && typed.header[cont1.tradedate].isNull())
        return u'W' + noDateMessage;
    if (!projectRecordHolds(typed.header))
        return QString("W合約總計 %1 太大,無法存檔").arg(typed.header[cont1.tamount].toString());
    return {};
}

QString failureMessage(const std::vector<bool>& written) {
    enum Write { Header, Lines, SubLines, Instalments, Project, Case };
    QString message = "S存檔不成功,請重存!";
    for (const Write write : {Header, Lines, Project, SubLines, Instalments, Case})
        message += written[write] ? u'0' : u'1';
    return message;
}

/// The project record and the case are written over, so a save has nothing to reverse.
rt::Effect on(rt::Direction wanted, void (*write)(db::Transaction&, const db::Row& header)) {
    return [=](db::Transaction& transaction, const rt::Document& document, rt::Direction direction) {
        if (direction == wanted)
            write(transaction, document.header);
    };
}

db::Columns lineLinks() {
    return {citem.engeno, citemi.engeno, citemip.engeno};
}

} // namespace

rt::Outcome save(Contract& contract) {
    contract.tidyUp();
    const rt::Posting posting{
        .number = cont1.engeno,
        .lineLinks = lineLinks(),
        .numbering = &numbering,
        .date = &cont1.tradedate,
        .checkSave = objection,
        .complete = [&](rt::Document& typed, const rt::Document* stored) { complete(contract, typed, stored); },
        .effects = {on(rt::Direction::Apply, writeProjectRecord), on(rt::Direction::Apply, writeCase)},
        .noNumber = "W請輸入單號",
        .saveFailed = failureMessage,
    };
    return posting.save(contract.record, {&contract.lines, &contract.subLines, &contract.instalments});
}

rt::Outcome erase(const db::Row& header) {
    const rt::Posting posting{.number = cont1.engeno,
                              .lineLinks = lineLinks(),
                              .effects = {on(rt::Direction::Reverse, removeProjectRecord)},
                              .eraseFailed = "S存檔不成功!請重存!"};
    return posting.erase(header);
}

} // namespace contract
