/*
 * Finds rows by table and field names given as text, and computes a result expression from them.
 * matching gathers the rows for the three look-ups, and evaluate works out both their results and
 * the keys that join several fields. The look-ups differ in what they return when no row is found.
 */
#include "runtime/lookups.h"

#include "platform/core/big5.h"
#include "runtime/settings.h"

namespace rt {
namespace {

db::Rows matching(const Workspace& workspace, const QString& table, const std::vector<Key>& keys, int most) {
    db::Condition condition;
    std::vector<Key> composite; // no index serves these
    for (const Key& key : keys) {
        if (key.expression.contains('+'))
            composite.push_back(key);
        else
            condition &= fieldOf(workspace.table(table), key.expression) == key.value;
    }
    // Without composite keys the query itself can stop at `most` rows. With them it cannot, as
    // rows that it counted might fail the test below.
    if (composite.empty())
        return workspace.rows(table, condition, most);
    db::Rows found;
    for (const db::Row& row : workspace.rows(table, condition))
        if (std::ssize(found) < most &&
            std::ranges::all_of(composite, [&](const Key& key) { return evaluate(key.expression, row) == key.value; }))
            found.push_back(row);
    return found;
}

} // namespace

Value evaluate(const QString& expression, const db::Row& row) {
    const QStringList names = expression.split('+');
    const Value& first = row.value(fieldOf(row.table(), names.front()));
    if (names.size() == 1)
        return first;
    Decimal sum;
    QString joined;
    for (const QString& name : names) {
        const db::Column& field = fieldOf(row.table(), name);
        const Value& value = row.value(field);
        sum += value.number();
        joined += field.type() == db::Type::Text ? big5::padRight(value.text(), field.width()) : value.toString();
    }
    // The first field's value decides: a number gives the sum, any other kind the joined text.
    // With a first text field 4 wide, "AB" and "C" give "AB  C"; without the padding, "A" and "BC"
    // would give the same text.
    return first.kind() == Value::Kind::Number ? Value(sum) : Value(big5::trimEnd(joined));
}

Value getfldname(const QString& table, const std::vector<Key>& keys, const QString& result,
                 const Workspace& workspace) {
    const db::Rows found = matching(workspace, table, keys, 1);
    return evaluate(result, found.empty() ? db::Row(workspace.table(table)) : found.front());
}

Value getname(const QString& table, const Key& key, const QString& result, const Workspace& workspace) {
    const db::Rows found = matching(workspace, table, {key}, 1);
    return found.empty() ? Value() : evaluate(result, found.front());
}

Value getbfldname(const QString& table, const Key& key, const QString& result, const QString& type, int most,
                  const Workspace& workspace) {
    if (key.value.isBlank() || most < 1)
        return {};
    const db::Rows found = matching(workspace, table, {key}, most);
    if (type == "N" && !found.empty())
        return evaluate(result, found.back());
    QString joined;
    for (const db::Row& row : found) {
        const Value value = evaluate(result, row);
        // The comma depends on what was asked for, not on what was found: with `most` 5, the row A
        // alone gives "A,".
        joined += (type == "D" ? showDate(value.date()) : value.toString()) + (most > 1 ? "," : "");
    }
    return joined;
}

} // namespace rt
