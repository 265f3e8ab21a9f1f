/*
 * Keeps a row as a list of values in the column order of its table, and copies, compares, sorts
 * and numbers such rows. A value is reached through the table's `indexOf`, so the list must hold
 * one value for each column. `sort` and `inNumberOrder` arrange places, that is indexes into the
 * rows; `sort` then moves the rows once, while `inNumberOrder` hands the places back.
 */
#include "platform/db/row.h"

#include "platform/core/big5.h"

#include <numeric>
#include <set>

namespace db {
namespace {

Value::Kind kindOf(const Column& column) {
    return column.blank().kind();
}

std::strong_ordering directed(std::strong_ordering ordering, const SortKey& key) {
    // Comparing 0 with the result swaps less and greater.
    return key.descending ? 0 <=> ordering : ordering;
}

} // namespace

Row::Row(const Table& table) : m_table(&table) {
    m_values.reserve(table.columns().size());
    for (const Column& column : table.columns())
        m_values.push_back(column.blank());
}

Row::Row(const Table& table, RowId id, std::vector<Value> values)
    : m_table(&table), m_id(id), m_values(std::move(values)) {
    // Tests the member, because the parameter has already been moved from.
    if (m_values.size() != table.columns().size())
        throw std::logic_error("wrong number of values for a row of " + table.name().toStdString());
}

Row& Row::setValue(const Column& column, const Value& value) {
    m_values[m_table->indexOf(column)] = column.fitted(value);
    return *this;
}

Row& Row::fill(const Row& other) {
    const Columns& columns = other.table().columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        // The column is the same on both sides, so the value is copied without `fitted`. Blanks
        // overwrite as well, and this row's identity stays.
        if (m_table->has(columns[i]))
            m_values[m_table->indexOf(columns[i])] = other.m_values[i];
    }
    return *this;
}

Row& Row::copyByName(const Row& other) {
    for (const Column& column : m_table->columns()) {
        const Column* source = other.table().findColumn(column.name());
        // A field whose namesake has another kind keeps its value. The rest go through `setValue`,
        // to be fitted to the column here.
        if (source && kindOf(*source) == kindOf(column))
            setValue(column, other.value(*source));
    }
    return *this;
}

bool identical(const Value& a, const Value& b) {
    return a.kind() == Value::Kind::Text && b.kind() == Value::Kind::Text ? a.text() == b.text() : a == b;
}

bool sameValues(const Row& a, const Row& b) {
    return std::ranges::equal(a.values(), b.values(), identical);
}

std::strong_ordering compare(const Row& a, const Row& b, const Order& order) {
    for (const SortKey& key : order) {
        if (const auto ordering = a.value(*key.column) <=> b.value(*key.column); ordering != 0)
            return directed(ordering, key);
    }
    return std::strong_ordering::equal;
}

void sort(Rows& rows, const Order& order) {
    // The Big5 key of each text is made once, not in every comparison.
    struct Cell {
        // Points into `rows`, so no row may be moved or changed until the places are sorted.
        const Value* value;
        QByteArray bytes;
    };
    std::vector<Cell> cells;
    cells.reserve(rows.size() * order.size());
    for (const Row& row : rows) {
        for (const SortKey& key : order) {
            const Value& value = row.value(*key.column);
            cells.push_back({&value, value.kind() == Value::Kind::Text ? big5::sortKey(value.text()) : QByteArray()});
        }
    }
    std::vector<size_t> places(rows.size());
    std::iota(places.begin(), places.end(), 0);
    std::ranges::stable_sort(places, [&](size_t first, size_t second) {
        for (size_t k = 0; k < order.size(); ++k) {
            // The cells lie row by row: with two keys, the second key of row 3 is at 3 * 2 + 1 =
            // 7.
            const Cell& a = cells[first * order.size() + k];
            const Cell& b = cells[second * order.size() + k];
            const bool texts = a.value->kind() == Value::Kind::Text;
            if (const auto ordering = texts ? a.bytes.compare(b.bytes) <=> 0 : *a.value <=> *b.value; ordering != 0)
                return directed(ordering, order[k]) < 0;
        }
        return false;
    });

    Rows sorted;
    sorted.reserve(rows.size());
    for (const size_t place : places)
        sorted.push_back(std::move(rows[place]));
    rows = std::move(sorted);
}

Decimal sum(const Rows& rows, const Field<Decimal>& field) {
    Decimal total;
    for (const Row& row : rows)
        total += row[field];
    return total;
}

std::vector<size_t> inNumberOrder(const Rows& rows, const Column& number) {
    std::vector<Decimal> numbers;
    numbers.reserve(rows.size());
    Decimal above;
    for (const Row& row : rows) {
        const Decimal own = row.value(number).number();
        // Numbers 12, none, 11 count as 12, 12, 11, which gives the places 2, 0, 1. Rows without a
        // number at the very top count as zero.
        numbers.push_back(own.isZero() ? above : own);
        above = numbers.back();
    }
    std::vector<size_t> places(rows.size());
    std::iota(places.begin(), places.end(), 0);
    std::ranges::stable_sort(places, {}, [&](size_t place) { return numbers[place]; });
    return places;
}

std::vector<size_t> numberApart(Rows& rows, const Column& number, const std::function<bool(const Row&)>& yields) {
    std::vector<bool> yielding;
    std::set<Decimal> held;
    Decimal highest;
    // Needs a pass of its own, since an earlier row must also yield to a number that a later row
    // keeps.
    for (const Row& row : rows) {
        yielding.push_back(yields(row));
        const Decimal own = row.value(number).number();
        highest = std::max(highest, own);
        if (!yielding.back())
            held.insert(own);
    }
    std::vector<size_t> numbered;
    for (size_t place = 0; place < rows.size(); ++place) {
        const Value& own = rows[place].value(number);
        // The insertion both tests and claims: the first yielding row with a free number keeps it,
        // and the next one with that number is renumbered.
        if (!yielding[place] || own.isBlank() || held.insert(own.number()).second)
            continue;
        // With 1, 2, 2, 2.5, 2.5, of which the last three yield, the highest is 2.5. The third row
        // gets 2 + 1 = 3, the fourth keeps 2.5 and the fifth gets 4.
        highest = highest.truncated() + 1;
        rows[place].setValue(number, Value(highest));
        held.insert(highest);
        numbered.push_back(place);
    }
    return numbered;
}

} // namespace db
