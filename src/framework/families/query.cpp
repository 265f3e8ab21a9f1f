/*
 * Collects search conditions, turns the given ones into a database query and answers with a key or
 * with what a pick list returns. The declaration adds lines and criteria during construction, and
 * the constructor lays them out afterwards. On OK, search ranks the given criteria and builds the
 * query; offer then applies the narrowing ones and either answers directly or opens a list.
 * Criteria hold references to one another for locking and ranking, so they must stay at their
 * addresses while the window lives.
 */
#include "framework/families/query.h"

#include "framework/controls/choices.h"
#include "framework/families/lines.h"
#include "framework/families/picklist.h"
#include "runtime/messages.h"

#include <span>

namespace ui {

// A period narrows from the start: it always counts as given, and would otherwise be able to
// decide a search in which nothing was typed.
Criterion::Criterion(QueryWindow& window, Test test, const db::Column& field, QWidget& widget)
    : m_window(window), m_test(test), m_fields{field}, m_widget(widget), m_narrows(test == Test::Period) {
    if (auto* typedIn = dynamic_cast<Box*>(&widget))
        typedIn->onTyping([this] { applyLocks(); });
    else if (auto* list = dynamic_cast<Combo*>(&widget))
        list->onChange([this] { applyLocks(); });
}

Criterion& Criterion::orIn(const db::Columns& fields) {
    // A row meets the criterion if any of its fields matches. The first field keeps a special
    // part: show, showsRecordIn and the order by first criterion use it alone.
    m_fields.insert(m_fields.end(), fields.begin(), fields.end());
    return *this;
}

Criterion& Criterion::orderedBy(db::Order order) {
    m_order = std::move(order);
    return *this;
}

Criterion& Criterion::listedIn(const QString& list) {
    m_list = list;
    return *this;
}

Criterion& Criterion::takesFirstHit() {
    m_takesFirstHit = true;
    return *this;
}

Criterion& Criterion::narrows() {
    m_narrows = true;
    return *this;
}

Criterion& Criterion::picks(const QString& picker, const db::Column& key) {
    box().picks(picker, key);
    return *this;
}

Criterion& Criterion::queries(const QString& window, const QString& tip) {
    // Beside the box and not within it, so that it works while the box is locked.
    m_window.besideLineOf(m_widget, queryButton(box(), window, tip));
    return *this;
}

Criterion& Criterion::warnsOnly() {
    // Copied before the box is told to accept unknown values, so that the handler still tests
    // against the refusing rule.
    const KeyRule refusing = box().keyRule();
    box().acceptsUnknown().onLeave([this, refusing] {
        if (!refusing.accepts(m_window, text(), false))
            rt::warn("資料不在檔內");
    });
    return *this;
}

Criterion& Criterion::showsRecordIn(const Criteria& others) {
    box().onLeave([this, others] {
        // A blank box or a key that is not found leaves the other criteria as they are.
        if (const auto record = isGiven() ? m_window.database().find(m_fields.front(), text()) : std::nullopt) {
            for (Criterion& other : others)
                other.show(*record);
        }
    });
    return *this;
}

Criterion& Criterion::locks(const Criteria& others) {
    // A whole group may be passed, this criterion included: given {a, b, c}, a locks b and c but
    // not itself. All three go into m_unlocked.
    std::ranges::copy_if(others, std::back_inserter(m_locked), [this](Criterion& other) { return &other != this; });
    return unlocks(others);
}

Criterion& Criterion::unlocks(const Criteria& others) {
    m_unlocked.insert(m_unlocked.end(), others.begin(), others.end());
    return *this;
}

Criterion& Criterion::locksOnLeaving() {
    box().onLeave([this] { applyLocks(); });
    return *this;
}

Box& Criterion::box() const {
    return dynamic_cast<Box&>(m_widget);
}

Range& Criterion::range() const {
    return dynamic_cast<Range&>(m_widget);
}

Control& Criterion::control() const {
    return dynamic_cast<Control&>(m_widget);
}

QString Criterion::text() const {
    // Trimmed, so a box holding only spaces counts as not given.
    return control().text().trimmed();
}

bool Criterion::isGiven() const {
    return m_test == Test::Period || !text().isEmpty();
}

db::Condition Criterion::condition() const {
    const auto metBy = [this](const db::Column& field) {
        switch (m_test) {
        case Test::Period:
            return db::within(field, range().span());
        case Test::Begins:
            // Typing "AB" looks for "AB%", a match at the start of the field; Contains looks for
            // "%AB%".
            return db::like(field, text() + u'%');
        case Test::Contains:
            return db::like(field, u'%' + text() + u'%');
        case Test::ContainsExactly:
            return db::contains(field, text());
        default:
            // The value is fitted to each field in turn, since fields joined by orIn may differ
            // from the first.
            return field == field.fitted(control().value());
        }
    };
    // Never is the neutral start for a chain of ORs; starting from a condition that always holds
    // would let every row through.
    db::Condition any = db::Condition::never();
    for (const db::Column& field : m_fields)
        any = any || metBy(field);
    return any;
}

void Criterion::show(const db::Row& record) {
    const Value& value = record.value(m_fields.front());
    // A period takes the one value as both its first and its last, so it spans just that value.
    if (m_test == Test::Period)
        range().initially(value, value);
    else
        control().setValue(value);
}

void Criterion::applyLocks() {
    const bool given = isGiven();
    // The two lists can differ: a criterion named only in unlocks is enabled when this one is
    // blank, but is not disabled when it is given.
    for (Criterion& other : given ? m_locked : m_unlocked)
        other.m_widget.setEnabled(!given);
}

QueryWindow::QueryWindow(const Opening& opening, Query declared)
    : Chooser(opening, declared.caption, declared.formSet), declaration(std::move(declared)),
      sure(sureButton([this] { search(); })), quit(quitButton()) {
    quit.setAction([this] { answerNothing(declaration.onQuit); });
    rt::declaredMessage(declaration.noCriterion.value_or(QString()));
    rt::declaredMessage(declaration.noHit);
    // Must run before the layout below, because it is what fills m_columns and m_criteria.
    declaration.criteria(*this);

    Items columns;
    for (const std::vector<Items>& lines : m_columns)
        columns.push_back(declaration.framed ? alignedLines(lines) : fields(lines));
    if (declaration.framed)
        form({grown(group({}, {row(columns)})), row({stretch(), sure, quit})});
    else
        form({columns.size() == 1 ? columns.front() : row(columns), row({stretch(), sure, quit})});
}

Criterion& QueryWindow::code(const QString& caption, const QString& picker) {
    const db::Column& key = declaration.key;
    return addCriterion(Criterion::Test::Code, key, fgetkey(caption, key)).picks(picker, key);
}

Criterion& QueryWindow::equal(const QString& caption, const db::Column& field) {
    return addBox(Criterion::Test::Equal, caption, field);
}

Criterion& QueryWindow::beginning(const QString& caption, const db::Column& field) {
    return addBox(Criterion::Test::Begins, caption, field);
}

Criterion& QueryWindow::containing(const QString& caption, const db::Column& field) {
    return addBox(Criterion::Test::Contains, caption, field);
}

Criterion& QueryWindow::containing(const QString& caption, const db::Column& field, const Format& format) {
    return addBox(Criterion::Test::Contains, caption, field, format);
}

Criterion& QueryWindow::containingExactly(const QString& caption, const db::Column& field) {
    return addBox(Criterion::Test::ContainsExactly, caption, field);
}

Criterion& QueryWindow::oneOf(const QString& caption, const db::Column& field, const QStringList& items) {
    const QString none;
    // The blank item comes first and is chosen at the start, so the criterion is not given until
    // another item is picked.
    return addCriterion(Criterion::Test::Equal, field, combo(caption, QStringList(none) + items).initially(none));
}

Criterion& QueryWindow::period(const QString& heading, const db::Column& field, QDate first, QDate last) {
    return addCriterion(Criterion::Test::Period, field, pchoice_x(*this, heading + " 從", first, last));
}

void QueryWindow::add(QWidget& line) {
    m_columns.back().push_back({line});
}

void QueryWindow::orders(const QString& caption, std::vector<std::pair<QString, db::Order>> choices) {
    QStringList names;
    for (auto& [name, order] : choices) {
        names << name;
        // Names and orders grow in step, so that choice 1 in the option box stands for
        // m_orders[0].
        m_orders.push_back(std::move(order));
    }
    m_orderChoice = &opkey(caption, names);
    add(*m_orderChoice);
}

void QueryWindow::nextColumn() {
    m_columns.emplace_back();
}

void QueryWindow::besideLineOf(const QWidget& first, QWidget& widget) {
    for (std::vector<Items>& lines : m_columns) {
        for (Items& line : lines) {
            // A line is known by its first widget, so this finds only widgets that were added as
            // the head of a line.
            if (line.front().widget == &first)
                line.push_back(widget);
        }
    }
}

Criterion& QueryWindow::addCriterion(Criterion::Test test, const db::Column& field, QWidget& widget) {
    add(widget);
    return m_criteria.emplace_back(*this, test, field, widget);
}

Criterion& QueryWindow::addBox(Criterion::Test test, const QString& caption, const db::Column& field) {
    // A memo field gets a text format of widestBox places; other fields bring their own format.
    return addBox(test, caption, field, field.type() == db::Type::Memo ? Format::text(widestBox) : Format::of(field));
}

Criterion& QueryWindow::addBox(Criterion::Test test, const QString& caption, const db::Column& field, Format format) {
    Box& box = getkey(caption, format);
    if (declaration.framed)
        box.places(std::min(format.places() + 1, widestBox));
    return addCriterion(test, field, box);
}

void QueryWindow::oneAtATime(const Criteria& criteria) {
    // The whole group goes to each member, so filling in one disables the rest, and clearing it
    // enables the group again.
    for (Criterion& criterion : criteria)
        criterion.locks(criteria);
}

void QueryWindow::precedence(const Criteria& criteria) {
    m_precedence = criteria;
}

/// The criteria that are given and can decide the search, the one with the most say first.
Criteria QueryWindow::deciding() {
    Criteria given;
    std::ranges::copy_if(m_criteria, std::back_inserter(given),
                         [](const Criterion& criterion) { return !criterion.m_narrows && criterion.isGiven(); });
    std::ranges::stable_sort(given, {}, [this](const Criterion& criterion) {
        // Compared by address. With precedence {b, a}, a code ranks -1, b 0, a 1 and an unlisted
        // criterion 2. The sort is stable, so unlisted ones keep the order in which they were
        // declared.
        const auto place = std::ranges::find(m_precedence, &criterion, [](const Criterion& each) { return &each; });
        return criterion.m_test == Criterion::Test::Code ? -1 : place - m_precedence.begin();
    });
    return given;
}

db::Query QueryWindow::searched() const {
    const db::Query rows = declaration.rows.table ? declaration.rows : db::from(declaration.key.table());
    // Choices count from 1; with none chosen, the declared order applies, or the key where no
    // order is declared.
    if (m_orderChoice && m_orderChoice->chosen() > 0)
        return rows.orderBy(m_orders.at(m_orderChoice->chosen() - 1));
    return rows.orderBy(declaration.order.empty() ? db::Order{declaration.key} : declaration.order);
}

void QueryWindow::search() {
    const Criteria given = deciding();
    if (given.empty())
        return searchWithoutCriterion();

    const Criterion& first = given.front();
    // A code is itself the answer, so no query is run and the other criteria are passed over.
    if (first.m_test == Criterion::Test::Code)
        return answer(first.control().text());

    db::Query hits = searched().where(first.condition());
    // With AllGiven the conditions are joined by AND and the order from searched stays. Otherwise
    // only the first criterion decides, and its own order, if it has one, goes before the order by
    // its field.
    if (declaration.search == Query::Search::AllGiven) {
        for (const Criterion& further : std::span(given).subspan(1))
            hits = hits.where(further.condition());
    } else if (!first.m_order.empty()) {
        hits.order = first.m_order;
    } else if (declaration.search == Query::Search::FirstGiven) {
        hits.order = {first.m_fields.front().get()};
    }
    // Answers with the first row in the order set above and opens no list. The narrowing criteria,
    // applied in offer, play no part here.
    if (first.m_takesFirstHit)
        answerHit(database().first(hits));
    else
        offer(hits, first.m_list);
}

void QueryWindow::searchWithoutCriterion() {
    // Three cases: no declared value lists everything that the narrowing criteria let through, an
    // empty one closes without an answer, and a message is shown while the window stays open.
    if (!declaration.noCriterion)
        offer(searched(), m_listOfAll);
    else if (declaration.noCriterion->isEmpty())
        answerNothing(declaration.onNoHit);
    else
        rt::msgbox(*declaration.noCriterion);
}

void QueryWindow::offer(db::Query hits, const QString& list) {
    for (const Criterion& criterion : m_criteria) {
        if (criterion.m_narrows && criterion.isGiven())
            hits = hits.where(criterion.condition());
    }
    if (!declaration.alwaysLists || !declaration.noHit.isEmpty()) {
        // Two rows are enough to tell none, one and several apart. None goes to answerHit as no
        // hit, one is answered without a list, and two open the list. With alwaysLists, a single
        // row opens the list too.
        const db::Rows some = database().rows(hits.limit(2));
        // A list that always opens still says when there is nothing to list, where a message is declared.
        if (some.empty() || (!declaration.alwaysLists && some.size() < 2))
            return answerHit(some.empty() ? std::nullopt : std::optional(some.front()));
    }
    // The deciding criterion's own list goes before the declared one. A list left without an
    // answer ends this window as well.
    if (const auto picked = pickFrom(*this, list.isEmpty() ? declaration.list : list, hits))
        answer(*picked);
    else
        answerNothing(Nothing::NoShow);
}

void QueryWindow::answerHit(const std::optional<db::Row>& hit) {
    if (hit)
        return answer(hit->value(declaration.key).toString());
    if (!declaration.noHit.isEmpty())
        rt::msgbox(declaration.noHit);
    answerNothing(declaration.onNoHit);
}

Button& queryButton(Box& box, const QString& window, const QString& tip) {
    // The box is held by reference and must outlive the button; the window name is copied. Focus
    // goes back to the box once the query has ended.
    const auto query = [&box, window] {
        fillFromQuery(box, window);
        box.form().focus(box);
    };
    return box.form().button(".....", query).tip(tip).needs(window).whileEditing().onlyTabStops().compact();
}

} // namespace ui
