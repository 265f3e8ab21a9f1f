// Conditions and queries as values. Their values are always bound, never spliced into SQL.
//
//     from(quot).where(quot.ctmno == owner && between(quot.tradedate, first, last)).orderBy({quot.quotno})
#pragma once

#include "platform/db/row.h"

#include <optional>

namespace db {

/// A test on a row, which the database can run as SQL and `matches` in memory, with the same result.
/// Text compares case-sensitively in Big5 order without trailing blanks; the empty date lies below all dates.
class Condition {
public:
    enum class Op { Equal, NotEqual, Less, AtMost, Greater, AtLeast, Begins, Contains, Like, OneOf, And, Or, Not };
    struct Node {
        Op op = Op::And;
        const Column* column = nullptr;
        const Column* other = nullptr;   ///< compared with `column` in place of a value
        std::vector<Value> values;       ///< one, or the list of OneOf
        std::vector<Condition> operands; ///< of And, Or and Not
    };

    /// Holds for every row, so that criteria can be added with &=.
    Condition() = default;
    explicit Condition(Node node) : m_node(std::make_shared<const Node>(std::move(node))) {}
    static Condition never();

    /// Null for the condition that always holds.
    const Node* node() const { return m_node.get(); }
    bool matches(const Row& row) const;

    Condition& operator&=(const Condition& other);

private:
    std::shared_ptr<const Node> m_node;
};

Condition operator&&(const Condition& a, const Condition& b);
Condition operator||(const Condition& a, const Condition& b);
Condition operator!(const Condition& condition);

Condition operator==(const Column& column, const Value& value);
Condition operator!=(const Column& column, const Value& value);
Condition operator<(const Column& column, const Value& value);
Condition operator<=(const Column& column, const Value& value);
Condition operator>(const Column& column, const Value& value);
Condition operator>=(const Column& column, const Value& value);
/// Both ends included.
Condition between(const Column& column, const Value& first, const Value& last);
Condition begins(const Column& column, const QString& text);
Condition contains(const Column& column, const QString& text);
/// The whole text fits the pattern, in which % is any run of characters and _ any one.
Condition like(const Column& column, const QString& pattern);
Condition oneOf(const Column& column, std::vector<Value> values);
/// Two fields of one row, or of the tables of a join.
Condition same(const Column& a, const Column& b);
Condition compared(const Column& a, Condition::Op op, const Column& b);

/// Which rows to read, and in what order. The stored order breaks every tie.
struct Query {
    struct Join {
        const Table* table;
        Condition on;
        bool optional; ///< a row without a partner stays, with blanks for this table's fields
    };

    const Table* table = nullptr;
    std::vector<Join> joins;
    Condition condition;
    Order order;
    bool backwards = false;
    std::optional<Row> start; ///< only rows that come after this one in the direction of reading
    std::optional<int> most;
    std::optional<std::vector<RowId>> ids; ///< only the rows with these identities

    /// Adds to the conditions so far.
    [[nodiscard]] Query where(const Condition& also) const;
    [[nodiscard]] Query orderBy(Order keys) const;
    /// The rows of a join answer to the fields of all its tables, and carry the identity of the first table's row.
    [[nodiscard]] Query join(const Table& other, Condition on) const;
    [[nodiscard]] Query leftJoin(const Table& other, Condition on) const;
    /// The same rows from the last to the first.
    [[nodiscard]] Query reversed() const;
    /// Goes on behind `row`, by index and not by counting. A join must not give several rows for one of `table`.
    [[nodiscard]] Query after(const Row& row) const;
    [[nodiscard]] Query limit(int rows) const;
    [[nodiscard]] Query withId(RowId identity) const;
    /// Of a join, the rows whose row of `table` has one of these identities.
    [[nodiscard]] Query withIds(std::vector<RowId> identities) const;

    /// The shape of the rows that it gives.
    const Table& shape() const;
};

Query from(const Table& table);

} // namespace db
