// The operation log: who did what on which screen.
#pragma once

#include "platform/db/schema.h"

namespace rt {

struct Syszqlog : db::Table {
    Syszqlog() : Table("syszqlog") {}
    db::Date datadate{this, "datadate"};       ///< the workstation's calendar date
    db::Text sysname{this, "sysname", 20};     ///< the screen's caption
    db::Text tradeno{this, "tradeno", 20};     ///< the document's number, or an action text
    db::Text starttime{this, "starttime", 15}; ///< hh:mm:ss
    db::Text cmdname{this, "cmdname", 15};     ///< the action as a word
    db::Text hostid{this, "hostid", 20};
    db::Text osuser{this, "osuser", 20};
    db::Text dbuser{this, "dbuser", 20}; ///< who has logged in
    db::Text okmark{this, "okmark", 15}; ///< empty, START, COMMIT, REVERT or ABORT
    db::Memo rem{this, "rem"};
    db::Text transnote{this, "transnote", 20}; ///< the working date, "/", the caller's note and the run id
};
inline const Syszqlog syszqlog;

struct LogEntry {
    enum class Storage { ByEdition, Local, Server };

    QString caption;  ///< of the screen
    QString document; ///< its number, or an action text
    QString action;   ///< the name of the control; those of the toolbar become words ("savebtn": 存檔)
    QString mark;
    QString note;
    QString remark;      ///< kept in the local table only
    QString tableSuffix; ///< of the server's table
    Storage storage = Storage::ByEdition;
};

/// Writes one row in a transaction of its own, unless logging is off or the local table is missing. A failure is
/// told to the user, and the action that was being logged goes on.
void insertlog(const LogEntry& entry);

/// Makes the log table anew and empty.
void Crtzqlog();
/// Makes the log table when it is missing, and replaces one of the older structure by an empty one.
void prepareLog();

} // namespace rt
