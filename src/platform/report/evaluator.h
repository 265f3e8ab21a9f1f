// Gives a layout's names their values: the fields of the current row, the run's variables, sums and look-ups.
#pragma once

#include "platform/core/dates.h"
#include "platform/db/row.h"
#include "platform/report/data.h"
#include "platform/report/expression.h"

#include <QHash>

#include <span>

namespace db {
class Database;
}

namespace report {

/// Everything that one run of a layout can read. The rows stay the caller's.
struct Source {
    std::span<const db::Row> rows;
    const db::Table* shape = nullptr; ///< of the rows; without it, a run on no rows takes unknown names for blank
    std::vector<const db::Table*> otherShapes; ///< of rows that may follow the others, such as a contract's instalments
    std::span<const db::Row> records;          ///< single rows, asked after the variables
    Variables variables;
    DateFormat dateFormat = DateFormat::Ymd;
    std::map<QString, Mask> masks;                                   ///< those known by name
    std::map<QString, std::function<Value(const Value&)>> functions; ///< beyond the built-in ones, in lower case
    std::function<const db::Table*(const QString& name)> findTable;  ///< for `lookup`
    std::function<db::Database&()> database;                         ///< for `lookup`
    std::function<QString(const QString& stored)> picturePath;       ///< turns a stored path into one that opens
    /// No data is at hand: the rows are blank, a name that nothing holds is blank and a look-up finds nothing, as in a
    /// print of rows with nothing in them. What a condition leaves out there is left out here too.
    bool isSample = false;
};

/// The rows from `begin` up to, but not including, `end`.
struct RowRange {
    int begin = 0;
    int end = 0;
    friend auto operator<=>(const RowRange&, const RowRange&) = default;
};

/// Where in the run an expression is evaluated.
struct Position {
    int row = 0;    ///< beyond the rows, every field is blank
    RowRange group; ///< what `sum` and `count` cover
    int page = 0;
    int pages = 0;
};

/// Every operation throws Error. Sums are remembered by the address of their expression, which must outlive this.
class Evaluator {
public:
    /// Of a sample: what it prints, or the names that stand where its values would on the designer's pages.
    enum class Reading { Values, Names };
    explicit Evaluator(const Source& source, Reading reading = Reading::Values);

    /// Refuses an unknown name, function, table or mask, also in a branch that no row would take.
    void check(const Expression& expression) const;
    void check(const Mask& mask) const { resolve(mask); }

    Value value(const Expression& expression, const Position& at);
    bool holds(const std::optional<Expression>& condition, const Position& at);
    Decimal sum(const Expression& expression, const Position& at);
    QString text(const Template& text, const Position& at);
    /// As it is printed. A mask applies to numbers only.
    QString format(const Value& value, const std::optional<Mask>& mask = {}) const;
    const Mask& resolve(const Mask& mask) const;

private:
    /// Null when the rows of that shape lack the field.
    const db::Column* column(const db::Table& shape, const QString& name) const;
    std::optional<Value> constant(const QString& name, const Position& at) const;
    Value named(const QString& name, const Position& at) const;
    Value call(const Expression& call, const Position& at);
    void checkCall(const Expression& call) const;
    db::Columns lookUpColumns(const Expression& call) const;
    Value lookUp(const Expression& call, const Position& at);
    int count(const Expression& call, const Position& at);

    const Source& m_source;
    Reading m_reading;
    std::vector<const db::Table*> m_shapes;
    QHash<QString, Value> m_variables;
    mutable QHash<std::pair<const db::Table*, QString>, const db::Column*> m_columns;
    std::map<std::pair<const Expression*, RowRange>, Decimal> m_sums;
    std::map<std::pair<const Expression*, std::vector<Value>>, Value> m_lookUps;
};

} // namespace report
