/*
 * Builds a modal month calendar from two opening arguments, a date to start on and a flag that
 * turns picking off. When picking is on, Return, the calendar's own activation and the confirming
 * button all end in one method, which answers the selected date as ISO text. A label beside the
 * buttons follows the selection.
 */
#include "framework/windows/calendar.h"

#include "framework/controls/hosted.h"
#include "framework/form/look.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

#include <QCalendarWidget>
#include <QTextCharFormat>

namespace ui {
namespace {

// An invalid date starts the calendar on today instead. The widget is returned without a parent.
QCalendarWidget* newCalendar(QDate selected) {
    auto* calendar = new QCalendarWidget;
    calendar->setLocale(QLocale(rt::english() ? "en_US" : "zh_TW"));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setSelectedDate(selected.isValid() ? selected : rt::today());
    calendar->setMinimumSize(widthOf(*calendar, 48), widthOf(*calendar, 34));

    // The theme's dark arrows cannot be seen on the bar's own dark colour.
    if (auto* bar = calendar->findChild<QWidget*>("qt_calendar_navigationbar")) {
        // Both child names are internal to Qt's calendar, so each lookup is tested; if one is not
        // found, that part keeps its usual colours.
        QPalette light;
        light.setColor(QPalette::Highlight, colour::currentLine);
        light.setColor(QPalette::HighlightedText, light.color(QPalette::Text));
        bar->setPalette(light);
        if (auto* month = bar->findChild<QWidget*>("qt_calendar_monthbutton")) {
            month->setStyleSheet("QToolButton::menu-indicator { image: none }"); // it would look like a comma
            month->setPalette(light);
        }
    }

    QTextCharFormat today;
    today.setFontWeight(QFont::Bold);
    today.setBackground(colour::currentLine);
    calendar->setDateTextFormat(rt::today(), today);
    return calendar;
}

} // namespace

// The base class is constructed first, which is why arguments() can already be read while
// m_calendar is being made.
CalendarWindow::CalendarWindow(const Opening& opening)
    : FormSet(opening, rt::tr("萬年曆", "Calendar")), m_calendar(newCalendar(arguments()[0].date())) {
    setModal(true);
    const bool picks = !arguments()[1].logical();
    // QCalendarWidget hands its keyboard focus to this inner table view, so the host is told of it
    // as well.
    auto* month = new Hosted(*this, "calendar", *m_calendar, m_calendar->findChild<QTableView*>());

    // The calendar counts Western years, so the date is also shown as the firm writes it.
    Label& written = slabel(rt::showDate(m_calendar->selectedDate()));
    // The label is the context object of the connection, so the lambda is dropped together with
    // the label it writes to.
    connect(m_calendar, &QCalendarWidget::selectionChanged, &written,
            [this, &written] { written.setText(rt::showDate(m_calendar->selectedDate())); });

    Items buttons{written, stretch(),
                  button(rt::tr("今天&T", "Today&T"), [this] { m_calendar->setSelectedDate(rt::today()); })};
    if (picks) {
        month->onReturn([this] { pickSelected(); });
        connect(m_calendar, &QCalendarWidget::activated, this, &CalendarWindow::pickSelected);
        buttons.emplace_back(sureButton([this] { pickSelected(); }));
    }
    buttons.emplace_back(quitButton());
    form({grown(*month), row(buttons)});
}

void CalendarWindow::pickSelected() {
    answer(m_calendar->selectedDate().toString(Qt::ISODate));
}

} // namespace ui
