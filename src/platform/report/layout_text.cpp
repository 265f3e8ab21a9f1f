/*
 * Writes an edited layout back as JSON text. layoutText starts valueText at depth 0, which calls
 * itself for nested values, takes its keys from orderedKeys and leaves plain values to scalarText.
 * Line breaks go into the outermost object and into arrays that hold objects.
 */
#include "platform/report/layout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace report {
namespace {

QStringList orderedKeys(const QJsonObject& object) {
    static const QStringList order =
        QString("title note paper landscape margins copies paperSource rules letterhead labels by pageHead head "
                "columns columnHead groups detail foot caption field text line box picture row sums fields totals "
                "signatures pictures items space x y width height span mask total summary pageFoot")
            .split(' ');
    QStringList keys = object.keys();
    // A key missing from the list has index -1, which as size_t is the largest value, so it sorts
    // last; the stable sort leaves such keys as keys() gave them.
    std::ranges::stable_sort(keys, {}, [](const QString& key) { return static_cast<size_t>(order.indexOf(key)); });
    return keys;
}

QByteArray scalarText(const QJsonValue& value) {
    // QJsonDocument takes no bare scalar, so the value is wrapped in an array and the brackets are
    // cut off again.
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).sliced(1).chopped(1);
}

QByteArray valueText(const QJsonValue& value, int depth) {
    const auto onLines = [&](const QByteArrayList& parts) {
        const QByteArray indent(2 * depth, ' ');
        return "\n  " + indent + parts.join(",\n  " + indent) + '\n' + indent;
    };
    QByteArrayList parts;
    if (value.isArray()) {
        bool holdsObjects = false;
        for (const QJsonValue element : value.toArray()) {
            parts << valueText(element, depth + 1);
            holdsObjects |= element.isObject();
        }
        return '[' + (holdsObjects ? onLines(parts) : parts.join(", ")) + ']';
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // Members of the outermost object go in at depth 1, or a nested object would be broken
        // over lines as well.
        for (const QString& key : orderedKeys(object))
            parts << scalarText(key) + ": " + valueText(object[key], std::max(depth, 1));
        return '{' + (depth == 0 ? onLines(parts) : parts.join(", ")) + '}';
    }
    return scalarText(value);
}

} // namespace

QByteArray layoutText(const QJsonObject& layout) {
    return valueText(layout, 0) + '\n';
}

} // namespace report
