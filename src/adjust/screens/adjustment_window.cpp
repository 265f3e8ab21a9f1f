/*
 * Turns one row of the windows' table into a working window and runs what the user picks in it.
 * The constructor builds the action group from the row's choices and the layout controls from its
 * `choosing`, so a control's pointer stays null when the row asks for none. Sure calls
 * `runChosen`, which asks `chosenLayout` or `chosenScript` what the controls mean at that moment
 * and passes the answer to the designer or the script editor. `adjustedFiles` lists the files
 * within reach, whatever is picked, and needs `m_printScreen` to be set first.
 */
#include "adjust/screens/adjustment_window.h"

#include "framework/families/print.h"
#include "runtime/messages.h"
#include "runtime/reports/designer.h"
#include "runtime/reports/layouts.h"
#include "runtime/scripts.h"
#include "runtime/settings.h"
#include "runtime/site_copies.h"
#include "runtime/workstation.h"

namespace adjust {
namespace {

constexpr int adjustRight = 7;
constexpr int longestLayoutName = 40;

// Hidden choices keep their caption here, so option number n is always `m_choices[n - 1]`.
QStringList captionsOf(const std::vector<Choice>& choices) {
    QStringList captions;
    for (const Choice& choice : choices)
        captions << choice.caption;
    return captions;
}

} // namespace

// The base class takes its caption from `row` before the row is moved into `m_row`; the choices
// and the action group are then built from `m_row`, which is declared ahead of them.
AdjustmentWindow::AdjustmentWindow(const ui::Opening& opening, Window row)
    : FormSet(opening, row.shownCaption(), ui::Mode::Edit), m_row(std::move(row)), m_choices(m_row.shownChoices()),
      m_action(opkey({}, captionsOf(m_choices)).columns(1)) {
    setModal(true);
    // Init: a print screen's window keeps the name of the screen that opened it, unless its row names one.
    if (m_row.kind == Kind::Print)
        m_printScreen = m_row.printScreen.isEmpty() ? arguments()[0].toString().trimmed() : m_row.printScreen;
    // For an entry window the name is empty. A print window whose row has no `printScreen` needs
    // the opener to pass the screen's name as its first argument.
    setProperty("pfuture2", m_printScreen);

    m_action.initially(m_row.firstChoice);
    // Hiding an option leaves the numbers of the others alone: with the third hidden, 1 and 2
    // still mean the first two choices.
    for (int number = 1; number <= static_cast<int>(m_choices.size()); ++number)
        if (m_choices[number - 1].hidden)
            m_action.option(number).hide();

    ui::Items items{slabel("調  整  項  目"), m_action};
    const Choosing& choosing = m_row.choosing;
    if (choosing.by == Choosing::By::Options) {
        if (!choosing.label.isEmpty())
            items.push_back(slabel(choosing.label));
        m_options = &opkey({}, choosing.captions).columns(1);
        if (!choosing.notes.isEmpty())
            m_options->remarks(choosing.notes);
        items.push_back(*m_options);
    } else if (choosing.by == Choosing::By::Tick) {
        m_tick = &chkbox(choosing.captions.value(0));
        items.push_back(*m_tick);
    }
    if (m_row.typedLayout) {
        m_custom = &chkbox("自訂報表");
        m_typedName = &getkey("報表檔名", ui::Format::text(longestLayoutName)).places(20).initially("udf_outp");
        items.push_back(ui::row({*m_custom, *m_typedName, ui::stretch()}));
    }
    // What the site has made its own no longer follows the program's updates, and the window says so.
    if (const QStringList own = rt::differingSiteCopies(adjustedFiles()); !own.isEmpty()) {
        QString text = rt::tr("本站修改過,與程式所附不同：", "Changed by this site, unlike the program's:");
        // Index 0, 3, 6 starts a line and the others follow a comma, so five files make a line of
        // three and a line of two.
        for (qsizetype index = 0; index < own.size(); ++index) // three to a line
            text += (index % 3 == 0 ? QString("\n") : rt::tr("、", ", ")) + QString(own[index]).replace(u'/', u'\\');
        items.push_back(slabel(text));
    }
    items.push_back(ui::row(
        {ui::stretch(), sureButton([this] { runChosen(); }).named("scmdbtn1"), closeButton().named("scmdbtn2")}));
    form(items);
}

// A row without a `rightsCell` passes with no check made here.
void AdjustmentWindow::opened() {
    // A board's own button is no toolbar; the window itself keeps the adjusting to those who may.
    if (m_row.rightsCell && (rt::setting::noAdjusting.is('1') || !allows(adjustRight))) {
        rt::warn(rt::tr("無調整權限", "No right to adjust"));
        release();
    }
}

// A row with `layoutBySetting` is answered before its `choosing` is looked at. There a ticked,
// non-blank typed name beats the setting, and one that `bareLayoutName` refuses gives an empty
// result, with no return to the setting's layout.
QString AdjustmentWindow::chosenLayout() const {
    if (m_row.layoutBySetting) {
        if (m_custom && m_custom->isChecked())
            if (const QString typed = m_typedName->text().trimmed(); !typed.isEmpty())
                return bareLayoutName(typed);
        return m_row.layoutBySetting();
    }
    const Choosing& choosing = m_row.choosing;
    // Here the targets are names of scripts, which `chosenScript` reads.
    if (choosing.picksScript)
        return {};
    // Options count from one and targets from zero: the third option of `scr_pquot` gives index 2,
    // "rpquot2". `value` gives an empty name for an index outside the list.
    if (m_options)
        return choosing.targets.value(m_options->chosen() - 1);
    if (m_tick)
        return choosing.targets.value(m_tick->isChecked() ? 1 : 0);
    return choosing.targets.value(0);
}

QStringList AdjustmentWindow::adjustedFiles() const {
    QStringList files;
    const Choosing& choosing = m_row.choosing;
    if (!choosing.picksScript)
        for (const QString& layout : choosing.targets)
            files << rt::layoutPath(layout);
    if (m_row.layoutBySetting && !m_row.layoutBySetting().isEmpty())
        files << rt::layoutPath(m_row.layoutBySetting());
    // Report adds nothing here, since its layouts are gathered above. An empty script name stands
    // for the row's own script, as in `chosenScript`.
    for (const Choice& choice : m_choices) {
        if (choice.action == Action::Export)
            files << rt::scriptPath("ex_" + m_printScreen);
        else if (choice.action == Action::Screen && choosing.picksScript)
            for (const QString& script : choosing.targets)
                files << rt::scriptPath(script.isEmpty() ? m_row.ownScript() : script);
        else if (choice.action == Action::Screen)
            files << rt::scriptPath(choice.script.isEmpty() ? m_row.ownScript() : choice.script);
    }
    // Two captions may share a layout: `scr_pcont1` has "rpcont1" twice, and it is to be named
    // once.
    files.removeDuplicates();
    return files;
}

QString AdjustmentWindow::chosenScript() const {
    // With nothing chosen the first choice counts.
    const Choice& choice = m_choices.at(std::max(m_action.chosen(), 1) - 1);
    if (choice.action == Action::Report)
        return {};
    if (choice.action == Action::Export)
        return rt::scriptPath("ex_" + m_printScreen);
    QString name = choice.script;
    // The option group then overrules the choice's own script. In `scr_registry` the first option
    // gives "scr_newsvevent"; the second gives an empty name, which becomes the row's own script
    // below.
    if (m_row.choosing.picksScript && m_options)
        name = m_row.choosing.targets.value(m_options->chosen() - 1);
    if (name.isEmpty())
        name = m_row.ownScript();
    return rt::scriptPath(name);
}

void AdjustmentWindow::runChosen() {
    const Choice& choice = m_choices.at(std::max(m_action.chosen(), 1) - 1);
    switch (choice.action) {
    case Action::Report:
        // An empty layout has two causes. A typed name that was refused is told to the user; a
        // setting or row that gives no layout falls through, and nothing opens.
        if (m_custom && m_custom->isChecked() && !m_typedName->text().trimmed().isEmpty() && chosenLayout().isEmpty())
            return rt::warn(rt::tr("報表檔名只能是名稱,不含目錄或副檔名", "Give the layout's name only"));
        if (const QString layout = chosenLayout(); !layout.isEmpty())
            rt::designLayout(layout);
        return;
    case Action::Screen:
        // The `%1` is filled by `editScript` with the path. An export program is compiled whatever
        // `compilesScript` says.
        return editScript(chosenScript(), "欄位名稱調整檔(%1),不存在", m_row.compilesScript);
    case Action::Export:
        return editScript(chosenScript(), "匯出檔(%1),不存在", true);
    }
}

// A file that is not found ends the work with the message, before anything is edited or compiled.
void AdjustmentWindow::editScript(const QString& path, const QString& missing, bool compiles) {
    if (!rt::findFile(path))
        return rt::inform(missing.arg(path));
    rt::editScript(path);
    if (!compiles)
        return;
    rt::inform("請按確定鈕開始編譯程式!");
    rt::compileScript(path);
}

} // namespace adjust
