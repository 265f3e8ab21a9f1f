// Look-ups that name their table and fields in text, for scripts and layouts. Rules use Database::lookUp.
//
// A key or a result is a field, or several joined by "+": numbers are added, and texts joined at their full widths.
#pragma once

#include "runtime/workspace.h"

namespace rt {

/// Throws Error when the row lacks a field that the expression names.
Value evaluate(const QString& expression, const db::Row& row);

struct Key {
    QString expression;
    Value value;
};

/// `result` of the first row that has all the keys; the blank of its type when there is none.
Value getfldname(const QString& table, const std::vector<Key>& keys, const QString& result,
                 const Workspace& workspace = {});
/// The same, but empty text when there is none.
Value getname(const QString& table, const Key& key, const QString& result, const Workspace& workspace = {});
/// `result` of at most `most` rows. With the type "N" it is the last row's number; otherwise their texts or dates,
/// each followed by a comma when more than one was asked for. A blank key gives empty text.
Value getbfldname(const QString& table, const Key& key, const QString& result, const QString& type, int most,
                  const Workspace& workspace = {});

} // namespace rt
