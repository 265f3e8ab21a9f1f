/*
 * Gathers the rows of two stock reports: the stock of each item as a whole, and the stock of each
 * item in each warehouse. The second either reads the stored warehouse quantities or, given a
 * date, counts them again from the purchase and sales slips up to that date. Both express
 * quantities in the unit chosen, by dividing the base quantity by the item's factor for that unit,
 * and can leave out zero stock and discontinued items. Nothing is written to the database. Each
 * job points to one of the table constants here for the shape of its rows.
 */
#include "purchasing/reports/stock.h"

#include "data/st/goods.h"
#include "data/st/purchases.h"
#include "data/st/sales.h"
#include "data/st/suppliers.h"
#include "masterdata/costs.h"
#include "purchasing/settings.h"

#include <map>

namespace purchasing {
namespace {

using namespace st;

// Built on the item's own columns, so that a row can be filled from the item and then have its
// quantity and gwunit replaced by those of the chosen unit.
struct StockLine : db::Table {
    StockLine() : Table("gqty", {&goods}) {}
    db::Text supname{this, "supname", 40};
};
const StockLine stockLine;

/// A warehouse's stock of an item, with what the layouts print of the item.
struct WarehouseLine : db::Table {
    // A table of its own, not an extension of the item, so each item column to be printed is
    // repeated here and copied by warehouseRowOf. In a recount quantity is in the chosen unit and
    // tradeqty in the base unit; from stored stock both are in the chosen unit.
    WarehouseLine() : Table("dgqty") {}
    db::Text goodno{this, "goodno", 20};
    db::Text stno{this, "stno", 10};
    db::Text stname{this, "stname", 20};
    db::Number quantity{this, "quantity", 13, 4};
    db::Number tradeqty{this, "tradeqty", 13, 4};
    db::Text goodname{this, "goodname", 98};
    db::Text stocks{this, "stocks", 15};
    db::Text size1{this, "size1", 40};
    db::Text model{this, "model", 40};
    db::Text gwunit{this, "gwunit", 4};
    db::Number listprice{this, "listprice", 14, 4};
    db::Text unit{this, "unit", 4};
    db::Text kindno{this, "kindno", 25};
    db::Number pquan2{this, "pquan2", 13, 4};
    db::Text punit2{this, "punit2", 4};
    db::Text punit1{this, "punit1", 4};
    db::Number pquan1{this, "pquan1", 13, 4};
    db::Text supno{this, "supno", 10};
    db::Number stopmark{this, "stopmark", 1};
    db::Number gw{this, "gw", 8, 3};
};
const WarehouseLine warehouseLine;

QString unitWord(StockUnit unit) {
    return unit == StockUnit::Big ? "大單位" : unit == StockUnit::Middle ? "中單位" : "單位";
}

/// The factor and the name of the chosen unit for the item; the base unit is 1.
std::pair<Decimal, QString> unitOf(const db::Row& item, StockUnit unit) {
    // The factor is the number of base units in the chosen one, and is 0 for an item that has no
    // such unit; inUnit deals with that.
    if (unit == StockUnit::Big)
        return {item[goods.pquan1], item[goods.punit1]};
    if (unit == StockUnit::Middle)
        return {item[goods.pquan2], item[goods.punit2]};
    return {Decimal(1), item[goods.unit]};
}

// 30 pieces at a factor of 12 make 2.5. A factor of 0 gives 0 instead of a division by zero.
Decimal inUnit(Decimal quantity, Decimal factor) {
    return factor.isZero() ? Decimal() : quantity / factor;
}

// The form for a query on the items. kindMatches makes the choice in memory, for the warehouse
// rows, whose queries do not join the items.
db::Condition ofKind(const QString& kind) {
    return db::equalIfGiven(goods.kindno, kind.trimmed().left(goods.kindno.width()));
}

bool kindMatches(const db::Row& item, const QString& kind) {
    // An empty choice lets every kind pass, including the blank one of an item that was not found.
    return kind.trimmed().isEmpty() || item[goods.kindno] == goods.kindno.fitted(kind.trimmed().left(10)).text();
}

// The item number is passed beside the item, because the item may be a blank row when its record
// was not found. Both quantities start out equal; the recount replaces tradeqty afterwards.
db::Row warehouseRowOf(const db::Row& item, const QString& warehouse, const QString& warehouseName,
                       const QString& goodno, Decimal quantity) {
    db::Row row(warehouseLine);
    row.set(warehouseLine.goodno, goodno)
        .set(warehouseLine.stno, warehouse)
        .set(warehouseLine.stname, warehouseName)
        .set(warehouseLine.quantity, quantity)
        .set(warehouseLine.tradeqty, quantity);
    // Pairs each print column with the item column it is taken from. A further item column needs a
    // field in WarehouseLine and a pair here.
    const std::pair<const db::Column&, const db::Column&> taken[] = {{warehouseLine.goodname, goods.goodname},
                                                                     {warehouseLine.stocks, goods.stocks},
                                                                     {warehouseLine.size1, goods.size1},
                                                                     {warehouseLine.model, goods.model},
                                                                     {warehouseLine.gwunit, goods.gwunit},
                                                                     {warehouseLine.listprice, goods.listprice},
                                                                     {warehouseLine.unit, goods.unit},
                                                                     {warehouseLine.kindno, goods.kindno},
                                                                     {warehouseLine.pquan2, goods.pquan2},
                                                                     {warehouseLine.punit2, goods.punit2},
                                                                     {warehouseLine.punit1, goods.punit1},
                                                                     {warehouseLine.pquan1, goods.pquan1},
                                                                     {warehouseLine.supno, goods.supno},
                                                                     {warehouseLine.stopmark, goods.stopmark},
                                                                     {warehouseLine.gw, goods.gw}};
    for (const auto& [mine, its] : taken)
        row.setValue(mine, item.value(its));
    return row;
}

} // namespace

// Returns nothing only when no item matches the range and the kind. If the later filters drop
// every row, there is still a job, with its totals and no rows.
std::optional<rt::ReportJob> goodsStock(db::Database& database, const StockCriteria& criteria) {
    const db::Rows items = database.rows(db::from(goods)
                                             .leftJoin(sup, db::same(sup.supno, goods.supno))
                                             .where(db::within(goods.goodno, criteria.goods) && ofKind(criteria.kind))
                                             .orderBy({goods.goodno}));
    if (items.empty())
        return std::nullopt;
    const bool seesCosts = masterdata::maySeeCosts();
    Decimal costs, prices;
    db::Rows rows;
    for (const db::Row& joined : items) {
        // Added up before the filters below, so an item left off the list for zero stock or as
        // discontinued still counts in both totals.
        costs += joined[goods.cost];
        prices += joined[goods.listprice];
        db::Row row(stockLine);
        row.fill(joined).set(stockLine.supname, joined[sup.supname]);
        const auto [factor, name] = unitOf(joined, criteria.unit);
        // Must follow fill, which brings the base quantity and the item's own gwunit.
        row.set(goods.quantity, inUnit(joined[goods.quantity], factor)).set(goods.gwunit, name);
        // The costs leave the row here, and the total is replaced by 0 in the variables; a user
        // without the right must get neither.
        if (!seesCosts)
            masterdata::withholdCosts(row);
        // Tests the converted quantity, so an item that lacks the chosen unit counts as zero
        // stock.
        if (!criteria.withZeroes && row[goods.quantity].isZero())
            continue;
        if (!criteria.withDiscontinued && row[goods.stopmark] == 1)
            continue;
        rows.push_back(std::move(row));
    }
    return rt::ReportJob{.layout = "rpgqty",
                         .rows = std::move(rows),
                         .variables = {{"cUnit", unitWord(criteria.unit)},
                                       {"nTotcost", seesCosts ? costs : Decimal()},
                                       {"nTotprice", prices}},
                         .shape = &stockLine};
}

// Unlike goodsStock, this returns nothing whenever the filters leave no row.
std::optional<rt::ReportJob> warehouseStock(db::Database& database, const WarehouseCriteria& criteria) {
    const StockCriteria& choice = criteria.stock;
    std::map<QString, QString> names;
    for (const db::Row& warehouse : database.rows(db::from(stock)))
        names[warehouse[stock.stno]] = warehouse[stock.stname];
    std::map<QString, db::Row> items;
    // Looks each item up once and keeps it, as the same item returns for each warehouse. An
    // unknown item is kept as a blank row, so it is not asked for again. The references handed out
    // stay valid because a std::map does not move its entries when others are added.
    const auto itemOf = [&](const QString& goodno) -> const db::Row& {
        auto found = items.find(goodno);
        if (found == items.end())
            found = items.emplace(goodno, database.find(goods.goodno, goodno).value_or(db::Row(goods))).first;
        return found->second;
    };
    db::Rows rows;
    if (!criteria.countedUntil) {
        const db::Rows kept = database.rows(
            db::from(dgoods)
                .where(db::within(dgoods.goodno, choice.goods) && db::within(dgoods.stno, criteria.warehouses))
                .orderBy({dgoods.goodno, dgoods.stno}));
        for (const db::Row& held : kept) {
            const db::Row& item = itemOf(held[dgoods.goodno]);
            if (!kindMatches(item, choice.kind))
                continue;
            const auto [factor, name] = unitOf(item, choice.unit);
            // A warehouse missing from the list of names gets an empty one, because operator[]
            // adds the entry.
            db::Row row = warehouseRowOf(item, held[dgoods.stno], names[held[dgoods.stno]], held[dgoods.goodno],
                                         inUnit(held[dgoods.quantity], factor));
            // The weight is that of one chosen unit: 0.5 at a factor of 12 gives 6.
            row.set(warehouseLine.gwunit, name).set(warehouseLine.gw, item[goods.gw] * factor);
            if (!choice.withZeroes && row[warehouseLine.quantity].isZero())
                continue;
            if (!choice.withDiscontinued && row[warehouseLine.stopmark] == 1)
                continue;
            rows.push_back(std::move(row));
        }
    } else {
        // Counted again: purchases add, sales take away, each in the warehouse of its slip.
        std::map<std::pair<QString, QString>, Decimal> counted;
        const bool weighed = weighing.is('1');
        const QDate until = *criteria.countedUntil;
        // An inner join, since a line's warehouse and date are taken from its slip. The date
        // itself is included.
        for (const db::Row& line :
             database.rows(db::from(ipitem)
                               .join(inp, db::same(inp.tradeno, ipitem.tradeno))
                               .where(db::within(ipitem.goodno, choice.goods) &&
                                      db::within(inp.stno, criteria.warehouses) && inp.tradedate <= until))) {
            // operator[] starts a new pair of item and warehouse at 0, so a pair with sales alone
            // ends up negative.
            counted[{line[ipitem.goodno], line[inp.stno]}] += weighed ? line[ipitem.wtradeqty] : line[ipitem.tradeqty];
        }
        for (const db::Row& line :
             database.rows(db::from(opitem)
                               .join(outp, db::same(outp.tradeno, opitem.tradeno))
                               .where(db::within(opitem.goodno, choice.goods) &&
                                      db::within(outp.stno, criteria.warehouses) && outp.tradedate <= until))) {
            counted[{line[opitem.goodno], line[outp.stno]}] -= line[opitem.tradeqty];
        }
        // The map is ordered by item and then warehouse, the same order that the query on the
        // stored stock asks for.
        for (const auto& [key, sum] : counted) {
            const auto& [goodno, warehouse] = key;
            const db::Row& item = itemOf(goodno);
            // Here the sum is tested in the base unit, before conversion. An item with stock but
            // without the chosen unit is therefore kept and shows a quantity of 0, where the
            // branch above drops it.
            if (!choice.withZeroes && sum.isZero())
                continue;
            if (!choice.withDiscontinued && item[goods.stopmark] == 1)
                continue;
            if (!kindMatches(item, choice.kind))
                continue;
            const auto [factor, name] = unitOf(item, choice.unit);
            db::Row row = warehouseRowOf(item, warehouse, names[warehouse], goodno, inUnit(sum, factor));
            // tradeqty goes back to the base unit, and the price becomes that of one chosen unit:
            // 10 at a factor of 12 gives 120.
            row.set(warehouseLine.tradeqty, sum)
                .set(warehouseLine.gwunit, name)
                .set(warehouseLine.listprice, item[goods.listprice] * factor);
            rows.push_back(std::move(row));
        }
    }
    if (rows.empty())
        return std::nullopt;
    const QString layout = criteria.layout == WarehouseLayout::Weights       ? "rpdgqtyw"
                           : criteria.layout == WarehouseLayout::NoSubtotals ? "rpdgqty2"
                                                                             : "rpdgqty";
    // An empty choice of kind is printed as 全部, "all".
    const QString kind = choice.kind.trimmed();
    return rt::ReportJob{.layout = layout,
                         .rows = std::move(rows),
                         .variables = {{"cUnit", unitWord(choice.unit)}, {"cK", kind.isEmpty() ? "全部" : kind}},
                         .shape = &warehouseLine};
}

} // namespace purchasing
