// The fields of one message and of one to-do item, with the rules that fill them: one panel each, which the entry
// screen and the board's quick edit both host.
#pragma once

#include "framework/form/layout.h"

namespace db {
class Buffer;
class Column;
class Row;
} // namespace db

namespace ui {
class Box;
class Cell;
class FormSet;
} // namespace ui

namespace contact {

/// Where a panel stands: in the entry screen, whose number and date its screen numbers, or in a quick edit, where the
/// number, the date and the time are the board's and only a calendar changes the date.
enum class Host { Entry, QuickEdit };

/// A message's fields on `form`, bound to the current row of `row`.
class MessagePanel {
public:
    MessagePanel(ui::FormSet& form, db::Buffer& row, Host host);

    ui::Box& number;
    ui::Box& date;
    /// The fields above the two memos, and the memos.
    ui::Item fields();
    ui::Item memos();

private:
    void takeParty(const db::Row& party, bool customer);
    void showHistory();

    ui::FormSet& m_form;
    db::Buffer& m_row;
    Host m_host;
};

/// A to-do item's fields on `form`, bound to the current row of `row`.
class TodoPanel {
public:
    TodoPanel(ui::FormSet& form, db::Buffer& row, Host host);

    ui::Box& number;
    ui::Box& date;
    ui::Item fields();
    ui::Item memos();

private:
    ui::FormSet& m_form;
    db::Buffer& m_row;
    Host m_host;
};

/// A column with the name of the member of staff whose code the field holds; blank for one that is not on file.
ui::Cell staffName(const QString& header, const db::Column& code);

/// A box that takes the working date, or the time of day as 14:05:09, when it is entered empty.
ui::Box& fillsToday(ui::Box& box);
ui::Box& fillsNow(ui::Box& box);

} // namespace contact
