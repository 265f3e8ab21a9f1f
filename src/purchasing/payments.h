// Payments to suppliers (應付沖帳): a write-off over the supplier's purchases, with one issued cheque.
#pragma once

#include "trading/writeoffs.h"

namespace purchasing {

/// What makes a write-off a payment: purchases, the register of issued cheques, the payee's name on a new row.
const trading::WriteOffKind& payments();
const trading::WriteOffPosting& paymentPosting();

/// The buffers are over st::cashout_v and st::cashotra_v.
[[nodiscard]] rt::Outcome savePayment(db::Record& header, db::Buffer& lines);
[[nodiscard]] rt::Outcome erasePayment(const db::Row& header);

} // namespace purchasing
