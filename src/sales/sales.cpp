/*
 * Holds the rules by which a sale is priced, costed, checked and posted. saveSale and eraseSale
 * hand over to one posting object, which names the functions that complete the slip, check the
 * stock, spread the tax and move stock and credit. The figures are declared separately, and the
 * posting refers to them by address. The remaining functions serve the entry of a slip: they work
 * out prices, discounts, terms and addresses from rows or lookups, and those that change lines do
 * so in the caller's list without saving. Settings such as priceRule and costRule choose between
 * the variants.
 */
#include "sales/sales.h"

#include "data/st/customers.h"
#include "data/st/goods.h"
#include "runtime/workstation.h"
#include "sales/settings.h"
#include "trading/goods.h"
#include "trading/stock.h"
#include "trading/writeoffs.h"

namespace sales {
namespace {

using namespace st;
using rt::Direction;
using rt::Document;

constexpr auto notSaved = "S存檔不成功,請重存!";
constexpr int percent = 100;
constexpr int levels = 5;

// Tidies first, so that only the lines that stay are stamped from the header. The settlement
// fields come last and take the stored slip into account, since they belong to the receipts and
// not to what was typed.
void complete(Document& typed, const Document* stored) {
    db::Row& header = typed.header;
    db::Rows& lines = typed.linesIn(opitem);
    trading::tidyLines(lines, saleSlip);
    trading::stampLines(header, lines, saleSlip);
    trading::keepSettlement(header, saleSlip, trading::WriteOffLine(cashtra), stored);
}

/// The lines' shares of the tax, from the figures as the save stores them.
void spreadTax(Document& slip) {
    trading::spreadTax(slip.header, slip.linesIn(opitem), saleSlip, rt::decimals().amount);
}

// An empty result means no objection. With several shortages only the first is reported, so the
// next one shows at the following attempt.
QString checkSave(const Document& typed, const Document* stored) {
    if (!stockChecked.is('1'))
        return {};
    const QStringList short_ = stockShortages(rt::database(), typed.header, typed.linesIn(opitem), stored);
    return short_.isEmpty() ? QString() : short_.front();
}

// A sale lowers stock, hence the minus in front of the signed quantity. Changing a line from 5 to
// 8 takes the old slip out with +5 and posts the new one with −8, a net −3.
void postStock(db::Transaction& transaction, const Document& slip, Direction direction) {
    const QDate date = slip.header[outp.tradedate];
    std::vector<trading::StockMove> moves;
    for (const db::Row& line : slip.linesIn(opitem))
        moves.push_back({line[opitem.goodno], -rt::signedBy(direction, line[opitem.tradeqty])});
    trading::moveStocks(transaction, slip.header[outp.stno], moves, {goods.lastout},
                        [&](db::Row& item, const trading::StockMove&) {
                            // Only posting touches the last-out date. Taking a slip out leaves the
                            // date as it stands.
                            if (direction == Direction::Apply)
                                trading::advance(item, goods.lastout, date);
                        });
}

// The same total goes on when a slip is posted and off when it is taken out. Changing a sale from
// 1050 to 1260 therefore raises the credit in use by 210. A customer number that matches no row
// changes nothing.
void useCredit(db::Transaction& transaction, const Document& slip, Direction direction) {
    const Decimal total = rt::signedBy(direction, slip.header[outp.tamount]).rounded();
    transaction.updateAll(ctm, ctm.ctmno == slip.header[outp.ctmno],
                          [&](db::Row& customer) { customer.add(ctm.usecredit, total); });
}

// Binds the functions above to the steps of a save or delete. saleFigures is defined further down,
// but only its address is taken here, so the order of initialisation does no harm.
const rt::Posting posting{
    .number = outp.tradeno,
    .lineLinks = {opitem.tradeno},
    .numbering = &saleNumbers,
    .date = &outp.tradedate,
    .checkSave = checkSave,
    .complete = complete,
    .effects = {postStock, useCredit},
    .noNumber = "S 銷貨單號無法為空白,故不可存檔",
    .saveFailed = [](const std::vector<bool>&) { return notSaved; },
    .eraseFailed = notSaved,
    .figures = &saleFigures,
    .fromFigures = spreadTax,
    .numberedFromOne = {opitem.line_no},
};

} // namespace

// The total builds on the subtotal and the tax, and the tax within it on the total, so keep this
// order when adding a figure. The cost total depends on the lines alone.
const rt::Figures saleFigures{
    trading::subtotalFigure(saleSlip, "金額小計"),
    trading::taxFigure(saleSlip, taxTyped),
    trading::totalFigure(saleSlip, "銷貨總計"),
    trading::taxWithinFigure(saleSlip),
    {outp.costamt, "成本總計", [](const rt::Sheet& sale) { return costTotal(sale.linesIn(opitem)); }}};

// One buffer is passed because the posting has one line link, opitem.tradeno.
rt::Outcome saveSale(db::Record& header, db::Buffer& lines) {
    return posting.save(header, {&lines});
}

rt::Outcome eraseSale(const db::Row& header) {
    return posting.erase(header);
}

const rt::Posting& salePosting() {
    return posting;
}

QStringList stockShortages(db::Database& database, const db::Row& header, const db::Rows& typed,
                           const rt::Document* stored) {
    // Tidies a copy, so the caller's lines stay as typed.
    db::Rows lines = typed;
    trading::tidyLines(lines, saleSlip);
    // The warehouse is part of the key because the stored slip may have been drawn from another
    // warehouse than the typed one.
    std::map<std::pair<QString, QString>, Decimal> held; // by warehouse and item
    for (const db::Row& line : lines) {
        const QString goodno = line[opitem.goodno];
        // Reads the item's rows for the warehouses that have one. An item on two lines is read
        // twice with the same result. This assignment must be finished before the stored
        // quantities are added, or it would overwrite them.
        for (const db::Row& row : database.rows(db::from(dgoods).where(dgoods.goodno == goodno)))
            held[{row[dgoods.stno], goodno}] = row[dgoods.quantity];
    }
    // What the stored slip took is available again to its new version. With 3 in stock and 5 on
    // the stored slip, 8 may be asked for, and 9 gives a message.
    if (stored) {
        for (const db::Row& line : stored->linesIn(opitem)) {
            // find is used because operator[] would create an entry of 0 for an item without a
            // stock row. That would change which message the line gets below.
            const auto row = held.find({stored->header[outp.stno], line[opitem.goodno]});
            if (row != held.end())
                row->second += line[opitem.tradeqty];
        }
    }
    QStringList messages;
    for (const db::Row& line : lines) {
        const QString goodno = line[opitem.goodno];
        const auto row = held.find({header[outp.stno], goodno});
        if (row == held.end())
            messages << "S 目前" + goodno.trimmed() + "的庫存數不足";
        else if (line[opitem.tradeqty] > row->second)
            messages << "S 目前" + goodno.trimmed() + "的庫存數為" + row->second.rounded().toString(0) + "不足";
    }
    return messages;
}

// Rounds per line, not at the end. With no amount decimals, three lines of 1 × 10.4 give 10 + 10 +
// 10 = 30, where rounding the sum would give 31.
Decimal costTotal(const db::Rows& lines) {
    const int decimals = rt::decimals().amount;
    Decimal sum;
    for (const db::Row& line : lines)
        sum += (line[opitem.tradeqty] * line[opitem.cost]).rounded(decimals);
    return sum;
}

// The number is passed on without a range check. levelPrice is what refuses levels outside 0 to 5.
int dealerLevel(db::Database& database, const QString& customer) {
    return database.lookUp(ctm.outside, ctm.ctmno, customer).toInt();
}

std::optional<Decimal> levelPrice(const db::Row& item, int level) {
    const std::array<const db::Number*, levels + 1> prices{&goods.listprice,  &goods.listprice1, &goods.listprice2,
                                                           &goods.listprice3, &goods.listprice4, &goods.listprice5};
    // Must stay ahead of prices.at(level), which throws for an index outside the array.
    if (level < 0 || level > levels)
        return std::nullopt;
    return item[*prices.at(level)];
}

// Sorts by date and reverses, so the first row is the newest. A stored price of 0 is returned as a
// price, and defaultPrice then treats it like none.
std::optional<Decimal> lastPrice(db::Database& database, const QString& goodno, const QString& customer) {
    const auto latest = database.first(db::from(opitem)
                                           .where(opitem.goodno == goodno && opitem.ctmno == customer)
                                           .orderBy({opitem.tradedate})
                                           .reversed());
    return latest ? std::optional((*latest)[opitem.saleprice]) : std::nullopt;
}

// The list price is the fallback whenever the rule yields 0. With a list price of 100 under rule
// '1', a last price of 90 gives 90, and a customer without an earlier sale gives 100. A setting
// other than '1' or '2' means the list price.
Decimal defaultPrice(db::Database& database, const QString& goodno, const QString& customer) {
    const std::optional<db::Row> item = database.find(goods.goodno, goodno);
    if (!item)
        return {};
    const Decimal list = (*item)[goods.listprice];
    Decimal price = list;
    if (priceRule.is('1'))
        price = lastPrice(database, goodno, customer).value_or(Decimal());
    else if (priceRule.is('2'))
        price = levelPrice(*item, dealerLevel(database, customer)).value_or(Decimal());
    return price.isZero() ? list : price;
}

// Unlike defaultPrice, this does not fall back to the list price: a level outside 0 to 5 gives 0.
Decimal referencePrice(const db::Row& item, int level) {
    if (dealerReference.is('0'))
        return item[goods.listprice];
    return levelPrice(item, level).value_or(Decimal());
}

// '0' selects the standard cost, and any other setting the average.
Decimal ruleCost(Decimal standard, Decimal average) {
    return (costRule.is('0') ? standard : average).rounded(rt::decimals().price);
}

Decimal ruleCost(const db::Row& item) {
    return ruleCost(item[goods.scost], item[goods.cost]);
}

db::Rows earlierSoldGoods(db::Database& database, const QString& customer, const db::Span& codes,
                          const db::Span& dates) {
    const db::Query lines =
        db::from(opitem)
            .where(db::within(opitem.goodno, codes) && db::within(opitem.tradedate, dates) && opitem.ctmno == customer)
            .orderBy({opitem.goodno});
    db::Rows rows;
    QString previous;
    // Sorting by goodno puts repeats next to each other, so comparing with the previous code is
    // enough to list an item once. The test for empty rows lets the first line through even if its
    // code is blank.
    for (const db::Row& line : database.rows(lines)) {
        const QString code = line[opitem.goodno];
        if (!rows.empty() && code == previous)
            continue;
        previous = code;
        if (const auto item = database.find(goods.goodno, code))
            rows.push_back(trading::bulkRowOf(*item));
        else
            rows.push_back(trading::bulkRowOf(db::Row(goods).set(goods.goodno, code)));
    }
    return rows;
}

void addBulkLines(db::Database& database, db::Rows& lines, const db::Rows& ticked, const QString& customer) {
    using trading::bulkGoods;
    std::erase_if(lines, [](const db::Row& line) {
        return line[opitem.goodno].trimmed().isEmpty() || line[opitem.tradeqty].isZero();
    });
    for (const db::Row& row : ticked) {
        lines.push_back(db::Row(opitem)
                            .set(opitem.goodno, row[bulkGoods.goodno])
                            .set(opitem.tradeqty, row[bulkGoods.tradeqty])
                            .set(opitem.unit, row[bulkGoods.unit])
                            .set(opitem.cost, ruleCost(row[bulkGoods.scost], row[bulkGoods.cost]))
                            .set(opitem.punit1, row[bulkGoods.punit1])
                            .set(opitem.punit2, row[bulkGoods.punit2])
                            .set(opitem.pquan1, row[bulkGoods.pquan1])
                            .set(opitem.pquan2, row[bulkGoods.pquan2])
                            .set(opitem.saleprice2, row[bulkGoods.saleprice2])
                            .set(opitem.saleprice, defaultPrice(database, row[bulkGoods.goodno], customer)));
    }
    trading::renumberLines(lines, saleSlip);
}

// Works on the price already in the line, so repeated calls compound: 200 at 85 becomes 170, and a
// second time 144.5 before rounding.
void ratePrices(db::Rows& lines, Decimal rate) {
    const int decimals = rt::decimals().price;
    for (db::Row& line : lines)
        line.set(opitem.saleprice, (line[opitem.saleprice] * rate / percent).rounded(decimals));
}

// Lines that already have a price are skipped, and those whose item is unknown stay without one. A
// reference price of 200 at rate 90 gives 180.
void priceUnpricedAt(db::Database& database, db::Rows& lines, Decimal rate, int level) {
    for (db::Row& line : lines) {
        if (!line[opitem.saleprice].isZero())
            continue;
        const std::optional<db::Row> item = database.find(goods.goodno, line[opitem.goodno]);
        if (item)
            line.set(opitem.saleprice, referencePrice(*item, level) * rate / percent);
    }
}

// Only builds the line; adding it is up to the caller. A subtotal of 1000 at rate 85 gives 1000 ×
// 15 / 100 = 150, entered as quantity 1 at −150. A rate above 100 turns the sign and makes it a
// surcharge.
std::optional<db::Row> discountLine(const db::Rows& lines, Decimal subtotal, Decimal rate) {
    if (rate.isZero())
        return std::nullopt;
    Decimal highest;
    for (const db::Row& line : lines)
        highest = std::max(highest, line[opitem.line_no]);
    const Decimal off = (subtotal * (percent - rate) / percent).rounded(rt::decimals().amount);
    return db::Row(opitem)
        .set(opitem.goodno, "Z")
        .set(opitem.tradeqty, 1)
        .set(opitem.saleprice, -off)
        .set(opitem.line_no, highest + 1);
}

// The days are padded to three places, which is where the blank in "月結 30天" comes from. A blank
// kind reads 期票, and the whole text is cut to 30 characters.
QString paymentTerms(const db::Row& customer) {
    const QString kind = customer[ctm.paytrem].trimmed();
    const QString terms = (customer[ctm.paytype] == 1 ? "貨到" : "月結") +
                          QString::number(customer[ctm.payday].toInt()).rightJustified(3) + "天" +
                          (kind.isEmpty() ? QString("期票") : kind) +
                          ",結帳日:" + QString::number(customer[ctm.debtday].toInt());
    return terms.left(30);
}

// Only the first two characters decide, so "#12" also gives the first address. The address is cut
// to the width of the slip's field. A mark without a customer gives an empty address.
QString deliveryAddress(const QString& typed, const std::optional<db::Row>& customer) {
    const std::array<const db::Text*, 3> addresses{&ctm.addresss, &ctm.addresss2, &ctm.addresss3};
    for (int which = 0; which < 3; ++which) {
        if (typed.startsWith("#" + QString::number(which + 1)))
            return customer ? (*customer)[*addresses.at(which)].left(outp.addresss.width()) : QString();
    }
    return typed;
}

// Expects the stock before this sale is taken out. With 10 in stock and a safety stock of 6,
// selling 4 leaves exactly 6 and is not below; selling 5 is.
bool belowSafety(const db::Row& item, Decimal quantity) {
    return item[goods.quantity] - quantity < item[goods.safeqty];
}

Decimal unpaidOf(db::Database& database, const QString& customer) {
    // Without this, a blank number would add up the slips stored without a customer.
    if (customer.trimmed().isEmpty())
        return {};
    const int decimals = rt::decimals().amount;
    Decimal sum;
    for (const db::Row& slip : database.rows(db::from(outp).where(outp.ctmno == customer)))
        sum += trading::inHomeCurrency(trading::balance(slip, saleSlip), slip[outp.exrate], decimals);
    // Each balance is converted at its own slip's rate and rounded before it is added, so slips in
    // different currencies can be summed.
    return sum;
}

} // namespace sales
