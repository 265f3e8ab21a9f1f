/*
 * Builds the boxes that bill and receipt screens have in common and ties them to the columns named
 * in a `Header`. A derived screen makes its boxes through these methods while it is being built,
 * and the number and date boxes are remembered so that the focus can be placed later. Leaving the
 * project box copies the contract's department and customer into the header, on which the
 * customer's particulars depend.
 */
#include "billing/screens/projectentry.h"

#include "billing/amounts.h"
#include "data/eg/contract.h"
#include "data/ga/departments.h"
#include "data/st/customers.h"
#include "framework/controls/aids.h"
#include "framework/families/query.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"

namespace billing {

using eg::cont1;

ui::Format amountFormat() {
    return ui::Format::number(rt::decimals().amount);
}

// `contract` and `customer` are declared before `m_fields` and so are initialised before it, which
// is why they take their columns from the parameter. `Header` holds references, so its view,
// columns and numbering must outlive the screen.
ProjectEntry::ProjectEntry(const ui::Opening& opening, const QString& caption, const Header& fields)
    : Entry(opening, caption, fields.view, fields.number), contract(*this, header, fields.project, cont1.engeno),
      customer(*this, header, fields.customer, st::ctm.ctmno), m_fields(fields) {
    setPlacement(ui::Placement::Maximised);
    // `mayDelete()` below puts a question of its own.
    deleteWithoutAsking();
}

ui::Box& ProjectEntry::numberBox(const QString& caption, const QString& picker) {
    m_number = &fgetkey(caption, m_fields.number).recordKey(picker);
    return m_number->when([this] { return m_fields.numbering.isTyped(); });
}

ui::Box& ProjectEntry::dateBox(const QString& caption, const db::Date& field) {
    ui::Box& box = ui::withCalendarButton(getkey(caption, field));
    if (!m_date)
        m_date = &box;
    return box.onEnter([&box] {
        if (box.value().isBlank())
            box.setValue(rt::today());
    });
}

ui::Box& ProjectEntry::projectBox(ui::Action taken) {
    ui::Box& box = fgetkey("工程代號", m_fields.project).picks("seekcona");
    return box.with(ui::queryButton(box, "contsfmt")).onLeave([this, taken = std::move(taken)] {
        // An unknown code leaves the department and customer as they were and does not run
        // `taken`. A found contract overwrites both, even if they were typed by hand.
        if (const auto found = contract.reread()) {
            header.set(m_fields.department, (*found)[cont1.deptno]);
            header.set(m_fields.customer, (*found)[cont1.ctmno]);
            if (taken)
                taken();
        }
        refresh();
    });
}

ui::Box& ProjectEntry::departmentBox() {
    return fgetkey("部門代號", m_fields.department).picks("seekdept", ga::dept.deptno);
}

ui::Box& ProjectEntry::amountBox(const QString& caption, const db::Number& field) {
    return getkey(caption, field).decimals(rt::decimals().amount);
}

ui::Items ProjectEntry::contractStanding() {
    const int decimals = rt::decimals().amount;
    return {contract.shown("合約總額", cont1.tamount).decimals(decimals),
            contract.shown("目前預收", cont1.preamount).decimals(decimals),
            contract.shown("目前已沖", amountFormat(), writtenOff),
            contract.shown("目前未沖", amountFormat(), outstanding)};
}

void ProjectEntry::focusStart() {
    // Both pointers are null until `numberBox` and `dateBox` have run, so a screen must make the
    // box that its numbering calls for before this is reached.
    focus(m_fields.numbering.isTyped() ? *m_number : *m_date);
}

void ProjectEntry::startedNew() {
    header.set(m_fields.number, m_fields.numbering.peek());
    focusStart();
}

bool ProjectEntry::mayDelete() {
    return rt::show({.kind = 'Y', .text = "確定刪除本筆資料", .defaultAnswer = rt::Answer::No}) == rt::Answer::Yes;
}

bool ProjectEntry::goesOn(bool added) {
    // The question comes only after a new record was added; after a change it is not asked and the
    // answer is no.
    return added && rt::ask("存檔完成,是否繼續");
}

} // namespace billing
