/*
 * Works out the money of a slip and makes its lines ready to store, for purchases and sales alike,
 * since every field is reached through SlipFields. The figures build on one another: the tax reads
 * the subtotal, the total reads both, and the tax within reads the total, so they have to be
 * worked out in that order. spreadTax reads the finished figures from the header and therefore
 * comes after them.
 */
#include "trading/slips.h"

namespace trading {
namespace {

constexpr int percent = 100;

// The rate is in percent: 5 gives 1.05.
Decimal grossFactor(Decimal rate) {
    return 1 + rate / percent;
}

} // namespace

// A mark other than 1 or 2, 0 included, counts as exempt.
TaxOption taxOption(const db::Row& header, const SlipFields& slip) {
    const int option = header[slip.taxmark].toInt();
    return option == 1 ? TaxOption::Added : option == 2 ? TaxOption::Included : TaxOption::Exempt;
}

Decimal lineAmount(const db::Row& line, const SlipFields& slip, int amountDecimals) {
    return (line[slip.tradeqty] * line[slip.saleprice]).rounded(amountDecimals);
}

// Three lines of 0.4 at 0 decimals give 0, not 1, so the sum agrees with the amounts shown on the
// lines.
Decimal subtotal(const db::Rows& lines, const SlipFields& slip, int amountDecimals) {
    Decimal sum;
    for (const db::Row& line : lines)
        sum += lineAmount(line, slip, amountDecimals);
    return sum;
}

// Lines numbered 5, 2 and 9, where 2 has no quantity, end as 1 and 2.
void tidyLines(db::Rows& lines, const SlipFields& slip) {
    std::erase_if(lines, [&](const db::Row& line) {
        return line[slip.goodno].trimmed().isEmpty() || line[slip.tradeqty].isZero();
    });
    db::Rows ordered;
    ordered.reserve(lines.size());
    // Rows are moved out of `lines`, so each place may come up only once.
    for (const size_t place : db::inNumberOrder(lines, slip.line_no))
        ordered.push_back(std::move(lines[place]));
    lines = std::move(ordered);
    renumberLines(lines, slip);
}

void renumberLines(db::Rows& lines, const SlipFields& slip) {
    int number = 0;
    for (db::Row& line : lines)
        line.set(slip.line_no, ++number);
}

namespace {

int amountDecimals() {
    return rt::decimals().amount;
}

} // namespace

// This figure and those below keep a reference to `slip`, which must outlive them.
rt::Figure subtotalFigure(const SlipFields& slip, const QString& caption) {
    return {slip.amount, caption,
            [&slip](const rt::Sheet& sheet) { return subtotal(sheet.linesIn(slip.line), slip, amountDecimals()); }};
}

rt::Figure taxFigure(const SlipFields& slip, bool (*taxTyped)()) {
    // `taxTyped` is called on each check, so a changed setting counts at once. On a slip that adds
    // the tax, a typed 48 stands, while 0 gives way to the worked-out tax.
    const auto mayStand = [&slip, taxTyped](const rt::Sheet& sheet) {
        const db::Row& header = sheet.header();
        return taxTyped() && !(taxOption(header, slip) == TaxOption::Added && header[slip.tax].isZero());
    };
    return {slip.tax, "加值稅", [&slip](const db::Row& header) { return taxOn(header, slip, amountDecimals()); },
            rt::TypableWhere(mayStand)};
}

rt::Figure totalFigure(const SlipFields& slip, const QString& caption) {
    return {slip.tamount, caption, [&slip](const db::Row& header) { return header[slip.amount] + header[slip.tax]; }};
}

rt::Figure taxWithinFigure(const SlipFields& slip) {
    return {slip.tax2, "內含稅額",
            [&slip](const db::Row& header) { return taxWithin(header, slip, amountDecimals()); }};
}

Decimal taxOn(const db::Row& header, const SlipFields& slip, int amountDecimals) {
    if (taxOption(header, slip) != TaxOption::Added)
        return {};
    return (header[slip.amount] * header[slip.taxrate] / percent).rounded(amountDecimals);
}

Decimal taxWithin(const db::Row& header, const SlipFields& slip, int amountDecimals) {
    if (taxOption(header, slip) != TaxOption::Included)
        return {};
    const Decimal total = header[slip.tamount];
    // Total less rounded net, so that net and tax always add up to the total: 1050 at 5 percent
    // gives 1000 and 50.
    return total - (total / grossFactor(header[slip.taxrate])).rounded(amountDecimals);
}

void spreadTax(const db::Row& header, db::Rows& lines, const SlipFields& slip, int amountDecimals) {
    const TaxOption option = taxOption(header, slip);
    const Decimal rate = header[slip.taxrate];
    Decimal spread;
    for (db::Row& line : lines) {
        const Decimal gross = lineAmount(line, slip, amountDecimals);
        Decimal tax;
        if (!gross.isZero() && option == TaxOption::Included)
            tax = (gross - gross / grossFactor(rate)).rounded(amountDecimals);
        else if (!gross.isZero() && option == TaxOption::Added)
            tax = (gross * grossFactor(rate) - gross).rounded(amountDecimals);
        line.set(slip.taxamt, tax).set(slip.lineTaxrate, rate);
        spread += tax;
    }

    const Decimal difference = option == TaxOption::Included ? header[slip.tax2] - spread
                               : option == TaxOption::Added  ? header[slip.tax] - spread
                                                             : Decimal();
    if (difference.isZero())
        return;
    const auto first = std::ranges::find_if(
        lines, [&](const db::Row& line) { return !(line[slip.tradeqty] * line[slip.saleprice]).isZero(); });
    if (first != lines.end())
        first->add(slip.taxamt, difference);
}

void stampLines(const db::Row& header, db::Rows& lines, const SlipFields& slip) {
    for (db::Row& line : lines) {
        line.set(slip.lineTradeno, header[slip.tradeno])
            .set(slip.lineDate, header[slip.tradedate])
            .set(slip.linePartner, header[slip.partner])
            .set(slip.lineCurtype, header[slip.curtype])
            .set(slip.lineExrate, header[slip.exrate]);
    }
}

void takeTaxOutOfPrices(db::Row& header, db::Rows& lines, const SlipFields& slip, const rt::Decimals& decimals) {
    // Summed before the prices are overwritten. Two pieces at 105 and 5 percent: gross 210, price
    // 100, net 200, tax 10. The option is not checked here, so a second call would divide the
    // prices again.
    const Decimal gross = subtotal(lines, slip, decimals.amount);
    const Decimal factor = grossFactor(header[slip.taxrate]);
    for (db::Row& line : lines)
        line.set(slip.saleprice, (line[slip.saleprice] / factor).rounded(decimals.price));
    const Decimal net = subtotal(lines, slip, decimals.amount);
    header.set(slip.tax, (gross - net).rounded()).set(slip.taxmark, static_cast<int>(TaxOption::Added));
}

Decimal balance(const db::Row& header, const SlipFields& slip) {
    return header[slip.tamount] - header[slip.moneypay] - header[slip.discount];
}

Decimal inHomeCurrency(Decimal amount, Decimal rate, int amountDecimals) {
    return (amount * (rate.isZero() ? Decimal(1) : rate)).rounded(amountDecimals);
}

Weighed splitWeighed(const QString& text) {
    const qsizetype point = text.indexOf('.');
    if (point < 0)
        return {Decimal::leading(text), {}};
    // At most two digits after the point are read: "3.125" gives 3 and 12.
    return {Decimal::leading(text.left(point).trimmed()), Decimal::leading(text.mid(point + 1, 2).trimmed())};
}

void padToPage(db::Rows& rows, const db::Text& marked, int perPage) {
    // No rows also count as whole pages, so `front` below has a row to take the table from. A full
    // page gets no marker; 7 rows at 5 a page get the marker and 2 blank rows.
    if (perPage <= 0 || rows.size() % perPage == 0)
        return;
    const db::Table& table = rows.front().table();
    rows.push_back(db::Row(table).set(marked, "***以下空白***"));
    while (rows.size() % perPage != 0)
        rows.emplace_back(table);
}

} // namespace trading
