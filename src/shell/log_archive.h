// Moves an operation log that has grown large into a comma-separated file in the folder upd.
#pragma once

#include <QString>

#include <functional>

namespace shell {

constexpr int mostLogRows = 10000;

/// Does nothing while logging is off or the log has at most `mostLogRows` rows. A file of the same hour is added to.
/// Throws Error when the file cannot be written; the log then keeps its rows.
/// The rows and the file are one step: the file is written aside, the rows are deleted, and then it takes its place.
/// An archive cut short at any point is finished or forgotten by the next one, so that every row is archived once.
void archiveLog();
/// Is told of each step of an archive as it is done: "written" once the file is written aside, "deleted" once the
/// rows are deleted. For the tests of an archive that is cut short there.
void watchArchiveSteps(std::function<void(const QString& step)> watcher);

} // namespace shell
