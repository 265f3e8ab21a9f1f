// Wage vouchers (計件單): their numbers, the lines that a bulk load adds, and the save.
//
// A voucher pays its lines' staff a quantity of a work item at a unit price. Nothing else moves when one is saved; its
// save is a rt::Posting all the same, so that an edit is laid onto the voucher as stored now, and every stored line,
// also one that another workstation added, follows the header. Each line is written by its own identity: two lines that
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

/// `header` over sa::qty_v and `lines` over sa::qtitem_v; see rt::Posting::save. A new voucher with serial numbers
/// draws its number now, again and again until it meets no stored voucher or line. The lines without a staff member are
/// dropped, and every line of the voucher as stored, also one that another workstation added, takes the voucher's
/// number, its date and the income format "50". A new voucher whose number is stored, also when another workstation
/// stored it a moment ago, is refused with the entry kept, and so is a save that another workstation's has overtaken.
/// Afterwards the buffers hold what is stored.
[[nodiscard]] rt::Outcome saveVoucher(db::Record& header, db::Buffer& lines);
/// Deletes the voucher as it is stored now, with all of its lines.
[[nodiscard]] rt::Outcome eraseVoucher(const db::Row& header);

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
