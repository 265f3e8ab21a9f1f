#include "kinds.h"

#include <QCryptographicHash>

namespace stress {

QString fingerprint(const Kind& kind, const rt::Document& document) {
    db::Rows rows{document.header};
    for (const auto& [table, lines] : document.lines)
        rows.insert(rows.end(), lines.begin(), lines.end());
    QStringList texts;
    for (const db::Row& row : rows) {
        QString& text = texts.emplace_back(row.table().name());
        for (const db::Column& field : row.table().columns())
            if (std::ranges::none_of(kind.workedOut, [&](const db::Column& out) { return &out == &field; }))
                text += u' ' + field.name() + u'=' + row.value(field).toString();
    }
    texts.sort();
    return QCryptographicHash::hash(texts.join(u'\n').toUtf8(), QCryptographicHash::Sha1).toHex();
}

} // namespace stress
