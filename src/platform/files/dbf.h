// Table files (.dbf) in Big5, as they come from outside: the postal list, the address dictionary, the telephone host's
// status tables. A file that is missing, cut short or malformed throws Error.
#pragma once

#include "platform/core/value.h"

#include <QFile>

#include <vector>

namespace files {

struct DbfField {
    enum class Type : char {
        Text = 'C',
        Number = 'N',
        Float = 'F',
        Date = 'D',
        Logical = 'L',
        Integer = 'I',
        DateTime = 'T',
        Currency = 'Y',
        Double = 'B',
    };

    QString name;           ///< at most 10 characters; in lower case when read
    Type type = Type::Text; ///< a file may have others, such as memos, which are read as blank text
    int width = 0;          ///< in bytes
    int decimals = 0;
};

struct DbfTable {
    std::vector<DbfField> fields;
    std::vector<std::vector<Value>> rows; ///< each in the order of `fields`

    /// The place of a field, named in any letter case.
    std::optional<size_t> find(const QString& name) const;
};

/// The most values (rows times fields) that a file may hold, as the README says; its size is bounded by
/// os::largestImport. A file of more is refused whole.
constexpr qint64 mostDbfValues = 1'000'000;

/// The rows in stored order, without those marked deleted. Texts lose their trailing blanks.
DbfTable readDbf(const QString& path);
DbfTable parseDbf(QByteArrayView file);

/// The rows of a file that another program keeps writing, read from the disk one at a time: a file of any size takes
/// little memory, and a row that cannot be read costs that row alone.
class DbfRows {
public:
    /// Reads the head. Throws Error, naming the file, when it will not open or is no table.
    explicit DbfRows(const QString& path);

    const std::vector<DbfField>& fields() const { return m_shape.fields; }
    std::optional<size_t> find(const QString& name) const { return m_shape.find(name); }
    /// The rows that the head counts, those marked deleted among them, but never more than the file holds whole.
    qint64 count() const { return m_count; }
    /// Whether the last row that the head counts is cut short, and so is not among them.
    bool lastRowCut() const { return m_lastRowCut; }
    /// The bytes of one row.
    qint64 rowLength() const { return m_rowLength; }
    /// The next row read is the one at `index`, from 0.
    void seek(qint64 index) { m_next = std::clamp<qint64>(index, 0, m_count); }
    /// Reads the values of these fields alone, by their places; the others stay blank.
    void readOnly(std::vector<size_t> places) { m_only = std::move(places); }
    /// The next row not marked deleted, in the order of `fields`; false after the last, or where the file ends early.
    /// A row that holds a value that cannot be read, such as text that is not Big5, is passed over and counted.
    bool next(std::vector<Value>& row);
    qint64 unreadable() const { return m_unreadable; }

private:
    QFile m_file;
    DbfTable m_shape;
    std::vector<size_t> m_only;
    std::vector<qint64> m_at; ///< where each field begins in a row
    QByteArray m_block;       ///< rows read at once, from `m_blockFirst`
    qint64 m_blockFirst = 0;
    qint64 m_firstRowAt = 0;
    qint64 m_rowLength = 0;
    qint64 m_count = 0;
    qint64 m_next = 0;
    qint64 m_unreadable = 0;
    bool m_lastRowCut = false;
};

/// Replaces the file, all or nothing. Texts are cut to their fields, and only Text and Date fields can be written.
void writeDbf(const QString& path, const DbfTable& table);

/// The fields of a file, read from its head alone.
std::vector<DbfField> dbfFields(const QString& path);

/// The fields of a file to which appendToDbf can add a row, read from its head. Throws Error, naming the file, when
/// it cannot: the head counts rows that the file does not hold, or the file ends in a row cut short.
std::vector<DbfField> appendableFields(const QString& path);

/// Adds a row to a file that others use too, in place, so that they may keep it open: after the last whole row that
/// the file holds, which its writer may not have counted yet, and counts them all. Fields that `values` does not name
/// are blank; one that the file lacks is an error, and so is a file to which appendableFields cannot add. Our
/// workstations take turns; an index file is not updated.
void appendToDbf(const QString& path, const std::vector<std::pair<QString, Value>>& values);
/// Adds the same row to each file in turn, so that it stands in all of them or in none: where one cannot take it, as
/// when its writer is half-way through a row of its own, the row already added to the others is marked deleted, and
/// the error names that file.
void appendToEachDbf(const QStringList& paths, const std::vector<std::pair<QString, Value>>& values);

} // namespace files
