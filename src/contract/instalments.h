// The rules of a contract's payment schedule (分期付款). `header` is the contract's row of `cont1`.
#pragma once

#include "platform/db/buffer.h"

namespace contract {

/// A rate of 0 and a blank remark take those of the instalment's billing item.
void fillFromBillingItem(db::Database& database, db::Row& instalment);

/// Amount and tax as its rate's share of the contract, whatever they were.
void priceFromRate(db::Row& instalment, const db::Row& header);
/// After the rate was typed: 0 clears the amounts, and any other gives them only to an instalment that has none.
void applyRate(db::Row& instalment, const db::Row& header);

Decimal amountWithTax(const db::Row& instalment);
/// Whether the schedule gives the contract's total. One whose first row has no period code counts as not filled in, and
/// passes.
bool addsUp(const db::Rows& schedule, const db::Row& header);
/// Drops the rows without a period code and an amount, and numbers the others.
void tidySchedule(db::Buffer& schedule);

} // namespace contract
