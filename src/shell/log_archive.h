// Moves an operation log that has grown large into a comma-separated file in the folder upd.
#pragma once

namespace shell {

constexpr int mostLogRows = 10000;

/// Does nothing while logging is off or the log has at most `mostLogRows` rows. A file of the same hour is added to.
/// Throws Error when the file cannot be written; the log then keeps its rows.
void archiveLog();

} // namespace shell
