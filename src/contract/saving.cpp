#include "contract/saving.h"

#include "contract/project.h"
#include "data/eg/billing.h"
#include "data/eg/receipts.h"
#include "runtime/line_keys.h"
#include "runtime/posting.h"
#include "runtime/workstation.h"

namespace contract {
namespace {

using eg::debt;
using eg::debtitem;
using eg::egcashin;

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

/// Receipts outlive their contract, so they may already name the number of a new one.
void sumReceived(db::Row& header) {
    const db::Rows receipts = rt::database().rows(db::from(egcashin).where(egcashin.engeno == header[cont1.engeno]));
    header.set(cont1.moneypay, db::sum(receipts, egcashin.cashpay) + db::sum(receipts, egcashin.checkpay))
        .set(cont1.discount, db::sum(receipts, egcashin.dispay));
}

/// Work lines that hold only the sums over the contract's bill lines, by their keys.
std::map<int, db::Row> sumBilled(const QString& number) {
    std::map<int, db::Row> sums;
    for (const db::Row& line : rt::database().rows(db::from(debtitem).where(debtitem.engeno == number))) {
        db::Row& sum = sums.try_emplace(line[debtitem.cpkno], citem).first->second;
        sum.add(citem.shipqty, line[debtitem.shipqty]).add(citem.debtamt, line[debtitem.debtamt]);
    }
    return sums;
}

/// Bills may also name a line that is not stored: a new one, or one that another save has dropped and this one brings
/// back. A billed quantity that the user has typed over stands, but for a line that comes back: it keeps the identity
/// that it had, or its key is no key drawn since `readCounter`, the counter as read, and what its bills bill is what it
/// holds.
void keepBilled(rt::Document& typed, const db::Rows& asRead, const db::Rows& stored, int readCounter) {
    std::optional<std::map<int, db::Row>> sums;
    for (db::Row& line : typed.linesIn(citem)) {
        const db::Row* now = firstWith(stored, citem.pkno == line[citem.pkno]);
        const bool comesBack = !now && (line.id() != 0 || line[citem.pkno] <= readCounter);
        if (!now && !sums)
            sums = sumBilled(typed.header[cont1.engeno]);
        if (!now)
            now = &sums->try_emplace(line[citem.pkno], citem).first->second;
        const db::Row* read = sameRowIn(asRead, line);
        if (comesBack || line[citem.shipqty] == (read ? (*read)[citem.shipqty] : 0))
            line.set(citem.shipqty, (*now)[citem.shipqty]);
        line.set(citem.debtamt, (*now)[citem.debtamt]);
    }
}

QString lastBillFor(const db::Row& instalment) {
    const db::Condition naming = debt.engeno == instalment[citemip.engeno] && debt.secno == instalment[citemip.secno] &&
                                 debt.payno == instalment[citemip.payno];
    const db::Rows bills = rt::database().rows(db::from(debt).where(naming));
    return bills.empty() ? QString() : bills.back()[debt.debtno];
}

/// Another save gives every instalment a new identity; it is then known as bills know it, by its period and item.
void keepBillNumbers(db::Rows& instalments, const db::Rows& asRead, db::Rows stored) {
    for (db::Row& instalment : instalments) {
        const db::Row* read = sameRowIn(asRead, instalment);
        const db::Row* now = sameRowIn(stored, instalment);
        if (read && !now)
            now = firstWith(stored, citemip.secno == (*read)[citemip.secno] && citemip.payno == (*read)[citemip.payno]);
        if (read && !now && !(*read)[citemip.debtno].isEmpty())
            now = firstWith(stored, citemip.debtno == (*read)[citemip.debtno]);
        instalment.set(citemip.debtno, now ? (*now)[citemip.debtno] : read ? lastBillFor(instalment) : QString());
        if (now)
            stored.erase(stored.begin() + (now - stored.data()));
    }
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
    if (!stored) {
        worklines::countSubLines(typed, documentFields);
        sumReceived(typed.header);
        return keepBilled(typed, {}, {}, 0);
    }
    keepReceived(typed.header, stored->header);
    // The schedule's numbers are the places of its instalments, in the order merged with what another save stored.
    int place = 0;
    for (db::Row& instalment : typed.linesIn(citemip))
        instalment.set(citemip.line_no, ++place);
    keepBillNumbers(typed.linesIn(citemip), edited.instalments.original(), stored->linesIn(citemip));
    // Bills know a line by its key, so the keys drawn here move past those that another save has given out meanwhile.
    worklines::takeKeysPastOthers(typed, *stored, documentFields, edited.header);
    // Counted once the keys have moved: until then a line added here and one added there may share one.
    worklines::countSubLines(typed, documentFields);
    keepBilled(typed, edited.lines.original(), stored->linesIn(citem), edited.header.original().front()[cont1.imaxno]);
}

QString objection(const rt::Document& typed, const rt::Document* stored) {
    if (!stored && numbering.needsDate() && typed.header[cont1.tradedate].isNull())
        return u'W' + noDateMessage;
    if (!projectRecordHolds(typed.header))
        return QString("W合約總計 %1 太大,無法存檔").arg(typed.header[cont1.tamount].toString());
    return {};
}

constexpr auto notSaved = "S存檔不成功,請重存!";

QString failureMessage(const std::vector<bool>& written) {
    enum Write { Header, Lines, SubLines, Instalments, Project, Case };
    QString message = notSaved;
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
    const rt::LineKeys keys = worklines::lineKeys(documentFields);
    const rt::Posting posting{
        .number = cont1.engeno,
        .lineLinks = lineLinks(),
        .subLines = {{citem.pkno, citemi.pkno}},
        .drawnKeys = &keys,
        .numbering = &numbering,
        .date = &cont1.tradedate,
        .checkSave = objection,
        .complete = [&](rt::Document& typed, const rt::Document* stored) { complete(contract, typed, stored); },
        .effects = {on(rt::Direction::Apply, writeProjectRecord), on(rt::Direction::Apply, writeCase)},
        .noNumber = "W請輸入單號",
        .saveFailed = failureMessage,
        .saveRefused = notSaved,
        .figures = &contractFigures,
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
