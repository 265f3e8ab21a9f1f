// To-do items (待辦) and the period lists of messages and to-do items. No widgets.
#pragma once

#include "data/cr/todos.h"
#include "platform/db/database.h"

namespace contact {

/// The filters of the open to-do board. Each that is not blank narrows the list.
struct TodoFilter {
    QString handler;
    QString subject;
    QString category;
    int days = 0; ///< above 0: only the items filed that many days before `today`
    QDate today;
};
/// The open items that pass, newest first.
db::Query openTodos(const TodoFilter& filter);

/// The fields that the quick edit of an open item writes back; number, date and time of filing are not among them.
const db::Columns& quickEditedTodoFields();
/// Writes those fields of the row that the board listed, and only of that one. Throws Error when it is no longer
/// stored, or is the blank row of an empty board.
void writeOpenTodo(db::Database& data, const db::Row& listed, const db::Row& edited);

/// Refuses what a new record's number cannot be: blank, or one that is stored already. `key` is the number's field.
void checkNewNumber(db::Database& data, const db::Text& key, const QString& number);

/// The to-do items filed within the dates, of one handler and with a text in the subject when those are given; by the
/// date as it is shown, then by number.
db::Rows periodTodos(db::Database& data, QDate first, QDate last, const QString& handler, const QString& subject);

/// Which messages of a period are listed.
enum class Closed { Only, Not, Either };
/// The messages of a period, by date; a name and a staff code select whole values only.
db::Rows periodMessages(db::Database& data, QDate first, QDate last, const QString& name, const QString& staff,
                        Closed closed);

} // namespace contact
