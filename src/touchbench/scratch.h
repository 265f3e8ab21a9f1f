// The bench's own restaurant: one declaration of its menu, flavours, promotions and table map, written into a
// scratch database under both the local and the server names, so that either mode of the buttons finds it.
#pragma once

#include "platform/db/database.h"

namespace bench {

/// The firm's goods master and customers as the scratch restaurant keeps them: the product's own declaration of
/// each, with the columns beside it that the touch classes read and the product does not keep, under the local name
/// and under the server name. Every column that a host of the touch classes needs in these tables is added here.
struct MasterTables {
    const db::Table& local;
    const db::Table& server;
};
const MasterTables& goodsMaster();
const MasterTables& customerMaster();

/// Makes the restaurant's tables in `data` and fills them; run it once on an empty database.
void makeRestaurant(db::Database& data);

/// The per-area table file of the simple table buttons, in data of its own: area A with six tables, A2 dining with
/// an open order, and area B, whose B2 is merged into A3.
void makeAreaTables(db::Database& data);

/// The goods numbers and names of the menu, as tests and the screen refer to them.
namespace menu {
inline const QString noodles = "牛肉麵";      // sizes and seasonings
inline const QString plainNoodles = "陽春麵"; // nothing to choose
inline const QString setMeal = "商業套餐";    // a main dish and a drink
inline const QString drumstick = "雞腿便當";  // a timed promotion every day at 80
inline const QString lateDish = "宵夜粥";     // sold only from 22:00 to 23:30
inline const QString teaSet = "下午茶組";     // a set of the tab layout with three contents
} // namespace menu

} // namespace bench
