// Conditions and queries as SQL.
#include "platform/core/big5.h"
#include "platform/db/engine/statements.h"

#include <map>
#include <typeinfo>

namespace db {
namespace {

using Op = Condition::Op;

bool isText(const Column& column) {
    return column.type() == Type::Text || column.type() == Type::Memo;
}

bool isNumber(const Column& column) {
    return column.type() == Type::Number || column.type() == Type::Integer;
}

bool isTagged(const Column& column) {
    return std::ranges::any_of(column.table().tags(), [&](const Tag* tag) {
        return std::ranges::any_of(tag->columns, [&](const Column& part) { return &part == &column; });
    });
}

/// Whether the condition leaves the field only one value.
bool pins(const Condition& condition, const Column& column) {
    const Condition::Node* node = condition.node();
    if (node && node->op == Op::And)
        return std::ranges::any_of(node->operands, [&](const Condition& part) { return pins(part, column); });
    return node && node->op == Op::Equal && node->column == &column && !node->other;
}

const char* symbol(Op op) {
    constexpr std::array symbols{" = ", " <> ", " < ", " <= ", " > ", " >= "};
    return symbols.at(static_cast<size_t>(op));
}

/// The value nearest to `value` that the engine takes for this field, such that no stored value lies between them.
Value nearestStorable(const Column& column, const Value& value) {
    if (isNumber(column)) {
        using Small = std::numeric_limits<int>;
        const Decimal most = Decimal::fromUnits(std::numeric_limits<qint64>::max(), column.scale());
        const Decimal near = value.number().truncated(column.scale());
        return column.type() == Type::Integer ? std::clamp<Decimal>(near, Small::min(), Small::max())
                                              : std::clamp(near, -most, most);
    }
    if (isText(column) || column.holds(value))
        return value;
    return value.date().year() < 1 ? column.blank() : column.converted(QDate(9999, 12, 31).endOfDay());
}

/// The least key that is above every key beginning with `key`. No key is all 0xFF.
QByteArray keyBeyond(QByteArray key) {
    while (key.back() == '\xFF')
        key.chop(1);
    key.back() = static_cast<char>(static_cast<uchar>(key.back()) + 1);
    return key;
}

class QueryWriter {
public:
    QueryWriter(const Dialect& dialect, const Query& query) : m_dialect(dialect), m_query(query) {
        m_sql.table = query.table->name();
    }

    Sql take() { return std::move(m_sql); }
    QueryWriter& operator<<(const QString& text) {
        m_sql.text += text;
        return *this;
    }

    /// The shape's fields, in a text that is made once for each engine, table and join: a query of a header view
    /// names fifty of them.
    void selectFields() {
        std::vector<quint64> key{typeid(m_dialect).hash_code(), m_query.shape().serial(), m_query.table->serial()};
        for (const Query::Join& join : m_query.joins)
            key.push_back(join.table->serial());
        thread_local std::map<std::vector<quint64>, QString> made;
        auto found = made.find(key);
        if (found == made.end()) {
            if (made.size() >= 1'000)
                made.clear();
            QueryWriter writer(m_dialect, m_query);
            writer.selectFields(m_query.shape().columns());
            found = made.emplace(std::move(key), writer.take().text).first;
        }
        *this << found->second;
    }
    void selectFields(const Columns& columns) {
        *this << "SELECT t0.row_id";
        for (const Column& column : columns)
            *this << QStringLiteral(", ") << m_dialect.selected(column, rawField(column));
    }

    void from() {
        *this << " FROM " << quoted(m_query.table->name()) << " AS t0";
        for (const Query::Join& join : m_query.joins) {
            *this << (join.optional ? " LEFT JOIN " : " JOIN ") << quoted(join.table->name())
                  << QString(" AS t%1 ON ").arg(m_joined + 1);
            condition(join.on);
            ++m_joined;
        }
    }

    /// Of two bounds on one field SQLite seeks by the first, so `narrower` stands before the query's own condition.
    void where(const Condition& narrower = {}) {
        *this << " WHERE ";
        condition(narrower && m_query.condition);
        if (m_query.ids)
            identities(*m_query.ids);
    }

    void identities(const std::vector<RowId>& ids) {
        if (ids.size() == 1)
            return identity(Op::Equal, ids.front());
        if (ids.empty()) {
            *this << " AND 1 = 0";
            return;
        }
        for (size_t i = 0; i < ids.size(); ++i) {
            *this << (i == 0 ? " AND t0.row_id IN (" : ", ");
            bind(ids[i]);
        }
        *this << ")";
    }

    void identity(Op op, RowId id) {
        *this << " AND t0.row_id" << symbol(op);
        bind(id);
    }

    /// Leaves out the first `settled` keys and any other that is the same in all rows, for which SQLite would sort.
    void orderBy(size_t settled) {
        *this << " ORDER BY ";
        for (const SortKey& key : std::span(m_query.order).subspan(settled)) {
            if (!pins(m_query.condition, *key.column))
                *this << ordered(*key.column) << (key.descending != m_query.backwards ? " DESC, " : ", ");
        }
        for (size_t i = 0; i <= m_query.joins.size(); ++i)
            *this << QString(i == 0 ? "t%1.row_id" : ", t%1.row_id").arg(i) << (m_query.backwards ? " DESC" : "");
    }

private:
    void bind(QVariant value) {
        m_sql.text += u'?';
        m_sql.values.append(std::move(value));
    }

    /// 0 for the query's own table, then the joined ones.
    size_t placeOf(const Column& column) const {
        if (m_query.table->has(column))
            return 0;
        for (size_t i = 0; i < m_query.joins.size(); ++i) {
            if (m_query.joins[i].table->has(column))
                return i + 1;
        }
        throw std::logic_error((column.table().name() + u'.' + column.name() + " is not in the query").toStdString());
    }

    QString rawField(const Column& column) const {
        return u't' + QString::number(placeOf(column)) + u'.' + quoted(column.name());
    }

    /// Once an outer join is made, its missing partner counts as blank, as it does in memory.
    QString field(const Column& column) const {
        const size_t place = placeOf(column);
        if (place == 0 || place > m_joined || !m_query.joins[place - 1].optional)
            return rawField(column);
        const QVariant blank = m_dialect.encode(column, column.blank());
        const QString literal = blank.typeId() == QMetaType::QString ? u'\'' + blank.toString() + u'\'' : "0";
        return "COALESCE(" + rawField(column) + ", " + literal + u')';
    }

    QString ordered(const Column& column) const {
        return isText(column) ? "big5(" + field(column) + u')' : field(column);
    }

    QString trimmed(const Column& column) const {
        return column.type() == Type::Memo ? "rtrim(" + field(column) + u')' : field(column);
    }

    /// Equality needs the Big5 key only to find its index.
    static bool comparesKeys(const Column& column, Op op) {
        return isText(column) && op != Op::NotEqual && (op != Op::Equal || isTagged(column));
    }

    QVariant operand(const Column& column, Op op, const Value& value) const {
        return comparesKeys(column, op) ? big5::sortKey(value.text()) : m_dialect.encode(column, value);
    }

    void condition(const Condition& test) {
        const Condition::Node* node = test.node();
        if (!node) {
            *this << "1 = 1";
        } else if (node->op == Op::And || node->op == Op::Or) {
            chain(node->operands, node->op);
        } else if (node->op == Op::Not) {
            *this << "NOT (";
            condition(node->operands.at(0));
            *this << ")";
        } else if (node->op == Op::OneOf) {
            list(*node->column, node->values);
        } else if (node->other) {
            twoFields(*node->column, node->op, *node->other);
        } else if (node->op == Op::Like) {
            *this << trimmed(*node->column) << m_dialect.patternTest();
            m_sql.values.append(m_dialect.pattern(node->values.at(0).text()));
        } else if (node->op == Op::Begins || node->op == Op::Contains) {
            search(*node->column, node->op, node->values.at(0).text());
        } else {
            comparison(*node->column, node->op, node->values.at(0));
        }
    }

    /// In halves, because SQLite limits the depth of an expression.
    void chain(std::span<const Condition> operands, Op op) {
        if (operands.size() == 1)
            return condition(operands.front());
        if (operands.empty()) {
            *this << (op == Op::And ? "1 = 1" : "1 = 0");
            return;
        }
        *this << "(";
        chain(operands.first(operands.size() / 2), op);
        *this << (op == Op::And ? " AND " : " OR ");
        chain(operands.subspan(operands.size() / 2), op);
        *this << ")";
    }

    void comparison(const Column& column, Op op, const Value& value) {
        const Value near = nearestStorable(column, value);
        if (near != value) {
            if (op == Op::Equal || op == Op::NotEqual)
                return condition(op == Op::Equal ? Condition::never() : Condition());
            if (op == Op::Less || op == Op::AtMost)
                op = near < value ? Op::AtMost : Op::Less;
            else
                op = near < value ? Op::Greater : Op::AtLeast;
        }
        *this << (comparesKeys(column, op) ? ordered(column) : trimmed(column)) << symbol(op);
        bind(operand(column, op, near));
    }

    void list(const Column& column, std::vector<Value> values) {
        std::erase_if(values, [&](const Value& value) { return nearestStorable(column, value) != value; });
        if (values.empty())
            return condition(Condition::never());
        *this << (comparesKeys(column, Op::Equal) ? ordered(column) : trimmed(column));
        for (const Value& value : values) {
            *this << (&value == &values.front() ? " IN (" : ", ");
            bind(operand(column, Op::Equal, value));
        }
        *this << ")";
    }

    /// A beginning is a range of keys. What a text contains is sought among its characters, not among Big5 bytes,
    /// where the second half of a character can look like a letter.
    void search(const Column& column, Op op, const QString& text) {
        if (op == Op::Contains) {
            *this << m_dialect.positionFunction() << "(" << field(column) << ", ";
            bind(text);
            *this << ") > 0";
            return;
        }
        const QByteArray key = big5::sortKey(text);
        *this << "(" << ordered(column) << " >= ";
        bind(key);
        *this << " AND " << ordered(column) << " < ";
        bind(keyBeyond(key));
        *this << ")";
    }

    void twoFields(const Column& a, Op op, const Column& b) {
        if (op == Op::Begins || op == Op::Contains) {
            *this << m_dialect.positionFunction() << "(" << field(a) << ", " << field(b)
                  << (op == Op::Begins ? ") = 1" : ") > 0");
        } else if (isNumber(a)) {
            const int scale = std::max(a.scale(), b.scale());
            *this << m_dialect.atScale(a, field(a), scale) << symbol(op) << m_dialect.atScale(b, field(b), scale);
        } else if (comparesKeys(a, op) != comparesKeys(b, op)) {
            // Only one side has an index. By the plain texts, SQLite can make one for the other.
            *this << "(" << ordered(a) << " = " << ordered(b) << " AND " << trimmed(a) << " = " << trimmed(b) << ")";
        } else if (comparesKeys(a, op)) {
            *this << ordered(a) << symbol(op) << ordered(b);
        } else {
            *this << trimmed(a) << symbol(op) << trimmed(b);
        }
    }

    const Dialect& m_dialect;
    const Query& m_query;
    Sql m_sql;
    size_t m_joined = 0;
};

/// The rows that agree with the query's start in the first `settled` keys and lie beyond it in the next one, which
/// after the last key is the identity.
Sql stretchBeyondStart(const Dialect& dialect, const Query& query, size_t settled) {
    const Row& start = *query.start;
    Condition narrower;
    for (const SortKey& key : std::span(query.order).first(settled))
        narrower &= *key.column == start.value(*key.column);
    if (settled < query.order.size()) {
        const auto& [column, descending] = query.order[settled];
        narrower &= descending != query.backwards ? *column < start.value(*column) : *column > start.value(*column);
    }

    QueryWriter writer(dialect, query);
    writer.selectFields();
    writer.from();
    writer.where(narrower);
    if (settled == query.order.size())
        writer.identity(query.backwards ? Op::Less : Op::Greater, start.id());
    writer.orderBy(settled);
    return writer.take();
}

/// Selects the identity and `fields` of the rows of a query that has no `start` and no `most`, in its order.
Sql fieldsStatement(const Dialect& dialect, const Query& query, const Columns& fields) {
    if (query.start || query.most)
        throw std::logic_error("fields are read from a whole query");
    QueryWriter writer(dialect, query);
    writer.selectFields(fields);
    writer.from();
    writer.where();
    writer.orderBy(0);
    return writer.take();
}

} // namespace

std::vector<Sql> selectStatements(const Dialect& dialect, const Query& query) {
    if (!query.start) {
        QueryWriter writer(dialect, query);
        writer.selectFields();
        writer.from();
        writer.where();
        writer.orderBy(0);
        return {writer.take()};
    }
    // One statement for each key, the nearest rows first: each is a single seek in the index however many rows tie,
    // which no one condition over all keys is on both engines.
    std::vector<Sql> statements;
    for (size_t settled = query.order.size() + 1; settled-- > 0;)
        statements.push_back(stretchBeyondStart(dialect, query, settled));
    return statements;
}

Sql summaryStatement(const Dialect& dialect, const Query& query, const QString& what) {
    QueryWriter writer(dialect, query);
    writer << "SELECT " << what;
    writer.from();
    writer.where();
    return writer.take();
}

Sql deleteStatement(const Dialect& dialect, const Query& query) {
    QueryWriter writer(dialect, query);
    writer << "DELETE";
    writer.from();
    writer.where();
    return writer.take();
}

Rows readRows(Connection& connection, const Query& query) {
    const Dialect& dialect = connection.dialect();
    const Table& shape = query.shape();
    Rows rows;
    const auto full = [&] { return query.most && std::cmp_greater_equal(rows.size(), *query.most); };
    const auto read = [&](const StoredRow& stored) {
        if (full())
            return;
        std::vector<Value> values;
        values.reserve(shape.columns().size());
        for (const Column& column : shape.columns())
            values.push_back(stored.decoded(dialect, column, static_cast<int>(values.size()) + 1));
        rows.emplace_back(shape, stored.id(), std::move(values));
    };
    for (Sql& sql : selectStatements(dialect, query)) {
        if (full())
            break;
        if (query.most) // in the text, where the planner sees it
            sql.text += " LIMIT " + QString::number(*query.most);
        connection.select(sql, read);
    }
    return rows;
}

Rows readRows(Connection& connection, const Query& query, const Columns& fields) {
    const Dialect& dialect = connection.dialect();
    const Table& shape = query.shape();
    std::vector<int> places;
    for (const Column& field : fields)
        places.push_back(shape.indexOf(field));
    const Row blank(shape);
    Rows rows;
    connection.select(fieldsStatement(dialect, query, fields), [&](const StoredRow& stored) {
        std::vector<Value> values = blank.values();
        for (size_t i = 0; i < fields.size(); ++i)
            values[places[i]] = stored.decoded(dialect, fields[i], static_cast<int>(i) + 1);
        rows.emplace_back(shape, stored.id(), std::move(values));
    });
    return rows;
}

void readFields(Connection& connection, const Query& query, const Columns& fields,
                const std::function<void(RowId, std::span<const Value>)>& eachRow) {
    const Dialect& dialect = connection.dialect();
    std::vector<Value> values(fields.size());
    connection.select(fieldsStatement(dialect, query, fields), [&](const StoredRow& stored) {
        for (size_t i = 0; i < fields.size(); ++i)
            values[i] = stored.decoded(dialect, fields[i], static_cast<int>(i) + 1);
        eachRow(stored.id(), values);
    });
}

void readPages(Connection& connection, const Table& table, const std::function<void(const Rows&)>& eachPage) {
    constexpr int pageSize = 1000;
    const Query query = from(table).limit(pageSize);
    for (Rows page = readRows(connection, query); !page.empty(); page = readRows(connection, query.after(page.back())))
        eachPage(page);
}

} // namespace db
