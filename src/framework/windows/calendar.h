// `zqcalendar`: a month to pick a date from, or only to look at.
#pragma once

#include "framework/form/formset.h"

class QCalendarWidget;

namespace ui {

/// The arrow keys move by days and weeks, PageUp and PageDown by months; Enter or a double click picks.
class CalendarWindow : public FormSet {
public:
    explicit CalendarWindow(const Opening& opening);

private:
    void pickSelected();

    QCalendarWidget* m_calendar;
};

} // namespace ui
