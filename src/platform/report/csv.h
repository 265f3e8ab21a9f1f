// Rows as a comma-separated file that a spreadsheet program opens rightly and safely.
#pragma once

#include "platform/db/row.h"

#include <QStringList>

#include <span>

namespace report {

/// UTF-8 with a byte-order mark. The first line holds the captions, and the field's name where there is none. Text
/// that would be taken for a formula gets an apostrophe in front.
QByteArray toCsv(std::span<const db::Row> rows, const db::Columns& columns, const QStringList& captions = {});

} // namespace report
