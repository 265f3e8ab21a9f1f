// What differs between the engines in the text of a statement and in the form of a stored value.
#pragma once

#include "platform/db/row.h"

#include <QVariant>

namespace db {

/// A statement and the values bound to its question marks.
struct Sql {
    QString text;
    QVariantList values;
    QString table; ///< named in the message of a refusal
};

class Dialect {
public:
    virtual ~Dialect() = default;

    virtual QString identityType() const = 0;
    /// The declared type, which says enough for `definition` to read the field back from it.
    virtual QString typeOf(const Column& column) const = 0;
    virtual ColumnDefinition definition(const QString& name, const QString& type) const = 0;

    virtual QVariant encode(const Column& column, const Value& value) const = 0;
    /// What to select, so that `decode` can read it.
    virtual QString selected(const Column&, const QString& field) const { return field; }
    /// Null, as an outer join gives it, is the blank value.
    virtual Value decode(const Column& column, const QVariant& stored) const = 0;
    /// A number field in a form that can be compared with another of `scale` decimals, which are at least its own.
    virtual QString atScale(const Column&, const QString& field, int /*scale*/) const { return field; }

    /// The function that gives the place of one text in another, 0 when it is not there.
    virtual QString positionFunction() const = 0;
    /// What follows a text to test it against a bound pattern with regard to case, and a pattern of % and _ for it.
    virtual QString patternTest() const = 0;
    virtual QString pattern(const QString& like) const { return like; }
    /// Whether every index ends in the row's identity without being told.
    virtual bool indexesEndInIdentity() const = 0;
    /// What an INSERT ends with for the new identity to be known.
    virtual QString returningIdentity() const = 0;

    /// The names of all tables and indexes, and whether each is a table, in the order of their making.
    virtual Sql listObjects() const = 0;
    /// The name and declared type of each field, in stored order.
    virtual Sql listFields(const QString& table) const = 0;
};

} // namespace db
