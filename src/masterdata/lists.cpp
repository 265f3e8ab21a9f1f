/*
 * Turns the criteria of the printed lists into database conditions and returns the matching rows
 * in sorted order. For customers, CustomerSelection::condition() chooses the rows, keysOf() sorts
 * them and customerList() builds a print line from each, with the address that the same order
 * selects. The goods list is narrowed by place and stripped of costs after it has been read, while
 * suppliers come straight from the query.
 */
#include "masterdata/lists.h"

#include "data/eg/codes.h"
#include "data/st/goods.h"
#include "data/st/suppliers.h"
#include "masterdata/costs.h"

namespace masterdata {
namespace {

using st::ctm;
using st::goods;
using st::sup;

// Blank entries between commas are dropped and the others trimmed, so "N1, ,S2" asks for N1 and
// S2. A wholly blank list yields a default condition.
db::Condition inRegions(const QString& list) {
    if (list.trimmed().isEmpty())
        return {};
    std::vector<Value> regions;
    for (const QString& item : list.split(u',')) {
        if (!item.trimmed().isEmpty())
            regions.emplace_back(item.trimmed());
    }
    return db::oneOf(ctm.placeno, std::move(regions));
}

// Code and Region also end at the company address, as CompanyAddress does.
const db::Text& printedAddress(CustomerOrder order) {
    return order == CustomerOrder::InvoiceAddress    ? ctm.addressr
           : order == CustomerOrder::DeliveryAddress ? ctm.addresss
                                                     : ctm.addressc;
}

// ctmno closes each order, so customers with the same address or region still come out by code.
db::Order keysOf(CustomerOrder order) {
    if (order == CustomerOrder::Code)
        return {ctm.ctmno};
    if (order == CustomerOrder::Region)
        return {ctm.salesno2, ctm.placeno, ctm.addressc, ctm.ctmno};
    return {printedAddress(order), ctm.ctmno};
}

QStringList namesOf(const db::Rows& rows, const db::Text& name) {
    QStringList names;
    for (const db::Row& row : rows)
        names << row[name];
    return names;
}

} // namespace

db::Condition CustomerSelection::condition() const {
    return db::within(ctm.ctmno, codes) && db::containsIfGiven(ctm.addressc, address) &&
           db::equalIfGiven(ctm.ctmkname, category) && db::equalIfGiven(ctm.salesno2, salesperson) &&
           inRegions(regions) && userFields;
}

db::Rows customerList(db::Database& database, const CustomerSelection& selection, CustomerOrder order) {
    // try_emplace keeps the first name when a salesperson code occurs twice.
    std::map<QString, QString> salespeople;
    for (const db::Row& person : database.rows(db::from(eg::egsales)))
        salespeople.try_emplace(person[eg::egsales.salesno], person[eg::egsales.salesname]);

    db::Rows lines;
    for (const db::Row& customer : database.rows(db::from(ctm).where(selection.condition()).orderBy(keysOf(order)))) {
        // fill() comes first so that the address set afterwards replaces the copied company
        // address. A salesperson code that the map lacks gets an empty entry from operator[], so
        // its name prints blank.
        lines.emplace_back(customerLine)
            .fill(customer)
            .set(ctm.addressc, customer[printedAddress(order)])
            .set(customerLine.salesname, salespeople[customer[ctm.salesno2]])
            .set(customerLine.idno1, u'\'' + customer[ctm.idno].trimmed());
    }
    return lines;
}

db::Rows goodsList(db::Database& database, const db::Span& codes, const QString& category, const QString& place) {
    db::Rows items =
        database.rows(db::from(goods)
                          .where(db::within(goods.goodno, codes) && db::equalIfGiven(goods.kindno, category))
                          .orderBy({goods.goodno}));
    // Both sides are trimmed and must then be equal; a part of a place does not match.
    if (const QString wanted = place.trimmed(); !wanted.isEmpty())
        std::erase_if(items, [&](const db::Row& item) { return item[goods.stocks].trimmed() != wanted; });
    if (!maySeeCosts())
        std::ranges::for_each(items, withholdCosts);
    return items;
}

db::Rows supplierList(db::Database& database, const db::Span& codes, const QString& address) {
    return database.rows(db::from(sup)
                             .where(db::within(sup.supno, codes) && db::containsIfGiven(sup.addressc, address))
                             .orderBy({sup.supno}));
}

QStringList customerCategories(db::Database& database) {
    return namesOf(database.rows(st::ctmkind_v.query()), st::ctmkind.ctmkname);
}

QStringList goodsCategories(db::Database& database) {
    return namesOf(database.rows(eg::gkind_eg_v.query()), eg::gkind_eg.kindno);
}

} // namespace masterdata
