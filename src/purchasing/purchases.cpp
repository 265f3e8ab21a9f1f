/*
 * Saves and erases purchase slips, and supplies the prices, copies and contract checks that go
 * with them. Both operations run through one posting description, whose callbacks tidy the lines,
 * check them against the contract, spread the tax and move the stock. Stock and average cost
 * change inside the transaction that the posting passes in. The settings defaultPrice,
 * contractCheck and costRestored choose between the variants, so the same slip can give different
 * prices, refusals and costs.
 */
#include "purchasing/purchases.h"

#include "data/eg/contract.h"
#include "data/st/goods.h"
#include "data/st/suppliers.h"
#include "purchasing/settings.h"
#include "runtime/workstation.h"
#include "trading/goods.h"
#include "trading/stock.h"
#include "trading/writeoffs.h"

namespace purchasing {
namespace {

using namespace st;
using rt::Direction;
using rt::Document;
using trading::TaxOption;

constexpr auto notSaved = "S存檔不成功,請重存!";
constexpr int percent = 100;

// Tidying comes before stamping, so the header's values are stamped on the lines that tidying
// leaves.
void complete(Document& typed, const Document* stored) {
    db::Row& header = typed.header;
    db::Rows& lines = typed.linesIn(ipitem);
    trading::tidyLines(lines, purchaseSlip);
    trading::stampLines(header, lines, purchaseSlip);
    trading::keepSettlement(header, purchaseSlip, trading::WriteOffLine(cashotra), stored);
}

/// The lines' shares of the tax, from the figures as the save stores them.
void spreadTax(Document& slip) {
    trading::spreadTax(slip.header, slip.linesIn(ipitem), purchaseSlip, rt::decimals().amount);
}

// Only setting 2 makes an excess block the save; otherwise the text is empty and no contract query
// is run.
QString checkSave(const Document& typed, const Document*) {
    return contractCheck.is('2') ? overPurchased(typed.header, typed.linesIn(ipitem)) : QString();
}

void postStock(db::Transaction& transaction, const Document& slip, Direction direction) {
    const rt::Decimals decimals = rt::decimals();
    const bool restores = costRestored.is('1');
    // Without cost restoring, a reversal leaves the average cost as it was. A slip that replaces
    // another must then not be averaged in, or the same purchase would weigh on the cost twice.
    const bool averages = direction == Direction::Apply && (!slip.replaces || restores);
    const QDate date = slip.header[inp.tradedate];
    std::vector<trading::StockMove> moves;
    std::vector<Decimal> values;
    // Both vectors get one entry for each line in the same order; costAndDate relies on that to
    // pair a move with its value.
    for (const db::Row& line : slip.linesIn(ipitem)) {
        moves.push_back({line[ipitem.goodno], rt::signedBy(direction, line[ipitem.tradeqty])});
        values.push_back(stockValue(slip.header, line, decimals.price));
    }
    const auto costAndDate = [&](db::Row& item, const trading::StockMove& move) {
        // Undoes the sign that the direction gave the move: reversing a line of 5 moves -5, but
        // the cost formulas take 5.
        const Decimal quantity = direction == Direction::Apply ? move.quantity : -move.quantity;
        // The index comes from the address of the move, so `move` must be a reference to an
        // element of `moves`, not to a copy, and `moves` must not change while the stock is moved.
        const Decimal value = values.at(&move - moves.data());
        const Decimal stock = item[goods.quantity];
        const Decimal cost = item[goods.cost];
        // A reversal leaves the last purchase date alone, since the date it replaced is not kept
        // here.
        if (direction == Direction::Reverse) {
            if (restores)
                item.set(goods.cost, trading::restoredCost(stock, cost, quantity, value, decimals.price));
            return;
        }
        if (averages)
            item.set(goods.cost, trading::averagedCost(stock, cost, quantity, value, decimals));
        trading::advance(item, goods.lastin, date);
    };
    trading::moveStocks(transaction, slip.header[inp.stno], moves, {goods.cost, goods.lastin}, costAndDate);
}

// Only the address of purchaseFigures is taken, so its definition may follow further down. The
// single line link matches the single buffer that savePurchase passes.
const rt::Posting posting{
    .number = inp.tradeno,
    .lineLinks = {ipitem.tradeno},
    .numbering = &purchaseNumbers,
    .date = &inp.tradedate,
    .checkSave = checkSave,
    .complete = complete,
    .effects = {postStock},
    .noNumber = "S 進貨單號無法為空白,故不可存檔",
    .saveFailed = [](const std::vector<bool>&) { return notSaved; },
    .eraseFailed = notSaved,
    .figures = &purchaseFigures,
    .fromFigures = spreadTax,
    .numberedFromOne = {ipitem.line_no},
};

// A project may list the same goods on several contract lines, so they are summed; goods that are
// not on the contract give zero.
Decimal contractQuantity(db::Database& database, const QString& project, const QString& goodno) {
    return db::sum(
        database.rows(db::from(eg::citemi).where(eg::citemi.engeno == project && eg::citemi.goodno == goodno)),
        eg::citemi.tradeqty);
}

} // namespace

const rt::Figures purchaseFigures{
    trading::subtotalFigure(purchaseSlip, "進貨小計"), trading::taxFigure(purchaseSlip, taxTyped),
    trading::totalFigure(purchaseSlip, "總計金額"), trading::taxWithinFigure(purchaseSlip)};

rt::Outcome savePurchase(db::Record& header, db::Buffer& lines) {
    return posting.save(header, {&lines});
}

rt::Outcome erasePurchase(const db::Row& header) {
    return posting.erase(header);
}

Decimal stockValue(const db::Row& header, const db::Row& line, int priceDecimals) {
    // An exchange rate of zero means none was entered and counts as 1; otherwise the value would
    // vanish.
    const Decimal rate = header[inp.exrate].isZero() ? Decimal(1) : header[inp.exrate];
    Decimal value = line[ipitem.tradeqty] * line[ipitem.saleprice] * rate;
    // Stock is valued without tax: 10 pieces at 105 with 5 percent included make 1050 / 1.05 =
    // 1000.
    if (trading::taxOption(header, purchaseSlip) == TaxOption::Included)
        value = value / (1 + header[inp.taxrate] / percent);
    return value.rounded(priceDecimals);
}

QString overPurchased(const db::Row& header, const db::Rows& lines) {
    const QString project = header[inp.engeno];
    // A purchase without a project has no contract to exceed.
    if (project.trimmed().isEmpty())
        return {};
    db::Database& database = rt::database();
    const int quantityDecimals = rt::decimals().quantity;
    QStringList over;
    for (const db::Row& line : lines) {
        const QString goodno = line[ipitem.goodno];
        // The slip's own stored lines are left out, or saving it again would count its quantities
        // twice.
        const db::Query elsewhere =
            db::from(ipitem)
                .join(inp, db::same(inp.tradeno, ipitem.tradeno))
                .where(ipitem.goodno == goodno && inp.engeno == project && ipitem.tradeno != header[inp.tradeno]);
        Decimal bought;
        for (const db::Row& other : database.rows(elsewhere))
            bought += other[ipitem.tradeqty].rounded(quantityDecimals);
        // With 100 on contract and 80 bought on other slips, a line of 20 passes and one of 21 is
        // reported. Goods outside the contract are reported for any positive quantity.
        if (line[ipitem.tradeqty] + bought > contractQuantity(database, project, goodno))
            over << goodno.trimmed();
    }
    if (over.isEmpty())
        return {};
    return "S 貨品代號:" + over.join(',') + (contractCheck.is('2') ? "已超出合約數量,故不可存檔" : "已超出合約數量");
}

std::optional<Decimal> latestPrice(db::Database& database, const QString& goodno, const QString& supplier,
                                   const std::optional<QString>& orderUnit) {
    db::Condition which = ipitem.goodno == goodno && ipitem.supno == supplier;
    if (orderUnit)
        which &= ipitem.ounit == *orderUnit;
    // The reversed order puts the newest trade date first, so the first row holds the latest
    // price.
    const auto latest =
        database.first(db::from(ipitem).where(which).orderBy({ipitem.goodno, ipitem.tradedate}).reversed());
    return latest ? std::optional((*latest)[ipitem.saleprice]) : std::nullopt;
}

// An empty result means that the setting asks for no default price, which differs from a price of
// zero: under setting 1 that stands for no earlier purchase in this unit.
std::optional<Decimal> defaultPriceOf(db::Database& database, const db::Row& line, const QString& supplier) {
    if (defaultPrice.is('0'))
        return database.lookUp(goods.cost, goods.goodno, line[ipitem.goodno]).rounded(rt::decimals().price);
    if (defaultPrice.is('1'))
        return latestPrice(database, line[ipitem.goodno], supplier, line[ipitem.ounit]).value_or(Decimal());
    return std::nullopt;
}

void addBulkLines(db::Database& database, db::Rows& lines, const db::Rows& ticked, const QString& supplier) {
    using trading::bulkGoods;
    const int priceDecimals = rt::decimals().price;
    // Drops unfinished lines first, so the added goods follow directly on the filled ones.
    std::erase_if(lines, [](const db::Row& line) {
        return line[ipitem.goodno].trimmed().isEmpty() || line[ipitem.tradeqty].isZero();
    });
    for (const db::Row& row : ticked) {
        const QString goodno = row[bulkGoods.goodno];
        const Decimal cost = row[bulkGoods.cost].rounded(priceDecimals);
        // Stays zero when the setting is neither 0 nor 1. Under setting 1, goods never bought from
        // this supplier take their cost.
        Decimal price;
        if (defaultPrice.is('0'))
            price = cost;
        else if (defaultPrice.is('1'))
            price = latestPrice(database, goodno, supplier).value_or(cost);
        db::Row& line = lines.emplace_back(ipitem);
        line.set(ipitem.goodno, goodno)
            .set(ipitem.tradeqty, row[bulkGoods.tradeqty])
            .set(ipitem.unit, row[bulkGoods.unit])
            .set(ipitem.punit1, row[bulkGoods.punit1])
            .set(ipitem.punit2, row[bulkGoods.punit2])
            .set(ipitem.pquan1, row[bulkGoods.pquan1])
            .set(ipitem.pquan2, row[bulkGoods.pquan2])
            .set(ipitem.saleprice, price);
    }
    trading::renumberLines(lines, purchaseSlip);
}

db::Rows linesToCopy(db::Database& database, const QString& source) {
    db::Rows lines = database.rows(db::from(ipitem).where(ipitem.tradeno == source).orderBy({ipitem.line_no}));
    db::Rows copies;
    copies.reserve(lines.size());
    for (const db::Row& line : lines) {
        db::Row& copy = copies.emplace_back(ipitem);
        // Every column is carried over, the source's slip number among them; the lines are
        // renumbered afterwards in their stored order.
        for (const db::Column& field : ipitem.columns())
            copy.setValue(field, line.value(field));
    }
    trading::renumberLines(copies, purchaseSlip);
    return copies;
}

void copyHeader(db::Row& slip, const db::Row& source) {
    // Columns outside this list, such as the project, the trade date and the exchange rate, keep
    // what the new slip has. The amounts are taken as stored, not worked out again from the lines.
    const std::initializer_list<const db::Column*> copied{&inp.addresss, &inp.remark,  &inp.stno,
                                                          &inp.sendtype, &inp.payment, &inp.amount,
                                                          &inp.tax,      &inp.taxmark, &inp.tamount};
    for (const db::Column* field : copied)
        slip.setValue(*field, source.value(*field));
}

db::Query priceHistory(const QString& goodno, const QString& supplier) {
    return db::from(ipitem)
        .leftJoin(sup, db::same(sup.supno, ipitem.supno))
        .where(ipitem.goodno == goodno && ipitem.supno == supplier)
        .orderBy({ipitem.tradedate, ipitem.tradeno})
        .reversed();
}

QString paymentTerms(const db::Row& supplier) {
    if (supplier[sup.paytype] == 1)
        return "貨到";
    // The days are padded to three places, so 5 and 30 line up; a longer number is not cut.
    return "月結" + QString::number(supplier[sup.payday].toInt()).rightJustified(3) + " 天內期票";
}

} // namespace purchasing
