/*
 * Finds the form that a request concerns, by its `name` property or by climbing from the focus,
 * and acts on it or on the focused widget. Nothing is kept between calls: each looks afresh at
 * what Qt reports as open, focused or active.
 */
#include "runtime/windows.h"

#include "data/st/customers.h"
#include "platform/script/members.h"
#include "runtime/reports/printer.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

#include <QMenu>

namespace rt {
namespace {

// A form is a top-level window or the content of an MDI subwindow. A widget without a parent is
// always a window, so `parent()` is not null where it is used.
bool isForm(const QWidget& widget) {
    return widget.isWindow() || widget.parent()->inherits("QMdiSubWindow");
}

} // namespace

bool isnullobj(const QString& path) {
    const QString name = path.section('.', 0, 0).trimmed();
    // An empty name must not reach the search, since it would match any visible form that has no
    // `name`.
    return !name.isEmpty() && std::ranges::any_of(QApplication::allWidgets(), [&](const QWidget* widget) {
        return isForm(*widget) && widget->isVisible() &&
               widget->property("name").toString().compare(name, Qt::CaseInsensitive) == 0;
    });
}

QVariant isSenabled(const QString& path) {
    const QWidget* form = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    while (form && !isForm(*form))
        form = form->parentWidget();
    return form ? script::memberAt(*form, path).value_or(false) : false;
}

void appendkey(int keyCode, int mode) {
    constexpr int enter = 13, adding = 1, editing = 3;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || keyCode != enter || (mode != adding && mode != editing))
        return;
    // Posted, not sent: the arrow arrives only after control returns to the event loop. Qt owns
    // and deletes posted events.
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QApplication::postEvent(focus, new QKeyEvent(type, Qt::Key_Down, Qt::NoModifier));
}

void tool_menu_model() {
    // Taken before the menu opens. The menu runs its own event loop, in which the box may be
    // destroyed; the pointer then becomes null and the choice is dropped.
    const QPointer<QWidget> box = QApplication::focusWidget();
    const std::pair<QString, const char*> entries[] = {{tr("剪  下", "Cut"), "cut"},
                                                       {tr("覆  製", "Copy"), "copy"},
                                                       {tr("貼 上", "Paste"), "paste"},
                                                       {tr("全 選", "Select All"), "selectAll"}};
    QMenu menu;
    for (const auto& [caption, method] : entries) {
        QAction* action = menu.addAction(caption);
        action->setData(method);
        action->setEnabled(box && script::hasMethod(*box, method));
    }
    if (const QAction* chosen = menu.exec(QCursor::pos()); chosen && box)
        script::callMethod(*box, chosen->data().toString(), {});
}

void getPrn() {
    constexpr Setting printerDialog{'1', 60};
    if (printerDialog.is('0'))
        setprinter(QApplication::activeWindow());
    else
        choosePrinter(QApplication::activeWindow());
}

db::Pager Showinit(QWidget& window, const QString& key, int top, int left) {
    window.setProperty("pkeyvalue", key);
    // Qt takes x first, the parameters here y first.
    window.move(left, top);
    return {database(), st::ctm_sv.query({key})};
}

} // namespace rt
