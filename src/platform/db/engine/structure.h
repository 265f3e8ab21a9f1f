// The steps of a build, which the builder and the copier share.
#pragma once

#include "platform/db/builder.h"
#include "platform/db/engine/connection.h"

namespace db {

constexpr auto finishedNote = "Finished.";

/// Replaces the catalogue's tables by empty ones within the open transaction, with all notes but the last.
void buildTables(Connection& connection, const Catalog& catalog, const Notes& notes);

} // namespace db
