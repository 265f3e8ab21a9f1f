#include "wages/vouchers.h"

#include "data/sa/counters.h"
#include "data/sa/employees.h"
#include "data/sa/wages.h"
#include "platform/core/big5.h"
#include "runtime/workstation.h"

namespace wages {
namespace {

using sa::qtitem;
using sa::qty;
using sa::sales;

constexpr int codePlaces = 10;
constexpr int pricePlaces = 14;
constexpr auto salaryFormat = "50"; // 薪資

const QString numberTaken = "W此編號已存在檔內";

QString codeIn(const QString& answer, int position) {
    return big5::trimEnd(big5::mid(answer, position, codePlaces));
}

/// Lines without a staff member go; the rest belong to the voucher as it is now.
void completeLines(const db::Row& header, db::Buffer& lines) {
    lines.removeIf([](const db::Row& line) { return line[qtitem.salesno].trimmed().isEmpty(); });
    lines.editAll([&](db::Row& line) {
        line.set(qtitem.tradeno, header[qty.tradeno])
            .set(qtitem.tradedate, header[qty.tradedate])
            .set(qtitem.fmt, salaryFormat);
    });
}

enum class Written { Done, NumberTaken, Gone, Failed };

Written write(db::Database& database, db::Record& header, db::Buffer& lines, QString& code) {
    const QString number = header[qty.tradeno];
    db::Transaction transaction(database);
    if (!header.isStored() && voucherNumberUsed(database, number))
        return Written::NumberTaken;
    // One that another workstation has deleted meanwhile does not come back, nor do its lines.
    const bool gone = header.isStored() && !database.reread(header.current());
    const auto flag = [](bool written) { return written ? u'1' : u'0'; };
    code = QString(flag(!gone && header.write(transaction, db::Write::Checked)));
    code += flag(!gone && lines.write(transaction, db::Write::Checked));
    if (code.contains(u'0'))
        return gone ? Written::Gone : Written::Failed;
    transaction.commit();
    return Written::Done;
}

} // namespace

const rt::DocumentNumbering voucherNumbers{{'5', 100}, {'5', 101}, sa::saseqno.qtyseqno};

bool voucherNumberUsed(db::Database& database, const QString& number) {
    return database.exists(db::from(qty).where(qty.tradeno == number)) ||
           database.exists(db::from(qtitem).where(qtitem.tradeno == number));
}

rt::Outcome saveVoucher(db::Record& header, db::Buffer& lines) {
    db::Database& database = rt::database();
    const bool drawsNumber = !header.isStored() && !voucherNumbers.isTyped();
    if (!drawsNumber && header[qty.tradeno].trimmed().isEmpty())
        return rt::Outcome::refused("S單號不可為空白，請確認。");
    for (;;) {
        if (drawsNumber) {
            try {
                QString number;
                do {
                    number = voucherNumbers.take();
                } while (voucherNumberUsed(database, number));
                header.set(qty.tradeno, number);
            } catch (const Error& error) {
                return rt::Outcome::refused("W" + error.message());
            }
        }
        completeLines(header.current(), lines);
        QString code;
        switch (write(database, header, lines, code)) {
        case Written::Done:
            return {};
        case Written::Gone:
            return rt::Outcome::failedWrites(code);
        case Written::Failed: // nothing is written, and what was typed stays to be looked at again
            return rt::Outcome::refused(rt::Outcome::failedWrites(code).message);
        case Written::NumberTaken:
            if (!drawsNumber)
                return rt::Outcome::refused(numberTaken);
        }
    }
}

QString bulkAnswer(const BulkLoad& load) {
    const auto code = [](const QString& text) { return big5::padRight(text, codePlaces); };
    const QString price = load.price.rounded(rt::decimals().price).toString(rt::decimals().price);
    return "Y" + code(load.firstStaff) + code(load.lastStaff) + code(load.workItem) +
           price.rightJustified(pricePlaces, u' ', true);
}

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
