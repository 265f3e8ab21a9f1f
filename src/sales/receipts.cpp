/*
 * Ties the general write-off posting to sales, customers and received cheques, and builds the
 * taking of counter cash on top of it. Ordinary receipts go straight to one shared posting.
 * `collectCash` extends its own copy of that posting with hooks that read the sale again during
 * the save; what it read earlier serves for early refusals and as a draft of the receipt.
 */
#include "sales/receipts.h"

#include "data/ck/cheques.h"
#include "data/st/customers.h"
#include "runtime/workstation.h"
#include "sales/sales.h"
#include "sales/settings.h"

namespace sales {
namespace {

using namespace st;
using ck::checkin;
using rt::Direction;
using rt::Document;
using rt::Outcome;

// Used for posting and, through `receipts()`, for printing a receipt, so a change here reaches
// both.
const trading::WriteOffKind kind{
    .header = {cashin, cashin.ctmno},
    .line = {cashtra},
    .slip = saleSlip,
    .cheques = {checkin, checkin.ctmno},
    .partnerKey = ctm.ctmno,
    .partnerName = ctm.ctmname,
    .numbering = receiptNumbers,
    .month = trading::MonthMatch::UpTo,
    .mismatch = "S 客戶代號與明細銷貨資料不合,請檢查,或重代銷貨資料",
    .usedCredit = &ctm.usecredit,
};

// Shared by the early check and the one during the save, so the user reads the same text whether
// the sale was settled long ago or a moment before.
constexpr auto settled = "S 此筆應收帳款已沖完!!";

} // namespace

const trading::WriteOffPosting& receiptPosting() {
    static const trading::WriteOffPosting instance(kind);
    return instance;
}

const trading::WriteOffKind& receipts() {
    return kind;
}

rt::Outcome saveReceipt(db::Record& header, db::Buffer& lines) {
    return receiptPosting().save(header, lines);
}

rt::Outcome eraseReceipt(const db::Row& header) {
    return receiptPosting().erase(header);
}

Outcome collectCash(const QString& tradeno, Decimal handed, Collected* collected) {
    // No number is typed for this receipt, so the numbering has to supply it.
    if (receiptNumbers.mode() != rt::DocumentNumbering::Mode::Serial)
        return Outcome::refused("S 此功能收款單單號需選擇自動流水號");
    if (handed < 0)
        return Outcome::refused(QString("W") + minusCash);
    db::Database& database = rt::database();
    const std::optional<db::Row> sale = database.find(outp.tradeno, tradeno);
    // A quick answer before anything is prepared. It does not settle the matter, since the sale
    // can still change until the save. A sale that is not found gets the same text.
    if (!sale || trading::balance(*sale, saleSlip) <= 0)
        return Outcome::refused(settled);

    Collected result;
    // Reads the sale anew at each call. Empty covers both a sale that is gone and one with nothing
    // left to pay.
    const auto owing = [&]() -> std::optional<db::Row> {
        const std::optional<db::Row> now = database.find(outp.tradeno, tradeno);
        return now && trading::balance(*now, saleSlip) > 0 ? now : std::nullopt;
    };
    // A copy, so the hooks below stay out of the shared posting that other receipts use.
    rt::Posting posting = receiptPosting().posting();
    posting.numbering = &receiptNumbers;
    posting.checkSave = [&](const Document&, const Document*) { return owing() ? QString() : QString(settled); };
    // Under the write lock: what the sale owes now, whatever this screen read before.
    posting.complete = [&](Document& receipt, const Document*) {
        // Dereferenced without a test, so `checkSave` must have passed first with no other write
        // in between.
        const db::Row now = *owing();
        // Another workstation may have given the sale to another customer since it was read.
        receipt.header.set(cashin.datadate, now[outp.tradedate])
            .set(cashin.ctmno, now[outp.ctmno])
            .set(cashin.monthsec, now[outp.monthsec])
            .set(cashin.curtype, now[outp.curtype])
            .set(cashin.exrate, now[outp.exrate]);
        // With 80 owing and 100 handed over, 80 is taken, 20 is change and 0 stays unpaid; with 50
        // handed over, 50 is taken, there is no change and 30 stays unpaid.
        result.taken = std::min(handed, trading::balance(now, saleSlip));
        result.change = handed - result.taken;
        result.unpaid = trading::balance(now, saleSlip) - result.taken;
        receipt.header.set(cashin.cashpay, result.taken).set(cashin.totpay, result.taken);
        // Relies on the single line appended below. Its amount must equal the header's total, so
        // both are replaced together.
        receipt.linesIn(cashtra).front().set(cashtra.tpay, result.taken).set(cashtra.tdis, 0);
    };
    // Added to the effects the posting already has. It reads `result.change`, so it must run after
    // `complete`. Undoing a receipt leaves the remark as it is.
    posting.effects.emplace_back([&](db::Transaction& transaction, const Document&, Direction direction) {
        if (direction != Direction::Apply || result.change <= 0)
            return;
        const QString note = " 找零:" + result.change.toString(rt::decimals().amount);
        transaction.updateAll(outp, outp.tradeno == tradeno, [&](db::Row& slip) {
            // The note goes last, so when the remark is too long for the field it is the end of
            // the note that is cut.
            slip.set(outp.remark, (slip[outp.remark].trimmed() + note).left(outp.remark.width()));
        });
    });
    posting.saveFailed = [](const std::vector<bool>&) { return "S存檔不成功!"; };

    db::Record header(database, cashin_v);
    db::Buffer lines(database, cashtra_v);
    header.startNew();
    // A draft with the full cash handed over; `complete` replaces these values with those of the
    // sale as it then stands.
    header.edit(0, [&](db::Row& receipt) {
        receipt.set(cashin.datadate, (*sale)[outp.tradedate])
            .set(cashin.ctmno, (*sale)[outp.ctmno])
            .set(cashin.monthsec, (*sale)[outp.monthsec])
            .set(cashin.curtype, (*sale)[outp.curtype])
            .set(cashin.exrate, (*sale)[outp.exrate])
            .set(cashin.cashpay, handed)
            .set(cashin.totpay, handed);
    });
    lines.append(db::Row(cashtra).set(cashtra.tradeno, tradeno).set(cashtra.tpay, handed));
    // The hooks hold references to locals of this function, so the posting must not be kept beyond
    // it.
    const Outcome outcome = posting.save(header, {&lines});
    // Read after the save, which is when the number is given. The caller's structure is filled on
    // success alone and stays untouched on a refusal.
    result.receipt = header[cashin.cashino];
    if (outcome && collected)
        *collected = result;
    return outcome;
}

} // namespace sales
