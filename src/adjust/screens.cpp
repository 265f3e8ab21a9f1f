#include "adjust/screens.h"

#include "adjust/screens/adjustment_window.h"
#include "framework/families/print.h"

namespace adjust {
namespace {

/// `scr_stdadj`, for a screen without a window of its own: its script and, for a print screen, its export program
/// and the layouts it prints.
Window commonWindow(const ui::Opening& opening) {
    const QString screen = opening.arguments[0].toString().trimmed();
    const bool prints = commonWindowOf(screen) || dynamic_cast<const ui::PrintWindow*>(opening.opener);
    Window row = commonWindowOf(screen) ? *commonWindowOf(screen) : Window{.screen = screen};
    row.name = "scr_stdadj";
    row.kind = prints ? Kind::Print : Kind::Entry;
    row.formSet = opening.arguments[1].toString().trimmed(); // cAdjPrgname
    if (row.formSet.isEmpty())
        row.formSet = "Scr_" + screen;
    row.choices = prints ? row.shownChoices() : std::vector<Choice>{{"欄位名稱調整(Screen)", Action::Screen}};
    if (prints && row.choosing.targets.isEmpty())
        row.choices[0].hidden = true;
    row.firstChoice = prints && row.choosing.targets.isEmpty() ? 2 : 1;
    return row;
}

} // namespace

void registerScreens() {
    for (const Window& row : windows())
        ui::registerScreen(row.name, [&row](ui::Opening opening) {
            if (row.rightsCell)
                opening.cell = row.rightsCell;
            return std::make_unique<AdjustmentWindow>(opening, row);
        });
    ui::registerScreen("scr_stdadj", [](const ui::Opening& opening) {
        return std::make_unique<AdjustmentWindow>(opening, commonWindow(opening));
    });
}

} // namespace adjust
