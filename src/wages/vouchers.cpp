/*
 * Saves, deletes and numbers wage vouchers, and turns a bulk load into new voucher lines. Saving
 * and deleting go through one posting description, whose completing step fills the lines from the
 * header. A bulk load travels as fixed-width text that one function writes and another reads back
 * by the same widths. Its staff range, work item and price then become lines that get their date
 * and income format only when the voucher is saved.
 */
#include "wages/vouchers.h"

#include "data/sa/counters.h"
#include "data/sa/employees.h"
#include "data/sa/wages.h"
#include "platform/core/big5.h"
#include "runtime/posting.h"
#include "runtime/workstation.h"

namespace wages {
namespace {

using sa::qtitem;
using sa::qty;
using sa::sales;

constexpr int codePlaces = 10;
constexpr int pricePlaces = 14;
constexpr auto salaryFormat = "50"; // 薪資

QString codeIn(const QString& answer, int position) {
    return big5::trimEnd(big5::mid(answer, position, codePlaces));
}

/// Lines without a staff member go; the rest, those that another workstation has added since this entry was read among
/// them, belong to the voucher as it is now stored.
void completeLines(rt::Document& voucher, const rt::Document*) {
    db::Rows& lines = voucher.linesIn(qtitem);
    // A staff code of blanks counts as none. The lines go before the loop below, so only those
    // that stay are filled in.
    std::erase_if(lines, [](const db::Row& line) { return line[qtitem.salesno].trimmed().isEmpty(); });
    for (db::Row& line : lines)
        line.set(qtitem.tradedate, voucher.header[qty.tradedate]).set(qtitem.fmt, salaryFormat);
}

rt::Posting posting() {
    return {
        .number = qty.tradeno,
        .lineLinks = {qtitem.tradeno},
        .numbering = &voucherNumbers,
        .complete = completeLines,
        .noNumber = "S單號不可為空白，請確認。",
        .numberTaken = "W此編號已存在檔內",
        .numberUsed = [](const QString& number) { return voucherNumberUsed(rt::database(), number); },
        .saveFailed = [](const std::vector<bool>& written) { return rt::Outcome::failedWrites(written).message; },
        .eraseFailed = rt::Outcome::failedDelete().message,
    };
}

} // namespace

const rt::DocumentNumbering voucherNumbers{{'5', 100}, {'5', 101}, sa::saseqno.qtyseqno};

// The lines are searched too, because they are tied to a voucher by nothing but this number: a new
// voucher that took it would gain them.
bool voucherNumberUsed(db::Database& database, const QString& number) {
    return database.exists(db::from(qty).where(qty.tradeno == number)) ||
           database.exists(db::from(qtitem).where(qtitem.tradeno == number));
}

// Only a used-up serial becomes a refusal here; any other exception passes on to the caller.
rt::Outcome saveVoucher(db::Record& header, db::Buffer& lines) {
    try {
        return posting().save(header, {&lines});
    } catch (const rt::SerialUsedUp& usedUp) {
        return rt::Outcome::refused("W" + usedUp.message());
    }
}

rt::Outcome eraseVoucher(const db::Row& header) {
    return posting().erase(header);
}

// With two decimals, a price of 12.34 is five characters and gets nine blanks in front. The whole
// answer is then 1 + 3 × 10 + 14 = 45 places long.
QString bulkAnswer(const BulkLoad& load) {
    const auto code = [](const QString& text) { return big5::padRight(text, codePlaces); };
    const QString price = load.price.rounded(rt::decimals().price).toString(rt::decimals().price);
    return "Y" + code(load.firstStaff) + code(load.lastStaff) + code(load.workItem) +
           price.rightJustified(pricePlaces, u' ', true);
}

// The codes start at places 2, 12 and 22 and the price at 32. The padding is trimmed off again.
std::optional<BulkLoad> readBulkAnswer(const QString& answer) {
    if (!answer.startsWith(u'Y'))
        return std::nullopt;
    // Positions count from 1, and the "Y" takes the first.
    return BulkLoad{.firstStaff = codeIn(answer, 2),
                    .lastStaff = codeIn(answer, 2 + codePlaces),
                    .workItem = codeIn(answer, 2 + 2 * codePlaces),
                    .price = Decimal::leading(big5::mid(answer, 2 + 3 * codePlaces, pricePlaces).trimmed())};
}

db::Rows bulkLines(db::Database& database, const BulkLoad& load, QDate date) {
    // Someone whose leaving date is the 10th is left out of a voucher dated the 10th, but is still
    // in one dated the 9th.
    const db::Condition employed = sales.leftdate == QDate() || sales.leftdate > date;
    db::Rows lines;
    for (const db::Row& member :
         database.rows(db::from(sales)
                           .where(db::between(sales.salesno, load.firstStaff, load.lastStaff) && employed)
                           .orderBy({sales.salesno}))) {
        lines.push_back(db::Row(qtitem)
                            .set(qtitem.salesno, member[sales.salesno])
                            .set(qtitem.qitemno, load.workItem)
                            .set(qtitem.saleprice, load.price));
    }
    return lines;
}

} // namespace wages
