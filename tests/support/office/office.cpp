/*
 * Opens screens and plays the clerk in modal windows. A modal window holds up the code that opens
 * it, so the clerk's steps are queued beforehand. The event filter sees such a window appear and
 * sets a timer, which calls serve() once events are handled again, and serve() runs the step at
 * the front of the queue. A step must close its window; one left open fails the test and is
 * dismissed, so that the opener can go on.
 */
#include "support/office/office.h"

#include "framework/form/look.h"
#include "runtime/workstation.h"
#include "shell/screens.h"

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

namespace test {
namespace {

std::string describe(QWidget& window) {
    const auto* form = qobject_cast<ui::FormSet*>(&window);
    return ((form ? form->name() + ' ' : QString()) + window.windowTitle()).toStdString();
}

Screen show(const ui::Opening& opening) {
    Screen screen(&ui::FormSet::launch(ui::create(opening)));
    QCoreApplication::processEvents();
    return screen;
}

} // namespace

void dismiss(QWidget& window) {
    if (auto* form = qobject_cast<ui::FormSet*>(&window))
        form->release();
    else if (auto* dialog = qobject_cast<QDialog*>(&window))
        dialog->reject();
    else
        window.close();
}

Office::Office() {
    ui::applyLook();
    shell::registerScreens();
    // On the application, the filter sees the events of windows that the program opens by itself,
    // not just those opened through Office.
    qApp->installEventFilter(this);
}

Office::~Office() {
    // The list is asked for again each round, because releasing a screen changes it. This runs
    // before the base destructor, so the runtime is still up and messages from closing screens are
    // still checked.
    while (!ui::openScreens().empty())
        ui::openScreens().back()->release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_expected.empty()) << "a window that was expected never opened";
}

Screen Office::open(const QString& name, db::Arguments arguments) {
    return show({.name = name, .arguments = std::move(arguments)});
}

Screen Office::openFromMenu(const QString& name, ui::RightsCell cell) {
    return show({.name = name, .cell = cell});
}

Screen Office::screen(const QString& name) const {
    return Screen(ui::findOpen(name));
}

std::optional<QString> Office::run(const QString& name, db::Arguments arguments, std::function<void(Screen)> clerk) {
    // In front, because this window opens before those that earlier `when` calls expect: with B
    // queued, running A makes the order A, B.
    m_expected.push_front(inWindow(name, std::move(clerk)));
    return ui::create({.name = name, .arguments = std::move(arguments)})->exec();
}

std::function<void(QWidget&)> Office::inWindow(const QString& name, std::function<void(Screen)> clerk) {
    return [name, clerk = std::move(clerk)](QWidget& window) {
        auto* form = qobject_cast<ui::FormSet*>(&window);
        // A failed ASSERT returns from the lambda without running the clerk; serve() then finds
        // the window open and dismisses it.
        ASSERT_TRUE(form && form->name().compare(name, Qt::CaseInsensitive) == 0)
            << "expected " << name.toStdString() << ", but " << describe(window) << " opened";
        clerk(Screen(form));
    };
}

void Office::when(const QString& name, std::function<void(Screen)> clerk) {
    m_expected.push_back(inWindow(name, std::move(clerk)));
}

void Office::whenDialog(std::function<void(QWidget&)> clerk) {
    m_expected.push_back(std::move(clerk));
}

void Office::whenChoosing(const QString& path) {
    whenDialog([path](QWidget& window) {
        auto* dialog = qobject_cast<QFileDialog*>(&window);
        ASSERT_TRUE(dialog) << "expected a file dialog, but " << describe(window) << " opened";
        if (path.isEmpty())
            return dialog->reject();
        // The question about overwriting would be one more modal window, for which no step is
        // queued.
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
        // QFileDialog makes accept() protected; through QDialog it is public, and the virtual call
        // still ends in the file dialog's own.
        static_cast<QDialog*>(dialog)->accept();
    });
}

bool Office::eventFilter(QObject* watched, QEvent* event) {
    // The zero timer waits until the opener has got as far as its event loop. With the window as
    // its context, the timer lapses if the window is deleted first.
    if (event->type() == QEvent::Show && !event->spontaneous())
        if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow() && window->isModal())
            QTimer::singleShot(0, window, [this, window] { serve(*window); });
    return false;
}

void Office::serve(QWidget& window) {
    // A window that only shows progress goes by itself.
    if (!window.isVisible() || window.inherits("QProgressDialog"))
        return;
    // The clerk normally closes the window, which may delete it, so it is looked at again only
    // through this pointer.
    const QPointer<QWidget> alive = &window;
    if (m_expected.empty() && m_otherwise)
        m_expected.push_back(m_otherwise);
    if (m_expected.empty()) {
        ADD_FAILURE() << "a window opened that was not expected: " << describe(window);
        return dismiss(window);
    }
    const auto clerk = std::move(m_expected.front());
    // Taken off before it runs, so that a window opened by this step finds the next step in front.
    m_expected.pop_front();
    // Screen reports failures by throwing, and an exception must not travel through Qt's event
    // loop.
    try {
        clerk(window);
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
    if (alive && window.isVisible()) {
        ADD_FAILURE() << "the window was left open: " << describe(window);
        dismiss(window);
    }
}

db::Row Office::stored(const db::Column& key, const Value& value) {
    const auto row = rt::database().find(key, value);
    if (!row)
        throw std::runtime_error(("No stored row has " + key.name() + " " + value.toString()).toStdString());
    return *row;
}

db::Rows Office::stored(const db::Query& query) {
    return rt::database().rows(query);
}

} // namespace test
