// The bench's own shop for the sales tiles: goods, customers, paired promotions and stop-sale rows, written into a
// scratch database of its own under both the local and the server names.
#pragma once

#include "platform/db/database.h"

namespace bench {

/// Makes the shop's tables in `data` and fills them; run it once on an empty database.
void makeShop(db::Database& data);

/// The goods numbers of the shop, as tests and the screens refer to them.
namespace wares {
inline const QString rice = "A001";              // 白米, dealer prices by level
inline const QString ticket = "A002";            // 門票, a ticket that asks a people count on the server
inline const QString pork = "P001";              // 五花肉, sold by weight in its tray
inline const QString porkCode = "4710001000017"; // its barcode
inline const QString sauce = "P002";             // 醬油, paired with pork in a promotion
inline const QString massage = "T001";           // 按摩 by the half hour
inline const QString tea = "W001";               // 高山茶 by the catty, dated price
inline const QString water = "A003";             // 礦泉水 by quantity tiers
inline const QString giftBox = "SET1";           // 禮盒, a set of rice and sauce
inline const QString coffee = "M001";            // 咖啡, earns points
inline const QString tent = "R001";              // 帳篷, rented by the day
inline const QString stopped = "A004";           // 蛋黃酥, off sale
inline const QString suit = "K001";              // 訂製西裝, a process goods of three steps
inline const QString riceBox = "A001B";          // a box of 12 bags of rice
inline const QString greenTea = "A005";          // 綠茶, 10% off all day; two of them bring a water at 10
inline const QString lunchBox = "A006";          // 便當, sold on weekdays only
} // namespace wares

} // namespace bench
