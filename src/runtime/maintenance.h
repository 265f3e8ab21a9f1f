// What the maintenance panel and the screens built on it share: packing, and where a structure update finds its rows.
#pragma once

#include "platform/db/dataset.h"

#include <functional>
#include <map>

namespace rt {

using Tables = std::vector<const db::Table*>;

/// On a server too, the folder `data` stands for the firm's data wherever a folder is asked for.
QString dataFolder();
QString backupFolder();
/// Also through links, and however the two are spelt.
bool isSameFolder(const QString& one, const QString& other);

/// Empties the tables, all or none.
void emptyTables(const Tables& tables);
/// Packs the data and rebuilds the indexes of each table, telling `done` how many are finished. It takes exclusive
/// use, and so may throw db::InUse.
void packAndReindex(const Tables& tables, const std::function<void(int count)>& done);

/// Whether the answer in the panel's box is BAK\, which carries the present rows over by way of the backup folder.
bool keepsPresentRows(const QString& answer);
/// The folder's rows, each file checked whole (see db::DataSet::inFolder). Files of text that no record checks are
/// taken only when the clerk says yes to a question that names the folder, and the files if it has a record that does
/// not list them; null when the clerk says no.
std::unique_ptr<db::DataSet> askedDataIn(const QString& folder);
/// The rows that any other answer names: SMP\ is the sample firm, and a relative folder lies in the data folder.
/// Throws Error for the data folder itself, and for a folder without sound data; null when the clerk would not take
/// a folder whose files cannot be checked.
std::unique_ptr<db::DataSet> updateSource(const QString& answer);
/// The company's lines that the sample firm brings besides its rows, for a site that has not named its own yet, by
/// their names in the memory file ("_xtitle"),
/// from its `company.txt` (a name, a tab and the text, a line). None for any other answer; of the saved texts only
/// the company's own are taken.
std::map<QString, QString> sampleCompanyLines(const QString& answer);

} // namespace rt
