// The backup that keeps a week: <drive>/<folder>/<program code>/1 to 7, from Monday to Sunday.
#pragma once

#include <QString>

#include <optional>

namespace admin {

/// The day folder of a weekday named in English, by its first three letters, or in Chinese: Monday 1 to Sunday 7.
std::optional<int> weekdayNumber(const QString& name);

/// Copies the layouts, data, scripts and settings into today's folder, and ends the program. Answers false, and the
/// program goes on, when there is no folder to copy into.
bool backup7();
/// The same, with the root in its messages between square brackets.
bool backupcld();

} // namespace admin
