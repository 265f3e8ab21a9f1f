// The SQL functions that the indexes of a SQLite file use, for any handle that writes to it.
#pragma once

struct sqlite3;

namespace db {

/// Adds big5(text), by which text is ordered.
void addFunctions(sqlite3* handle);

} // namespace db
