/*
 * Stores and deletes bills through one `rt::Posting`, which is given the checks, the completion of
 * the document and the effects on other tables. The completion settles the received amounts, the
 * project and the keys of the lines. The effects then move the billed sums of the work lines and
 * the claim on an instalment, forwards or backwards by the direction. The warning before a save
 * uses the same quantity check as the refusal.
 */
#include "billing/bills.h"

#include "billing/amounts.h"
#include "billing/loading.h"
#include "billing/settings.h"
#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "data/eg/receipts.h"
#include "runtime/line_keys.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

namespace billing {
namespace {

using namespace eg;
using rt::Document;

/// Names the work lines that the bill would take beyond their contract quantity; empty when there is none.
QString overBilled(const Document& bill, const Document* stored) {
    const QString project = bill.header[debt.engeno];
    std::map<int, Decimal> added; // by work line
    // Several lines may bill the same work line, so their quantities are added up before the
    // comparison.
    for (const db::Row& line : bill.linesIn(debtitem))
        added[line[debtitem.cpkno]] += line[debtitem.shipqty];
    // The work line's `shipqty` already includes what the stored bill took, so that part is
    // deducted. With 100 in the contract, 60 billed, 20 of them by this bill, and 70 now on it, 70
    // - 20 = 50 exceeds the 40 left, and the line is named. Stored lines of another project, or of
    // work lines that the bill has dropped, play no part.
    for (const db::Row& line : stored ? stored->linesIn(debtitem) : db::Rows()) {
        if (line[debtitem.engeno] == project && added.contains(line[debtitem.cpkno]))
            added[line[debtitem.cpkno]] -= line[debtitem.shipqty];
    }

    QString keys;
    for (const auto& [key, quantity] : added) {
        // A work line that isn't found counts as a blank one with nothing left, so a positive
        // added quantity is reported.
        const db::Row work = rt::database().first(workLine(project, key)).value_or(db::Row(citem));
        if (quantity > work[citem.tradeqty] - work[citem.shipqty])
            keys += QString::number(key) + ",";
    }
    return keys.isEmpty() ? keys : "S合約序" + keys + "(本次請款總數+已請款數)>合約總數";
}

/// A retention typed over what is due would store a bill below what it is due; one that the lines leave is theirs.
QString retentionOverDue(const Document& bill) {
    const db::Row& header = bill.header;
    const rt::Figure& retention = *billFigures.find(debt.saprice);
    // A worked-out retention may exceed the due: lines worth 0 that bill -200 give a retention of
    // 200, and that passes.
    if (header[debt.saprice] <= header[debt.satamo] || !billFigures.isTypedOver(retention, rt::Sheet(bill)))
        return {};
    const int decimals = rt::decimals().amount;
    return QString("W保留款額 %1 大於應請金額 %2,請修正後再存檔")
        .arg(header[debt.saprice].toGrouped(decimals), header[debt.satamo].toGrouped(decimals));
}

QString checkSave(const Document& bill, const Document* stored) {
    // The retention is checked whatever the over-billing setting says; the quantities can stop a
    // save only under `Refused`.
    if (QString why = retentionOverDue(bill); !why.isEmpty())
        return why;
    return overBilling() == OverBilling::Refused ? overBilled(bill, stored) : QString();
}

db::Query receiptLinesFor(const db::Row& bill) {
    return db::from(chitem).where(chitem.debtno == bill[debt.debtno]);
}

QString checkErase(const Document& bill) {
    const std::optional<db::Row> line = rt::database().first(receiptLinesFor(bill.header));
    return line ? "W此請款單已在收款單 " + (*line)[chitem.tradeno] + " 沖帳,不可刪除" : QString();
}

void takeReceived(db::Row& bill, const Document* stored) {
    if (stored) {
        // The stored amounts replace those in the header being saved, which may be out of date if
        // a receipt was saved since it was loaded.
        bill.set(debt.moneypay, stored->header[debt.moneypay]).set(debt.discount, stored->header[debt.discount]);
        return;
    }
    // A receipt may still name a number whose bill was deleted while the receipt was being typed.
    const db::Rows lines = rt::database().rows(receiptLinesFor(bill));
    bill.set(debt.moneypay, db::sum(lines, chitem.tpay)).set(debt.discount, db::sum(lines, chitem.tdis));
}

void complete(Document& bill, const Document* stored) {
    db::Row& header = bill.header;
    takeReceived(header, stored);

    db::Rows& lines = bill.linesIn(debtitem);
    if (!keepsZeroLines.is('1')) {
        // Both must be zero: a line with an amount but no quantity still bills something and
        // stays.
        std::erase_if(lines, [](const db::Row& line) {
            return line[debtitem.shipqty].isZero() && line[debtitem.debtamt].isZero();
        });
    }
    // `billWorkLines` finds the work line by the project on the bill line, not by the one in the
    // header.
    for (db::Row& line : lines)
        line.set(debtitem.engeno, header[debt.engeno]);
    numberLines(header, lines);
}

void billWorkLines(db::Transaction& transaction, const Document& bill, rt::Direction direction) {
    for (const db::Row& line : bill.linesIn(debtitem)) {
        // The amounts are added to the row's present values, so what other bills have put there is
        // kept. Nothing changes where no work line matches.
        transaction.updateAll(citem, workLine(line[debtitem.engeno], line[debtitem.cpkno]).condition,
                              [&](db::Row& work) {
                                  work.add(citem.shipqty, rt::signedBy(direction, line[debtitem.shipqty]))
                                      .add(citem.debtamt, rt::signedBy(direction, line[debtitem.debtamt]));
                              });
    }
}

void claimInstalment(db::Transaction& transaction, const Document& bill, rt::Direction direction) {
    const db::Row& header = bill.header;
    // Project, phase and billing item together name an instalment; the bill keeps no key of it.
    const db::Condition named = citemip.engeno == header[debt.engeno] && citemip.secno == header[debt.secno] &&
                                citemip.payno == header[debt.payno];
    if (direction == rt::Direction::Reverse) {
        // An instalment that was renamed since keeps the number for as long as there is such a bill.
        const bool deleted = !transaction.database().reread(header);
        // The number has to match in both cases, so an instalment that another bill has claimed is
        // left alone. After a deletion it is enough by itself, which also frees an instalment
        // whose phase or billing item has changed.
        transaction.updateAll(citemip, citemip.debtno == header[debt.debtno] && (deleted ? db::Condition() : named),
                              [](db::Row& instalment) { instalment.set(citemip.debtno, {}); });
    } else if (const auto instalment = transaction.database().first(db::from(citemip).where(named))) {
        transaction.update(*instalment, db::Row(*instalment).set(citemip.debtno, header[debt.debtno]));
    }
}

const rt::Posting posting{
    .number = debt.debtno,
    .lineLinks = {debtitem.debtno},
    .numbering = &billNumbers,
    .checkSave = checkSave,
    .checkErase = checkErase,
    .complete = complete,
    .effects = {billWorkLines, claimInstalment},
    .noNumber = "W請款單號未輸入",
    .saveFailed = [](const std::vector<bool>&) { return "S存檔不成功,請重存!"; },
    .eraseFailed = "S刪除不成功,請重來!",
    .namesLine =
        [](const db::Row& line) {
            return QString("合約序 %1(%2)").arg(line[debtitem.cpkno]).arg(line[debtitem.edname].trimmed());
        },
    .figures = &billFigures,
};

} // namespace

rt::Outcome saveBill(db::Record& header, db::Buffer& lines) {
    const rt::LineKeys keys{debt.imaxno, {debtitem.pkno}};
    // The shared description is constant, so what belongs to this one save goes into a copy. The
    // copy refers to `keys` and `header` and must not outlive this call.
    rt::Posting saving = posting;
    saving.drawnKeys = &keys;
    saving.complete = [&](Document& bill, const Document* stored) {
        // The keys of lines that another save has added meanwhile stay theirs.
        if (stored)
            keys.moveAhead(bill, *stored, header.original().front()[debt.imaxno], header[debt.imaxno]);
        // The keys have to be moved first, because `numberLines` starts from the `imaxno` and the
        // line keys that it finds.
        complete(bill, stored);
    };
    return saving.save(header, {&lines});
}

rt::Outcome eraseBill(const db::Row& header) {
    return posting.erase(header);
}

QString overBillingWarning(const db::Row& header, const db::Rows& lines) {
    if (overBilling() != OverBilling::Warned || header[debt.debtno].isEmpty())
        return {};
    // The stored bill is needed so that a bill opened again isn't counted twice against the
    // contract.
    const std::optional<Document> stored = posting.stored(header);
    return overBilled({header, {{&debtitem, lines}}}, stored ? &*stored : nullptr);
}

} // namespace billing
