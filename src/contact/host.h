// The telephone host's status tables fstatus.dbf and tfstatus.dbf, in the folder that the settings name: the calls
// that wait for an extension, and the dial requests of this workstation. The host owns them; nothing here creates one.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace contact {

/// The host's folder as set.
QString hostFolder();
/// The table of that name in the folder, which is typed like any other path: with either slash or none at its end,
/// and when relative, in the program folder.
QString hostTable(const QString& folder, const QString& name);

/// The most rows of fstatus that a tick reads, once a second, and the most bytes that they may take: the latest rows,
/// where the host has let the table grow beyond them. A call that waits is one of the latest.
inline constexpr qint64 mostHostRows = 20'000;
inline constexpr qint64 mostHostBytes = 2 << 20;

/// The number of the first call that waits for the extension (`wstatus` 1), by `datem`; an empty extension takes every
/// extension's. Empty when none waits; nothing when the table is missing or its head cannot be read. A row that
/// cannot be read is passed over, and the rows before the latest `mostHostRows`, or before the latest that fit in
/// `mostHostBytes`, are not read. What was wrong with the table, naming it, goes into `fault`, which is emptied when
/// nothing was.
std::optional<QString> firstWaitingCall(const QString& folder, const QString& extension, QString* fault = nullptr);

/// The dialler's "*" (1) and "#" (-1): the number that the box begins with, one up or down, as a whole number without
/// leading zeros; "#" gives "0" rather than a number below 1.
QString keypadStep(const QString& box, int step);

/// Asks the host to dial the number for the extension: one row in fstatus, then the same in tfstatus. A number that is
/// blank once its dashes are gone asks nothing. Throws Error "撥號主機設定錯誤,請檢查" when a table is missing.
void requestDial(const QString& folder, const QString& extension, const QString& number, const QDateTime& moment);

} // namespace contact
