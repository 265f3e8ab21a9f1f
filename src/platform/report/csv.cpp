/*
 * Writes a line of captions and then one line per row, passing captions and values alike through
 * fieldOf, which decides on quoting.
 */
#include "platform/report/csv.h"

namespace report {
namespace {

QString fieldOf(const Value& value) {
    if (value.kind() == Value::Kind::DateTime)
        return value.dateTime().toString("yyyy-MM-dd HH:mm:ss");
    if (value.kind() != Value::Kind::Text)
        return value.toString();
    QString text = value.text();
    // Trimming serves the test only: a text with a space before its = is still caught, and keeps
    // that space behind the apostrophe.
    if (const QString start = text.trimmed().left(1); !start.isEmpty() && QStringView(u"=+-@").contains(start))
        text.prepend('\'');
    return '"' + text.replace('"', "\"\"") + '"';
}

} // namespace

QByteArray toCsv(std::span<const db::Row> rows, const db::Columns& columns, const QStringList& captions) {
    QByteArray csv = "\xEF\xBB\xBF";
    QStringList line;
    const auto endLine = [&] { csv += std::exchange(line, {}).join(',').toUtf8() + "\r\n"; };
    for (const db::Column& column : columns)
        line << fieldOf(captions.value(line.size(), column.name()));
    endLine();
    for (const db::Row& row : rows) {
        // A row whose table lacks the column still adds an empty field, so later fields stay under
        // their captions.
        for (const db::Column& column : columns)
            line << (row.table().has(column) ? fieldOf(row.value(column)) : QString());
        endLine();
    }
    return csv;
}

} // namespace report
