// What the two settings screens share: controls that are declared by the setting they edit, and the save of them all.
#pragma once

#include "framework/form/formset.h"
#include "runtime/settings.h"

namespace admin {

/// A kind of number that the system draws: one line of the table under 單號名稱.
struct NumberKind {
    QString caption;
    rt::Setting mode;
    QStringList modes;
    rt::Setting firstCharacter;
    const db::Text& counter;
    std::optional<rt::Setting> groupDigits; ///< of the serial behind a typed group
};

/// A control is named after its setting, "mark1_201", and a counter's box after its field. A setting that is declared
/// twice is shown twice and saved from the first control.
class SettingsForm : public ui::FormSet {
protected:
    SettingsForm(const ui::Opening& opening, const QString& caption);

    /// The first option is stored as 0. A stored digit beyond the options is kept until one is chosen.
    ui::Options& choice(rt::Setting setting, const QString& caption, const QStringList& options);
    ui::Spin& digit(rt::Setting setting, const QString& caption, int lowest, int highest);
    ui::CheckBox& tick(rt::Setting setting);
    ui::Box& text(rt::Setting setting, const QString& caption = {});
    /// Its counters are written as their boxes are left, whichever button ends the screen.
    ui::Item numbers(const std::vector<NumberKind>& kinds);
    /// Has the save do something more.
    void onSave(ui::Action write) { m_writers.push_back(std::move(write)); }
    /// How a refusal of the save names a setting that the screen shows; one without a caption is named by its place.
    void names(rt::Setting setting, const QString& caption) { m_names.runs.emplace_back(setting, caption); }
    void names(QString rt::SavedGlobals::*global, const QString& caption) {
        m_names.texts.emplace_back(global, caption);
    }
    /// Of the form colour.
    void names(const QString& caption) { m_names.formColor = caption; }

    ui::Label& hint(const QString& text) { return ui::remark(*this, text); }
    ui::Label& heading(const QString& text);
    /// One under another, with the editors of their first controls in line.
    static ui::Item lines(const std::vector<ui::Items>& lines);
    /// The same with every column in line.
    static ui::Item table(const std::vector<ui::Items>& rows);

    /// Puts the two buttons under the pages. `done` is said after the save.
    void arrange(QTabWidget& pages, const QString& done);
    /// False, after a message, keeps the screen open and saves nothing.
    virtual bool maySave() { return true; }

private:
    template <class AnyControl>
    AnyControl& edits(AnyControl& control, rt::Setting setting, std::function<QString(const Value&)> stored);
    ui::Box& counter(const db::Text& field);

    std::vector<ui::Action> m_writers;
    rt::SettingNames m_names;
};

} // namespace admin
