// The arithmetic of a bill: retention, tax, total and what is unpaid. Amounts are rounded as the settings say.
#pragma once

#include "platform/db/row.h"

namespace billing {

/// Gives a line without an amount the value of its quantity.
void priceLine(db::Row& line);

// The tax follows the amount, and the amount follows what is due and the retention: each is worked out again when
// what it follows has changed, and only then, so that a tax corrected on the schedule or typed here stays.

/// The total is the amount and the tax as they stand, in whole units.
void addUp(db::Row& bill);
/// The tax on the amount as it stands, by the tax option; the total follows.
void addTax(db::Row& bill);
/// What is due has changed: the amount is what is due less the retention, and the tax follows. A due of 0 is taken
/// as it is.
void deductRetention(db::Row& bill);
/// The retention has changed from `before`: as `deductRetention`, but a bill with nothing due first takes as what is
/// due its amount before that retention came off, so that an amount typed without a due is not lost, and a retention
/// taken back leaves the bill as it was before the retention.
void takeRetention(db::Row& bill, Decimal before);
/// Tax and total follow the tax option, but a bill that has only a total becomes a zero-rated bill of that amount.
void applyTaxOption(db::Row& bill);
/// What is due is the value of the quantities, the amount is that of the lines, and the retention lies between.
void addUpLines(db::Row& bill, const db::Rows& lines);
/// Of each line in turn, the value of its quantity and its amount: what `addUpLines` adds up. A line of neither, as
/// a blank one, adds nothing and has none.
using LineFigures = std::vector<std::pair<Decimal, Decimal>>;
LineFigures figuresOf(const db::Rows& lines);
/// Bills `percent` of a line's amount. `addUpScaledLines` then makes the rest retention.
void scaleLine(db::Row& line, Decimal percent);
void addUpScaledLines(db::Row& bill, const db::Rows& lines);
/// Shows the tax that lies within the total of a tax-included bill. Other bills stay as they are.
void splitIncludedTax(db::Row& bill);

/// Received and allowed, and the rest of the total. The rest is below 0 for a bill that was overpaid.
Decimal settled(const db::Row& bill);
Decimal openRest(const db::Row& bill);

/// Cash and cheques; and the same with the discount.
Decimal moneyOf(const db::Row& receipt);
Decimal totalOf(const db::Row& receipt);

/// What receipts have written off a contract, and what is left after that and the advance.
Decimal writtenOff(const db::Row& contract);
Decimal outstanding(const db::Row& contract);

} // namespace billing
