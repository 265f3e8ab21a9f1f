// What several ordering buttons share: settings, keys, looks, paging and the order's totals.
#pragma once

#include "touch/ordering/host.h"

#include "runtime/settings.h"

namespace touch {

/// Setting `group`/`position`, one character.
inline bool setting(char group, int position, char value) {
    return rt::Setting{group, position}.is(value);
}
inline QString settingText(char group, int position, int length = 1) {
    return rt::Setting{group, position, length}.text();
}
bool englishMode();
Places places();

/// A read failed: the message that every touch gives, by the kind letter that leads it.
void channelFailed(const QString& message = "S 無法建立通道,請重新進入系統");

/// Whether the stored table of `field` has it: fields that a site's tables may lack are read only where they are.
bool storedHas(db::Database& data, const db::Column& field);

/// The menus in the shape their stored table has: with their look, or without it where the table lacks it.
const Tsmenu& tsmenuShape(db::Database& data, bool serverMode);
/// The tab goods in the shape their stored table has: with their look, or without it where the table lacks it.
const Tsmenui& tsmenuiShape(db::Database& data, bool serverMode);
/// The value of `field`, which a site's table may lack, in the first row of its table whose `keys` hold these values:
/// blank when the table lacks the field, keeps it in a field of another kind, or has no such row.
Value optionalValue(db::Database& data, const db::Column& field, const std::vector<std::pair<QString, Value>>& keys);

/// The tastes in the shape their stored table has: with the look fields, or without them where it lacks them.
const Taste& tasteShape(db::Database& data, bool serverMode);

/// A key as the tables and memos compare it: padded with blanks, or cut, to its width.
QString key(const QString& text, int width);
/// A seasoning item's or set-meal part's choice key: the group padded to 20, the line key right-aligned in 10.
QString choiceKey(const QString& group, int pkno);

/// The font string "name,size,": sets both when the name is not blank. A size left out keeps the size.
void applyFontString(ButtonState& button, const QString& fontString);
void defaultFont(ButtonState& button, const DisplayDefaults& defaults);

struct RowLook {
    int color = 0;
    QString font;
    int back = 0;
};
/// The row-mark switch of the menu, kind and goods grids. `goods` also colours the price and note boxes.
void rowMarkLook(ButtonState& button, const DisplayDefaults& defaults, const RowLook& look, int gridBack, bool goods);
/// The settings switch of the tabs, tab goods and tastes. `hasFont` is false when the table has no font field.
void settingsLook(ButtonState& button, const DisplayDefaults& defaults, RowLook look, int gridBack, bool hasFont,
                  bool colourNotes);
/// The colour, font and back colour fields of a table that a site's table may lack.
struct LookFields {
    const db::Integer& color;
    const db::Text& font;
    const db::Integer& back;
};
/// The settings switch over a row that may have been read without its look `fields`; the table then counts as
/// having no font field.
void settingsLookOf(ButtonState& button, const DisplayDefaults& defaults, const db::Row& row, const LookFields& fields,
                    int gridBack, bool colourNotes);
/// The declaration that `row` was read in: `look`, the one with the look fields, or `plain`.
template <class Plain>
const Plain& declarationOf(const db::Row& row, const Plain& look, const Plain& plain) {
    return &row.table() == static_cast<const db::Table*>(&look) ? look : plain;
}
/// The choice switch of the seasoning items and set-meal parts.
void choiceLook(ButtonState& button, const DisplayDefaults& defaults, const RowLook& look);

/// Hides the grid's buttons and pager and resets them to their blank state, with the grid's default look.
void clearGrid(Grid& grid, const DisplayDefaults& defaults, int back);

// A grid of N buttons shows N-1 rows a page and its pager on slot N. Its page count is known only as far as the
// pages read so far show it: the rows are never counted, since a kind may hold thousands of goods and a page only
// N-1. Each read asks for one row more than it shows, and a row beyond the page makes the page after it known; so
// the next step stops at the last page, and the pager is shown exactly when the rows fill more than one page.
// `counted` narrows the rows that fill pages, where some of the query's rows are shown but do not count for them.

/// The first page of the grid: its rows, for buttons 1 to N-1, or 1 to N when they fit on one page. The page count
/// becomes 0 with no counted row, 1 when they fit, and 2 when there are more; the current page becomes 1.
db::Rows fetchFirstPage(db::Database& data, Grid& grid, const db::Query& query, const db::Condition& counted = {});
/// The rows of the grid's current page, in the query's order. Page 1 asks for one page only; a later page asks for
/// all pages up to it and drops those before. When rows lie beyond the page, the page count reaches the page after
/// it; it is never lowered.
db::Rows fetchPage(db::Database& data, Grid& grid, const db::Query& query, const db::Condition& counted = {});

/// The price text of the goods, size and tab goods buttons: NT$120.
QString priceText(Decimal price);
/// "+5" for an add-on, "-5" below 0, nothing for 0.
QString addOnText(Decimal price);

/// The words that tell line kinds apart, in English mode those of the host.
struct KindWords {
    QString attached = "附";
    QString service = "服務費";
    QString discount = "折";
};
KindWords kindWords(const OrderingHost& host);

/// The amount, discount total, tax and total with tax of the order, into the host's boxes. `taxRate` applies when
/// the tax kind is `plusTax`; otherwise the tax box's value stands.
void writeTotals(OrderingHost& host, Decimal taxRate, const QString& discountWord, const QString& plusTax);

} // namespace touch
