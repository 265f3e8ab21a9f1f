/*
 * Lists a table in the order picked in the sort box and finds rows by typed text. Picking an order
 * lists the rows again and returns to the remembered one; the quick seek then searches by m_order,
 * the field of the current order. Dates whose text does not begin with the year are sorted in
 * memory, with m_dates kept beside the list for the search.
 */
#include "framework/families/browse.h"

#include "framework/form/look.h"
#include "runtime/settings.h"

#include <ranges>

namespace ui {
namespace {

QStringList captionsOf(const Browse& browse) {
    QStringList captions;
    for (const SortChoice& choice : browse.sorts)
        captions << choice.caption;
    // These captions match no SortChoice, which is how changeOrder() knows to leave the order
    // alone.
    captions << browse.keepingOrder;
    if (browse.offersNoSort)
        captions << QString();
    return captions;
}

/// Whether dates as they are shown sort like the dates themselves.
bool yearComesFirst() {
    return rt::dateFormat() == DateFormat::Roc || rt::dateFormat() == DateFormat::Ymd;
}

/// The earliest date that, shown with its year first, is not below the text: a year and month give that month's first.
QDate firstDateFrom(const QString& text) {
    // A binary search over day numbers, not over rows. It needs the shown text to rise with the
    // date, so it serves only formats for which yearComesFirst() holds. A text above all shown
    // dates gives the end of the range, 1 January 2900.
    const auto days = std::views::iota(QDate(rocEpoch + 1, 1, 1).toJulianDay(), QDate(2900, 1, 1).toJulianDay());
    const auto below = [&](qint64 day) { return rt::showDate(QDate::fromJulianDay(day)) < text; };
    return QDate::fromJulianDay(*std::ranges::partition_point(days, below));
}

/// Sorts the rows by the text of a date, and gives their dates in that order.
std::vector<QDate> sortByShownDate(db::Rows& rows, const db::Column& field) {
    // Rows with the same shown date share a group and keep the order in which they came.
    std::map<QString, db::Rows> byText;
    for (db::Row& row : rows)
        byText[rt::showDate(row.value(field).date())].push_back(std::move(row));
    rows.clear();
    std::vector<QDate> dates;
    for (auto& [text, group] : byText) {
        // The date must be read before the group's rows are moved out below. Each group gives one
        // date, so the result can be shorter than the list.
        dates.push_back(group.front().value(field).date());
        std::ranges::move(group, std::back_inserter(rows));
    }
    return dates;
}

} // namespace

// The base class reads the parameter before it is moved into m_declaration; from then on only the
// member may be used. It is declared ahead of the grid and the boxes, which are built from it.
BrowseWindow::BrowseWindow(const Opening& opening, Browse declaration)
    : Chooser(opening, declaration.caption, declaration.formSet), m_declaration(std::move(declaration)),
      m_grid(*new ShowGrid(*this, m_declaration.cells(), colour::currentLine)),
      m_sortBox(combo("排序欄位", captionsOf(m_declaration))),
      m_seekBox(getkey(m_declaration.seekCaption, Format::text(60))) {
    m_grid.rowsWanted(18)
        .onDoubleClick([this](int column) {
            // With pickingColumns at 2, a double click in column 0 or 1 chooses and one in column
            // 2 does nothing.
            if (!m_declaration.pickingColumns || column < *m_declaration.pickingColumns)
                choose();
        })
        .onEnterKey([this](int column) { column == 0 ? choose() : m_grid.goToColumn(0); })
        .onClick([this](int column) {
            if (column == 0 && m_declaration.remembers != Remembers::Nothing)
                remember();
        });
    m_sortBox.editable().initially(m_declaration.sorts.front().caption).onChange([this] {
        changeOrder();
        if (sortColumn() >= 0)
            focus(m_grid);
    });
    m_seekBox.places(24).onLeave([this] { quickSeek(); });

    Button& sure = sureButton([this] { choose(); });
    Button& quit = quitButton();
    onKey(Qt::Key_Escape, [] {}); // no key closes a browse window
    quit.setAction([this] { answerNothing(m_declaration.onQuit); });
    form({grown(m_grid), row({m_seekBox, m_sortBox, stretch(), sure, quit})});

    if (m_declaration.remembers == Remembers::Record)
        m_remembered = arguments()[0];
    // Comes last because it needs the boxes, the grid and the remembered key; it also sets
    // m_order, which quickSeek() dereferences.
    changeOrder();
}

const db::Column& BrowseWindow::key() const {
    return *m_grid.cells().front().field();
}

/// -1 while the sort box holds none of its choices.
int BrowseWindow::sortColumn() const {
    const auto choice = std::ranges::find(m_declaration.sorts, m_sortBox.text(), &SortChoice::caption);
    if (choice == m_declaration.sorts.end())
        return -1;
    // Columns are compared by address, so the cell and the sort choice must name the same column
    // object. A sort field that no cell shows gives -1 too: the list is sorted but no column is
    // marked.
    const auto cell = std::ranges::find(m_grid.cells(), &choice->field.get(), &Cell::field);
    return cell == m_grid.cells().end() ? -1 : static_cast<int>(cell - m_grid.cells().begin());
}

void BrowseWindow::orderBy(const db::Column& field) {
    m_order = &field;
    // m_dates may keep old dates here; seekDate() reads it only in an order that has refilled it.
    if (field.type() != db::Type::Date || yearComesFirst())
        return m_grid.list(m_declaration.rows.orderBy({field}));
    db::Rows rows = database().rows(m_declaration.rows);
    m_dates = sortByShownDate(rows, field);
    m_grid.list(std::move(rows));
}

void BrowseWindow::changeOrder() {
    const auto choice = std::ranges::find(m_declaration.sorts, m_sortBox.text(), &SortChoice::caption);
    if (choice != m_declaration.sorts.end())
        orderBy(choice->field);
    m_grid.highlight(sortColumn());
    // A remembered row that is no longer in the list falls back to the first, as a blank key does.
    if (m_remembered.isBlank() || !m_grid.seek(key() == m_remembered))
        m_grid.goToFirst();
    if (sortColumn() >= 0)
        m_grid.goToColumn(sortColumn());
}

void BrowseWindow::quickSeek() {
    const QString text = m_seekBox.text().trimmed();
    if (text.isEmpty())
        return m_grid.goToFirst();
    // Lands on the first row not below the text: among codes A01, A05 and B01, "A03" finds A05,
    // while "C" finds none and goes past the last.
    if (!(m_order->type() == db::Type::Date ? seekDate(text) : m_grid.seek(*m_order >= text)))
        m_grid.goPastLast();
    if (m_declaration.remembers == Remembers::Record)
        remember();
    if (sortColumn() >= 0) {
        m_grid.goToColumn(sortColumn());
        focus(m_grid);
    }
}

bool BrowseWindow::seekDate(const QString& text) {
    if (yearComesFirst())
        return m_grid.seek(*m_order >= firstDateFrom(text));
    // m_dates is in the order of its text, not of time: with the day first, 2 February stands
    // before 15 January. So the text is searched here, and the grid is asked for exactly the date
    // found.
    const auto date = std::ranges::lower_bound(m_dates, text, {}, rt::showDate);
    return date != m_dates.end() && m_grid.seek(*m_order == *date);
}

void BrowseWindow::remember() {
    // Without a current row the key becomes blank, and the next change of order starts at the
    // first row.
    m_remembered = m_grid.current() ? m_grid.current()->value(key()) : Value();
}

void BrowseWindow::choose() {
    if (const db::Row* chosen = m_grid.current())
        answer(chosen->value(key()).toString());
    else
        answerNothing(m_declaration.onQuit);
}

} // namespace ui
