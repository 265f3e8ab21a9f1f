/*
 * Unless the rights setting is '1', costs are open to all users; otherwise the user's own right
 * decides, and withholding sets three price fields to zero.
 */
#include "masterdata/costs.h"

#include "data/st/goods.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

namespace masterdata {

using st::goods;

bool maySeeCosts() {
    return !rt::setting::rightsControl.is('1') || rt::user().seesCosts;
}

void withholdCosts(db::Row& item) {
    item.set(goods.cost, 0).set(goods.scost, 0).set(goods.limitprice, 0);
}

} // namespace masterdata
