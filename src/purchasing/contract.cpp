/*
 * Works out which contract materials of a project are still to be bought and turns a chosen one
 * into a purchase line. The first step stores its results in borrowed columns of the contract row,
 * and the second reads the outstanding quantity from there, so it needs rows that came from the
 * first.
 */
#include "purchasing/contract.h"

#include "data/st/goods.h"
#include "data/st/purchases.h"
#include "purchasing/purchases.h"
#include "purchasing/settings.h"
#include "runtime/settings.h"

namespace purchasing {

using eg::citemi;
using st::goods;
using st::inp;
using st::ipitem;

db::Rows unpurchasedMaterials(db::Database& database, const QString& project) {
    db::Rows materials;
    std::map<QString, size_t> byCode;
    for (const db::Row& line : database.rows(db::from(citemi).where(citemi.engeno == project))) {
        const QString code = line[citemi.goodno];
        // A repeated goods code only adds its quantity to the row already listed, so the list
        // keeps the order of first appearance.
        if (const auto known = byCode.find(code); known != byCode.end()) {
            materials[known->second].add(citemi.tradeqty, line[citemi.tradeqty]);
            continue;
        }
        byCode[code] = materials.size();
        materials.push_back(line);
    }
    for (db::Row& material : materials) {
        const db::Query bought = db::from(ipitem)
                                     .join(inp, db::same(inp.tradeno, ipitem.tradeno))
                                     .where(ipitem.goodno == material[citemi.goodno] && inp.engeno == project);
        material.set(materialBought, db::sum(database.rows(bought), ipitem.tradeqty));
        material.set(materialOutstanding, material[citemi.tradeqty] - material[materialBought]);
        material.set(materialTick, 0);
    }
    // With 60 and 40 on contract and 30 bought, 70 remain and the row stays; once 100 or more are
    // bought it goes.
    std::erase_if(materials, [](const db::Row& material) { return material[materialOutstanding] <= 0; });
    return materials;
}

db::Row lineForMaterial(db::Database& database, const db::Row& material, const QString& supplier) {
    const QString code = material[citemi.goodno];
    Decimal price;
    if (defaultPrice.is('0')) {
        price = database.lookUp(goods.cost, goods.goodno, code).rounded(rt::decimals().price);
    } else if (defaultPrice.is('1')) {
        price = material[citemi.saleprice];
        // A contract price of zero counts as none; the supplier's latest price steps in, or zero
        // if there is none.
        if (price.isZero())
            price = latestPrice(database, code, supplier).value_or(Decimal());
    }
    return db::Row(ipitem)
        .set(ipitem.goodno, code)
        .set(ipitem.unit, material[citemi.unit])
        .set(ipitem.tradeqty, material[materialOutstanding])
        .set(ipitem.saleprice, price);
}

} // namespace purchasing
