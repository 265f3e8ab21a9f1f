#include "framework/form/registry.h"

#include "framework/form/formset.h"
#include "runtime/workstation.h"

#include <QApplication>

#include <map>

namespace ui {
namespace {

std::map<QString, ScreenFactory>& factories() {
    static std::map<QString, ScreenFactory> byName;
    return byName;
}

} // namespace

void registerScreen(const QString& name, ScreenFactory factory) {
    factories().insert_or_assign(name.toLower(), std::move(factory));
}

bool isRegistered(const QString& name) {
    return factories().contains(name.toLower());
}

QStringList registeredScreens() {
    QStringList names;
    for (const auto& [name, factory] : factories())
        names.append(name);
    return names;
}

std::unique_ptr<FormSet> create(const Opening& opening) {
    const auto found = factories().find(opening.name.toLower());
    if (found == factories().end())
        throw Error("找不到畫面 " + opening.name);
    rt::init(rt::Load::Workspace);
    return found->second(opening);
}

FormSet* open(const Opening& opening) {
    if (FormSet* shown = findOpen(opening.name); shown && !shown->isModalScreen()) {
        shown->bringToFront();
        return shown;
    }
    auto screen = create(opening);
    // A window that opens over a modal one must be modal too, or it could not be reached.
    if (!screen->isModalScreen() && !QApplication::activeModalWidget())
        return &FormSet::launch(std::move(screen));
    screen->exec();
    return nullptr;
}

FormSet* findOpen(const QString& name) {
    for (FormSet* screen : openScreens())
        if (screen->name().compare(name, Qt::CaseInsensitive) == 0)
            return screen;
    return nullptr;
}

} // namespace ui
