/*
 * Writes one row for an action on a screen, to the local table or to the server's, and makes or
 * empties the local table. insertlog picks the storage and turns an Error into a warning; both
 * writers take their values from rowOf. Local rows need the table to exist, which prepareLog sees
 * to.
 */
#include "runtime/log.h"

#include "platform/db/builder.h"
#include "platform/os/machine.h"
#include "runtime/messages.h"
#include "runtime/server.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

namespace rt {
namespace {

QString actionWord(const QString& control) {
    static const std::map<QString, std::pair<const char*, const char*>> words{
        {"NEWBTN", {"新增", "New"}},    {"SEABTN", {"查詢", "Inquiry"}},     {"EDITBTN", {"修改", "Modify"}},
        {"DELBTN", {"刪除", "Delete"}}, {"SAVEBTN", {"存檔", "Save"}},       {"ABORTBTN", {"放棄", "Abort"}},
        {"PRNBTN", {"列印", "Print"}},  {"SHOWBTN", {"調整", "Adjustment"}},
    };
    // The name is matched without regard to case or outer blanks, so "savebtn" finds SAVEBTN. One
    // that is not listed comes back as it was given.
    const auto found = words.find(control.trimmed().toUpper());
    return found == words.end() ? control : tr(found->second.first, found->second.second);
}

QString noteOf(const LogEntry& entry) {
    return today().toString("yyyyMMdd") + '/' + entry.note + runId();
}

db::Row rowOf(const LogEntry& entry) {
    // One reading of the clock serves both date and time, so a row written around midnight cannot
    // pair the old day with the new time.
    const QDateTime time = now();
    return db::Row(syszqlog)
        .set(syszqlog.datadate, time.date())
        .set(syszqlog.sysname, entry.caption)
        .set(syszqlog.tradeno, entry.document)
        .set(syszqlog.starttime, time.toString("HH:mm:ss"))
        .set(syszqlog.cmdname, actionWord(entry.action))
        .set(syszqlog.hostid, os::hostName())
        .set(syszqlog.osuser, os::userName())
        .set(syszqlog.dbuser, userCode())
        .set(syszqlog.okmark, entry.mark)
        .set(syszqlog.rem, entry.remark)
        .set(syszqlog.transnote, noteOf(entry));
}

void writeLocally(const LogEntry& entry) {
    if (!database().hasTable(syszqlog))
        return;
    db::Transaction transaction(database());
    transaction.insert(rowOf(entry));
    transaction.commit();
}

void writeToServer(const LogEntry& entry) {
    // The entry's suffix goes before the saved one: "a" gives syszqlog_a, and none at all gives
    // the plain name. The name becomes part of the statement's text, as SQL takes no parameter for
    // a table.
    const QString suffix = (entry.tableSuffix.trimmed().isEmpty() ? saved().logSuffix : entry.tableSuffix).trimmed();
    const QString table = odbc::identifier(suffix.isEmpty() ? syszqlog.name() : syszqlog.name() + '_' + suffix);
    const db::Row row = rowOf(entry);
    // The remark is absent from this list. The ten values below must keep the order of the ten
    // columns.
    const QString statement = "insert into " + table +
                              " (datadate, sysname, tradeno, starttime, cmdname, hostid, osuser, dbuser, okmark,"
                              " transnote) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    if (!sqlrun(statement, {row[syszqlog.datadate].toString("yyyyMMdd"), row[syszqlog.sysname], row[syszqlog.tradeno],
                            row[syszqlog.starttime], row[syszqlog.cmdname], row[syszqlog.hostid], row[syszqlog.osuser],
                            row[syszqlog.dbuser], row[syszqlog.okmark], noteOf(entry)}))
        warn(tr("LOG通道無法建立", "Log connection can not be established"));
}

} // namespace

void insertlog(const LogEntry& entry) {
    using enum LogEntry::Storage;
    if (setting::logging.is('0'))
        return;
    try {
        if (entry.storage == Server || (entry.storage == ByEdition && isServerEdition()))
            writeToServer(entry);
        else
            writeLocally(entry);
    } catch (const Error& error) {
        warn(error.message());
    }
}

void Crtzqlog() {
    prepareLog();
    db::Transaction transaction(database());
    transaction.removeAll(syszqlog);
    transaction.commit();
}

void prepareLog() {
    const db::Table* stored = database().storedTable(syszqlog.name());
    // The remark column tells the structures apart: a stored table without it is built anew.
    if (stored && !stored->findColumn(syszqlog.rem.name()))
        db::build(database(), {syszqlog.name(), {&syszqlog}});
    database().ensureTable(syszqlog);
}

} // namespace rt
