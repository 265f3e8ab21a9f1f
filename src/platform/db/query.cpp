/*
 * Builds row conditions as shared, unchanging trees, tests them against rows in memory, and
 * assembles queries by copying. A value enters a comparison through `operand`, which brings it to
 * the column's own form, so that `matches` can later compare it directly with what the row holds.
 * A condition without a node counts as always true. Trees and queries keep plain pointers to
 * columns and tables, which must outlive them.
 */
#include "platform/db/query.h"

#include "platform/core/big5.h"

namespace db {
namespace {

using Op = Condition::Op;

// Text loses its trailing blanks after the conversion, since Begins and Contains look at the raw
// text: a search for "AB " would otherwise miss a row that holds "AB".
Value operand(const Column& column, const Value& value) {
    const Value own = column.converted(value);
    return own.text().endsWith(u' ') ? big5::trimEnd(own.text()) : own;
}

Condition comparison(const Column& column, Op op, const Value& value) {
    return Condition({.op = op, .column = &column, .values = {operand(column, value)}});
}

// Nothing but blanks to search for gives the condition that always holds, so an empty search field
// filters nothing. A column of another type throws even then.
Condition search(const Column& column, Op op, const QString& text) {
    if (column.type() != Type::Text && column.type() != Type::Memo)
        throw std::logic_error(column.name().toStdString() + " holds no text to search");
    return operand(column, text).text().isEmpty() ? Condition() : comparison(column, op, text);
}

/// Long chains stay flat, because the engines limit the depth of an expression.
Condition chain(Op op, const Condition& a, const Condition& b) {
    // Operands of the same kind are taken over, not nested: (a && b) && c becomes one And of a, b
    // and c. Both sides must have a node, which the two operators check first.
    Condition::Node node{.op = op};
    for (const Condition* side : {&a, &b}) {
        if (side->node()->op == op)
            std::ranges::copy(side->node()->operands, std::back_inserter(node.operands));
        else
            node.operands.push_back(*side);
    }
    return Condition(std::move(node));
}

/// Returns only to the last %, so that no pattern takes long.
bool fits(const QList<uint>& text, const QList<uint>& pattern) {
    // On a mismatch the last % takes in one more character and the pattern resumes behind it. With
    // "abab" against "%ab", the first "ab" fits but text is left over, so `runEnd` grows to 1,
    // then 2, and the second "ab" ends both.
    qsizetype at = 0, next = 0, afterRun = -1, runEnd = 0;
    while (at < text.size()) {
        const uint wanted = pattern.value(next);
        if (wanted == '%') {
            afterRun = ++next;
            runEnd = at;
        } else if (wanted == '_' || wanted == text[at]) {
            ++next;
            ++at;
        } else if (afterRun >= 0) {
            next = afterRun;
            at = ++runEnd;
        } else {
            return false;
        }
    }
    return std::all_of(pattern.begin() + next, pattern.end(), [](uint rest) { return rest == '%'; });
}

bool holds(const Value& a, Op op, const Value& b) {
    switch (op) {
    case Op::Equal:
        return a == b;
    case Op::NotEqual:
        return a != b;
    case Op::Less:
        return a < b;
    case Op::AtMost:
        return a <= b;
    case Op::Greater:
        return a > b;
    case Op::AtLeast:
        return a >= b;
    case Op::Begins:
        return a.text().startsWith(b.text());
    case Op::Like:
        // Code points, not UTF-16 units, so that _ takes one whole character outside the basic
        // plane too. The text is trimmed because `operand` trimmed the pattern.
        return fits(big5::trimEnd(a.text()).toUcs4(), b.text().toUcs4());
    default:
        return a.text().contains(b.text());
    }
}

} // namespace

// An Or without operands, which `any_of` finds false. Alternatives can be added to it with ||, and
// it then drops out in `chain`.
Condition Condition::never() {
    return Condition({.op = Op::Or});
}

bool Condition::matches(const Row& row) const {
    if (!m_node)
        return true;
    const auto met = [&](const Condition& operand) { return operand.matches(row); };
    switch (m_node->op) {
    case Op::And:
        return std::ranges::all_of(m_node->operands, met);
    case Op::Or:
        return std::ranges::any_of(m_node->operands, met);
    case Op::Not:
        return !met(m_node->operands.at(0));
    case Op::OneOf:
        return std::ranges::find(m_node->values, row.value(*m_node->column)) != m_node->values.end();
    default:
        return holds(row.value(*m_node->column), m_node->op,
                     m_node->other ? row.value(*m_node->other) : m_node->values.at(0));
    }
}

Condition& Condition::operator&=(const Condition& other) {
    return *this = *this && other;
}

Condition operator&&(const Condition& a, const Condition& b) {
    return !a.node() ? b : !b.node() ? a : chain(Op::And, a, b);
}

// A side that always holds makes the whole hold: Condition() || x is true for every row, so
// alternatives must not be gathered from a default condition.
Condition operator||(const Condition& a, const Condition& b) {
    return a.node() && b.node() ? chain(Op::Or, a, b) : Condition();
}

Condition operator!(const Condition& condition) {
    return Condition({.op = Op::Not, .operands = {condition}});
}

Condition operator==(const Column& column, const Value& value) {
    return comparison(column, Op::Equal, value);
}

Condition operator!=(const Column& column, const Value& value) {
    return comparison(column, Op::NotEqual, value);
}

Condition operator<(const Column& column, const Value& value) {
    return comparison(column, Op::Less, value);
}

Condition operator<=(const Column& column, const Value& value) {
    return comparison(column, Op::AtMost, value);
}

Condition operator>(const Column& column, const Value& value) {
    return comparison(column, Op::Greater, value);
}

Condition operator>=(const Column& column, const Value& value) {
    return comparison(column, Op::AtLeast, value);
}

Condition between(const Column& column, const Value& first, const Value& last) {
    return column >= first && column <= last;
}

Condition begins(const Column& column, const QString& text) {
    return search(column, Op::Begins, text);
}

Condition contains(const Column& column, const QString& text) {
    return search(column, Op::Contains, text);
}

Condition like(const Column& column, const QString& pattern) {
    const QString start = pattern.endsWith(u'%') ? pattern.chopped(1) : QString();
    // A plain start alone goes to `begins`: "AB%" does, "A_%" does not. "AB %" stays a pattern
    // too, because `begins` would drop the blank and also find "ABC".
    if (!start.isEmpty() && !start.contains(u'%') && !start.contains(u'_') && !start.endsWith(u' '))
        return begins(column, start); // which an index serves
    // A blank pattern finds the blank fields; `search` would turn it into the condition that
    // always holds.
    return pattern.trimmed().isEmpty() ? column == QString() : search(column, Op::Like, pattern);
}

Condition oneOf(const Column& column, std::vector<Value> values) {
    for (Value& value : values)
        value = operand(column, value);
    return Condition({.op = Op::OneOf, .column = &column, .values = std::move(values)});
}

Condition same(const Column& a, const Column& b) {
    return compared(a, Op::Equal, b);
}

Condition compared(const Column& a, Condition::Op op, const Column& b) {
    // This relies on the order of `Op`: whatever follows Contains, from Like on, is refused, so a
    // new operator's place in the enum decides whether it passes.
    if (a.blank().kind() != b.blank().kind() || op > Op::Contains)
        throw std::logic_error((a.name() + " cannot be compared with " + b.name()).toStdString());
    return Condition({.op = op, .column = &a, .other = &b});
}

Query Query::where(const Condition& also) const {
    Query query = *this;
    query.condition &= also;
    return query;
}

Query Query::orderBy(Order keys) const {
    Query query = *this;
    query.order = std::move(keys);
    return query;
}

Query Query::join(const Table& other, Condition on) const {
    Query query = *this;
    query.joins.push_back({&other, std::move(on), false});
    return query;
}

Query Query::leftJoin(const Table& other, Condition on) const {
    Query query = *this;
    query.joins.push_back({&other, std::move(on), true});
    return query;
}

Query Query::reversed() const {
    Query query = *this;
    query.backwards = !backwards;
    return query;
}

Query Query::after(const Row& row) const {
    Query query = *this;
    query.start = row;
    return query;
}

Query Query::limit(int rows) const {
    Query query = *this;
    query.most = std::max(rows, 0);
    return query;
}

Query Query::withId(RowId identity) const {
    return withIds({identity});
}

Query Query::withIds(std::vector<RowId> identities) const {
    Query query = *this;
    // Replaces an earlier list instead of narrowing it. An empty list is still a list, and differs
    // from `ids` left unset.
    query.ids = std::move(identities);
    return query;
}

const Table& Query::shape() const {
    if (joins.empty())
        return *table;
    std::vector<const Table*> tables{table};
    for (const Join& other : joins)
        tables.push_back(other.table);
    return Table::joining(tables);
}

Query from(const Table& table) {
    return {.table = &table};
}

} // namespace db
