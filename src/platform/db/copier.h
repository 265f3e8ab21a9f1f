// The one copier, behind backup, restore, structure update and the sample firm. Whatever stops it, even a kill, its
// target holds either all of the old data or all of the new.
//
//     db::saveCopy(database, "bak");
//     db::replaceData(database, data::catalogs(), *db::DataSet::inFolder("bak"));
#pragma once

#include "platform/db/builder.h"
#include "platform/db/dataset.h"

namespace db {

/// Puts one moment's state of every table, in the structure that it really has, into the folder's quentrel.sqlite.
/// Others may go on working. The folder is made if need be, and its other files are left alone.
void saveCopy(Database& database, const QString& folder);

/// None of them may use the database.
struct CopyHooks {
    /// The builder's notes, for each catalogue in turn.
    Notes notes;
    /// Counts the catalogues' tables: 0 once they are built, and then after each is filled.
    std::function<void(int done, int total)> progress;
    /// May change a row, which is already in its new shape, before it is stored.
    std::function<void(Row& row)> adjust;
};

/// Builds the catalogues anew and fills them from `source`, by the names of tables and fields; rows keep their
/// identity. What the source lacks is empty or blank, and a field that the catalogue lacks is dropped. A table outside
/// the catalogues takes the source's rows if the source has it, and otherwise stays as it is.
///
/// It takes exclusive use, and so may throw InUse. It throws Refusal, naming the table, for a repeated unique key;
/// naming the table, the field and the value as the source holds it, for a value that its field cannot keep as it is
/// (text that means no value of the field's type, a fraction finer than its decimals, text wider than it, or more
/// digits); naming the file for a file of text that is none of this system's tables; and Failure for a source that is
/// this database or has none of the tables.
void replaceData(Database& database, const Catalogs& catalogs, DataSet& source, const CopyHooks& hooks = {});
/// The same with no source: the catalogues' tables are left empty.
void replaceByEmpty(Database& database, const Catalogs& catalogs, const CopyHooks& hooks = {});

} // namespace db
