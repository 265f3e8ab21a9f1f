// The small windows of a sales line and of the whole sale: each asks for one value, which the sale takes.
#pragma once

#include "data/st/sales.h"
#include "framework/form/formset.h"
#include "platform/db/buffer.h"

namespace sales {

/// `getdiscrate`, `getdiscount`: a rate in percent; nothing when cancelled.
std::optional<Decimal> askRate(ui::FormSet& opener, const QString& name, Decimal start);
struct PriceAndRate {
    Decimal value;
    Decimal rate;
};
/// `getprice` and `getcost`: a base × a rate, worked out by the trial button and at OK.
std::optional<PriceAndRate> askRated(ui::FormSet& opener, const QString& base, const QString& result, Decimal start,
                                     Decimal rate);
/// `getoqty`: the quantity from big, middle and base units, with the counts and factors. It edits the current line.
bool askQuantity(ui::FormSet& opener, db::Buffer& lines);
/// `getotax1`: edits the sale's tax rate in place.
void askTaxRate(ui::FormSet& opener, db::Buffer& header);
/// `outrem`: the line's remark, and its commission rates where they are shown.
void editLineRemark(ui::FormSet& opener, db::Buffer& lines);
/// `lookprice`: the customer's earlier prices of the item, newest first; the price picked.
std::optional<Decimal> pickEarlierPrice(ui::FormSet& opener, const QString& goodno, const QString& customer);
/// `getmoney`: the cash handed over for what the sale owes, with the change shown as it is typed.
std::optional<Decimal> askCash(ui::FormSet& opener, Decimal total, Decimal unpaid);

} // namespace sales
