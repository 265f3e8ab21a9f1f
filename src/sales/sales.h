// Sales (銷貨單): their prices, costs, discounts and money, and their posting out of stock and onto the customer's
// credit in use.
//
// A save takes the stored slip out and posts the new one, within one transaction; a delete takes out what is stored.
// So each item's stock, in total and per warehouse, is its opening quantity plus its stored purchase lines less its
// stored sales lines, and a customer's credit in use is the sum of the totals of its stored sales less its stored
// receipts. A slip's write-off fields are the receipts' alone: no save writes them.
#pragma once

#include "data/st/sales.h"
#include "platform/db/criteria.h"
#include "runtime/posting.h"
#include "trading/slips.h"

namespace sales {

inline const trading::SlipFields saleSlip{st::outp, st::opitem, st::outp.ctmno, st::opitem.ctmno};

/// A sale's worked-out figures, in order: 金額小計 over the lines; 加值稅, which the clerk may type over where the
/// setting opens the tax box; 銷貨總計; the tax within a tax-included total (`tax2`); and 成本總計 over the lines.
extern const rt::Figures saleFigures;

/// The buffers are over st::outp_v and st::opitem_v. See rt::Posting::save. The figures are worked out by saleFigures
/// from the lines that it stores, but for a tax typed over, and the tax is spread over those lines.
[[nodiscard]] rt::Outcome saveSale(db::Record& header, db::Buffer& lines);
[[nodiscard]] rt::Outcome eraseSale(const db::Row& header);
const rt::Posting& salePosting();

/// With the stock check on: a message for each line that asks for more than the slip's warehouse holds, counting the
/// stored version of the slip back in. Lines without goods or quantity are not checked.
QStringList stockShortages(db::Database& database, const db::Row& header, const db::Rows& lines,
                           const rt::Document* stored);

/// Quantity × unit cost of every line, each rounded to the amount decimals.
Decimal costTotal(const db::Rows& lines);

/// The customer's dealer level, 0 to 5, or another number; 0 for an unknown customer.
int dealerLevel(db::Database& database, const QString& customer);
/// `listprice` for level 0, `listprice1` to `listprice5` for 1 to 5; nothing for any other level.
std::optional<Decimal> levelPrice(const db::Row& item, int level);
/// The price of the customer's latest stored sale of the item, when there is one.
std::optional<Decimal> lastPrice(db::Database& database, const QString& goodno, const QString& customer);
/// The price that a line gets by the price rule; 0 for an unknown item.
Decimal defaultPrice(db::Database& database, const QString& goodno, const QString& customer);
/// The price that the price dialog starts from: the list price, or with dealer prices kept the level price.
Decimal referencePrice(const db::Row& item, int level);
/// The unit cost of a line by the cost rule (the standard cost or the moving average), rounded to the price decimals.
Decimal ruleCost(Decimal standard, Decimal average);
/// The same from a goods item.
Decimal ruleCost(const db::Row& item);
/// The rows of the bulk list (trading::bulkGoods) for the goods of the customer's stored sale lines whose codes lie
/// within `codes` and whose dates lie within `dates`: one per item, in code order. An item that is gone gives a row
/// with its code alone.
db::Rows earlierSoldGoods(db::Database& database, const QString& customer, const db::Span& codes,
                          const db::Span& dates);
/// The bulk add: drops the lines without goods or quantity, appends a line for each ticked row of the bulk list with
/// the cost by the cost rule and the price by the price rule, and numbers the lines 1 to n.
void addBulkLines(db::Database& database, db::Rows& lines, const db::Rows& ticked, const QString& customer);
/// Every line's price × `rate` / 100, rounded to the price decimals.
void ratePrices(db::Rows& lines, Decimal rate);
/// The lines without a price get the reference price × `rate` / 100, unrounded.
void priceUnpricedAt(db::Database& database, db::Rows& lines, Decimal rate, int level);
/// The discount line "Z" that takes (100 − rate) percent off the subtotal; nothing for rate 0.
std::optional<db::Row> discountLine(const db::Rows& lines, Decimal subtotal, Decimal rate);

/// The customer's terms: "月結 30天期票,結帳日:25".
QString paymentTerms(const db::Row& customer);
/// "#1", "#2", "#3" stand for the customer's delivery addresses; anything else is kept.
QString deliveryAddress(const QString& typed, const std::optional<db::Row>& customer);
/// Is the stock of the item after the sale below its safety stock?
bool belowSafety(const db::Row& item, Decimal quantity);

/// What the customer still owes on its sales, in the home currency, each slip rounded to the amount decimals.
/// Returns of sales are not kept, so they count 0.
Decimal unpaidOf(db::Database& database, const QString& customer);

} // namespace sales
