// Whole sets of tables as the copier reads them: a database on either engine, or a folder of text files.
#pragma once

#include "platform/db/database.h"

namespace db {

class DataSet {
public:
    using PageReader = std::function<void(const Rows&)>;

    /// One moment's state of a database, which it leaves untouched. Throws Failure when it is missing or damaged.
    static std::unique_ptr<DataSet> at(const Location& location);
    /// The folder's quentrel.sqlite, or else its text files, each checked whole (see saveAsText). It may be a folder
    /// of Qt resources (":/SMP"). Throws Failure when it holds neither, or a file that is not whole.
    static std::unique_ptr<DataSet> inFolder(const QString& folder);

    virtual ~DataSet() = default;

    /// Each with the fields that it has here.
    virtual const std::vector<const Table*>& tables() const = 0;
    /// Hands over the rows of one of `tables`, with their identities, in stored order.
    virtual void read(const Table& table, const PageReader& eachPage) = 0;
    /// Null for text files, which name their fields but not the types.
    virtual const Location* location() const { return nullptr; }
    /// False for text files that no record checks whole (see saveAsText): a folder without `checksums.txt`, or a file
    /// that it does not list. Such a file may have lost rows at a line's end, or be another table's under this name.
    virtual bool isChecked() const { return true; }
    /// The names of the files that the record does not list, in a folder that has one.
    virtual QStringList unlisted() const { return {}; }
    /// The file that holds a table of text files; empty for a database.
    virtual QString fileOf(const Table& /*table*/) const { return {}; }

    /// By name in any letter case; null when there is none.
    const Table* findTable(const QString& name) const;
};

/// Writes `<table>.tsv` for each table that has rows, and removes the file of each that has none. `checksums.txt`
/// beside them keeps the rows and the SHA-256 of each file written, and of those that it kept before.
///
/// A file is UTF-8 with tabs between cells. Its first line names the fields, and each further line is a row, with as
/// many cells and its end. Fields that are left out and empty cells are blank; without `row_id` the rows are numbered
/// from 1. Values are written as -12.5, 2024-05-15, 2024-05-15T08:30:00 and true; in text, \t \n \r and \\ stand for
/// what they do in C. Reading the folder refuses, by its name, a file that differs from what `checksums.txt` keeps of
/// it or that it keeps and is gone, an empty file, text that is not UTF-8, a line without its end or with fewer cells
/// than the first, a first line that names a field twice, and a row whose `row_id` does not rise. A file of its first
/// line alone is a table without rows, as a table whose file is absent is.
void saveAsText(DataSet& source, const QString& folder);

} // namespace db
