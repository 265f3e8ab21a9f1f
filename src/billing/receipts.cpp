/*
 * Stores and deletes receipts through one `rt::Posting` and carries each one into the bills, the
 * contract and the cheque register. The completion drops blank lines and fills in the cheque
 * fields that the register later copies. Each effect has a forward and a backward form, chosen by
 * the direction. The register has one row per cheque number, so receipts that hold the same cheque
 * take the row over from each other.
 */
#include "billing/receipts.h"

#include "billing/amounts.h"
#include "billing/settings.h"
#include "data/ck/cheques.h"
#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "data/eg/receipts.h"
#include "runtime/workstation.h"

namespace billing {
namespace {

using namespace eg;
using ck::checkin;
using rt::Direction;
using rt::Document;

/// The status of a cheque that has come with a receipt. A register row that is further on is never deleted.
constexpr int chequeReceived = 1;
constexpr auto notSaved = "S存檔不成功,請重存!";

QString checkSave(const Document& receipt, const Document*) {
    if (const auto bill = rt::repeatedValue(receipt.linesIn(chitem), chitem.debtno))
        return "W請款單號 " + bill->text() + " 重複,請修正後再存檔";
    // Two cheques with one number would share a single register row, and the later would overwrite
    // the earlier.
    if (const auto cheque = rt::repeatedValue(receipt.linesIn(egcheckin), egcheckin.checkno))
        return "W票據號碼 " + cheque->text() + " 重複,請修正後再存檔";
    return {};
}

void complete(Document& receipt, const Document*) {
    const db::Row& header = receipt.header;
    db::Rows& lines = receipt.linesIn(chitem);
    // Lines without a bill number go first, since `payBillsAndContract` finds the bill by that
    // number.
    std::erase_if(lines, [](const db::Row& line) { return line[chitem.debtno].isEmpty(); });
    for (db::Row& line : lines)
        line.set(chitem.datadate, header[egcashin.datadate]);

    db::Rows& cheques = receipt.linesIn(egcheckin);
    std::erase_if(cheques, [](const db::Row& cheque) { return cheque[egcheckin.checkno].isEmpty(); });
    const QString owner = rt::database().lookUp(cont1.ctmno, cont1.engeno, header[egcashin.engeno]);
    // `enterInRegister` copies these fields from the cheque and not from the receipt or the
    // contract, so they have to be set before the effects run.
    for (db::Row& cheque : cheques) {
        cheque.set(egcheckin.ctmno, owner)
            .set(egcheckin.datadate, header[egcashin.datadate])
            .set(egcheckin.outchk, chequeReceived)
            .set(egcheckin.rem, "工程");
    }
}

void payBillsAndContract(db::Transaction& transaction, const Document& receipt, Direction direction) {
    for (const db::Row& line : receipt.linesIn(chitem)) {
        transaction.updateAll(debt, debt.debtno == line[chitem.debtno], [&](db::Row& bill) {
            bill.add(debt.moneypay, signedBy(direction, line[chitem.tpay]))
                .add(debt.discount, signedBy(direction, line[chitem.tdis]));
            // The rest must follow the two additions, as `openRest` reads both fields. For a total
            // of 1000 with 300 received, a line paying 200 and allowing 50 leaves 1000 - 500 - 50
            // = 450.
            bill.set(debt.unpay1, openRest(bill));
        });
    }
    // The contract moves by the amounts in the header, so money that no line assigns to a bill
    // still counts for it.
    transaction.updateAll(cont1, cont1.engeno == receipt.header[egcashin.engeno], [&](db::Row& contract) {
        contract.add(cont1.moneypay, signedBy(direction, moneyOf(receipt.header)))
            .add(cont1.discount, signedBy(direction, receipt.header[egcashin.dispay]));
    });
}

/// The register knows a cheque by its number alone, so the row is taken over from whichever receipt wrote it.
void enterInRegister(db::Transaction& transaction, const db::Row& cheque) {
    const std::optional<db::Row> known = transaction.database().find(checkin.checkno, cheque[egcheckin.checkno]);
    // Starting from the known row keeps the values of register fields that aren't set below.
    db::Row entry = known.value_or(db::Row(checkin));
    entry.set(checkin.checkno, cheque[egcheckin.checkno])
        .set(checkin.cashino, cheque[egcheckin.cashino])
        .set(checkin.amount, cheque[egcheckin.amount])
        .set(checkin.cashdate, cheque[egcheckin.cashdate])
        .set(checkin.paybank, cheque[egcheckin.paybank])
        .set(checkin.outplace, cheque[egcheckin.outplace])
        .set(checkin.accno, cheque[egcheckin.accno])
        .set(checkin.cashday, cheque[egcheckin.cashday])
        .set(checkin.datadate, cheque[egcheckin.datadate])
        .set(checkin.ctmno, cheque[egcheckin.ctmno])
        .set(checkin.outchk, cheque[egcheckin.outchk])
        .set(checkin.rem, "工程轉入");
    // The update needs the row as it was read as well as the changed copy, so `known` must stay
    // untouched.
    if (known)
        transaction.update(*known, entry);
    else
        transaction.insert(entry);
}

/// A row that was taken over goes back to a receipt that still holds the cheque.
void withdrawFromRegister(db::Transaction& transaction, const db::Row& cheque) {
    const QString number = cheque[egcheckin.checkno];
    const QString receipt = cheque[egcheckin.cashino];
    // Both number and receipt must match. If receipts A and B hold the same cheque and B entered
    // it last, withdrawing A's leaves the row alone, while withdrawing B's removes it and enters
    // A's again.
    const db::Condition own = checkin.checkno == number && checkin.cashino == receipt;
    // Zero rows removed means that the row names another receipt, is further on or doesn't exist,
    // so there is nothing to hand back.
    if (transaction.removeAll(checkin, own && checkin.outchk <= chequeReceived) == 0)
        return;
    const db::Query others = db::from(egcheckin).where(egcheckin.checkno == number && egcheckin.cashino != receipt);
    if (const auto other = transaction.database().first(others.reversed()))
        enterInRegister(transaction, *other);
}

void mirrorCheques(db::Transaction& transaction, const Document& receipt, Direction direction) {
    // Both functions have the same signature, so the direction picks one of them for each cheque.
    for (const db::Row& cheque : receipt.linesIn(egcheckin))
        (direction == Direction::Apply ? enterInRegister : withdrawFromRegister)(transaction, cheque);
}

QString saveFailed(const std::vector<bool>& written) {
    QString message = notSaved;
    // Adds one digit per entry of `written`, 0 for success and 1 for failure: true, false, true
    // ends the message in 010.
    for (const bool succeeded : written)
        message += succeeded ? '0' : '1';
    return message;
}

const rt::Posting posting{
    .number = egcashin.tradeno,
    .lineLinks = {chitem.tradeno, egcheckin.cashino},
    .numbering = &receiptNumbers,
    .checkSave = checkSave,
    .complete = complete,
    .effects = {payBillsAndContract, mirrorCheques},
    .noNumber = "S請輸入單號",
    .saveFailed = saveFailed,
    .saveRefused = notSaved,
    .eraseFailed = notSaved,
    .figures = &receiptFigures,
};

} // namespace

// `posting` above keeps only the address, so it can refer to this before its definition. The
// `extern` declaration in the header gives the constant its external linkage.
const rt::Figures receiptFigures{{egcashin.saleprice, "沖抵帳款", totalOf}};

rt::Outcome saveReceipt(db::Record& header, db::Buffer& lines, db::Buffer& cheques) {
    // The buffers stand in the same order as the `lineLinks` of `posting`: bill lines first, then
    // cheques.
    return posting.save(header, {&lines, &cheques});
}

rt::Outcome eraseReceipt(const db::Row& header) {
    return posting.erase(header);
}

} // namespace billing
