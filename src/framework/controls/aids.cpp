/*
 * Gives fields ready-made ways of being filled: buttons that open another form and bring its
 * answer back into the box, and a combo whose codes are read from a table. The combo's list is
 * read once during the call and again at each change of mode that leaves the form editing; names
 * are kept as item data, which the delegate paints behind the code.
 */
#include "framework/controls/aids.h"

#include "framework/form/formset.h"
#include "framework/form/look.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace ui {
namespace {

constexpr int nameRole = Qt::UserRole;

class CodeAndName : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text += "  " + index.data(nameRole).toString();
    }
};

} // namespace

Box& withCalendarButton(Box& date) {
    return date.withLookUpButton("zqcala2.gif", "萬年曆");
}

Box& withAddressButton(Box& box, std::function<void(const QString&)> composed) {
    Button& button = box.form().button("...", [&box, composed = std::move(composed)] {
        const QString address = box.form().pick("getaddr").value_or(QString());
        if (composed)
            composed(address);
        // Runs after `composed`, so whatever that wrote into the box is read here and kept in
        // front of the address.
        continueTyping(box, box.text().trimmed() + address);
    });
    return box.with(button.tip("按此鈕將出現地址輸入法").whileEditing().needs("getaddr"));
}

void continueTyping(Box& box, const QString& text) {
    box.setValue(text);
    box.form().focus(box);
    // Comes last, since display() puts the caret at the start and entering the box selects its
    // text, which the next key would replace.
    static_cast<QLineEdit*>(box.editor())->end(false);
}

Combo& listing(Combo& combo, db::Query rows, const db::Text& code, db::Columns names) {
    auto* box = static_cast<QComboBox*>(combo.editor());
    if (!names.empty()) {
        // A code of 6 places and one name of 20 give 6 + 4 + 20 + 2 = 32 places.
        int places = code.width() + 4;
        for (const db::Column& name : names)
            places += name.width() + 2;
        box->setItemDelegate(new CodeAndName(box));
        box->view()->setMinimumWidth(widthOf(*box, places));
    }
    // `code` is held by reference and must outlive the combo; `rows` and `names` are moved in.
    const auto fill = [&combo, box, rows = std::move(rows), &code, names = std::move(names)] {
        const db::Rows found = combo.form().database().rows(rows);
        QStringList codes;
        for (const db::Row& row : found)
            codes << row[code];
        combo.setItems(codes);
        for (int i = 0; i < codes.size(); ++i) {
            QStringList texts;
            for (const db::Column& name : names)
                texts << found[i].value(name).text();
            box->setItemData(i, texts.join("  "), nameRole);
        }
    };
    QObject::connect(&combo.form(), &FormSet::modeChanged, &combo, [&combo, fill] {
        if (combo.form().isEditing())
            guarded(fill);
    });
    fill();
    return combo;
}

} // namespace ui
