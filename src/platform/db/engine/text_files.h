// The text form of a data set.
#pragma once

#include "platform/db/dataset.h"

namespace db {

/// It has no tables when the folder has no such files.
std::unique_ptr<DataSet> textFilesIn(const QString& folder);

} // namespace db
