// Ready-made aids for filling a field: a calendar button, an address button, and a list read from a table.
#pragma once

#include "framework/controls/box.h"
#include "framework/controls/choices.h"

namespace ui {

/// Puts a button behind a date box that opens its calendar.
Box& withCalendarButton(Box& date);

/// Puts a "..." button behind the box that appends an address composed in `getaddr`. `composed` is told that address.
Box& withAddressButton(Box& box, std::function<void(const QString&)> composed = {});

/// Gives the box the text and the focus, with the caret behind the text.
void continueTyping(Box& box, const QString& text);

/// Offers `code` of the rows, read again whenever editing begins. The open list shows `names` beside each.
Combo& listing(Combo& combo, db::Query rows, const db::Text& code, db::Columns names = {});

} // namespace ui
