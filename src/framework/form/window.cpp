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

namespace ui {
namespace {

QPointer<QMdiArea> desktop;
std::map<Placement, QPoint> anchors;
std::vector<FormSet*> shownScreens;

/// No close box: a screen is left through its own buttons.
constexpr Qt::WindowFlags titleOnly = Qt::CustomizeWindowHint | Qt::WindowTitleHint;

QMdiSubWindow* frameOf(const FormSet& screen) {
    return qobject_cast<QMdiSubWindow*>(screen.parentWidget());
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
    QRect room = screen()->availableGeometry().marginsRemoved({8, 32, 8, 8});
    if (!window.isWindow())
        room = desktop->viewport()->rect();
    const QSize wanted = m_placement == Placement::Maximised ? room.size() : window.sizeHint();
    window.resize(wanted.expandedTo(window.minimumSizeHint()).boundedTo(room.size()));

    QRect area(QPoint(), window.size());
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
    } else if (desktop && screen.m_placement == Placement::Backdrop) {
        (new Backdrop(screen))->show();
    } else if (desktop) {
        QMdiSubWindow* frame = desktop->addSubWindow(&screen, titleOnly | Qt::WindowMinMaxButtonsHint);
        frame->setSystemMenu(nullptr);
        frame->setWindowIcon(screen.windowIcon());
        screen.place(*frame);
        if (screen.m_aside) {
            screen.lift();
        } else {
            if (screen.m_placement == Placement::Maximised)
                frame->showMaximized();
            else
                frame->show();
            screen.bringToFront();
        }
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
    for (FormSet* screen : shownScreens) {
        const QWidget* modal = QApplication::activeModalWidget();
        bool reachable = !modal;
        for (const QWidget* above = screen; above && !reachable; above = above->parentWidget())
            reachable = above == modal;
        if (screen->isAside() && !screen->isReleased() && reachable)
            aside.push_back(screen);
    }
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
    window->hide();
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
