// Reads the .dbf table files that others hand us.
#pragma once

#include <QHash>
#include <QString>

#include <vector>

namespace os {

/// Trimmed texts by lower-case field name.
using DbfRecord = QHash<QString, QString>;

/// The records that are not marked deleted. The file may have any extension; its texts are Big5, or else UTF-8.
/// Throws Error when it is no such table.
std::vector<DbfRecord> readDbf(const QString& path);

} // namespace os
