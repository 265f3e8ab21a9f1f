// What purchase and sales slips share: the fields they have in common, the tidying of their lines, their money and the
// spreading of the tax over the lines.
//
//     inline const trading::SlipFields purchaseSlip{st::inp, st::ipitem, st::inp.supno, st::ipitem.supno};
//
// A slip's money is worked out in one place, which the screen, the save and the prints all call.
#pragma once

#include "platform/db/row.h"
#include "platform/db/schema.h"
#include "runtime/figures.h"
#include "runtime/settings.h"

namespace trading {

/// The tax option of a slip (`taxmark`).
enum class TaxOption { Added = 1, Included = 2, Exempt = 3 };

/// Names the fields of a slip's header and lines by taking the members of the same name; the partner (supplier or
/// customer) is named apart, because it differs.
struct SlipFields {
    template <std::derived_from<db::Table> Header, std::derived_from<db::Table> Line>
    SlipFields(const Header& h, const Line& l, const db::Text& partner, const db::Text& linePartner)
        : header(h), tradeno(h.tradeno), tradedate(h.tradedate), partner(partner), stno(h.stno), taxmark(h.taxmark),
          amount(h.amount), tax(h.tax), tamount(h.tamount), tax2(h.tax2), taxrate(h.taxrate), curtype(h.curtype),
          exrate(h.exrate), monthsec(h.monthsec), engeno(h.engeno), moneypay(h.moneypay), discount(h.discount),
          tpay(h.tpay), tdis(h.tdis), unpay(h.unpay), clsmark(h.clsmark), line(l), lineTradeno(l.tradeno),
          lineDate(l.tradedate), linePartner(linePartner), line_no(l.line_no), goodno(l.goodno), saleprice(l.saleprice),
          tradeqty(l.tradeqty), lineTaxrate(l.taxrate), taxamt(l.taxamt), lineCurtype(l.curtype), lineExrate(l.exrate) {
    }

    const db::Table& header;
    const db::Text& tradeno;
    const db::Date& tradedate;
    const db::Text& partner;
    const db::Text& stno;
    const db::Number &taxmark, &amount, &tax, &tamount, &tax2, &taxrate;
    const db::Text& curtype;
    const db::Number& exrate;
    const db::Text &monthsec, &engeno;
    const db::Number &moneypay, &discount, &tpay, &tdis, &unpay;
    const db::Text& clsmark;

    const db::Table& line;
    const db::Text& lineTradeno;
    const db::Date& lineDate;
    const db::Text& linePartner;
    const db::Number& line_no;
    const db::Text& goodno;
    const db::Number &saleprice, &tradeqty, &lineTaxrate, &taxamt;
    const db::Text& lineCurtype;
    const db::Number& lineExrate;
};

/// The tax rate of a new slip, in percent.
inline constexpr int standardTaxRate = 5;

TaxOption taxOption(const db::Row& header, const SlipFields& slip);

/// Quantity × price, rounded to the amount decimals: the 總價 of a line.
Decimal lineAmount(const db::Row& line, const SlipFields& slip, int amountDecimals);
/// The sum of the lines' amounts, each rounded first.
Decimal subtotal(const db::Rows& lines, const SlipFields& slip, int amountDecimals);

/// Drops the lines without goods or without a quantity, puts the rest in the order of their line numbers (equal numbers
/// keep their order; a line without one keeps its place behind the line before it) and numbers them 1 to n.
void tidyLines(db::Rows& lines, const SlipFields& slip);
/// Numbers the lines 1 to n as they stand.
void renumberLines(db::Rows& lines, const SlipFields& slip);

// The figures that every slip works out, for its kind's declaration beside its rules (rt::Figures), in this order:
// the subtotal of the lines; the tax on it where the tax is added, else 0; the total, subtotal and tax; and the tax
// within the total of a slip whose prices include it, else 0. Amounts are rounded to the amount decimals.

/// 小計, under the caption of the kind's screen.
rt::Figure subtotalFigure(const SlipFields& slip, const QString& caption);
/// 加值稅, which the clerk may type over where the kind's setting (`taxTyped`) opens its box: a typed tax stands, but
/// a tax of 0 on a slip that adds the tax is worked out.
rt::Figure taxFigure(const SlipFields& slip, bool (*taxTyped)());
/// 總計, under the caption of the kind's screen.
rt::Figure totalFigure(const SlipFields& slip, const QString& caption);
/// The tax within an inclusive total (`tax2`), which no box shows.
rt::Figure taxWithinFigure(const SlipFields& slip);

/// The tax on the subtotal where the tax is added, else 0.
Decimal taxOn(const db::Row& header, const SlipFields& slip, int amountDecimals);
/// The tax within the total of a slip whose prices include it, else 0.
Decimal taxWithin(const db::Row& header, const SlipFields& slip, int amountDecimals);

/// Each line's share of the tax (`taxamt`) and the slip's rate, from the slip's figures as worked out; and the rounding
/// difference on the first line that has an amount, so that the lines add up to the tax (added) or to the tax within
/// (included).
void spreadTax(const db::Row& header, db::Rows& lines, const SlipFields& slip, int amountDecimals);

/// Writes the header's number, date, partner, currency and rate into every line.
void stampLines(const db::Row& header, db::Rows& lines, const SlipFields& slip);

/// Prices that include the tax made net: each price ÷ (1 + rate); the tax becomes the difference of the gross and the
/// net sums in whole units, and the option tax added. The subtotal and the total follow (the net sum and the gross).
void takeTaxOutOfPrices(db::Row& header, db::Rows& lines, const SlipFields& slip, const rt::Decimals& decimals);

/// What is still owed on a slip as stored: total − paid − discount.
Decimal balance(const db::Row& header, const SlipFields& slip);
/// An amount in the home currency: × the rate (0 counts as 1), rounded to the amount decimals.
Decimal inHomeCurrency(Decimal amount, Decimal rate, int amountDecimals);

/// The weighed quantity of a line as catties and taels: "3.12" gives 3 and 12, "3.5" 3 and 5, "12" 12 and 0.
struct Weighed {
    Decimal catties;
    Decimal taels;
};
Weighed splitWeighed(const QString& text);

/// Pads a slip's lines with a row that says "***以下空白***" and blank rows up to a whole page of `perPage` lines.
void padToPage(db::Rows& rows, const db::Text& marked, int perPage);

} // namespace trading
