// The rules of a quotation (估價單) that a contract does not share: its number, its save, and the ways to fill it.
#pragma once

#include "data/eg/counters.h"
#include "data/eg/quotation.h"
#include "runtime/numbering.h"
#include "runtime/outcome.h"
#include "worklines/document.h"

namespace quotation {

using eg::qitem;
using eg::qitemi;
using eg::quot;

inline const worklines::Fields documentFields{quot, qitem, qitemi};
/// 估價小計, 外加稅金 and 估價總計, worked out from the lines (worklines::workLineFigures).
extern const rt::Figures quotationFigures;
inline const rt::DocumentNumbering numbering{{'1', 201}, {'1', 202}, eg::egseqno.quotno, &eg::egqseqno.seqno};

/// The values of `egflag` in words, from 1.
inline const QStringList progressNames{"成交", "不成交", "暫停", "洽談中"};

/// The last step before the views are written: drops the empty lines, and gives the others a key and the number.
void finishLines(worklines::Document& document);
/// What a save of a new quotation says when its number is stored already.
inline constexpr auto numberTaken = "S此單號已存在!";

/// Stores a new quotation under the number that it draws, unless the number is typed, or writes a stored one over,
/// whole: its totals are worked out from the lines that it stores, those that another workstation has saved meanwhile
/// too, and its lines are stored in the order shown, which is the order in which a contract takes them.
[[nodiscard]] rt::Outcome save(db::Record& header, db::Buffer& lines, db::Buffer& subLines);

/// Where the settings ask for it, gives the current line the price of its sub-lines, unless it has a price already.
void priceFromSubLines(worklines::Document& document);

/// Takes the header's values, the lines and the sub-lines of a stored quotation. The number, the long remark and the
/// pictures stay as they are. Throws Error, and changes nothing, when there is no such quotation.
void copyFrom(db::Database& database, const QString& source, worklines::Document& document);

/// The lines that have a name take the place of all present ones.
void takeImportedLines(worklines::Document& document, db::Rows imported);

/// A line for each detail on file whose type begins with `type`, or is the beginning of it.
db::Rows detailsOfType(db::Database& database, const QString& type, const QString& majorItem);
/// Adds such lines, drops the blank ones and numbers all.
void addDetails(worklines::Document& document, db::Rows details);

} // namespace quotation
