// Wage vouchers (計件單): their numbers, the lines that a bulk load adds, and the save.
//
// A voucher pays its lines' staff a quantity of a work item at a unit price. Nothing else moves when one is saved,
// so the save writes the header and the lines as they were edited, each line by its own identity: two lines that
// agree in every field stay two lines.
#pragma once

#include "platform/db/buffer.h"
#include "runtime/numbering.h"
#include "runtime/outcome.h"

namespace wages {

/// '0' serial, with the letter of the second setting before five digits; anything else typed.
extern const rt::DocumentNumbering voucherNumbers;

/// Whether a stored voucher or a stored line already carries the number.
bool voucherNumberUsed(db::Database& database, const QString& number);

/// `header` over sa::qty_v and `lines` over sa::qtitem_v. A new voucher with serial numbers draws its number now,
/// again and again until it meets no stored voucher. The lines without a staff member are dropped, and the rest
/// take the voucher's number, its date and the income format "50". A new voucher whose number is stored, also
/// when another workstation stored it a moment ago, is refused with the entry kept. Afterwards the buffers hold what
/// is stored.
[[nodiscard]] rt::Outcome saveVoucher(db::Record& header, db::Buffer& lines);

/// What the bulk load asks: a range of staff, a work item and a unit price.
struct BulkLoad {
    QString firstStaff;
    QString lastStaff;
    QString workItem;
    Decimal price;
};

/// The answer of the bulk-load dialog: "Y", the three codes in ten places each, and the price right-aligned in
/// fourteen with the unit-price decimals.
QString bulkAnswer(const BulkLoad& load);
/// Nothing for an answer that does not begin with "Y".
std::optional<BulkLoad> readBulkAnswer(const QString& answer);

/// A new line for each staff member of the range who is employed on `date` (who has no leaving date, or a later
/// one), in code order, with the work item and the price; quantity and tax 0.
db::Rows bulkLines(db::Database& database, const BulkLoad& load, QDate date);

} // namespace wages
