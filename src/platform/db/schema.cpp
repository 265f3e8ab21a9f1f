/*
 * Registers columns and tags with their table as they are constructed, and brings values into the
 * kind and size that a column stores. A column keeps its place in its own table; a table that
 * includes others finds their columns by adding the offset at which it copied them in. Including
 * copies the columns that the other table has at that moment, so that table must be complete
 * first. Shapes made at run time stay in static maps, each behind its own mutex, and are never
 * removed.
 */
#include "platform/db/schema.h"

#include <atomic>

#include "platform/core/big5.h"

#include <limits>
#include <map>
#include <mutex>

namespace db {
namespace {

constexpr int maxDigits = 15;
constexpr int maxScaledDigits = 18; // what a 64-bit integer holds
constexpr int lastYear = 9999;

bool isOrdinary(QChar c) {
    return !c.isNull() && !c.isSurrogate() && c != QChar::ByteOrderMark && c < QChar::ByteOrderSwapped;
}

// Ordinary text, the usual case, is returned as it is. Otherwise a surrogate pair stays whole, a
// lone half becomes U+FFFD and a byte order mark is dropped: "A", NUL, "B" becomes "A B".
QString storable(const QString& text) {
    if (std::all_of(text.begin(), text.end(), isOrdinary))
        return text;
    QString kept;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (isOrdinary(c))
            kept += c;
        else if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            kept.append(c).append(text[++at]);
        else if (c.isNull())
            kept += u' ';
        else if (c != QChar::ByteOrderMark)
            kept += QChar::ReplacementCharacter;
    }
    return kept;
}

// Cuts the fraction off and does not round: 10:00:00.999 becomes 10:00:00.
QDateTime inWholeSeconds(const QDateTime& time) {
    if (!time.isValid())
        return {};
    const QDateTime local = time.toLocalTime();
    return local.time().msec() == 0 ? local : local.addMSecs(-local.time().msec());
}

// An invalid date passes, since it stands for a blank one.
bool inCalendar(QDate date) {
    return !date.isValid() || (date.year() >= 1 && date.year() <= lastYear);
}

bool sameName(QStringView a, QStringView b) {
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// The index is taken before the column is added, so it counts included columns too: after five of
// those, the first own field gets 5. The table keeps the column's address, so a column must stay
// where it was made.
Column::Column(Table* table, QString name, Type type, int width, int scale)
    : m_table(table), m_name(std::move(name)), m_type(type), m_width(width), m_scale(scale),
      m_index(static_cast<int>(table->m_columns.size())) {
    table->m_columns.emplace_back(*this);
}

Value Column::blank() const {
    switch (m_type) {
    case Type::Number:
    case Type::Integer:
        return 0;
    case Type::Date:
        return QDate();
    case Type::DateTime:
        return QDateTime();
    case Type::Logical:
        return false;
    default:
        return {};
    }
}

Value Column::converted(const Value& value) const {
    const bool isText = value.kind() == Value::Kind::Text;
    switch (m_type) {
    case Type::Number:
    case Type::Integer:
        return isText ? Decimal::leading(value.text()) : value.number();
    case Type::Date:
        return isText ? QDate::fromString(value.text(), Qt::ISODate) : value.date();
    case Type::DateTime:
        return inWholeSeconds(isText ? QDateTime::fromString(value.text(), Qt::ISODate) : value.dateTime());
    case Type::Logical:
        // Only the exact text "true" is true; "TRUE" gives false.
        return isText ? value.text() == u"true" : value.logical();
    default:
        return storable(value.toString());
    }
}

Value Column::fitted(const Value& value) const {
    Value own = converted(value);
    if (m_type == Type::Number || m_type == Type::Integer)
        return own.number().rounded(m_scale);
    if (m_type != Type::Text)
        return own;
    const QString text = own.text();
    // A UTF-16 unit takes at most two Big5 bytes, so for width 10 up to five units fit without
    // being measured. Text that ends in a blank goes on to be trimmed even when it fits.
    if (!text.endsWith(u' ') && (text.size() * 2 <= m_width || big5::width(text) <= m_width))
        return own;
    return big5::trimEnd(big5::left(text, m_width));
}

bool Column::holds(const Value& value) const {
    switch (m_type) {
    case Type::Text: {
        const QString text = value.toString();
        return text.size() * 2 <= m_width || big5::width(big5::trimEnd(text)) <= m_width;
    }
    case Type::Number:
    case Type::Integer:
        // Rounding comes first, because it can add a whole digit: 99.999 at scale 2 becomes
        // 100.00, which width 2 does not hold.
        return holdsNumber(fitted(value).number());
    case Type::Date:
    case Type::DateTime:
        return inCalendar(value.date());
    default:
        return true;
    }
}

bool Column::holdsNumber(Decimal number) const {
    if (m_type == Type::Integer)
        return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
    const int whole = number.wholeDigits();
    // The second limit counts the number's own decimals, the third the column's scale. At scale 4
    // the third admits 14 whole digits (14 + 4 = 18) and refuses 15.
    return whole <= m_width && whole + number.decimals() <= maxDigits && whole + m_scale <= maxScaledDigits;
}

Tag::Tag(Table* table, const char* name, TagKind kind, Columns columns)
    : name(name), kind(kind), columns(std::move(columns)) {
    table->m_tags.push_back(this);
}

Table::Table(QString name, std::initializer_list<const Table*> included) : m_name(std::move(name)) {
    static std::atomic<quint64> made = 0;
    // The first serial is 1, so 0 belongs to no table. The counter is atomic because tables may be
    // made on several threads.
    m_serial = ++made;
    for (const Table* table : included)
        include(*table);
}

void Table::include(const Table& table) {
    const int offset = static_cast<int>(m_columns.size());
    // Nested inclusions are flattened, so that `find` needs no recursion. If a table with B at
    // offset 0 is included after four columns, both B and that table get offset 4, for the table's
    // own indexes already count B's columns.
    for (const Section& section : table.m_included)
        m_included.push_back({section.table, offset + section.offset});
    m_included.push_back({&table, offset});
    m_columns.insert(m_columns.end(), table.m_columns.begin(), table.m_columns.end());
}

const Table& Table::adHoc(const QString& name, const std::vector<ColumnDefinition>& columns) {
    static std::mutex mutex;
    static std::map<QStringList, std::unique_ptr<Table>> known;

    QStringList key{name};
    for (const ColumnDefinition& c : columns)
        key << c.name << QString("%1 %2 %3").arg(static_cast<int>(c.type)).arg(c.width).arg(c.scale);
    // Held until the table is filled, so that no other thread gets it with columns missing.
    const std::scoped_lock lock(mutex);
    std::unique_ptr<Table>& table = known[key];
    if (!table) {
        table = std::make_unique<Table>(name);
        for (const ColumnDefinition& c : columns)
            table->m_owned.push_back(std::make_unique<Column>(table.get(), c.name, c.type, c.width, c.scale));
    }
    return *table;
}

const Table& Table::joining(const std::vector<const Table*>& tables) {
    static std::mutex mutex;
    // Keyed by the addresses in their order, so {a, b} and {b, a} are two shapes, and the tables
    // must live as long as this map.
    static std::map<std::vector<const Table*>, std::unique_ptr<Table>> known;

    const std::scoped_lock lock(mutex);
    std::unique_ptr<Table>& shape = known[tables];
    if (!shape) {
        // An empty list throws std::out_of_range here.
        shape = std::make_unique<Table>(tables.at(0)->name());
        for (const Table* table : tables)
            shape->include(*table);
    }
    return *shape;
}

int Table::find(const Column& column) const {
    if (column.m_table == this)
        return column.m_index;
    // A table included twice is found at its first place.
    for (const Section& section : m_included) {
        if (section.table == column.m_table)
            return section.offset + column.m_index;
    }
    return -1;
}

bool Table::has(const Column& column) const {
    return find(column) >= 0;
}

int Table::indexOf(const Column& column) const {
    const int index = find(column);
    if (index < 0) {
        const QString complaint = column.table().name() + u'.' + column.name() + " is no field of " + m_name;
        throw std::logic_error(complaint.toStdString());
    }
    return index;
}

const Column* Table::findColumn(QStringView name) const {
    const qsizetype dot = name.indexOf(u'.');
    // Without a dot, `dot` is -1 and the whole name is the field; in "quot.rem" the field starts
    // at 5.
    const QStringView field = name.sliced(dot + 1);
    const Column* found = nullptr;
    for (const Column& column : m_columns) {
        if (!sameName(column.name(), field) || (dot >= 0 && !sameName(column.table().name(), name.first(dot))))
            continue;
        if (column.m_table == this)
            return &column;
        // The search goes on after a match in an included table, because own fields stand later in
        // the list and take precedence.
        if (!found)
            found = &column;
    }
    return found;
}

// Searches the table's own tags alone, for `include` copies columns and no tags.
const Tag* Table::findTag(QStringView name) const {
    const auto found = std::ranges::find_if(m_tags, [&](const Tag* tag) { return sameName(tag->name, name); });
    return found == m_tags.end() ? nullptr : *found;
}

} // namespace db
