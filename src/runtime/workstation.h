// One run of the program on one workstation: its start and end, its folder, data, date, user and rights.
#pragma once

#include "platform/db/database.h"

#include <optional>

namespace rt {

enum class Load {
    Shutdown = 0,
    StartUp = 1,
    Workspace = 2, ///< a screen opens: the working date is renewed
    Reduced = 3,   ///< a start-up without the operation log and the keyboard layouts
};

struct StartOptions {
    QString folder; ///< the program folder; the current folder when empty
    /// Runs in place of the program when the marker file sysinit.exe lies in the program folder.
    std::function<void()> serviceConsole;
    /// The workstation's clock when empty.
    std::function<QDateTime()> clock;
    /// The data is opened (or created) and the site's copies of the shipped layouts and scripts are brought up to date
    /// (site_copies.h) by `finishStartUp`, or the data on its first use, rather than during the start-up, so that the
    /// main screen can be shown first.
    bool finishLater = false;
};

/// Starts or ends the run; one process may have several runs, one after another. A first start in an empty folder
/// writes the shipped settings and creates the data. Answers false when the service console has run and the program
/// must end. Throws Error when the memory file is damaged or the data cannot be opened (with `finishLater`, then).
bool init(Load load, StartOptions options = {});
/// What a start-up with `finishLater` has left; throws as `init` does.
void finishStartUp();

/// Opened by the start-up, or here on first use and after `closeDatabase`.
db::Database& database();
/// For maintenance that replaces the data. No buffer over it may be left.
void closeDatabase();
bool transactionIsOpen();

/// The working date (_xtoday): the default of documents and the date on prints.
QDate today();
QDateTime now();
/// Tells this run's rows of the operation log from others (_xsysrunid).
QString runId();

/// Who has logged in; all blank while rights control is off. None of it is ever saved.
struct User {
    QString code;           ///< _xnowuser
    QString password;       ///< _xnowpwd, kept for server connections
    QString extension;      ///< _xtelidno: this workstation's telephone
    bool seesCosts = false; ///< _xncostmark
};
User& user();
inline QString userCode() {
    return user().code;
}

/// The rights matrix (_xur) has a cell for each bar of the menu. A cell is ten characters, where '0' denies: open,
/// new, query, edit, delete, print, adjust and three spare ones. A cell that the login has not loaded allows all.
constexpr int rightsColumns = 60;
constexpr int rightsRows = 200;
std::optional<QString> rights(int column, int row);
/// A cell outside the matrix is passed over.
void setRights(int column, int row, const QString& cell);
/// Rights by function code (_xurt), for a screen that is opened without a menu row.
std::optional<QString> functionRights(const QString& code);
void setFunctionRights(const QString& code, const QString& cell);
void clearRights();
/// True when the user may *not* open the function of that cell.
bool isgetright(int column, int row);

QString programFolder();
/// `relative` in the program folder, with either slash and in whatever letter case it exists.
QString programPath(const QString& relative);
/// The file that a typed or stored path means, with either slash and in any letter case. A relative path is looked
/// for in the program folder and then along the search path; when it is nowhere, it lies in the program folder.
/// \zqtools is what ships inside the program, and a drive X: is the folder drives/X of the program folder.
QString resolvePath(const QString& text);
/// The same, but only when the file or folder exists.
std::optional<QString> findFile(const QString& text);
/// The path of a file named `name` in a typed folder, whose separator at the end may be there or not; an empty folder
/// leaves the name alone.
QString inFolder(const QString& folder, const QString& name);
/// A file as it ships inside the program: "rpt/rpquot.json", "SMP". Read it like any other.
QString shippedPath(const QString& relative);
/// The temporary folder, made when it is missing.
QString tempFolder();

} // namespace rt
