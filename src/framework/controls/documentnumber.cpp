/*
 * Keeps a document's number box and date box in step with its numbering. `startNew` and
 * `leaveDate` only peek at the next number, while `take` draws it at the save. `refocusTaken`
 * opens the number box when the number shown turns out to be taken.
 */
#include "framework/controls/documentnumber.h"

#include "framework/form/formset.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"

namespace ui {

DocumentNumber::DocumentNumber(const rt::DocumentNumbering& numbering, Box& numberBox, Box& dateBox, QString noDate)
    : number(numberBox), date(dateBox), m_numbering(numbering), m_noDate(std::move(noDate)) {
    // A drawn number that turned out to be taken must not hold the focus: the next save draws another.
    KeyRule rule = number.keyRule();
    rule.exists = [this](const QString& code) { return m_numbering.isTyped() && isStored(code); };
    number.picks(rule);

    // The handlers capture `this`, so the object must outlive their use by the boxes.
    date.check([this] { return leaveDate(); }).onEnter([this] {
        if (date.value().isBlank())
            date.setValue(rt::today());
    });
}

void DocumentNumber::startNew() {
    number.locked(!m_numbering.isTyped()).setValue(m_numbering.peek());
    date.setValue(rt::today());
    date.form().focus(date);
}

bool DocumentNumber::leaveDate() {
    // Outside Add mode the document keeps its number, and a number that does not depend on the
    // date needs no new preview.
    if (date.form().mode() != Mode::Add || !m_numbering.needsDate())
        return true;
    if (date.value().isBlank() && rt::warnOkCancel(m_noDate))
        return false;
    number.locked().setValue(m_numbering.peek(date.date()));
    return true;
}

bool DocumentNumber::hasDate() {
    if (m_numbering.needsDate() && date.value().isBlank()) {
        rt::warn(m_noDate);
        date.form().focus(date);
        return false;
    }
    return true;
}

bool DocumentNumber::take() {
    if (!hasDate())
        return false;
    // The drawn number replaces the preview and may differ from it; a typed one is left as it
    // stands.
    if (!m_numbering.isTyped())
        number.setValue(m_numbering.take(date.date()));
    return true;
}

void DocumentNumber::refocusTaken() {
    number.form().focus(number.locked(false));
}

bool DocumentNumber::isStored(const QString& code) const {
    return number.form().database().find(*number.keyRule().key, code).has_value();
}

} // namespace ui
