/*
 * Computes the values, conditions and texts of a layout's expressions at one position in the rows.
 * check walks an expression beforehand and throws on unknown functions, wrong operand counts and,
 * outside a sample, unknown names, so that evaluation can rely on them. value then walks the same
 * tree recursively: names go through named to the current row, the shapes and constant, while
 * calls go through call to sums, lookups, built-ins or the source's own functions. Sums, counts
 * and lookups are remembered under the address of their expression, so the tree must stay in place
 * and unchanged while the evaluator is in use.
 */
#include "platform/report/evaluator.h"

#include "platform/core/big5.h"
#include "platform/db/database.h"

namespace report {
namespace {

using Op = Expression::Op;
using Kind = Value::Kind;
using Values = std::vector<Value>;

constexpr size_t many = 99;

/// Text counts as the number it begins with, since the settings keep their digits as text.
Decimal numberOf(const Value& value) {
    return value.kind() == Kind::Text ? Decimal::leading(value.text()) : value.number();
}

/// A count of places or decimals, held to what makes sense for one.
int placesOf(const Value& value, int most = 10000) {
    // Clamping comes before toInt, so a negative or huge number ends at a bound: by default -3
    // gives 0 and 20000 gives 10000.
    return std::clamp<Decimal>(numberOf(value), 0, most).toInt();
}

bool isNumeric(const Value& value) {
    return value.kind() == Kind::Number || value.kind() == Kind::Logical;
}

// One numeric side is enough to compare as numbers, so the text '10' is greater than the number 9.
// Other pairs, such as two texts, keep Value's own order.
std::strong_ordering compared(const Value& a, const Value& b) {
    return isNumeric(a) || isNumeric(b) ? numberOf(a) <=> numberOf(b) : a <=> b;
}

// choose(2, 'a', 'b') arrives as three values with the selector at 0, so index 2 picks 'b'. A
// selector of 0, or one past the last choice, gives a default Value.
Value chosen(const Values& values) {
    const size_t index = placesOf(values[0]);
    return index >= 1 && index < values.size() ? values[index] : Value();
}

// Both bounds are included. The compute functions index their operands without a test, and rely on
// checkCall having enforced `fewest`.
struct Function {
    size_t fewest;
    size_t most;
    Value (*compute)(const Values&) = nullptr; ///< null for those that need the run, which Evaluator::call handles
};

// An entry without a compute function needs its own branch in Evaluator::call ahead of the table,
// because the pointer is called there without a test for null.
const QHash<QString, Function>& builtIns() {
    static const QHash<QString, Function> functions{
        {"sum", {1, 1}},
        {"count", {0, 1}},
        {"lookup", {3, many}},
        {"format", {2, 2}},
        {"join", {2, many}},
        {"choose", {2, many, chosen}},
        {"round",
         {1, 2,
          [](const Values& v) -> Value {
              return numberOf(v[0]).rounded(v.size() > 1 ? placesOf(v[1], Decimal::maxScale) : 0);
          }}},
        {"abs", {1, 1, [](const Values& v) -> Value { return numberOf(v[0]).abs(); }}},
        {"number", {1, 1, [](const Values& v) -> Value { return numberOf(v[0]); }}},
        {"blank", {1, 1, [](const Values& v) -> Value { return v[0].isBlank(); }}},
        {"trim", {1, 1, [](const Values& v) -> Value { return v[0].text().trimmed(); }}},
        {"left", {2, 2, [](const Values& v) -> Value { return big5::left(v[0].text(), placesOf(v[1])); }}},
        {"mid",
         {3, 3, [](const Values& v) -> Value { return big5::mid(v[0].text(), placesOf(v[1]), placesOf(v[2])); }}},
        {"year", {1, 1, [](const Values& v) -> Value { return v[0].date().year(); }}},
        {"month", {1, 1, [](const Values& v) -> Value { return v[0].date().month(); }}},
        {"day", {1, 1, [](const Values& v) -> Value { return v[0].date().day(); }}},
    };
    return functions;
}

// Works on two computed values; Evaluator::value deals with joined text and with And, Or and
// Choice before it comes here.
Value applied(Op op, const Value& a, const Value& b) {
    switch (op) {
    case Op::Add:
        return numberOf(a) + numberOf(b);
    case Op::Subtract:
        // Two dates give the days between them: 5 March minus 1 March is 4. A date with anything
        // else goes through numberOf.
        if (a.kind() == Kind::Date && b.kind() == Kind::Date)
            return b.date().daysTo(a.date());
        return numberOf(a) - numberOf(b);
    case Op::Multiply:
        return numberOf(a) * numberOf(b);
    case Op::Divide: // a rate of nothing prints as 0 and does not stop the report
        return numberOf(b).isZero() ? Decimal() : numberOf(a) / numberOf(b);
    case Op::Equal:
        return compared(a, b) == 0;
    case Op::NotEqual:
        return compared(a, b) != 0;
    case Op::Less:
        return compared(a, b) < 0;
    case Op::AtMost:
        return compared(a, b) <= 0;
    case Op::Greater:
        return compared(a, b) > 0;
    // The comparison left over is "at least". An operator added to Op without a case of its own
    // would land here too.
    default:
        return compared(a, b) >= 0;
    }
}

} // namespace

// The order of m_shapes matters: named takes a blank value from the first shape that has the
// field, so the source's main shape goes before the others, and tables met only in the rows come
// last.
Evaluator::Evaluator(const Source& source, Reading reading) : m_source(source), m_reading(reading) {
    if (source.shape)
        m_shapes.push_back(source.shape);
    m_shapes.insert(m_shapes.end(), source.otherShapes.begin(), source.otherShapes.end());
    for (const db::Row& row : source.rows)
        if (std::ranges::find(m_shapes, &row.table()) == m_shapes.end())
            m_shapes.push_back(&row.table());
    // Names are looked up as the expression spells them, so it must hold them in lower case to
    // find a variable. Of two variables that differ only in case, the later one in the map wins.
    for (const auto& [name, value] : source.variables)
        m_variables.insert(name.toLower(), value);
}

void Evaluator::check(const Expression& expression) const {
    if (expression.op == Op::Call)
        checkCall(expression);
    // Names pass unchecked in a sample, or when no shape is known. Otherwise one shape with the
    // field is enough, or a constant, for which the default position does not matter, as only the
    // presence of a result counts.
    if (expression.op == Op::Name && !m_source.isSample && !m_shapes.empty()) {
        const auto hasIt = [&](const db::Table* shape) { return column(*shape, expression.name) != nullptr; };
        if (std::ranges::none_of(m_shapes, hasIt) && !constant(expression.name, {}))
            throw Error("找不到欄位或變數 " + expression.name);
    }
    for (const Expression& operand : expression.operands)
        check(operand);
}

void Evaluator::checkCall(const Expression& call) const {
    if (!builtIns().contains(call.name) && !m_source.functions.contains(call.name))
        throw Error("找不到函數 " + call.name);
    // A function that only the source knows gets the bounds 1 and 1, so it takes exactly one
    // operand.
    const Function function = builtIns().value(call.name, {1, 1});
    if (call.operands.size() < function.fewest || call.operands.size() > function.most)
        throw Error(QString("函數 %1 的參數個數不對").arg(call.name));
    // Called for its exceptions alone, so that a wrong table or field shows before any row is
    // evaluated.
    if (call.name == "lookup" && !m_source.isSample)
        lookUpColumns(call);
}

// A field that the table lacks is remembered too, as null, so a name is searched for once per
// table.
const db::Column* Evaluator::column(const db::Table& shape, const QString& name) const {
    const auto key = std::pair(&shape, name);
    if (const auto known = m_columns.constFind(key); known != m_columns.cend())
        return *known;
    return *m_columns.insert(key, shape.findColumn(name));
}

// The order decides which name wins: a variable or a field of the records hides a name such as
// page. An empty result means an unknown name, which check turns into an error.
std::optional<Value> Evaluator::constant(const QString& name, const Position& at) const {
    if (const auto variable = m_variables.constFind(name); variable != m_variables.cend())
        return *variable;
    for (const db::Row& record : m_source.records)
        if (const db::Column* field = column(record.table(), name))
            return record.value(*field);
    if (name == u"page")
        return at.page;
    if (name == u"pages" || name == u"ntotpage")
        return at.pages;
    // Positions count from 0 and the printed numbers from 1: in a group that begins at 10, row 12
    // has rowno 13 and groupno 3.
    if (name == u"rowno")
        return at.row + 1;
    if (name == u"groupno")
        return at.row - at.group.begin + 1;
    return {};
}

// A field wins over a variable of the same name, even outside the rows or in a row whose table
// lacks it; a shape then supplies the field's blank value.
Value Evaluator::named(const QString& name, const Position& at) const {
    if (at.row >= 0 && at.row < std::ssize(m_source.rows)) {
        const db::Row& row = m_source.rows[at.row];
        if (const db::Column* field = column(row.table(), name))
            return row.value(*field);
    }
    for (const db::Table* shape : m_shapes)
        if (const db::Column* field = column(*shape, name))
            return field->blank();
    return constant(name, at).value_or(m_reading == Reading::Names ? name : Value());
}

Value Evaluator::value(const Expression& expression, const Position& at) {
    // An operand is computed only when asked for, which keeps the unused side of And, Or and
    // Choice from running.
    const auto operand = [&](size_t index) { return value(expression.operands[index], at); };
    switch (expression.op) {
    case Op::Literal:
        return expression.literal;
    case Op::Name:
        return named(expression.name, at);
    case Op::Call:
        return call(expression, at);
    case Op::Not:
        return operand(0).isBlank();
    case Op::Negate:
        return -numberOf(operand(0));
    case Op::And:
    case Op::Or: {
        const Value first = operand(0);
        // The result is an operand itself, not a logical. When the first is blank, And returns it
        // and Or goes on to the second; when it is not blank, the two swap roles.
        return first.isBlank() == (expression.op == Op::And) ? first : operand(1);
    }
    case Op::Choice:
        return operand(operand(0).isBlank() ? 2 : 1);
    default:
        const Value a = operand(0), b = operand(1);
        // One text is enough to join instead of add: '1' + 2 gives the text 12, while '5' - 2
        // still gives the number 3.
        if (expression.op == Op::Add && (a.kind() == Kind::Text || b.kind() == Kind::Text))
            return format(a) + format(b);
        return applied(expression.op, a, b);
    }
}

bool Evaluator::holds(const std::optional<Expression>& condition, const Position& at) {
    return !condition || !value(*condition, at).isBlank();
}

Value Evaluator::call(const Expression& call, const Position& at) {
    // sum and count take their operand uncomputed, since they evaluate it anew for each row of the
    // group.
    if (call.name == u"sum")
        return sum(call.operands[0], at);
    if (call.name == u"count")
        return count(call, at);
    // A sample stops here, before the database query in lookUp.
    if (call.name == u"lookup" && m_source.isSample)
        return m_reading == Reading::Names ? call.operands[0].literal : Value();
    if (call.name == u"lookup")
        return lookUp(call, at);

    // From here on all operands are computed, including the choices that choose does not pick.
    Values values;
    for (const Expression& operand : call.operands)
        values.push_back(value(operand, at));
    if (call.name == u"format")
        return format(values[0], Mask::parse(values[1].text()));
    if (call.name == u"join") {
        QStringList parts;
        // A blank part is dropped with its separator, so three parts with a blank second one give
        // two parts and one separator.
        for (const Value& part : std::span(values).subspan(1))
            if (!part.isBlank())
                parts << format(part);
        return parts.join(values[0].text());
    }
    // The built-ins come first and so hide a source function of the same name.
    if (const auto builtIn = builtIns().constFind(call.name); builtIn != builtIns().cend())
        return builtIn->compute(values);
    return m_source.functions.at(call.name)(values[0]);
}

// Covers the rows from begin up to, but not including, end. The row of `at` plays no part, so one
// result serves the whole group; an empty group gives 0.
Decimal Evaluator::sum(const Expression& expression, const Position& at) {
    const auto key = std::pair(&expression, at.group);
    if (const auto known = m_sums.find(key); known != m_sums.end())
        return known->second;
    Decimal total;
    Position each = at;
    for (each.row = at.group.begin; each.row < at.group.end; ++each.row)
        total += numberOf(value(expression, each));
    return m_sums[key] = total;
}

int Evaluator::count(const Expression& call, const Position& at) {
    if (call.operands.empty())
        return at.group.end - at.group.begin;
    // Shares m_sums with sum. Their entries cannot collide, because each call owns its operands
    // and thus has an operand address of its own.
    const auto key = std::pair(&call.operands[0], at.group);
    if (const auto known = m_sums.find(key); known != m_sums.end())
        return known->second.toInt();
    int matches = 0;
    Position each = at;
    for (each.row = at.group.begin; each.row < at.group.end; ++each.row)
        matches += !value(call.operands[0], each).isBlank();
    m_sums[key] = matches;
    return matches;
}

/// The wanted field of lookup('ctm.ctmname', 'ctmno', value, ...), and then its key fields.
db::Columns Evaluator::lookUpColumns(const Expression& call) const {
    // Operand 0 is read as a literal and never computed: 'ctm.ctmname' splits at the dot into
    // table ctm and field ctmname.
    const QString wanted = call.operands[0].literal.text();
    const db::Table* table = m_source.findTable ? m_source.findTable(wanted.section('.', 0, 0)) : nullptr;
    if (!table)
        throw Error("lookup 找不到資料表 " + wanted.section('.', 0, 0));
    // One wanted field and pairs of key name and key value make an odd count, such as 3 or 5.
    if (call.operands.size() % 2 == 0)
        throw Error("函數 lookup 的參數個數不對");
    db::Columns columns;
    const auto add = [&](const QString& name) {
        const db::Column* found = table->findColumn(name);
        if (!found)
            throw Error(QString("lookup 找不到欄位 %1.%2").arg(table->name(), name));
        columns.push_back(*found);
    };
    add(wanted.section('.', 1));
    for (size_t key = 1; key < call.operands.size(); key += 2)
        add(call.operands[key].literal.text());
    return columns;
}

// Key values stand at operands 2, 4 and so on. With the call's address they form the cache key, so
// rows with equal key values share one query.
Value Evaluator::lookUp(const Expression& call, const Position& at) {
    auto key = std::pair(&call, Values());
    for (size_t index = 2; index < call.operands.size(); index += 2)
        key.second.push_back(value(call.operands[index], at));
    if (const auto known = m_lookUps.find(key); known != m_lookUps.end())
        return known->second;

    const db::Columns columns = lookUpColumns(call);
    const db::Column& wanted = columns[0];
    db::Condition condition;
    // columns[0] is the wanted field, so key value 0 belongs to columns[1]. All keys must match.
    for (size_t index = 0; index < key.second.size(); ++index)
        condition &= columns[index + 1].get() == key.second[index];
    const auto row = m_source.database().first(db::from(wanted.table()).where(condition));
    // A miss gives the field's blank value and is remembered like a hit, so it is not queried
    // again.
    return m_lookUps[key] = row ? row->value(wanted) : wanted.blank();
}

QString Evaluator::text(const Template& text, const Position& at) {
    QString result;
    for (const Template::Piece& piece : text.pieces) {
        result += piece.text;
        if (piece.value)
            result += format(value(*piece.value, at), piece.mask);
    }
    return result;
}

// Returns a reference, either to the argument or into the source's masks, so an unnamed mask must
// outlive the use of the result.
const Mask& Evaluator::resolve(const Mask& mask) const {
    if (mask.name.isEmpty())
        return mask;
    const auto known = m_source.masks.find(mask.name);
    if (known == m_source.masks.end())
        throw Error("找不到數字格式 " + mask.name);
    return known->second;
}

// The mask matters for numbers only; other kinds ignore it, and an unknown mask name throws only
// once a number is printed with it.
QString Evaluator::format(const Value& value, const std::optional<Mask>& mask) const {
    switch (value.kind()) {
    case Kind::Number:
        return mask ? resolve(*mask).apply(value.number()) : value.number().toString();
    case Kind::Date:
        return formatDate(value.date(), m_source.dateFormat);
    case Kind::DateTime:
        // The blank test comes first, so that a blank value prints nothing at all. Seconds are cut
        // off: 14:05:59 prints as 14:05 after the date.
        return value.isBlank() ? QString()
                               : formatDate(value.dateTime().date(), m_source.dateFormat) +
                                     value.dateTime().time().toString(" HH:mm");
    case Kind::Logical:
        return value.logical() ? "是" : "否";
    default:
        return value.text();
    }
}

} // namespace report
