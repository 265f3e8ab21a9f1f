/*
 * Keeps, by each column's address, the first caption given that is not all blanks, so a field must
 * be named and looked up through the same column object.
 */
#include "runtime/field_names.h"

#include <QHash>

namespace rt {
namespace {

QHash<const db::Column*, QString>& captions() {
    static QHash<const db::Column*, QString> known;
    return known;
}

} // namespace

void nameField(const db::Column& field, const QString& caption) {
    QString word = caption;
    word.remove(u' ').remove(u'\u3000');
    if (!word.isEmpty() && !captions().contains(&field))
        captions().insert(&field, word);
}

QString fieldName(const db::Column& field) {
    return captions().value(&field, field.name());
}

} // namespace rt
