#include "shell/screens/menu_bar.h"

#include "framework/form/formset.h"
#include "runtime/ending.h"
#include "runtime/menu.h"
#include "runtime/workstation.h"
#include "shell/settings.h"

#include <QMenuBar>

namespace shell {
namespace {

using Kind = rt::MenuEntry::Kind;

bool isAvailable(const rt::MenuEntry& entry) {
    if (entry.kind == Kind::Help || entry.kind == Kind::Exit)
        return true;
    if (entry.kind == Kind::Screen && !ui::isRegistered(entry.screen))
        return false;
    if (entry.needsCallerId && rt::setting::callerIdMode.is('0'))
        return false;
    return !ui::findOpen(entry.screen) && !rt::isgetright(entry.column, entry.row);
}

void choose(const rt::MenuEntry& entry) {
    if (entry.kind == Kind::Exit)
        rt::endProgram();
    else if (entry.kind == Kind::Help)
        ui::open({.name = "helpzq"});
    else
        ui::open({.name = entry.screen,
                  .cell = ui::RightsCell{entry.column, entry.row},
                  .arguments = entry.page ? db::Arguments{entry.page} : db::Arguments{}});
}

void fillWhenShown(QMenu& menu, const std::vector<rt::MenuEntry>& entries);

/// Called as the menu opens: each entry shows whether it may be chosen now, and again at every later opening.
void fill(QMenu& menu, const std::vector<rt::MenuEntry>& entries) {
    for (const rt::MenuEntry& entry : entries) {
        if (!menu.isEmpty() && !entry.joined)
            menu.addSeparator();
        QAction* action = nullptr;
        if (entry.kind == Kind::SubMenu) {
            QMenu* subMenu = menu.addMenu(entry.caption);
            fillWhenShown(*subMenu, entry.subMenu);
            action = subMenu->menuAction();
        } else {
            action = menu.addAction(entry.caption, &menu, [&entry] { ui::guarded([&] { choose(entry); }); });
        }
        action->setEnabled(isAvailable(entry));
        QObject::connect(&menu, &QMenu::aboutToShow, action,
                         [action, &entry] { action->setEnabled(isAvailable(entry)); });
    }
}

/// A menu's entries are made when it first opens, since the bar shows only the menus' captions and a day's work
/// opens few of them; making all of them held up the main screen.
void fillWhenShown(QMenu& menu, const std::vector<rt::MenuEntry>& entries) {
    QObject::connect(
        &menu, &QMenu::aboutToShow, &menu, [&menu, &entries] { fill(menu, entries); }, Qt::SingleShotConnection);
}

} // namespace

void installMenu(QMenuBar& bar) {
    int column = 0;
    for (const rt::MenuPad& pad : rt::menuPads())
        fillWhenShown(*bar.addMenu(QString("%1(&%2)").arg(pad.caption).arg(++column)), pad.entries);
}

} // namespace shell
