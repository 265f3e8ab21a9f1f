// Server mode: statements and look-ups on a database server over ODBC, through connections known by their handles.
#pragma once

#include "platform/odbc/connection.h"

#include <functional>
#include <map>
#include <optional>
#include <variant>

namespace rt {

/// The handle of a connection that could not be made, and the result of an operation that failed.
constexpr int serverFailed = -1;

/// A positive handle, or `serverFailed`. The driver is the one registered as "SQL SERVER".
int connectServer(const QString& server, const QString& database, const QString& user, const QString& password);
/// The same as the user who has logged in.
int getcnt(const QString& server, const QString& database);
void disconnectServer(int handle);
/// Also at the end of the run.
void disconnectServers();

/// The handle of the shared connection (_xconnectionid); 0 until somebody sets it.
int& connectionId();
/// Throws odbc::Failure when the handle names no connection.
odbc::Connection& server(int handle = connectionId());

/// While it lives, the statements that the operations below send are those of the site script that called one: each
/// is cancelled when the script's time is up, and the script ends as one that ran too long. A statement that the
/// program sends meanwhile, from a message box or a timer, keeps no bound, and neither does any other.
class ScriptsStatements {
public:
    ScriptsStatements();
    ~ScriptsStatements();
    ScriptsStatements(const ScriptsStatements&) = delete;
    ScriptsStatements& operator=(const ScriptsStatements&) = delete;

private:
    int m_outer;
};

/// Runs a statement on the shared connection. When the server refuses it, tells the user and gives nothing.
std::optional<odbc::Result> sqlrun(const QString& statement, const std::vector<Value>& values = {});

enum class Transactions { Automatic = 1, Manual = 2 };
/// Both try as often as is set, and tell the user when they give up. They answer 1 or `serverFailed`.
/// A switch to automatic rolls back what was not committed. Within a site script's call the tries end with the
/// script's time, and the script ends as one that ran too long.
int sqlsettrans(int handle, Transactions mode);
int sqlsetcomi(int handle);

/// While it lives a site script runs. When it ends, by finishing, by an error or at its time, a transaction that began
/// meanwhile on a server connection and is still open is rolled back, the connection goes back to the mode of
/// transactions that it had before (automatic for one that the script made), and the log says so: what the program or
/// a later script sends next is then neither held back from the other workstations nor lost with the connection. A
/// connection whose transaction cannot be rolled back is closed.
class ScriptsTransactions {
public:
    /// `script` names it in the log.
    explicit ScriptsTransactions(QString script);
    ~ScriptsTransactions();
    ScriptsTransactions(const ScriptsTransactions&) = delete;
    ScriptsTransactions& operator=(const ScriptsTransactions&) = delete;

private:
    struct Before {
        Transactions mode;
        int begun;
    };
    QString m_script;
    std::map<int, Before> m_before; // by handle
};

struct ServerKey {
    QString field;
    Value value;
};
/// `resultField` of the first row of `table` that has all the keys, or the blank of its type. A text that is blank
/// comes as one blank, and so does the answer when the tries are used up or the user ends them with Tab.
/// `selectList` is SQL and so must never hold typed text; the values may.
Value getsqlname(const QString& table, const std::vector<ServerKey>& keys, const QString& selectList,
                 const QString& resultField);

/// How a read of the server failed; its number is the one that the note of a retry shows.
enum class Miss { NoField = 1, NoRows = 2, Refused = 3 };
/// Reads until `read` gives a value, showing the note "遠端存取中.........#<miss>" after each failure, as often as
/// string 1 positions 101 to 103 say (0 without end) or until the user presses Tab; then one blank. Within a site
/// script's call the tries and the waits between them count as the script's time, and end with it: the script then
/// ends as one that ran too long.
Value readRetried(const std::function<std::variant<Value, Miss>()>& read);

/// What keeping the parameter strings in the server's table `sysinit` comes to.
enum class MarkSaved { Stored = 1, LookUpFailed = -1, UpdateFailed = -2, InsertFailed = -3, NoSuchString = -4 };
enum class MarksLoaded { Loaded = 1, LookUpFailed = -1, NoRow = -2 };
/// `mark` names the string: "sysmark", "sysmark2" and so on.
MarkSaved savesqlmark(const QString& program, const QString& mark);
/// Into memory only.
MarksLoaded getsqlmark(const QString& program);

/// The SQL servers that the workstation can see, sorted; one empty name when there is none.
QStringList GetSQLServersList();
/// The same from what the drivers answered.
QStringList serversOffered(const QStringList& replies, const QString& computerName);

} // namespace rt
