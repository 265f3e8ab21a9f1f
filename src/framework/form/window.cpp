// How a form set becomes a window, and how it ends.
#include "framework/form/backdrop.h"
#include "framework/form/formset.h"

#include "framework/form/look.h"
#include "platform/script/engine.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTabWidget>
#include <QWindow>

namespace ui {
namespace {

QPointer<QMdiArea> desktop;
std::map<Placement, QPoint> anchors;
std::vector<FormSet*> shownScreens;

/// No close box: a screen is left through its own buttons.
constexpr Qt::WindowFlags titleOnly = Qt::CustomizeWindowHint | Qt::WindowTitleHint;

/// A window that stands aside has none either: the buttons of its own end it. A window manager puts a window that
/// does not take the keyboard under the one that has it, where the other small windows would cover it.
constexpr Qt::WindowFlags asideWindow = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;

QMdiSubWindow* frameOf(const FormSet& screen) {
    return qobject_cast<QMdiSubWindow*>(screen.parentWidget());
}

/// The screen that is a window, or a window of the desktop, at or above `widget`.
FormSet* windowScreen(QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (auto* screen = qobject_cast<FormSet*>(widget); screen && (screen->isWindow() || frameOf(*screen)))
            return screen;
    return nullptr;
}

/// Whether no modal window keeps the clerk from `screen`: it is that window, or one of its own.
bool isReachable(const QWidget& screen) {
    const QWidget* modal = QApplication::activeModalWidget();
    bool reachable = !modal;
    for (const QWidget* above = &screen; above && !reachable; above = above->parentWidget())
        reachable = above == modal;
    return reachable;
}

/// The screen in which the clerk last had the keyboard, of those that do not stand aside: where it goes back to when
/// a window aside that has it closes.
QPointer<FormSet> typedIn;

void noteWhereTheClerkTypes(QWidget*, QWidget* now) {
    if (FormSet* screen = windowScreen(now); screen && !screen->isAside())
        typedIn = screen;
}

/// As large as the desktop without being maximised, which would take the menu bar's corner from the other windows.
class Backdrop : public QMdiSubWindow {
public:
    explicit Backdrop(FormSet& screen) {
        setWidget(&screen);
        setSystemMenu(nullptr);
        desktop->addSubWindow(this, Qt::FramelessWindowHint);
        layout()->setSizeConstraint(QLayout::SetNoConstraint);
        setMinimumSize(1, 1);
        setGeometry(parentWidget()->rect());
        parentWidget()->installEventFilter(this);
    }

private:
    bool event(QEvent* event) override {
        // The desktop raises whichever window becomes active.
        if (event->type() == QEvent::ZOrderChange && parentWidget()->children().first() != this)
            lower();
        return QMdiSubWindow::event(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QMdiSubWindow::eventFilter(watched, event);
    }
};

/// Keeps the windows that stand aside in front of the desktop's other windows, which rise as they become active.
class AsideInFront : public QObject {
public:
    static void watch(QMdiSubWindow& frame) {
        static auto* const keeper = new AsideInFront(qApp);
        frame.installEventFilter(keeper);
    }

private:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ZOrderChange)
            for (QObject* child : QObjectList(static_cast<QWidget*>(watched)->parentWidget()->children()))
                if (auto* frame = qobject_cast<QMdiSubWindow*>(child))
                    if (auto* screen = qobject_cast<FormSet*>(frame->widget()); screen && screen->isAside())
                        frame->raise(); // the lowest first, so that they keep their order
        return false;
    }
};

/// Puts a window back at its place the first time that it hears of another. A window made anew may learn of its place
/// from the window manager before that one has set it where it was asked, and keep the wrong one as its own.
class KeptInPlace : public QObject {
public:
    explicit KeptInPlace(QWidget& window) : QObject(&window), m_window(window), m_place(window.geometry()) {
        window.installEventFilter(this);
    }

private:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move && m_window.geometry() != m_place) {
            m_window.removeEventFilter(this);
            m_window.setGeometry(m_place);
            deleteLater();
        } else if (event->type() == QEvent::Hide) {
            m_window.removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

    QWidget& m_window;
    const QRect m_place;
};

void paintWithFormColour(QWidget& window) {
    const int rgb = rt::saved().formColor;
    if (rgb == rt::defaultFormColor)
        return;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(rgb & 0xFF, rgb >> 8 & 0xFF, rgb >> 16 & 0xFF));
    window.setPalette(palette);
    for (const QTabWidget* pages : window.findChildren<QTabWidget*>())
        for (int page = 0; page < pages->count(); ++page)
            pages->widget(page)->setAutoFillBackground(true);
}

} // namespace

/// Watches the modal window over which a window aside shows, to move the window aside on as that one closes, before
/// it takes its own windows with it.
class FormSet::ModalHost : public QObject {
public:
    ModalHost(FormSet& aside, QWidget& modal) : QObject(&aside), m_aside(aside), m_modal(&modal) {
        modal.installEventFilter(this);
    }

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_modal && event->type() == QEvent::Hide && m_modal->isHidden()) {
            m_modal->removeEventFilter(this);
            deleteLater();
            m_aside.standAside();
        }
        return false;
    }

    FormSet& m_aside;
    QPointer<QWidget> m_modal;
};

void setDesktop(QMdiArea* area) {
    desktop = area;
}

void setAnchor(Placement anchor, QPoint position) {
    anchors[anchor] = position;
}

bool isBackdrop(const FormSet& screen) {
    return dynamic_cast<Backdrop*>(screen.parentWidget()) != nullptr;
}

std::vector<FormSet*> openScreens() {
    return shownScreens;
}

bool FormSet::prepare() {
    static const auto watching = connect(qApp, &QApplication::focusChanged, noteWhereTheClerkTypes);
    shownScreens.push_back(this);
    setAutoFillBackground(true);
    paintWithFormColour(*this);
    setWindowIcon(picture(QFileInfo::exists(rt::programPath("odm.ini")) ? "zqemail.ico" : "morvesk.ico"));
    if (!m_bare)
        runSiteScript();
    if (!m_bare && rt::setting::logging.is('1'))
        log(rt::tr("進入處理", "Enter ther form"), objectName());
    opened();
    refresh();
    if (!m_released && !activeControl() && m_placement != Placement::Backdrop && !m_aside)
        focusFirst();
    return !m_released;
}

void FormSet::forget() {
    std::erase(shownScreens, this);
}

void FormSet::place(QWidget& window) const {
    QRect room = screen()->availableGeometry();
    if (!window.isWindow())
        room = desktop->viewport()->rect();
    else if (!m_aside)
        room -= QMargins(8, 32, 8, 8); // for the window manager's frame
    const QSize wanted = m_placement == Placement::Maximised ? room.size() : window.sizeHint();
    window.resize(wanted.expandedTo(window.minimumSizeHint()).boundedTo(room.size()));

    QRect area(QPoint(), window.size());
    if (m_aside) {
        const bool right = m_asideCorner == Qt::TopRightCorner || m_asideCorner == Qt::BottomRightCorner;
        const bool bottom = m_asideCorner == Qt::BottomLeftCorner || m_asideCorner == Qt::BottomRightCorner;
        const int inward = m_asideTier * area.height();
        area.moveTopLeft({right ? room.right() + 1 - area.width() : room.left(),
                          bottom ? room.bottom() + 1 - area.height() - inward : room.top() + inward});
        area.moveTop(std::max(room.top(), std::min(area.top(), room.bottom() - area.height() + 1)));
        window.setGeometry(area);
        return;
    }
    area.moveCenter(window.isWindow() && parentWidget() ? parentWidget()->window()->geometry().center()
                                                        : room.center());
    if (const auto anchor = anchors.find(m_placement); anchor != anchors.end() && !window.isWindow())
        area.moveTopLeft(anchor->second);
    area.moveLeft(std::max(room.left(), std::min(area.left(), room.right() - area.width() + 1)));
    area.moveTop(std::max(room.top(), std::min(area.top(), room.bottom() - area.height() + 1)));
    window.setGeometry(area);
}

void FormSet::showAsDialog() {
    place(*this);
    setAttribute(Qt::WA_ShowWithoutActivating, m_aside);
    show();
    if (!m_aside)
        activateWindow();
}

std::optional<QString> FormSet::exec() {
    if (rt::transactionIsOpen())
        throw std::logic_error("A window may not open inside a transaction");
    m_modal = true;
    QWidget* over = QApplication::activeModalWidget();
    if (!over)
        over = m_opener ? m_opener.data() : static_cast<QWidget*>(desktop.data());
    setParent(over, Qt::Dialog | titleOnly);
    setWindowModality(Qt::ApplicationModal);
    if (prepare()) {
        const script::UsersTurn answering;
        QEventLoop loop;
        m_loop = &loop;
        showAsDialog();
        loop.exec(QEventLoop::DialogExec);
        m_loop = nullptr;
    }
    release();                         // in case the loop was ended from outside, as when the program quits
    setParent(nullptr, windowFlags()); // the caller owns it
    if (over)
        over->activateWindow();
    return m_answer;
}

FormSet& FormSet::launch(std::unique_ptr<FormSet> owned) {
    const bool stays = owned->prepare();
    FormSet& screen = *owned.release();
    if (!stays) {
        screen.deleteLater();
    } else if (screen.m_aside) {
        screen.standAside();
    } else if (desktop && screen.m_placement == Placement::Backdrop) {
        (new Backdrop(screen))->show();
    } else if (desktop) {
        QMdiSubWindow* frame = desktop->addSubWindow(&screen, titleOnly | Qt::WindowMinMaxButtonsHint);
        AsideInFront::watch(*frame);
        frame->setSystemMenu(nullptr);
        frame->setWindowIcon(screen.windowIcon());
        screen.place(*frame);
        if (screen.m_placement == Placement::Maximised)
            frame->showMaximized();
        else
            frame->show();
        screen.bringToFront();
    } else {
        screen.setWindowFlags(Qt::Window | titleOnly);
        screen.showAsDialog();
    }
    return screen;
}

FormSet& FormSet::launchChild(std::unique_ptr<FormSet> owned) {
    FormSet* owner = owned->m_opener;
    if (!owner)
        return launch(std::move(owned));
    FormSet& screen = *owned.release();
    screen.setParent(owner, Qt::Dialog | titleOnly);
    screen.m_mode = owner->mode();
    owner->m_children.emplace_back(&screen);
    connect(owner, &FormSet::modeChanged, &screen, [&screen, owner] { screen.setMode(owner->mode()); });
    connect(owner, &FormSet::released, &screen, &FormSet::release);
    if (screen.prepare())
        screen.showAsDialog();
    return screen;
}

void FormSet::standAside() {
    // A window of the desktop would be out of reach while a modal window stands: it is that window's own, and moves
    // on as that window closes.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal || !desktop) {
        setParent(modal, asideWindow);
        // Moving from one modal window to the next, it was hidden and is shown again at once. The window manager
        // would take that for a window withdrawn and mapped anew, and, letting the old one go, wipe the stays-on-top
        // that it is given for the new: the pop-up would lie under the window beneath as that one rises. A window
        // of its own, made anew, comes to the window manager with its hints whole.
        if (QWindow* native = windowHandle()) {
            native->destroy();
            showAsDialog();
            new KeptInPlace(*this);
        } else {
            showAsDialog();
        }
        if (modal)
            new ModalHost(*this, *modal);
        return;
    }
    QMdiSubWindow* frame = desktop->addSubWindow(this, Qt::FramelessWindowHint);
    frame->setSystemMenu(nullptr);
    place(*frame);
    lift();
}

void FormSet::bringToFront() {
    if (QMdiSubWindow* frame = frameOf(*this)) {
        if (frame->isMinimized())
            frame->showNormal();
        desktop->setActiveSubWindow(frame);
    } else {
        raise();
        activateWindow();
    }
    if (!activeControl() && m_aside)
        focusFirst(); // it has stood aside since it opened
    (activeControl() ? activeControl()->editor() : this)->setFocus();
}

void FormSet::lift() {
    QMdiSubWindow* frame = frameOf(*this);
    if (frame && !frame->isVisible()) {
        // A frame becomes the active window, and takes the keyboard, as it shows, unless it is off meanwhile.
        frame->setEnabled(false);
        frame->show();
        frame->setEnabled(true);
    } else if (!frame && !isVisible()) {
        showAsDialog();
    }
    QWidget* window = frame ? static_cast<QWidget*>(frame) : this;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
}

bool goAside() {
    // The newest first; from one of them, the one before it.
    std::vector<FormSet*> aside;
    for (FormSet* screen : shownScreens)
        if (screen->isAside() && !screen->isReleased() && isReachable(*screen))
            aside.push_back(screen);
    if (aside.empty())
        return false;
    const QWidget* keyboard = QApplication::focusWidget();
    const auto here = std::ranges::find_if(aside, [&](const FormSet* screen) {
        return keyboard && (screen == keyboard || screen->isAncestorOf(keyboard));
    });
    FormSet& next = here == aside.end() || here == aside.begin() ? *aside.back() : *here[-1];
    next.activateWindow(); // a child window is a window of its own
    next.bringToFront();
    return true;
}

void FormSet::release() {
    if (std::exchange(m_released, true))
        return;
    forget();
    emit released();
    QWidget* window = frameOf(*this) ? parentWidget() : this;
    const QWidget* keyboard = QApplication::focusWidget();
    const bool hadKeyboard = keyboard && (keyboard == this || isAncestorOf(keyboard));
    window->hide();
    // Not to whichever window the desktop or the window manager activates next, another pop-up's close button say.
    if (m_aside && hadKeyboard && typedIn && !typedIn->isReleased() && isReachable(*typedIn))
        typedIn->bringToFront();
    if (m_loop)
        m_loop->quit();
    else if (!windowModality())
        window->deleteLater();
}

void FormSet::answer(const QString& value) {
    m_answer = value;
    release();
}

void FormSet::closeEvent(QCloseEvent* event) {
    // Some desktops offer a close box all the same. It presses the button that leaves, if that is on.
    event->setAccepted(m_released);
    for (const char* name : {"quitbtn", "closebtn", "exitbtn"})
        if (auto* button = dynamic_cast<Button*>(findChild<Control*>(name)); button && &button->form() == this)
            return button->press();
}

} // namespace ui
