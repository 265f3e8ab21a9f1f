// Rows in memory: what a query returns, an editing view holds and a report prints.
#pragma once

#include "platform/db/schema.h"

#include <type_traits>

namespace db {

/// The hidden, rising identity of a stored row. It is the stored order, and 0 before the row is stored.
using RowId = qint64;

/// The values of one row. It is a plain value: changing it stores nothing.
class Row {
public:
    /// A blank row.
    explicit Row(const Table& table);
    /// A row as the database read it; the values are in the order of `table.columns()` and are taken as they are.
    Row(const Table& table, RowId id, std::vector<Value> values);

    const Table& table() const { return *m_table; }
    RowId id() const { return m_id; }
    void setId(RowId id) { m_id = id; }

    template <class T>
    T operator[](const Field<T>& field) const {
        const Value& held = value(field);
        if constexpr (std::is_same_v<T, QString>)
            return held.text();
        else if constexpr (std::is_same_v<T, Decimal>)
            return held.number();
        else if constexpr (std::is_same_v<T, int>)
            return held.integer();
        else if constexpr (std::is_same_v<T, QDate>)
            return held.date();
        else if constexpr (std::is_same_v<T, QDateTime>)
            return held.dateTime();
        else
            return held.logical();
    }
    /// Keeps `Column::fitted` of the value.
    template <class T>
    Row& set(const Field<T>& field, const std::type_identity_t<T>& value) {
        return setValue(field, Value(value));
    }
    Row& add(const Field<Decimal>& field, Decimal amount) { return set(field, (*this)[field] + amount); }

    const Value& value(const Column& column) const { return m_values[m_table->indexOf(column)]; }
    Row& setValue(const Column& column, const Value& value);
    const std::vector<Value>& values() const { return m_values; }

    /// Takes every field of `other` that this row's shape includes, as when a header and a line make a report row.
    Row& fill(const Row& other);
    /// Takes the fields of `other` that have the same name and kind here, as when a quotation becomes a contract.
    Row& copyByName(const Row& other);

    /// Same table, identity and values.
    friend bool operator==(const Row&, const Row&) = default;

private:
    const Table* m_table;
    RowId m_id = 0;
    std::vector<Value> m_values;
};

using Rows = std::vector<Row>;

struct SortKey {
    SortKey(const Column& by, bool down = false) : column(&by), descending(down) {}
    const Column* column;
    bool descending;
};
using Order = std::vector<SortKey>;

inline SortKey descending(const Column& column) {
    return {column, true};
}

/// Equal as stored: unlike ==, it tells a memo from the same one with more trailing blanks.
bool identical(const Value& a, const Value& b);
bool sameValues(const Row& a, const Row& b);

std::strong_ordering compare(const Row& a, const Row& b, const Order& order);
/// Stable, and in the order that the database would give.
void sort(Rows& rows, const Order& order);
Decimal sum(const Rows& rows, const Field<Decimal>& field);
/// The places of the rows in the order of their numbers, stably: a row without a number (blank or 0), as one that a
/// clerk added past the last line, stays behind the row above it.
std::vector<size_t> inNumberOrder(const Rows& rows, const Column& number);
/// Gives each row that `yields`, in their order, whose number another row already holds, the next whole number after
/// the highest; the rows that do not yield keep theirs, and a row without a number stays without. So no two rows share
/// a number unless two that keep theirs do. Answers the places of the rows that it numbered.
std::vector<size_t> numberApart(Rows& rows, const Column& number, const std::function<bool(const Row&)>& yields);

} // namespace db
