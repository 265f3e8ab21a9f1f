// The arithmetic of a bill: retention, tax, total and what is unpaid. Amounts are rounded as the settings say.
#pragma once

#include "runtime/figures.h"

namespace billing {

/// Gives a line without an amount the value of its quantity.
void priceLine(db::Row& line);
/// The value of a line's quantity at its price, and the amount that it bills, each rounded as an amount.
Decimal dueOfLine(const db::Row& line);
Decimal billedOfLine(const db::Row& line);

/// A bill's worked-out figures, in order: 應請金額, the value of the lines' quantities; 保留款額, what that value is
/// above what the lines bill; 本次請款, what is due less the retention, and so what the lines bill where neither is
/// typed over; 外加稅金 by the tax option; 請款合計 in whole units; 本單未收, what receipts have left of it. All but
/// the last two may be typed over: a bill without lines, as one of an instalment, has its due and its retention typed.
extern const rt::Figures billFigures;

/// A retention has been typed over `retention`, while the amount was `amount`: on a bill with nothing due, what is due
/// becomes that amount with that retention, so that an amount typed without a due is not lost to the retention, and
/// a retention taken back leaves the bill as it was before it.
void takeRetention(db::Row& bill, Decimal amount, Decimal retention);
/// A bill that has only a total (an amount of 0 but a total, as a typed tax leaves it) becomes a zero-rated bill of
/// that amount. Tells whether it was one.
bool takeBareTotal(db::Row& bill, Decimal total);
/// Bills `percent` of a line's amount; the rest becomes retention.
void scaleLine(db::Row& line, Decimal percent);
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
