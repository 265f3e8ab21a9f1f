// The one class of every adjustment window; what a member offers comes from its row of the table.
#pragma once

#include "adjust/windows.h"
#include "framework/form/formset.h"

namespace adjust {

class AdjustmentWindow : public ui::FormSet {
public:
    AdjustmentWindow(const ui::Opening& opening, Window row);

    /// The layout that Report opens now; empty when none is to be opened.
    QString chosenLayout() const;
    /// The script that the chosen action edits: "prg\scr_pquot.js"; empty for Report.
    QString chosenScript() const;
    /// `pfuture2`: the print screen whose export program Export edits.
    const QString& printScreen() const { return m_printScreen; }
    /// Every layout and script that the window opens, as "rpt/rpquot.json" and "prg\\scr_pquot.js".
    QStringList adjustedFiles() const;

private:
    void opened() override;
    void runChosen();
    void editScript(const QString& path, const QString& missing, bool compiles);

    Window m_row;
    std::vector<Choice> m_choices;
    QString m_printScreen;
    ui::Options& m_action;
    ui::Options* m_options = nullptr;
    ui::CheckBox* m_tick = nullptr;
    ui::CheckBox* m_custom = nullptr;
    ui::Box* m_typedName = nullptr;
};

} // namespace adjust
