#include "framework/form/registry.h"

#include "framework/form/formset.h"
#include "runtime/workstation.h"

#include <QApplication>
#include <QHash>

namespace ui {
namespace {

/// By the name in small letters; buttons ask for theirs whenever they are refreshed.
QHash<QString, ScreenFactory>& factories() {
    static QHash<QString, ScreenFactory> byName;
    return byName;
}

struct Chapter {
    QString topic;
    HelpChapter::Tells tells = HelpChapter::Tells::FromTheMenu;
};

Chapter& currentChapter() {
    static Chapter chapter;
    return chapter;
}

QHash<QString, Chapter>& chapters() {
    static QHash<QString, Chapter> byName;
    return byName;
}

} // namespace

void registerScreen(const QString& name, ScreenFactory factory) {
    factories().insert(name.toLower(), std::move(factory));
    if (!currentChapter().topic.isEmpty())
        chapters().insert(name.toLower(), currentChapter());
}

HelpChapter::HelpChapter(const QString& topic, Tells tells)
    : m_outerTopic(currentChapter().topic), m_outerTells(currentChapter().tells) {
    currentChapter() = {topic, tells};
}

HelpChapter::~HelpChapter() {
    currentChapter() = {m_outerTopic, m_outerTells};
}

QString helpChapterOf(const QString& name) {
    return chapters().value(name.toLower()).topic;
}

QString ownHelpChapterOf(const QString& name) {
    const Chapter chapter = chapters().value(name.toLower());
    return chapter.tells == HelpChapter::Tells::Wherever ? chapter.topic : QString();
}

bool isRegistered(const QString& name) {
    return factories().contains(name.isLower() ? name : name.toLower());
}

QStringList registeredScreens() {
    QStringList names = factories().keys();
    names.sort();
    return names;
}

std::unique_ptr<FormSet> create(const Opening& opening) {
    const auto found = factories().constFind(opening.name.toLower());
    if (found == factories().cend())
        throw Error("找不到畫面 " + opening.name);
    const ScreenFactory factory = found.value(); // the work area's load may register more
    rt::init(rt::Load::Workspace);
    return factory(opening);
}

FormSet* open(const Opening& opening) {
    if (FormSet* shown = findOpen(opening.name); shown && !shown->isModalScreen()) {
        // A screen that holds no entry opens anew when its site script changed since, as it does once left; one that
        // holds an entry keeps it, and takes the change when it is opened again after that.
        if (shown->isEditing() || !shown->siteScriptChanged()) {
            shown->bringToFront();
            return shown;
        }
        shown->release();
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
