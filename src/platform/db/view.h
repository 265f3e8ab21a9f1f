// View declarations, and the catalogue of a logical database.
#pragma once

#include "platform/db/query.h"

namespace db {

/// The parameters of a view: a header's key for a line view, the starting key for a picker. A missing one is blank.
class Arguments {
public:
    Arguments() = default;
    Arguments(std::initializer_list<Value> values) : m_values(values) {}
    Value operator[](size_t index) const { return index < m_values.size() ? m_values[index] : Value(); }

private:
    std::vector<Value> m_values;
};

using Filter = std::function<Condition(const Arguments&)>;

/// The filter of a line view: `column` equals the first argument.
Filter belongingTo(const Column& column);
/// The filter of a picker view: `column` is at or after the first argument.
Filter startingAt(const Column& column);

/// The row of another table that a picker shows beside each of its own: the one whose `key` equals our `code`.
struct Master {
    const Column& code;
    const Column& key;
};

/// A named query over one table. An editing view has key fields; a picker view has none and is never written.
struct View {
    QString name;
    const Table& table;
    Columns columns; ///< what a user of the view may rely on; empty for every field. Rows are always read whole.
    Filter filter;   ///< empty for every row
    Order order;
    Columns keys;                 ///< a checked write compares them; rows are located by their identity all the same
    std::optional<Master> master; ///< joined on the left, so a row without a master stays
    /// A key field that numbers the rows by their place (項次). It is no key of a row: its place is merged with the
    /// order that another save has stored, and the rows are numbered again in the merged order (see Buffer::laidOnto).
    const Column* lineNumber = nullptr;
    /// Where the rows are numbered apart in groups, as the materials of each work line: the field that names the group.
    const Column* lineGroup = nullptr;
    /// Whether `lineGroup` names its group for good, as a detail's type does. Rows that this entry and another add to a
    /// group that neither read are then numbered as one group; where it does not, as the work line of a material, whose
    /// key a save may yet draw anew, they are numbered apart.
    bool lineGroupStays = false;

    Query query(const Arguments& arguments = {}) const;
    /// Whether reading the view with these arguments would give back `rows`, which hold their identities, as they
    /// stand: no master to join and no limit, each row within the filter, and in the view's order (identity last).
    /// The caller knows that no other stored row is within the filter, as after it has written them all alone.
    bool readsAs(const Arguments& arguments, const Rows& rows) const;
};

/// One logical database: its tables and views in the order in which they are made.
struct Catalog {
    QString name;
    std::vector<const Table*> tables;
    std::vector<const View*> views;
};

} // namespace db
