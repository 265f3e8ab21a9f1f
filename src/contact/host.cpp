/*
 * Reads waiting calls from the telephone host's dBASE tables and writes dial requests into them.
 * Both directions find the tables through hostTable; firstWaitingCall looks for rows with wstatus
 * 1, while requestDial appends rows with wstatus 2, which that search passes over. keypadStep
 * touches no table and only counts a typed number up or down.
 */
#include "contact/host.h"

#include "contact/numbers.h"
#include "platform/files/dbf.h"
#include "runtime/workstation.h"

#include <QFileInfo>

namespace contact {
namespace {

/// Equal over the length of the shorter, so that an empty extension agrees with all.
bool agrees(const QString& a, const QString& b) {
    // 1203 agrees with 12, and 12 with 1203; 13 agrees with neither.
    const qsizetype length = std::min(a.size(), b.size());
    return a.left(length) == b.left(length);
}

} // namespace

QString hostFolder() {
    return setting::hostFolder.trimmed();
}

QString hostTable(const QString& folder, const QString& name) {
    return rt::resolvePath(rt::inFolder(folder, name));
}

std::optional<QString> firstWaitingCall(const QString& folder, const QString& extension, QString* fault) {
    const auto say = [fault](const QString& text) {
        if (fault)
            *fault = text;
    };
    // Emptied at once, so that a missing table returns without a fault text left from an earlier
    // call.
    say({});
    const QString path = hostTable(folder, "fstatus.dbf");
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    std::optional<files::DbfRows> table;
    try {
        table.emplace(path);
    } catch (const Error& error) {
        say(error.message());
        return std::nullopt; // the host may hold it for a moment; the next tick reads it again
    }
    // datem may be absent; then the first matching row in stored order wins.
    const auto callid = table->find("callid"), telidno = table->find("telidno"), wstatus = table->find("wstatus"),
               datem = table->find("datem");
    if (!callid || !telidno || !wstatus) {
        say(QString("無法使用檔案 %1\n檔案中沒有欄位 callid、telidno 或 wstatus").arg(path));
        return std::nullopt;
    }
    std::vector<size_t> read{*callid, *telidno, *wstatus};
    if (datem)
        read.push_back(*datem);
    table->readOnly(read);
    // Rows of 200 bytes give 2097152 / 200 = 10485 rows to read, rows of 100 bytes stop at the
    // limit of 20000, and a row longer than the byte limit still leaves 1.
    const qint64 latest = std::clamp<qint64>(mostHostBytes / table->rowLength(), 1, mostHostRows);
    const qint64 skipped = std::max<qint64>(table->count() - latest, 0);
    table->seek(skipped);
    const QString wanted = extension.trimmed();
    std::vector<Value> row, first;
    while (table->next(row)) {
        if (row[*wstatus].toString().trimmed() != "1" || !agrees(row[*telidno].toString().trimmed(), wanted))
            continue;
        // Of equal `datem` the row stored first is taken.
        if (first.empty() || (datem && row[*datem] < first[*datem]))
            first = row;
    }
    QStringList faults;
    if (table->unreadable() > 0)
        faults << "有無法讀取的列,已略過";
    if (table->lastRowCut())
        faults << "最後一列不完整,已略過";
    if (skipped > 0)
        faults << QString("列數過多,只讀最後 %L1 列").arg(latest);
    if (!faults.isEmpty())
        say(QString("檔案 %1:%2").arg(path, faults.join(";")));
    // An empty text says that the table was read and no call waits, unlike the nullopt of the
    // returns above.
    return first.empty() ? QString() : first[*callid].toString().trimmed();
}

QString keypadStep(const QString& box, int step) {
    const QString text = box.trimmed();
    qsizetype digits = 0;
    // Stopping at 13 digits keeps the number well inside 64 bits. A box without a leading digit
    // counts as 0, so a step of 1 gives 1; 0912 gives 913.
    while (digits < text.size() && digits < 13 && text[digits].isDigit())
        ++digits;
    const qint64 stepped = text.left(digits).toLongLong() + step;
    return QString::number(std::max<qint64>(stepped, 0));
}

void requestDial(const QString& folder, const QString& extension, const QString& number, const QDateTime& moment) {
    const QString calls = hostTable(folder, "fstatus.dbf"), requests = hostTable(folder, "tfstatus.dbf");
    if (!QFileInfo(calls).isFile() || !QFileInfo(requests).isFile())
        throw Error("撥號主機設定錯誤,請檢查");
    const QString dialled = QString(number).remove(u'-').trimmed();
    // This comes after the table check, so a blank number still throws when a table is missing.
    if (dialled.isEmpty())
        return;
    const std::vector<std::pair<QString, Value>> row{{"callid", dialled},
                                                     {"telidno", extension},
                                                     {"wstatus", QString("2")},
                                                     {"datadate", moment.date()},
                                                     {"ttime", shortTime(moment)}};
    // Both tables are asked first, so that a request is written into both or neither.
    for (const QString& table : {calls, requests}) {
        const files::DbfTable shape{files::appendableFields(table)};
        for (const auto& [name, value] : row)
            if (!shape.find(name))
                throw Error("撥號主機設定錯誤,請檢查");
    }
    // The host may begin a row of its own in the second meanwhile.
    files::appendToEachDbf({calls, requests}, row);
}

} // namespace contact
