/*
 * Builds a print screen from lines of conditions above a report panel, and gathers and runs the
 * report when the panel asks for it. The makers append to m_lines, beside extends the last of
 * these, and arrange lays them all out, so it must come after them. The opener's data is read
 * through a guarded pointer that turns null once the opener is destroyed.
 */
#include "framework/families/print.h"

#include "framework/families/entry.h"
#include "framework/families/lines.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace ui {

PrintWindow::PrintWindow(const Opening& opening, const QString& caption)
    : FormSet(opening, caption, Mode::Edit),
      panel(*new PrintPanel(*this, [this](const rt::PrintRequest& request) { run(request); })),
      m_lender(opening.opener) {
    if (m_lender)
        connect(m_lender, &FormSet::released, this, &FormSet::release);
    // Its chapter tells how a report is run in a section of that name.
    if (const QString chapter = helpTopic().section('#', 0, 0); !chapter.isEmpty())
        setHelpTopic(chapter + "#報表");
}

PrintWindow::PrintWindow(const Opening& opening, const Print& declaration) : PrintWindow(opening, declaration.caption) {
    setModal(declaration.modal);
    if (!declaration.formSet.isEmpty()) {
        setAdjustName("Scr_" + declaration.formSet);
        panel.setExportProgram("ex_" + declaration.formSet);
    }
    m_noRows = rt::declaredMessage(declaration.noRows);
    // Calling conditions runs the makers, which fill m_lines for arrange; the returned Gather is
    // kept for run.
    m_gather = declaration.conditions(*this);
    arrange();
}

Range& PrintWindow::dates(const QString& caption, const db::Column& field) {
    return add(pchoice_x(*this, caption, field));
}

Range& PrintWindow::dates(const QString& caption, QDate first, QDate last) {
    return add(pchoice_x(*this, caption, first, last));
}

Range& PrintWindow::codes(const QString& caption, const QString& picker, const db::Column& key) {
    return add(pchoice_w(*this, caption, picker, key));
}

Box& PrintWindow::code(const QString& caption, const QString& picker, const db::Column& key) {
    return add(fgetkey(caption, key).unbound().picks(picker, key));
}

Box& PrintWindow::text(const QString& caption, const db::Column& field) {
    Box& box = getkey(caption, field).unbound();
    // One place more than the format, up to widestBox: 10 places give a box of 11, and 60 give one
    // of 40.
    return add(box.places(std::min(box.format().places() + 1, widestBox)));
}

Box& PrintWindow::givenKey(const QString& caption, const db::Column& field) {
    return text(caption, field).initially(arguments()[0]).locked();
}

Combo& PrintWindow::choice(const QString& caption, const QStringList& items) {
    return add(combo(caption, items).editable().initially(QString()));
}

Options& PrintWindow::options(const QString& caption, const QStringList& options, int chosen) {
    return add(opkey(caption, options).initially(chosen));
}

CheckBox& PrintWindow::tick(const QString& text) {
    return add(chkbox(text).labelled(" "));
}

void PrintWindow::beside(QWidget& widget) {
    // Needs a line to stand behind, so a maker must have been called before.
    m_lines.back().push_back(widget);
}

void PrintWindow::hint(const QString& text) {
    beside(remark(*this, text));
}

const db::Buffer* PrintWindow::lent(const db::Table& table) const {
    return m_lender ? m_lender->bufferOf(table) : nullptr;
}

db::Rows PrintWindow::lentRows(const db::Table& table) const {
    // Without an opener, or where it has no buffer of this table, the result is no rows;
    // lentRecord gives a fresh row of the table instead.
    return lent(table) ? lent(table)->rows() : db::Rows();
}

db::Row PrintWindow::lentRecord(const db::Table& table) const {
    return lent(table) ? lent(table)->current() : db::Row(table);
}

void PrintWindow::rereadLent() {
    auto* entry = dynamic_cast<Entry*>(m_lender.data());
    if (!entry || entry->isEditing() || entry->showAsStored())
        return;
    // The throw also ends the gathering. When called from a Gather, run catches it and shows the
    // message in place of a report.
    release();
    throw NothingToPrint(rt::tr("W此筆資料已被其他工作站刪除", "WAnother workstation has deleted this record"));
}

void PrintWindow::arrange() {
    form({grown(group({}, {alignedLines(m_lines)})), row({stretch(), panel, stretch()})});
}

void PrintWindow::run(const rt::PrintRequest& request) {
    try {
        const rt::ReportJob job = m_gather();
        if (job.rows.empty() && !m_noRows.isEmpty())
            throw NothingToPrint(m_noRows);
        rt::xReport2(request, job);
    } catch (const NothingToPrint& nothing) {
        rt::msgbox(nothing.message());
    }
}

QString byOption(const Options& options, const QStringList& entries) {
    // Options count from 1: choice 2 takes entries[1]. A choice outside the list takes the last
    // entry, which is read in any case, so entries must not be empty.
    return entries.value(options.chosen() - 1, entries.constLast());
}

} // namespace ui
