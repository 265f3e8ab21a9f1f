/*
 * Builds the sheet from top to bottom as text rows in one `Writer`, shared by the section
 * functions. Each section appends its title, its rows and its subtotal and returns the sums as
 * numbers; `projectCost` derives cost and profit from those and hands them to the layout as
 * variables. The order of the calls is the printed order, so the cost total has to be written
 * between labour and receipts.
 */
#include "analysis/jobcost.h"

#include "data/eg/billing.h"
#include "data/eg/codes.h"
#include "data/eg/contract.h"
#include "data/sa/employees.h"
#include "data/sa/wages.h"
#include "data/st/purchases.h"
#include "data/st/suppliers.h"
#include "runtime/masks.h"
#include "runtime/settings.h"
#include "worklines/listing.h"

#include <set>

namespace analysis {
namespace {

using eg::cont1;
using eg::debt;
using st::inp;
using st::ipitem;

/// One printed line of the sheet.
const struct CostLine : db::Table {
    CostLine() : Table("pengtot") {}
    db::Text PTYPE{this, "PTYPE", 10}; // the section's title on its first row; "成本合計" on the cost total
    db::Text AA1{this, "AA1", 25};     // blank
    db::Text AA2{this, "AA2", 14};     // blank
    db::Text BB1{this, "BB1", 50};     // caption, name, remark or subtotal label
    db::Text BB2{this, "BB2", 25};     // caption, amount, employee code or date
    db::Text XX1{this, "XX1", 14};     // caption or figure
    db::Text XX2{this, "XX2", 14};     // caption or figure
} costLine;

// Turns figures into text and collects the lines. `projectCost` moves `rows` out at the end, after
// which nothing more may be written.
class Writer {
public:
    Writer(const CostSheet& sheet, const rt::Decimals& decimals) : m_commas(sheet.commas), m_decimals(decimals) {}

    /// Rounded, right-aligned in 12 characters, or with separators and no blanks.
    QString amount(Decimal value) const { return figure(value, 12, m_decimals.amount); }
    QString quantity(Decimal value) const { return figure(value, 12, m_decimals.quantity); }
    /// The sums of the receipts: whole, in 8 characters. A larger sum keeps all its digits.
    QString whole(Decimal value) const { return figure(value, 8, 0); }

    void row(const QString& type, const QString& first, const QString& second, const QString& third,
             const QString& fourth) {
        rows.push_back(db::Row(costLine)
                           .set(costLine.PTYPE, type)
                           .set(costLine.BB1, first)
                           .set(costLine.BB2, second)
                           .set(costLine.XX1, third)
                           .set(costLine.XX2, fourth));
    }

    db::Rows rows;

private:
    // Padding widens and never cuts: 1234 in 8 characters gets four blanks in front, and a text
    // longer than the width stays whole.
    QString figure(Decimal value, int width, int decimals) const {
        if (m_commas)
            return rt::getcomma(value.rounded(decimals), width, decimals).trimmed();
        return value.rounded(decimals).toString(decimals).rightJustified(width);
    }

    bool m_commas;
    rt::Decimals m_decimals;
};

struct Purchases {
    Decimal amount;
    Decimal tax;
    Decimal total;
};

/// Each slip of each group, in stored order, with the group's name on every row.
Purchases purchaseSection(db::Database& database, const QString& project, CostFormat format, Writer& sheet) {
    const bool byCategory = format == CostFormat::ByCategory;
    sheet.row(byCategory ? "*成本分析*" : "*進料分析*", byCategory ? "單    據    類   別" : "廠    商    名   稱",
              "實付金額", "稅    金", "小    計");
    // The lines serve to find the groups; the figures come from the slips, so a slip with three
    // lines still counts once.
    const db::Query lines =
        db::from(ipitem).join(inp, db::same(inp.tradeno, ipitem.tradeno)).where(inp.engeno == project);
    const db::Column& groupKey = byCategory ? static_cast<const db::Column&>(inp.tkindno) : ipitem.supno;
    db::Rows groups = database.rows(lines);
    // Puts equal keys side by side, which the check against `last` needs: a key that came back
    // later would have its slips printed and added a second time.
    db::sort(groups, {groupKey});

    worklines::Names supplierName(database, st::sup.supname, st::sup.supno);
    worklines::Names categoryName(database, eg::egtkind.tkindname, eg::egtkind.tkindno);
    Purchases sums;
    // Empty before the first line, so that a blank first key is not taken for a repeat.
    std::optional<Value> last;
    for (const db::Row& line : groups) {
        const Value key = line.value(groupKey);
        if (last && *last == key)
            continue;
        last = key;
        const db::Column& slipKey = byCategory ? static_cast<const db::Column&>(inp.tkindno) : inp.supno;
        const QString name = byCategory ? categoryName(key.text()) : supplierName(key.text());
        for (const db::Row& slip : database.rows(db::from(inp).where(inp.engeno == project && slipKey == key))) {
            sheet.row({}, name, sheet.amount(slip[inp.amount]), sheet.amount(slip[inp.tax]),
                      sheet.amount(slip[inp.tamount]));
            // Added unrounded, unlike labour and receipts: with no decimals two slips of 0.4 print
            // as 0 each and their subtotal as 1.
            sums.amount += slip[inp.amount];
            sums.tax += slip[inp.tax];
            sums.total += slip[inp.tamount];
        }
    }
    sheet.row({}, "進料小計:", sheet.amount(sums.amount), sheet.amount(sums.tax), sheet.amount(sums.total));
    return sums;
}

struct Labour {
    Decimal quantity;
    Decimal wages;
};

Labour labourSection(db::Database& database, const QString& project, int amountDecimals, Writer& sheet) {
    sheet.row("*人工分析*", "員工姓名", "員工代號", "施工天數", "應發薪資");
    db::Rows lines = database.rows(db::from(sa::qtitem).where(sa::qtitem.engeno == project));
    // The inner loop takes a run of equal codes as one employee, so the lines must be in that
    // order.
    db::sort(lines, {sa::qtitem.salesno});
    worklines::Names employeeName(database, sa::sales.salesname, sa::sales.salesno);

    Labour total;
    // No step in the head: the inner loop moves `line` on, by at least one, because the line that
    // gave `employee` matches it.
    for (auto line = lines.begin(); line != lines.end();) {
        const Value employee = line->value(sa::qtitem.salesno);
        Labour each;
        for (; line != lines.end() && line->value(sa::qtitem.salesno) == employee; ++line) {
            each.quantity += (*line)[sa::qtitem.tradeqty];
            // Rounded line by line before adding. With no decimals two lines of 1.3 days at 1001
            // count 1301 each and make 2602, where rounding at the end would give 2603.
            each.wages += ((*line)[sa::qtitem.tradeqty] * (*line)[sa::qtitem.saleprice]).rounded(amountDecimals);
        }
        sheet.row({}, employeeName(employee.text()), employee.text(), sheet.quantity(each.quantity),
                  sheet.amount(each.wages));
        total.quantity += each.quantity;
        total.wages += each.wages;
    }
    sheet.row({}, "人工小計:", {}, sheet.quantity(total.quantity), sheet.amount(total.wages));
    return total;
}

struct Billing {
    Decimal billed;
    Decimal settled;
    Decimal received;
    Decimal balance;
};

Billing receiptSection(db::Database& database, const QString& project, CostFormat format, int amountDecimals,
                       Writer& sheet) {
    sheet.row("*收款分析*", "請  款  摘  要", "請款日期", "請款金額", "實收金額");
    Billing sums;
    for (const db::Row& bill : database.rows(db::from(debt).where(debt.engeno == project))) {
        // A discount settles a bill as money does: 900 paid and 100 allowed give 1000 settled,
        // while `received` below gets 900.
        const Decimal settled = bill[debt.moneypay] + bill[debt.discount];
        sheet.row({}, format == CostFormat::BySupplier ? bill[debt.rem] : bill[debt.sename].trimmed(),
                  rt::showDate(bill[debt.tradedate]), sheet.amount(bill[debt.price]), sheet.amount(settled));
        // Rounded like the row above, so that the sums agree with the printed figures before
        // `whole` drops the decimals for the subtotal.
        sums.billed += bill[debt.price].rounded(amountDecimals);
        sums.settled += settled.rounded(amountDecimals);
        sums.received += bill[debt.moneypay].rounded(amountDecimals);
        sums.balance += bill[debt.unpay1].rounded(amountDecimals);
    }
    sheet.row({}, "收款小計:", {}, sheet.whole(sums.billed), sheet.whole(sums.settled));
    return sums;
}

} // namespace

std::optional<rt::ReportJob> projectCost(db::Database& database, const QString& project, const CostSheet& sheet) {
    const QString code = project.trimmed();
    const std::optional<db::Row> contract = database.find(cont1.engeno, code);
    if (!contract)
        return std::nullopt;
    // Read once and used for the rows and the sums alike, so both round to the same places.
    const rt::Decimals decimals = rt::decimals();
    Writer writer(sheet, decimals);

    const Purchases purchases = purchaseSection(database, code, sheet.format, writer);
    const Labour labour = labourSection(database, code, decimals.amount, writer);
    // The purchase side is `tamount`, the slip's total, and not `amount`.
    const Decimal cost = purchases.total + labour.wages;
    writer.row("成本合計", {}, {}, {}, writer.amount(cost));
    const Billing billing = receiptSection(database, code, sheet.format, decimals.amount, writer);

    const db::Row& header = *contract;
    // Counts what is settled, discounts included, and not what is billed: with purchases of 5250,
    // wages of 2000 and 10000 settled the profit is 2750. A contract tax of 500 then makes
    // `lnAtprofit` 2250.
    const Decimal profit = billing.settled - cost;
    // Some figures go out under two names, such as `purchases.total` as `lnItamount` and
    // `lnTotin`, or `billing.settled` as `lnTotget` and `lnTotfsum`; a change to one has to reach
    // the other. The sums are passed as numbers, not as the text of the rows, and those of the
    // purchases are still unrounded.
    return rt::ReportJob{
        .layout = sheet.format == CostFormat::BySupplier ? "rpengtot" : "rpengtot1",
        .rows = std::move(writer.rows),
        .variables = {{"lcEngeno", code},
                      {"lcEngename", header[cont1.engename]},
                      {"lcAddress", header[cont1.address]},
                      {"lcContact", header[cont1.contact]},
                      {"lcTel1", header[cont1.tel1]},
                      {"lcFax1", header[cont1.fax1]},
                      {"lcCtmno", header[cont1.ctmno]},
                      {"ldTradedate", header[cont1.tradedate]},
                      {"lcTkindno", header[cont1.tkindno]},
                      {"lnTax", header[cont1.tax]},
                      {"lnTamount", header[cont1.tamount]},
                      {"lnRptype", static_cast<int>(sheet.format)},
                      {"lnIamount", purchases.amount},
                      {"lnItotptax", purchases.tax},
                      {"lnItamount", purchases.total},
                      {"lnTotin", purchases.total},
                      {"lnTotqty", labour.quantity},
                      {"lnTotman", labour.wages},
                      {"lnTotcost", cost},
                      {"lnTotsal", billing.billed},
                      {"lnTotget", billing.settled},
                      {"lnTmoneypay", billing.received},
                      {"lnTotunpay1", billing.balance},
                      {"lnTotcsum", header[cont1.tamount]},
                      {"lnTottax", header[cont1.tax]},
                      {"lnTotfsum", billing.settled},
                      {"lnTprofit", profit},
                      {"lnAtprofit", profit - header[cont1.tax]}},
        .shape = &costLine,
    };
}

} // namespace analysis
