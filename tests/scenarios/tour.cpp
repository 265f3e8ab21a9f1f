/*
 * Walks through the program's screens as a clerk could, by mouse and keyboard, and checks each new
 * window on the way. Tour::enter opens a screen through tryDoor, which hands what has opened to
 * visit; the buttons and keys tried there are doors again, so the walk recurses. m_seen ends the
 * recursion: a name is walked through once, and later windows of that name are only dismissed.
 * m_outcome and m_helpTopic are set just before a door is tried, and visit takes them up for the
 * window that opens.
 */
#include "tour.h"

#include "firm.h"
#include "framework/controls/pictures.h"
#include "framework/families/query.h"
#include "framework/grid/grid.h"
#include "framework/grid/showgrid.h"
#include "framework/grid/table.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/qtestmouse.h>

namespace test {
namespace {

/// What a display of 1280×1024 leaves across, and one of 1366×768 between a title bar and a task bar.
constexpr QSize mainWindowSize{1280, 700};

/// Buttons that end the window or the edit, change the data, or start another program.
const QStringList noDoors{"quitbtn", "closebtn", "exitbtn",  "surebtn",   "newbtn",   "editbtn",
                          "delbtn",  "savebtn",  "abortbtn", "topbtn",    "backbtn",  "nextbtn",
                          "endbtn",  "cacul",    "prtbtn",   "exportbtn", "prtsetbtn"};
/// Screens whose buttons are their work, which has tests of its own.
const QStringList onlyLookedAt{"funeg3", "getpass", "zqtool", "autondx", "pbackup", "preduce", "backup7"};
/// Screens that a clerk works through while a caller waits, the windows that send word and the data maintenance:
/// each of their buttons has an Alt letter.
const QStringList lettered{"registry", "wkregistry", "opentel1", "opentel2", "opentel3", "opentel4",
                           "ctm",      "sup",        "addmsg",   "addmsg2",  "addmail",  "mailctm",
                           "mailsup",  "smsgctm",    "smsgsup",  "autondx",  "tunknow",  "phonecall",
                           "advmark",  "qty",        "cashout",  "stcashin"};
/// Windows that end by a button of their own, which Escape and Alt+C press too.
const QStringList endByEscape{"registry", "wkregistry", "newsvevent", "newwkmsg", "addmsg",  "addmsg2",  "addmail",
                              "mailctm",  "mailsup",    "smsgctm",    "smsgsup",  "autondx", "phonecall"};
/// Windows whose one button ends them, which Escape presses too.
const QStringList endByTheirButton{"cashckot", "cashckin"};

// Does nothing unless the environment names a folder for the pictures that exists or can be made.
void photograph(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("QUENTREL_PICTURES");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        window.grab().save(QDir(folder).filePath(name + ".png"));
}

// A caption counts as clipped when its control is narrower than its size hint. Labels that wrap
// are left out, since they may be narrower and still show everything. Hidden controls are too, so
// each tab page has to be in front when this is called.
QStringList clippedCaptions(const QWidget& window) {
    QStringList clipped;
    for (const QWidget* part : window.findChildren<QWidget*>()) {
        const auto* label = qobject_cast<const QLabel*>(part);
        const bool isOneLine = label ? !label->wordWrap() : part->inherits("QAbstractButton");
        const QString caption = part->property("text").toString();
        if (isOneLine && !caption.isEmpty() && part->isVisible() && part->width() < part->sizeHint().width())
            clipped << caption;
    }
    return clipped;
}

/// Captions that show their Alt letter as a bare "&", because no control beside them takes the key.
QStringList bareAmpersands(const QWidget& window) {
    // Finds "&Save" but not "A & B", where a space follows the sign.
    static const QRegularExpression altLetter("&[^&\\s]");
    QStringList bare;
    // Rich text is passed over, whether declared or recognised by Qt, because there the sign
    // begins an entity such as &amp;.
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisible() && !label->buddy() && label->textFormat() != Qt::RichText &&
            !(label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())) &&
            label->text().contains(altLetter))
            bare << label->text();
    return bare;
}

/// Values that their box is too narrow to show whole.
QStringList cutValues(const QWidget& window) {
    QStringList cut;
    for (const QLineEdit* editor : window.findChildren<QLineEdit*>()) {
        const QMargins margins = editor->textMargins();
        // A box with 100 pixels inside its frame and text margins of 2 on either side has 88 left
        // for the value.
        const int room = editor->contentsRect().width() - margins.left() - margins.right() - 8; // the frame and its air
        if (editor->isVisible() && editor->echoMode() == QLineEdit::Normal &&
            editor->fontMetrics().horizontalAdvance(editor->text()) > room)
            cut << editor->text();
    }
    return cut;
}

// Gives null for a button that is absent or cannot be entered just now, so callers use it both to
// ask and to fetch.
ui::Button* buttonOf(ui::FormSet& form, const QString& name) {
    auto* button = dynamic_cast<ui::Button*>(form.findChild<ui::Control*>(name));
    return button && button->isEnterable() ? button : nullptr;
}

/// Asks for everything, so that the result list opens.
void searchWidely(ui::QueryWindow& query) {
    const auto boxes = controlsOf<ui::Box>(query);
    const auto isDate = [](ui::Box* box) { return box->format().type == db::Type::Date; };
    const auto isName = [](ui::Box* box) { return box->caption().contains("名稱") && box->acceptsInput(); };
    // Only the first date box is filled. A later one, such as the end of a period, keeps its
    // value, so the period just begins early.
    if (const auto first = std::ranges::find_if(boxes, isDate); first != boxes.end())
        (*first)->setValue(QDate(2000, 1, 1));
    if (const auto name = std::ranges::find_if(boxes, isName); name != boxes.end())
        (*name)->setValue("%");
    query.sure.press();
}

} // namespace

Tour::Tour(Office& office) : m_office(office) {
    m_window.resize(mainWindowSize);
    m_window.show();
    m_window.startWork();
    // Lets the layout settle before the room for screens is measured; inspect holds every screen
    // against that size.
    QCoreApplication::processEvents();
    m_room = m_window.centralWidget()->size();
    photograph(m_window, "funeg3");
    // Marked as seen, so that a door that leads back to the main screen does not start a walk
    // through it.
    m_seen.insert("funeg3");
    office.otherwise([this](QWidget& window) { visit(window); });
    qApp->installEventFilter(this);
}

Tour::~Tour() {
    // Taken back first, so that closing the screens cannot call visit on a tour that is being
    // destroyed.
    m_office.otherwise({});
    // The list is asked for anew each time, since a release changes it.
    while (!ui::openScreens().empty())
        ui::openScreens().back()->release();
}

// An open menu would hold up the walk until someone chose from it. The timer closes it at the next
// turn of the event loop, after the show is done, and is dropped if the menu is destroyed before
// that. The event itself goes on to the menu.
bool Tour::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show)
        if (auto* popup = qobject_cast<QMenu*>(watched))
            QTimer::singleShot(0, popup, &QMenu::close);
    return false;
}

void Tour::enter(const QString& name) {
    if (!hasSeen(name))
        tryDoor([&] { ui::guarded([&] { ui::open({.name = name}); }); });
}

QStringList Tour::tryDoor(const std::function<void()>& door) {
    // The screens open beforehand are remembered, and those that are new afterwards are visited
    // here. Windows that reach the office's handler are visited earlier, while the door is still
    // being tried.
    const std::vector<ui::FormSet*> before = ui::openScreens();
    door();
    for (ui::FormSet* screen : ui::openScreens())
        if (std::ranges::find(before, screen) == before.end())
            visit(*screen);
    const QStringList said = m_office.messages();
    // The text says that a screen was not found, so the door leads to a name that opens nothing.
    for (const QString& message : said)
        EXPECT_FALSE(message.contains("找不到畫面")) << message.toStdString();
    return said;
}

// Sums up what a door does as the names of the windows it opens, followed by the messages it
// brings. A door that opens ctm and says nothing gives just that one name, and one without effect
// gives an empty list. clickEachCell compares such lists.
QStringList Tour::outcomeOf(const std::function<void()>& door) {
    QStringList outcome;
    m_outcome = &outcome;
    const QStringList said = tryDoor(door);
    m_outcome = nullptr;
    return outcome << said;
}

void Tour::visit(QWidget& window) {
    // The walk may close and delete the window, so it is looked at again only through this
    // pointer.
    const QPointer<QWidget> alive = &window;
    auto* form = qobject_cast<ui::FormSet*>(&window);
    const QString name = form ? form->name().toLower() : window.metaObject()->className();
    // The help that visit has asked for by F1 further down: its first argument is the topic. The
    // exchange takes up one help window only, which is closed without a walk through it.
    if (m_helpTopic && name == "helpzq") {
        *std::exchange(m_helpTopic, nullptr) = form->arguments()[0].text();
        return dismiss(window);
    }
    // Only the window that the door opens, not those that the walk through it opens.
    QStringList* const outcome = std::exchange(m_outcome, nullptr);
    // Puts the pointer back when this window is done, so that a second window from the same door
    // is noted as well.
    const auto restore = qScopeGuard([&] { m_outcome = outcome; });
    // Noted before m_seen is asked, so a window opened for the second time still shows in the
    // outcome.
    if (outcome)
        *outcome << name;
    // The name goes in before the walk begins. A screen that leads back to itself, or to the one
    // it came from, is therefore not walked through again.
    if (m_seen.insert(name).second) {
        SCOPED_TRACE(name.toStdString());
        QCoreApplication::processEvents();
        // Screens have this check in inspect, page by page.
        if (!form)
            EXPECT_EQ(bareAmpersands(window), QStringList());
        if (form && m_pressF1 && name != "helpzq") {
            Help& help = m_help[name];
            // Title, the screen whose walk led here, and a topic that stays empty unless F1 opens
            // the help.
            help = {form->windowTitle(), m_walking.empty() ? QString() : m_walking.back(), {}};
            m_helpTopic = &help.topic;
            Screen(form).key(Qt::Key_F1);
            // Taken back even if no help came, so that a help window opened later by a door is
            // treated as an ordinary screen.
            m_helpTopic = nullptr;
            m_office.messages();
        }
        // A stack of the screens being walked through; its top is the one from which the next new
        // window is reached.
        m_walking.push_back(name);
        form ? walkThrough(*form) : photograph(window, name);
        m_walking.pop_back();
        // Tried only after the walk, since Escape ends the window, and only if no door has closed
        // it already.
        if (Screen screen(form);
            form && alive && screen.isOpen() && (endByEscape.contains(name) || endByTheirButton.contains(name))) {
            screen.key(Qt::Key_Escape);
            EXPECT_FALSE(screen.isOpen()) << "Escape does not end it";
        }
    }
    if (alive)
        dismiss(window);
}

// Goes from what changes the screen least to what changes it most: a look and a keyboard walk
// while browsing, then printing and searching, then the same look and walk during an edit, and at
// last all other doors. A query window is searched after that, if it is still open.
void Tour::walkThrough(ui::FormSet& form) {
    const Screen screen(&form);
    inspect(form, {});
    walkByKeyboard(form);
    if (onlyLookedAt.contains(form.name()))
        return;
    // Printing and searching are off during an edit, and most else is off outside one.
    if (buttonOf(form, "editbtn") || buttonOf(form, "newbtn")) {
        for (const char* name : {"seabtn", "browbtn", "prnbtn"})
            if (ui::Button* button = buttonOf(form, name))
                tryDoor([button] { button->press(); });
        // Each button is looked up only when its turn comes, so if the first has begun an edit,
        // the second is pressed only if it can still be entered.
        for (const char* name : {"editbtn", "newbtn"})
            if (ui::Button* button = buttonOf(form, name))
                tryDoor([button] { button->press(); });
        inspect(form, "-edit");
        if (screen.isOpen())
            walkByKeyboard(form);
    }
    tryDoors(form);
    if (auto* query = screen.isOpen() ? dynamic_cast<ui::QueryWindow*>(&form) : nullptr)
        tryDoor([query] { searchWidely(*query); });
}

void Tour::inspect(ui::FormSet& form, const QString& state) {
    // A screen that is no window of its own is measured by the widget that holds it.
    QWidget& frame = form.isWindow() ? form : *form.parentWidget();
    const QSize least = frame.minimumSizeHint();
    // Fits only if neither side is cut: in a room of 1280×650, a least size of 1000×700 is bounded
    // to 1000×650 and fails.
    EXPECT_TRUE(least.boundedTo(m_room) == least) << "needs " << least.width() << "×" << least.height();
    QStringList outside;
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>())
        if (button->isVisible() && !frame.rect().contains(QRect(button->mapTo(&frame, QPoint()), button->size())))
            outside << button->text();
    EXPECT_EQ(outside, QStringList()) << "buttons beyond the window's edge";

    auto* pages = form.findChild<QTabWidget*>();
    const int first = pages ? pages->currentIndex() : 0;
    // A form without tabs has one round. Its controls are measured only after each page has come
    // to the front and been laid out.
    for (int page = 0; page < (pages ? pages->count() : 1); ++page) {
        if (pages)
            pages->setCurrentIndex(page);
        QCoreApplication::processEvents();
        EXPECT_EQ(clippedCaptions(form), QStringList());
        EXPECT_EQ(cutValues(form), QStringList());
        EXPECT_EQ(bareAmpersands(form), QStringList());
        // The second page of ctm during an edit is saved as ctm-edit-2; the first page has no
        // number.
        photograph(frame, form.name() + state + (page > 0 ? QString("-%1").arg(page + 1) : QString()));
    }
    if (pages)
        pages->setCurrentIndex(first);
}

// Checks that no two controls share an Alt letter, that Tab reaches what has no letter, and that
// certain screens have the letters and the Escape button they need. It runs once for browsing and
// once for editing, as other controls can be entered then.
void Tour::walkByKeyboard(ui::FormSet& form) {
    Screen screen(&form);
    const QString state = form.isEditing() ? " while editing" : " while browsing";
    std::map<QChar, QString> keys;
    for (ui::Control* control : form.controls())
        if (const QChar key = control->accessKey(); !key.isNull() && control->acceptsInput() && !control->isHidden())
            if (const auto [held, isNew] = keys.try_emplace(key, control->caption()); !isNew)
                ADD_FAILURE() << "Alt+" << QString(key).toStdString() << " is both " << held->second.toStdString()
                              << " and " << control->caption().toStdString() << state.toStdString();

    auto* pages = form.findChild<QTabWidget*>();
    std::set<ui::Control*> reached;
    std::vector<ui::Control*> wanted;
    for (int page = 0; page < (pages ? pages->count() : 1) && screen.isOpen(); ++page) {
        if (page > 0)
            screen.key(Qt::Key_PageDown, Qt::ControlModifier);
        else
            form.focusFirst();
        // Controls with an Alt letter are left out, since the letter reaches them.
        for (ui::Control* control : form.controls())
            if (control->isEnterable() && control->accessKey().isNull())
                wanted.push_back(control);
        ui::Control* first = form.activeControl();
        // Ends when Tab comes back to where it began. The limit, 48 steps for 10 controls, stops a
        // round that never returns to its first control.
        for (int step = 0; step < 4 * std::ssize(form.controls()) + 8 && screen.isOpen(); ++step) {
            ui::Control* active = form.activeControl();
            // What has the keyboard when the window is active, which it need not be on a test's display.
            const QWidget* focused = form.window()->focusWidget();
            // The focus may lie on a part inside the active control, such as the editor of a box,
            // but not outside it.
            if (!active || !focused || !focused->isVisible() || (focused != active && !active->isAncestorOf(focused))) {
                ADD_FAILURE() << "the focus is on nothing visible at "
                              << (active ? active->caption() + ' ' + active->objectName() : "nothing").toStdString()
                              << state.toStdString();
                break;
            }
            if (step > 0 && active == first)
                break;
            reached.insert(active);
            // A grid is left by Ctrl+Tab, everything else by Tab.
            screen.key(Qt::Key_Tab, dynamic_cast<ui::Grid*>(active) ? Qt::ControlModifier : Qt::NoModifier);
            if (form.activeControl() == active && !dynamic_cast<ui::Grid*>(active))
                break; // a rule that keeps the focus, which a test of that screen looks at
        }
    }
    m_office.messages();
    // A box's or a grid's own button is pressed by the keys of its owner: F2, Ctrl+I and so on.
    const auto ownedOrKeyed = [&form](ui::Control* control) {
        // Only buttons can be excused from the Tab round: those inside another control, and those
        // with a key bound to them.
        const auto* button = dynamic_cast<ui::Button*>(control);
        if (!button)
            return false;
        for (const QWidget* above = button->parentWidget(); above && above != &form; above = above->parentWidget())
            if (dynamic_cast<const ui::Control*>(above))
                return true;
        return button->boundKey() != 0;
    };
    for (ui::Control* control : wanted)
        if (screen.isOpen() && !reached.contains(control) && !ownedOrKeyed(control))
            ADD_FAILURE() << (control->caption() + ' ' + control->objectName()).toStdString()
                          << " cannot be reached by the keyboard" << state.toStdString();
    // The grid's own tools have no caption; a button with one that the screen puts beside a grid is the screen's.
    const auto needsLetter = [&form](const ui::Button& button) {
        // The search upwards stops at the nearest control. A button inside a grid still needs a
        // letter if it has a caption, while one inside another kind of control does not.
        const ui::Control* owner = nullptr;
        for (const QWidget* above = button.parentWidget(); above && above != &form && !owner;
             above = above->parentWidget())
            owner = dynamic_cast<const ui::Control*>(above);
        return button.isEnterable() && button.accessKey().isNull() && !button.caption().isEmpty() &&
               button.boundKey() == 0 && !button.isPassedByEnter() && (!owner || dynamic_cast<const ui::Grid*>(owner));
    };
    const bool allLettered = screen.isOpen() && lettered.contains(form.name());
    // Runs over nothing when the screen has closed or is not among the lettered ones.
    for (ui::Control* control : allLettered ? form.controls() : std::vector<ui::Control*>{})
        if (const auto* button = dynamic_cast<ui::Button*>(control); button && needsLetter(*button))
            ADD_FAILURE() << button->caption().toStdString() << " has no Alt letter" << state.toStdString();
    if (screen.isOpen() && endByEscape.contains(form.name())) {
        // One and the same button must have both keys.
        const auto ends = [](ui::Control* control) {
            const auto* button = dynamic_cast<ui::Button*>(control);
            return button && button->boundKey() == Qt::Key_Escape && button->accessKey() == u'C';
        };
        EXPECT_TRUE(std::ranges::any_of(form.controls(), ends)) << "nothing ends it by Escape and Alt+C";
    }
    openEachList(form);
}

void Tour::openEachList(ui::FormSet& form) {
    Screen screen(&form);
    for (ui::Control* control : form.controls()) {
        auto* combo = dynamic_cast<ui::Combo*>(control);
        auto* list = combo ? combo->findChild<QComboBox*>() : nullptr;
        // Focusing comes last in the condition because it moves the keyboard, which should happen
        // only for a list that can really be opened.
        if (!list || list->count() == 0 || !combo->isEnterable() || !screen.isOpen() || !form.focus(*combo))
            continue; // an empty list has nothing to open
        screen.key(Qt::Key_Space);
        EXPECT_TRUE(list->view()->isVisible()) << "Space does not open " << combo->caption().toStdString();
        // Closed again, so that the next key goes to the form and not to this list.
        list->hidePopup();
    }
}

// Takes the click as the measure: on every column, Space and F2 must open the same windows and
// bring the same messages. If a click opens ctm and F2 does nothing, the lists differ and the test
// fails.
void Tour::clickEachCell(ui::FormSet& form, ui::ShowGrid& list) {
    Screen screen(&form);
    QTableView& view = list.view();
    for (int column = 0; column < std::ssize(list.cells()) && screen.isOpen(); ++column) {
        // Goes back to the cell before each act, since the one before may have moved the focus.
        // Without a current row nothing is done and the outcome is empty.
        const auto onCell = [&](const std::function<void()>& act) {
            return outcomeOf([&] {
                if (list.current() && form.focus(list)) {
                    list.goToColumn(column);
                    act();
                }
            });
        };
        const QStringList clicked = onCell([&] {
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.currentIndex()).center());
        });
        // A cell that does not react to a click makes no demand on the keys.
        if (clicked.isEmpty())
            continue;
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_F2})
            if (screen.isOpen())
                EXPECT_EQ(onCell([&] { screen.key(key); }), clicked)
                    << (key == Qt::Key_Space ? "Space" : "F2") << " on " << list.cells()[column].header().toStdString()
                    << " does not do what a click does";
    }
}

void Tour::tryDoors(ui::FormSet& form) {
    Screen screen(&form);
    const auto tryKey = [&](int key) { tryDoor([&] { screen.key(key); }); };
    // Kept as guarded pointers, since pressing one button may delete others.
    std::vector<QPointer<ui::Button>> buttons; // last, as they may change what the screen holds
    for (ui::Control* control : form.controls()) {
        if (!screen.isOpen())
            return;
        if (auto* button = dynamic_cast<ui::Button*>(control)) {
            if (!noDoors.contains(button->objectName()) && button->boundKey() != Qt::Key_Escape)
                buttons.emplace_back(button); // what Escape presses ends the window
        } else if (auto* grid = dynamic_cast<ui::Grid*>(control)) {
            // The first row stands for all. F2 and the menu key are tried on each of its columns,
            // and a menu that appears is closed by eventFilter.
            for (int column = 0; column < std::ssize(grid->cells()) && screen.isOpen(); ++column)
                if (form.focus(*grid) && grid->goTo(0, column))
                    tryKey(Qt::Key_F2), tryKey(Qt::Key_Menu);
        } else if (auto* list = dynamic_cast<ui::ShowGrid*>(control)) {
            clickEachCell(form, *list);
        } else if (!dynamic_cast<ui::Combo*>(control)) {
            // Checked by name as well as by key, so a wrong window is found even where the box
            // cannot take the focus.
            if (const auto* box = dynamic_cast<ui::Box*>(control); box && !box->keyRule().window.isEmpty())
                EXPECT_TRUE(ui::isRegistered(box->keyRule().window)) << box->keyRule().window.toStdString();
            if (form.focus(*control))
                tryKey(Qt::Key_F2);
        }
    }
    for (QWidget* part : screen.isOpen() ? form.findChildren<QWidget*>() : QWidgetList())
        if (dynamic_cast<ui::ImageField*>(part))
            tryDoor([part] { QTest::mouseDClick(part, Qt::LeftButton); });
    // Once a button has closed the screen, the remaining ones are passed over.
    for (const QPointer<ui::Button>& button : buttons)
        if (button && screen.isOpen())
            tryDoor([&button] { button->press(); });
}

} // namespace test
