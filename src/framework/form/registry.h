// Every screen that the menu, a key field or another folder can open, by name.
#pragma once

#include "platform/db/view.h"

#include <QStringList>

namespace ui {

class FormSet;

/// A place in the rights matrix: the menu's column and row. With row 0, `column` is a function number.
struct RightsCell {
    int column = 0;
    int row = 0;
};

/// How a screen is opened.
struct Opening {
    QString name; ///< of its form set; the registry fills it in
    std::optional<RightsCell> cell;
    FormSet* opener = nullptr;
    db::Arguments arguments; ///< a picker's first argument is its starting key
};

using ScreenFactory = std::function<std::unique_ptr<FormSet>(const Opening&)>;

/// Names are compared in any letter case. A business folder registers all its screens in its `registerScreens`.
void registerScreen(const QString& name, ScreenFactory factory);
template <class Screen>
void registerScreen(const QString& name) {
    registerScreen(name, [](const Opening& opening) { return std::make_unique<Screen>(opening); });
}
/// A member of a window family: a declaration that has a `name` and names its `Window`.
template <class Declaration>
void declare(Declaration declaration) {
    const QString name = declaration.name;
    registerScreen(name, [declaration = std::move(declaration)](const Opening& opening) {
        return std::make_unique<typename Declaration::Window>(opening, declaration);
    });
}

/// The chapter of the user's guide ("CH17") that F1 opens on each screen registered while it lives, when it is opened
/// from the menu or the main screen; a window that another screen opens is told of in that screen's chapter, unless
/// the chapter tells of its windows `Wherever` they are opened, as the chapter on adjusting screens does. A business
/// folder holds one around its `registerScreens`, and another inside it around screens that a chapter of their own
/// tells of; a screen may still name another on its help button.
class HelpChapter {
public:
    enum class Tells { FromTheMenu, Wherever };
    explicit HelpChapter(const QString& topic, Tells tells = Tells::FromTheMenu);
    ~HelpChapter();
    HelpChapter(const HelpChapter&) = delete;
    HelpChapter& operator=(const HelpChapter&) = delete;

private:
    QString m_outerTopic;
    Tells m_outerTells;
};
/// Empty for a screen that was registered outside any chapter.
QString helpChapterOf(const QString& name);
/// The chapter that tells of the screen wherever it is opened from; empty for one that takes its opener's.
QString ownHelpChapterOf(const QString& name);

bool isRegistered(const QString& name);
QStringList registeredScreens();

/// Makes the screen without showing it. Throws Error for a name that is not registered.
std::unique_ptr<FormSet> create(const Opening& opening);
/// Shows the screen, or brings it to the front when it is open already. A modal one has ended on return, which is null.
FormSet* open(const Opening& opening);

/// Null unless a screen of that name is open.
FormSet* findOpen(const QString& name);
std::vector<FormSet*> openScreens();

} // namespace ui
