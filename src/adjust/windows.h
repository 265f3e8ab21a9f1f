// The adjustment windows `scr_<screen>`: what each offers for the screen it adjusts. One table, one window class.
//
// Every entry or print screen that a site may adjust has a small window of its own, opened by the screen's adjust
// button. It opens one of the screen's report layouts in the layout designer (Report), or the screen's own script or
// its export program in the script editor (Screen, Export). The windows differ only in what this table says of them.
#pragma once

#include "framework/form/registry.h"

#include <QStringList>

namespace adjust {

enum class Action { Report, Screen, Export };

/// An option of the action choice `opkey1`.
struct Choice {
    QString caption;
    Action action;
    QString script = {}; ///< that Screen edits in place of the window's own
    bool hidden = false;
};

/// The second choice of a window: which layout Report opens, or which script Screen edits.
struct Choosing {
    enum class By { Nothing, Options, Tick };
    By by = By::Nothing;
    QString label;        ///< over the options; none when empty
    QStringList captions; ///< of the options, or the tick's one text
    /// By option; for a tick the layout while it is clear, then while it is ticked. A window without a choice has its
    /// one layout here. With `picksScript`, scripts, of which an empty one is the window's own.
    QStringList targets;
    QStringList notes; ///< beside the options
    bool picksScript = false;
};

enum class Kind { Print, Entry };

struct Window {
    QString name;   ///< "scr_pquot"
    QString screen; ///< the form-set name of the screen it adjusts
    Kind kind = Kind::Print;
    QString caption;             ///< blank: "調整處理視窗" for a print screen, "調整視窗" for an entry screen
    std::vector<Choice> choices; ///< empty: those of its kind
    Choosing choosing;
    int firstChoice = 1;
    QString formSet;     ///< names the window's own script where its name does not
    QString printScreen; ///< whose export program it edits, whoever opened it
    bool compilesScript = true;
    /// The slip windows choose the layout by the settings, and one of them also takes a layout typed by name.
    std::function<QString()> layoutBySetting;
    bool typedLayout = false;
    /// A board's own button opens the window; the board has no rights of its own, so the window takes this cell's.
    std::optional<ui::RightsCell> rightsCell;

    QString shownCaption() const;
    std::vector<Choice> shownChoices() const;
    /// The script that Screen edits with the window's own choice: "scr_pquot".
    QString ownScript() const { return formSet.isEmpty() ? name : formSet; }
};

/// The 84 windows.
const std::vector<Window>& windows();
const Window* windowNamed(const QString& name);

/// What the general window `scr_stdadj` offers to a print screen that has no window of its own.
const Window* commonWindowOf(const QString& screen);

/// A name typed for a layout, trimmed; empty unless it names a file in the layouts' folder and nothing else.
QString bareLayoutName(const QString& typed);

/// The layout of the purchase or sales slip that the slip print screens print by the settings; empty for none.
QString purchaseSlipLayout();
QString salesSlipLayout();

} // namespace adjust
