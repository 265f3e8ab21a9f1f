// Table declarations: a table is a struct whose members are its fields and tags, so a misspelt field does not compile.
//
//     struct Qitem : db::Table {
//         Qitem() : Table("qitem") {}
//         db::Text quotno{this, "quotno", 10};
//         db::Integer pkno{this, "pkno"};
//         db::Tag qitempk{this, "qitempk", db::Unique, {quotno, pkno}};
//     };
//
// The same form declares the shape of rows that are never stored, such as those of a report.
#pragma once

#include "platform/core/value.h"

#include <functional>
#include <memory>
#include <vector>

namespace db {

class Table;
class Tag;

enum class Type { Text, Memo, Number, Integer, Date, DateTime, Logical };

/// A field of a table, whatever its type. It lives as long as its table, and is known by its address.
class Column {
public:
    Column(Table* table, QString name, Type type, int width = 0, int scale = 0);
    Column(const Column&) = delete;
    Column& operator=(const Column&) = delete;

    const Table& table() const { return *m_table; }
    const QString& name() const { return m_name; }
    Type type() const { return m_type; }
    /// In Big5 bytes for text; for a number, the digits that its whole part may have.
    int width() const { return m_width; }
    int scale() const { return m_scale; }

    Value blank() const;
    /// `value` in this field's kind, neither cut nor rounded. A number or date becomes its plain text and the reverse.
    /// NUL becomes a blank and what is no Unicode character U+FFFD, because the engines cannot keep them.
    Value converted(const Value& value) const;
    /// `value` as this field keeps it: text cut to the width and without trailing blanks (memos are kept whole), a
    /// number rounded to the scale. A number too wide stays as it is and fails the write.
    Value fitted(const Value& value) const;
    /// Whether `value` can be stored without losing characters or whole digits.
    bool holds(const Value& value) const;

private:
    friend class Table;
    bool holdsNumber(Decimal number) const;

    const Table* m_table;
    QString m_name;
    Type m_type;
    int m_width;
    int m_scale;
    int m_index;
};

using ColumnRef = std::reference_wrapper<const Column>;
using Columns = std::vector<ColumnRef>;

/// A field that is read and written as a T.
template <class T>
struct Field : Column {
    using Column::Column;
};

struct Text : Field<QString> {
    Text(Table* table, const char* name, int width) : Field(table, name, Type::Text, width) {}
};
struct Memo : Field<QString> {
    Memo(Table* table, const char* name) : Field(table, name, Type::Memo) {}
};
struct Number : Field<Decimal> {
    Number(Table* table, const char* name, int width, int scale = 0) : Field(table, name, Type::Number, width, scale) {}
};
struct Integer : Field<int> {
    Integer(Table* table, const char* name) : Field(table, name, Type::Integer, 10) {}
};
struct Date : Field<QDate> {
    Date(Table* table, const char* name) : Field(table, name, Type::Date) {}
};
struct DateTime : Field<QDateTime> {
    DateTime(Table* table, const char* name) : Field(table, name, Type::DateTime) {}
};
struct Logical : Field<bool> {
    Logical(Table* table, const char* name) : Field(table, name, Type::Logical) {}
};

enum TagKind {
    Plain,
    Unique,  ///< refuses a second row with the same key
    Private, ///< an index of our own, for a look-up or an order that no named tag serves
};

/// An index. Its name is unique within its table only.
class Tag {
public:
    Tag(Table* table, const char* name, TagKind kind, Columns columns);
    Tag(Table* table, const char* name, Columns columns) : Tag(table, name, Plain, std::move(columns)) {}
    Tag(const Tag&) = delete;
    Tag& operator=(const Tag&) = delete;

    const QString name;
    const TagKind kind;
    const Columns columns;
};

struct ColumnDefinition {
    QString name;
    Type type = Type::Text;
    int width = 0;
    int scale = 0;
};

/// The fields and tags of a table, or the shape of rows in memory. It must outlive its rows: declare it static.
class Table {
public:
    /// A shape may include whole tables beside its own fields; its rows then answer to their fields too.
    explicit Table(QString name, std::initializer_list<const Table*> included = {});
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    /// A shape known only at run time. Equal definitions give the same table, which lives as long as the program.
    static const Table& adHoc(const QString& name, const std::vector<ColumnDefinition>& columns);
    /// The shape of a join, which includes `tables` in that order. It lives as long as the program.
    static const Table& joining(const std::vector<const Table*>& tables);

    const QString& name() const { return m_name; }
    /// Unique among all tables that the program ever makes, where an address may be taken again.
    quint64 serial() const { return m_serial; }
    /// In stored order; the fields of included tables come first.
    const Columns& columns() const { return m_columns; }
    const std::vector<const Tag*>& tags() const { return m_tags; }

    bool has(const Column& column) const;
    /// Throws std::logic_error for a field of another table.
    int indexOf(const Column& column) const;
    /// By name in any letter case: own fields first, then those of included tables in order. "quot.rem" names one
    /// table's. Null when there is none.
    const Column* findColumn(QStringView name) const;
    const Tag* findTag(QStringView name) const;

private:
    friend class Column;
    friend class Tag;
    void include(const Table& table);
    int find(const Column& column) const;

    struct Section {
        const Table* table;
        int offset;
    };
    QString m_name;
    quint64 m_serial;
    Columns m_columns;
    std::vector<Section> m_included;
    std::vector<const Tag*> m_tags;
    std::vector<std::unique_ptr<Column>> m_owned; // the fields of an ad hoc table
};

} // namespace db
