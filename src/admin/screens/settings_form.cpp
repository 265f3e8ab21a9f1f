/*
 * Builds the controls of a settings screen so that each one loads its value from a setting and
 * leaves a writer behind that stores it again. The constructor rereads the settings first, because
 * the controls take their initial values at the moment they are declared. The typed declarations
 * go through edits(), which queues the writer and registers the caption, and the button made by
 * arrange() later runs the queue within rt::changeSettings. Counters stand outside this path:
 * their own change handler writes them.
 */
#include "admin/screens/settings_form.h"

#include "framework/form/look.h"
#include "platform/core/big5.h"
#include "runtime/messages.h"
#include "runtime/numbering.h"
#include "runtime/settings.h"

#include <QGridLayout>
#include <QTabWidget>

namespace admin {
namespace {

/// Anything but a digit counts as 0.
int digitAt(rt::Setting setting) {
    // digitValue() gives -1 for a character that is no digit, and max lifts that to 0; '7' gives
    // 7.
    return std::max(QChar::fromLatin1(setting.character()).digitValue(), 0);
}

QString asDigit(const Value& value) {
    return QString::number(value.integer());
}

} // namespace

SettingsForm::SettingsForm(const ui::Opening& opening, const QString& caption)
    : FormSet(opening, caption, ui::Mode::Edit) {
    ui::guarded(rt::rereadSettings); // what another workstation has saved since
}

template <class AnyControl>
AnyControl& SettingsForm::edits(AnyControl& control, rt::Setting setting, std::function<QString(const Value&)> stored) {
    const QString name = QString("mark%1_%2").arg(setting.group).arg(setting.position);
    // The cast is not checked, so a setting that is declared twice needs the same kind of control
    // both times.
    if (auto* first = static_cast<AnyControl*>(findChild<ui::Control*>(name))) {
        const auto mirror = [](AnyControl& from, AnyControl& to) {
            from.onChange([&from, &to] {
                // A blank is not passed on: emptying one control leaves the other as it was.
                if (!from.value().isBlank())
                    to.setValue(from.value());
            });
        };
        mirror(*first, control);
        mirror(control, *first);
        // The suffix leaves the plain name to the first control, so that a further lookup still
        // finds the one that is saved.
        return control.named(name + "b");
    }
    // The control is held by reference and read when the save runs, so it must live as long as the
    // queue.
    onSave([&control, setting, stored = std::move(stored)] { setting.set(stored(control.value())); });
    names(setting, control.caption());
    return control.named(name);
}

ui::Options& SettingsForm::choice(rt::Setting setting, const QString& caption, const QStringList& options) {
    // Options count from 1 and stored digits from 0: a stored '2' selects option 3, and option 3
    // is written back as "2".
    return edits(opkey(caption, options).initially(digitAt(setting) + 1), setting,
                 [](const Value& option) { return QString::number(option.integer() - 1); });
}

ui::Spin& SettingsForm::digit(rt::Setting setting, const QString& caption, int lowest, int highest) {
    const int stored = digitAt(setting); // shown as it is, even outside the range
    // With a range of 1 to 9 and a stored 0 the spin runs from 0 to 9, so a save without a change
    // writes the same 0 again.
    return edits(spin(caption, std::min(lowest, stored), std::max(highest, stored)).initially(stored), setting,
                 asDigit);
}

ui::CheckBox& SettingsForm::tick(rt::Setting setting) {
    return edits(chkbox({}).initially(setting.is('1') ? 1 : 0), setting, asDigit);
}

ui::Box& SettingsForm::text(rt::Setting setting, const QString& caption) {
    ui::Box& box = getkey(caption, ui::Format::text(setting.length)).places(setting.length + 2);
    return edits(box.initially(big5::trimEnd(setting.text())), setting,
                 [](const Value& typed) { return typed.text().trimmed(); });
}

ui::Box& SettingsForm::counter(const db::Text& field) {
    ui::Box& box = getkey({}, field).named(field.name()).places(14).initially(rt::lastNumber(field));
    return box.onChange([&box, &field] {
        // When the write fails, the box goes back to the number that is in force, so that it does
        // not go on showing one that was not taken. The field is held by reference and must
        // outlive the box.
        if (!ui::guarded([&] { rt::setLastNumber(field, box.value().text()); }))
            box.setValue(rt::lastNumber(field));
    });
}

ui::Item SettingsForm::numbers(const std::vector<NumberKind>& kinds) {
    std::vector<ui::Items> rows{{heading("單號名稱"), heading("功能選擇"), heading("起始字元"), heading("目前編號")}};
    for (const NumberKind& kind : kinds) {
        // The order of the cells follows the four headings. A kind with groupDigits gets a fifth
        // cell, which has no heading.
        rows.push_back({slabel(kind.caption), choice(kind.mode, {}, kind.modes), text(kind.firstCharacter),
                        counter(kind.counter)});
        if (kind.groupDigits)
            rows.back().push_back(ui::row({digit(*kind.groupDigits, "群組輸入流水碼碼數", 1, 9), hint("位(1..9)")}));
    }
    const ui::Item frame = ui::group({}, {table(rows)});
    // A fixed height keeps spare room on the page from pulling the rows apart.
    frame.widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return frame;
}

ui::Label& SettingsForm::heading(const QString& text) {
    ui::Label& label = slabel(text);
    QPalette colours;
    colours.setColor(QPalette::WindowText, ui::colour::accent);
    label.setPalette(colours);
    return label;
}

ui::Item SettingsForm::lines(const std::vector<ui::Items>& lines) {
    std::vector<ui::Items> rows;
    // Taken by value, because the stretch below is added to the copy.
    for (ui::Items line : lines) {
        // The captions are numbered, and so read from the left.
        if (const auto* first = qobject_cast<ui::Control*>(line.front().widget); first && first->label())
            first->label()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        line.push_back(ui::stretch());
        rows.push_back({ui::row(line)});
    }
    return ui::fields(rows);
}

ui::Item SettingsForm::table(const std::vector<ui::Items>& rows) {
    // Relies on ui::fields building a QGridLayout; the cast does not check it. With the column
    // stretches at 0, the stretch beside the grid takes the spare width.
    auto* grid = static_cast<QGridLayout*>(ui::fields(rows).layout);
    for (int column = 0; column < grid->columnCount(); ++column)
        grid->setColumnStretch(column, 0);
    return ui::row({grid, ui::stretch()});
}

void SettingsForm::arrange(QTabWidget& pages, const QString& done) {
    ui::Button& sure = sureButton([this, done] {
        if (!maySave())
            return;
        rt::changeSettings(
            [this] {
                // The writers run in the order of their declaration, so a later one may adjust
                // what an earlier one has stored.
                for (const ui::Action& write : m_writers)
                    write();
            },
            m_names);
        rt::inform(done);
        release();
    });
    sure.setCaption("確定&Y");
    // Unlike the usual quit button it leaves the box being typed in, which may be a counter's.
    ui::Button& quit =
        button("離開&C", [this] { release(); }).picture("zqquit.bmp").named("quitbtn").key(Qt::Key_Escape);
    form({ui::grown(pages), ui::row({hint("Ctrl+PageUp、Ctrl+PageDown 換頁"), ui::stretch(), sure, quit})});
}

} // namespace admin
