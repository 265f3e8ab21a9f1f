// Saving and deleting a receipt, with what its bills and its contract have received and the cheque register.
//
// A bill's received, allowed and unpaid amounts move by the receipt's line for it, and the contract's totals by the
// header. The register has a row for every cheque number that a stored receipt holds.
#pragma once

#include "runtime/posting.h"

namespace billing {

/// A receipt's worked-out figure: 沖抵帳款, its cash, cheques and discount. Nobody types it.
extern const rt::Figures receiptFigures;

/// The buffers are over eg::egcashin_v, eg::chitem_v and eg::egcheckin_v. See rt::Posting::save.
[[nodiscard]] rt::Outcome saveReceipt(db::Record& header, db::Buffer& lines, db::Buffer& cheques);
[[nodiscard]] rt::Outcome eraseReceipt(const db::Row& header);

} // namespace billing
