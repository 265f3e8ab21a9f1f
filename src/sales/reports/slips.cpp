/*
 * Builds the report jobs for printing one sale and for listing the sale lines of a period.
 * slipPrint turns the header, the customer and the salesperson into named variables, copies the
 * lines into wider rows, and leaves the address to splitPostalCode and the choice of layout to
 * slipLayoutName. customerSalesDetail gets its rows from its own query instead. Both jobs point at
 * a row shape defined here as a constant, so the shape outlives the job that refers to it. Nothing
 * here writes to the database.
 */
#include "sales/reports/slips.h"

#include "data/eg/codes.h"
#include "data/st/customers.h"
#include "data/st/sales.h"
#include "masterdata/costs.h"
#include "runtime/texts.h"
#include "runtime/workstation.h"
#include "sales/settings.h"
#include "trading/slips.h"

namespace sales {
namespace {

using namespace st;

// Takes over the columns of opitem, so a stored line can be filled in and then changed through
// opitem's own fields. The two added columns hold what splitWeighed makes of ttradeqty.
const struct PrintedSaleLine : db::Table {
    PrintedSaleLine() : Table("saleline", {&opitem}) {}
    db::Number integer{this, "Integer", 14, 4}; // catties of the weighed quantity
    db::Number decimal{this, "Decimal", 14, 4}; // taels
} printedLine;

// A sale line together with values of its slip and customer. The slip's values repeat on each of
// its lines, except the tax, which customerSalesDetail keeps on one line only.
const struct DetailLine : db::Table {
    DetailLine() : Table("saledetail", {&opitem}) {}
    db::Number tax{this, "tax", 10, 3};
    db::Text salesno{this, "salesno", 10};
    db::Text remark{this, "remark", 50};
    db::Number tamount{this, "tamount", 14, 3};
    db::Text frecpno{this, "frecpno", 10};
    db::Number iamount{this, "iamount", 14, 4};
    db::Text ctmname{this, "ctmname", 50};
} detailLine;

constexpr int defaultPerPage = 10;

} // namespace

// "10048Main St  " gives the digits 1, 0, 0, 4, 8 and the rest "Main St". An address that does not
// start with five digits comes back whole, trailing blanks included.
PostalSplit splitPostalCode(const QString& address) {
    static const QRegularExpression fiveDigits("^[0-9]{5}");
    if (!fiveDigits.match(address).hasMatch())
        return {{}, address};
    QStringList digits;
    for (int i = 0; i < 5; ++i)
        digits << address.mid(i, 1);
    QString rest = address.mid(5);
    while (rest.endsWith(' '))
        rest.chop(1);
    return {digits, rest};
}

// An own layout takes precedence over the setting, and one that is refused does not fall back to
// it.
std::optional<QString> slipLayoutName(const SlipPrint& print) {
    if (print.ownLayout) {
        // Letters, digits and underscores only, so a name with a dot or a path separator is
        // refused. Blanks around the name are trimmed before the test.
        static const QRegularExpression bare("^[A-Za-z0-9_]+$");
        const QString name = print.ownLayout->trimmed();
        return bare.match(name).hasMatch() ? std::optional(name) : std::nullopt;
    }
    const QStringList layouts{"rpoutfmt7", "rpoutfmta5", "rpoutfmts300", "rpoutfmta4"};
    // The position of the setting's character in "0123" is the index into the list: '2' gives
    // "rpoutfmts300". A new layout needs an entry in both, at the same position.
    const int which = QString("0123").indexOf(slipLayout.character());
    return which < 0 ? std::nullopt : std::optional(layouts.at(which));
}

// Works from the header and lines passed in and looks up only the customer and the salesperson. An
// unknown one still gets its variables, filled with blanks, so the set of names is the same for
// each slip.
rt::ReportJob slipPrint(db::Database& database, const db::Row& header, const db::Rows& lines, const SlipPrint& print) {
    const bool costs = masterdata::maySeeCosts();
    const Decimal amount = print.withoutPrices ? Decimal() : header[outp.amount];
    const Decimal tax = print.withoutPrices ? Decimal() : header[outp.tax];
    const PostalSplit postal = splitPostalCode(header[outp.addresss]);
    report::Variables variables{
        {"cTradeno", header[outp.tradeno]},
        {"cCtmno", header[outp.ctmno]},
        {"cCurtype", header[outp.curtype]},
        {"dTradedate", header[outp.tradedate]},
        {"cRecpno", header[outp.recpno]},
        {"cAddresss", header[outp.addresss]},
        {"cAddr", postal.rest},
        {"cSalesno", header[outp.salesno]},
        {"cStno", header[outp.stno]},
        {"nAmount", amount},
        {"nTax", tax},
        {"nTaxmark", header[outp.taxmark]},
        {"nTcostamt", costs ? header[outp.costamt] : Decimal()},
        {"cPayment", header[outp.payment]},
        {"cCapprice", print.withoutPrices ? QString() : rt::capprice(header[outp.amount] + header[outp.tax])},
        {"cMonthsec", header[outp.monthsec]},
        {"cSender", header[outp.sender]},
        {"cSendtype", header[outp.sendtype]},
        {"cRemark", header[outp.remark]},
        {"cSigno", header[outp.signo]},
        {"nTotpquan1", 0},
        {"cCtmpo", QString()},
    };
    // value(i) gives an empty string past the end of the list, so cAreano1 to cAreano5 exist even
    // when the address has no postal code.
    for (int i = 0; i < 5; ++i)
        variables["cAreano" + QString::number(i + 1)] = postal.digits.value(i);
    const std::array<const db::Text*, 5> userFields{&outp.udfkey1, &outp.udfkey2, &outp.udfkey3, &outp.udfkey4,
                                                    &outp.udfkey5};
    for (int i = 0; i < 5; ++i)
        variables["cUdfkey" + QString::number(i + 1)] = header[*userFields.at(i)];
    const std::optional<db::Row> customer = database.find(ctm.ctmno, header[outp.ctmno]);
    variables["cCtmname"] = customer ? (*customer)[ctm.ctmname] : QString();
    variables["cIdno"] = customer ? (*customer)[ctm.idno] : QString(8, ' ');
    variables["cTel"] = customer ? (*customer)[ctm.tel1] : QString(20, ' ');
    variables["cFax"] = customer ? (*customer)[ctm.fax1] : QString(20, ' ');
    variables["cPlaceno"] = customer ? (*customer)[ctm.placeno] : QString(10, ' ');
    variables["cAddressr"] = customer ? (*customer)[ctm.addressr] : QString();
    variables["cAttention"] = customer ? (*customer)[ctm.attention] : QString();
    variables["cMobile"] = customer ? (*customer)[ctm.mobtel] : QString();
    const std::optional<db::Row> salesperson = database.find(eg::egsales.salesno, header[outp.salesno]);
    variables["cSalesname"] = salesperson ? (*salesperson)[eg::egsales.salesname] : QString(10, ' ');

    db::Rows rows;
    for (const db::Row& line : lines) {
        const trading::Weighed weighed = trading::splitWeighed(line[opitem.ttradeqty]);
        // The row is a copy, so blanking prices and costs below leaves the caller's lines as they
        // were.
        db::Row& row = rows.emplace_back(printedLine).fill(line);
        row.set(printedLine.integer, weighed.catties).set(printedLine.decimal, weighed.taels);
        if (print.withoutPrices)
            row.set(opitem.saleprice, 0);
        if (!costs)
            row.set(opitem.cost, 0);
    }
    // Only settings '0' and '1' are padded, and a slip without lines is not. A perPage of zero or
    // less means the default.
    if (!rows.empty() && (slipLayout.is('0') || slipLayout.is('1')))
        trading::padToPage(rows, opitem.goodno, print.perPage > 0 ? print.perPage : defaultPerPage);
    return {.layout = slipLayoutName(print).value_or(QString()),
            .rows = std::move(rows),
            .variables = std::move(variables),
            .shape = &printedLine};
}

rt::ReportJob customerSalesDetail(db::Database& database, const db::Span& dates, const db::Span& customers,
                                  Decimal lowest, Decimal highest, bool byCustomer) {
    // The amount bounds test the total of the slip, not of the line, so a slip that qualifies
    // brings its lines along. A lowest of 500 with a highest of 0 takes slips of 500 and more.
    db::Condition which = db::within(opitem.tradedate, dates) && db::within(opitem.ctmno, customers);
    if (!lowest.isZero())
        which &= outp.tamount >= lowest;
    if (!highest.isZero())
        which &= outp.tamount <= highest;
    // Both orders keep the lines of one slip together and end with line_no. The clearing of the
    // tax below depends on that.
    const db::Order order = byCustomer ? db::Order{opitem.ctmno, opitem.tradedate, opitem.tradeno, opitem.line_no}
                                       : db::Order{opitem.tradedate, opitem.tradeno, opitem.line_no};
    // A line needs its slip header to be listed, but the left join keeps lines whose customer is
    // no longer on file.
    const db::Query query = db::from(opitem)
                                .join(outp, db::same(outp.tradeno, opitem.tradeno))
                                .leftJoin(ctm, db::same(ctm.ctmno, opitem.ctmno))
                                .where(which)
                                .orderBy(order);
    db::Rows rows;
    for (const db::Row& joined : database.rows(query)) {
        rows.emplace_back(detailLine)
            .fill(joined)
            .set(detailLine.tax, joined[outp.tax])
            .set(detailLine.salesno, joined[outp.salesno])
            .set(detailLine.remark, joined[outp.remark])
            .set(detailLine.tamount, joined[outp.tamount])
            .set(detailLine.frecpno, joined[outp.recpno])
            .set(detailLine.iamount, joined[opitem.saleprice] * joined[opitem.tradeqty])
            .set(detailLine.ctmname, joined[ctm.ctmname]);
    }
    // Clears the tax wherever the next row belongs to the same slip. Three lines with tax 50
    // become 0, 0, 50, so a column sum counts it once. The bound is written i + 1 < size() because
    // size() - 1 would wrap around for an empty list.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        if (rows[i][opitem.tradeno] == rows[i + 1][opitem.tradeno])
            rows[i].set(detailLine.tax, 0);
    }
    return {.layout = "rpdayoc",
            .rows = std::move(rows),
            .variables = {{"lcBdayno", dates.first},
                          {"lcEdayno", dates.last},
                          {"lcBctmno", customers.first.text().leftJustified(10)},
                          {"lcEctmno", customers.last.text().leftJustified(10)},
                          {"lnOpkey1", byCustomer ? 2 : 1},
                          {"lnBtamount", lowest},
                          {"lnEtamount", highest}},
            .shape = &detailLine};
}

} // namespace sales
