// Purchases (進貨單): their money, their posting into stock at a moving average cost, and the check against the
// contract of their project.
//
// A save takes the stored slip out of stock and puts the new one in, within one transaction; a delete takes out what is
// stored. So each item's stock, in total and per warehouse, is its opening quantity plus its stored purchase lines less
// its stored sales lines. A slip's write-off fields are the payments' alone: no save writes them.
#pragma once

#include "data/st/purchases.h"
#include "runtime/posting.h"
#include "trading/slips.h"

namespace purchasing {

inline const trading::SlipFields purchaseSlip{st::inp, st::ipitem, st::inp.supno, st::ipitem.supno};

/// A purchase's worked-out figures, in order: 進貨小計 over the lines; 加值稅, which the clerk may type over where the
/// setting opens the tax box; 總計金額; and the tax within a tax-included total (`tax2`).
extern const rt::Figures purchaseFigures;

/// The buffers are over st::inp_v and st::ipitem_v. See rt::Posting::save. The figures are worked out by
/// purchaseFigures from the lines that it stores, but for a tax typed over, and the tax is spread over those lines.
[[nodiscard]] rt::Outcome savePurchase(db::Record& header, db::Buffer& lines);
[[nodiscard]] rt::Outcome erasePurchase(const db::Row& header);

/// What a line adds to the value of the stock in the home currency: without the tax that its price includes.
Decimal stockValue(const db::Row& header, const db::Row& line, int priceDecimals);

/// The message of the contract check, or empty: the goods of which the slip would bring the purchases for its project
/// beyond the contract's quantity. A slip without a project is not checked.
QString overPurchased(const db::Row& header, const db::Rows& lines);

/// The price of the latest stored purchase of the item from the supplier; with `orderUnit` only in that unit.
std::optional<Decimal> latestPrice(db::Database& database, const QString& goodno, const QString& supplier,
                                   const std::optional<QString>& orderUnit = {});
/// The price that a new line gets by the setting: the average cost, the latest price, or nothing.
std::optional<Decimal> defaultPriceOf(db::Database& database, const db::Row& line, const QString& supplier);

/// The bulk add: drops the lines without goods or quantity, appends a line for each ticked row of the bulk list
/// (trading::bulkGoods) priced by the setting (the average cost; the latest price from the supplier in any unit, or
/// else the average cost; or 0), and numbers the lines 1 to n.
void addBulkLines(db::Database& database, db::Rows& lines, const db::Rows& ticked, const QString& supplier);

/// The lines of a stored slip in line order, whole, for a copy.
db::Rows linesToCopy(db::Database& database, const QString& source);
/// What a copy takes of the source's header beside the supplier: address, remark, warehouse, delivery, terms and money.
void copyHeader(db::Row& slip, const db::Row& source);

/// The earlier purchases of the item from the supplier, newest first, with the supplier's name: `lookiprice`.
db::Query priceHistory(const QString& goodno, const QString& supplier);

/// The payment terms of a supplier: "貨到" or "月結 30 天內期票".
QString paymentTerms(const db::Row& supplier);

} // namespace purchasing
