// What the layout designer's editors share: the words of the file against their captions, and small controls.
#pragma once

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

namespace rt::design {

/// A caption whose Alt letter goes to the control beside it, for a row that holds more than the one control.
inline QLabel* buddyLabel(const QString& caption, QWidget* buddy) {
    auto* label = new QLabel(caption);
    label->setBuddy(buddy);
    return label;
}

/// What the editors show and write, in the words of the file.
struct Named {
    const char* caption;
    const char* value;
};
inline constexpr Named papers[]{{"A4", "A4"}, {"A3", "A3"}, {"A5", "A5"},
                                {"B4", "B4"}, {"B5", "B5"}, {"Letter", "Letter"}};
inline constexpr Named faces[]{{"新細明體", "ming"}, {"標楷體", "kai"}};
inline constexpr Named rules[]{{"格線", "grid"}, {"橫線", "rows"}, {"無", "none"}};
inline constexpr Named alignments[]{{"", ""}, {"左", "left"}, {"中", "center"}, {"右", "right"}};
/// The masks that the editors offer; any other pattern may be typed.
inline const QStringList masks{"", "qty", "price", "amount", "#,##0", "#,##0.##", "0.00", "0.0%"};

template <size_t count>
QString captionOf(const Named (&names)[count], const QString& value) {
    for (const Named& name : names)
        if (value.compare(name.value, Qt::CaseInsensitive) == 0)
            return name.caption;
    return value;
}

template <size_t count>
QString valueOf(const Named (&names)[count], const QString& caption) {
    for (const Named& name : names)
        if (caption == name.caption)
            return name.value;
    return caption.trimmed();
}

template <size_t count>
QComboBox* comboOf(const Named (&names)[count]) {
    auto* combo = new QComboBox;
    for (const Named& name : names)
        combo->addItem(name.caption);
    return combo;
}

/// Leaves the key out when the value says nothing.
inline void put(QJsonObject& object, const QString& key, const QJsonValue& value) {
    if (value.isNull() || value.isUndefined() || (value.isString() && value.toString().isEmpty()))
        object.remove(key);
    else
        object[key] = value;
}

/// On one line, and cut where a list has no room for it.
inline QString shortened(const QString& text) {
    const QString line = text.simplified();
    return line.size() > 40 ? line.left(39) + "…" : line;
}

inline QString compact(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    if (value.isNull() || value.isUndefined())
        return {}; // a part left out reads as blank, which is how it is typed
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.sliced(1).chopped(1));
}

inline QDoubleSpinBox* lengthBox(double highest) {
    auto* box = new QDoubleSpinBox;
    box->setRange(0, highest);
    box->setDecimals(1);
    box->setSuffix(" mm");
    box->setAccelerated(true);
    box->setKeyboardTracking(false); // a typed length is one step, taken when it is finished
    return box;
}

/// A type size in points; 0, where it is allowed, says "as the block or the layout has it".
inline QDoubleSpinBox* pointsBox(double lowest, double highest) {
    auto* box = new QDoubleSpinBox;
    box->setRange(lowest, highest);
    box->setDecimals(1);
    box->setSuffix(" 點");
    box->setKeyboardTracking(false);
    if (lowest == 0)
        box->setSpecialValueText("預設");
    return box;
}

inline QPushButton* listButton(QBoxLayout& line, const char* object, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(object);
    button->setAutoDefault(false);
    line.addWidget(button);
    return button;
}

} // namespace rt::design
