// Saving and deleting a bill, with what it has billed of its contract's work lines and the instalment that it claims.
//
// A work line's billed quantity and amount move by the bill's own, so they stay the sums over the stored bill lines.
// What a bill has received is the receipts' to keep, and no save of the bill changes it.
#pragma once

#include "runtime/posting.h"

namespace billing {

/// `header` is over eg::debt_v and `lines` over eg::debtitem_v. See rt::Posting::save. The amounts are worked out by
/// billFigures from the lines that it stores, but for those typed over. A retention typed over what is due is refused.
[[nodiscard]] rt::Outcome saveBill(db::Record& header, db::Buffer& lines);
/// Refused while a receipt has a line for the bill.
[[nodiscard]] rt::Outcome eraseBill(const db::Row& header);

/// What to tell the user before a save that the settings let go beyond the contract's quantities; else empty.
QString overBillingWarning(const db::Row& header, const db::Rows& lines);

} // namespace billing
