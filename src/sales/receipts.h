// Receipts from customers (應收沖帳): a write-off over the customer's sales, with one received cheque, that lowers the
// customer's credit in use by its total. Cash taken at the counter for one sale is a receipt of the same kind.
#pragma once

#include "trading/writeoffs.h"

namespace sales {

/// What makes a write-off a receipt: sales of the month and before, the register of received cheques, the credit.
const trading::WriteOffKind& receipts();
const trading::WriteOffPosting& receiptPosting();

/// The buffers are over st::cashin_v and st::cashtra_v.
[[nodiscard]] rt::Outcome saveReceipt(db::Record& header, db::Buffer& lines);
[[nodiscard]] rt::Outcome eraseReceipt(const db::Row& header);

struct Collected {
    QString receipt; ///< its number
    Decimal taken;   ///< what settles the sale
    Decimal change;  ///< what goes back to the customer
    Decimal unpaid;  ///< what the sale still owes
};

/// The refusal of a cash amount below 0: the counter gives nothing back through a receipt.
inline constexpr auto minusCash = "收現金額不可小於0,請重新輸入";

/// Takes `handed` in cash for the stored sale `tradeno`: a receipt of one line, dated with the sale, for as much as
/// the sale still owes as stored when the receipt is written, and the change on the sale's remark. Two workstations
/// taking cash for one sale at once never take more than it owes. Cash below 0 is refused.
[[nodiscard]] rt::Outcome collectCash(const QString& tradeno, Decimal handed, Collected* collected = nullptr);

} // namespace sales
