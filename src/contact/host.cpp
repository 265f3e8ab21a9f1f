#include "contact/host.h"

#include "contact/numbers.h"
#include "platform/files/dbf.h"

#include <QFileInfo>

namespace contact {
namespace {

/// Equal over the length of the shorter, so that an empty extension agrees with all.
bool agrees(const QString& a, const QString& b) {
    const qsizetype length = std::min(a.size(), b.size());
    return a.left(length) == b.left(length);
}

} // namespace

QString hostFolder() {
    return setting::hostFolder.trimmed();
}

std::optional<QString> firstWaitingCall(const QString& folder, const QString& extension) {
    const QString path = folder + "fstatus.dbf";
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    files::DbfTable table;
    try {
        table = files::readDbf(path);
    } catch (const Error&) {
        return std::nullopt; // the host may hold it for a moment; the next tick reads it again
    }
    const auto callid = table.find("callid"), telidno = table.find("telidno"), wstatus = table.find("wstatus"),
               datem = table.find("datem");
    if (!callid || !telidno || !wstatus)
        return std::nullopt;
    const QString wanted = extension.trimmed();
    const std::vector<Value>* first = nullptr;
    for (const auto& row : table.rows) {
        if (row[*wstatus].toString().trimmed() != "1" || !agrees(row[*telidno].toString().trimmed(), wanted))
            continue;
        // Of equal `datem` the row stored first is taken.
        if (!first || (datem && row[*datem] < (*first)[*datem]))
            first = &row;
    }
    return first ? (*first)[*callid].toString().trimmed() : QString();
}

QString keypadStep(const QString& box, int step) {
    const QString text = box.trimmed();
    qsizetype digits = 0;
    while (digits < text.size() && digits < 13 && text[digits].isDigit())
        ++digits;
    const qint64 stepped = text.left(digits).toLongLong() + step;
    return QString::number(std::max<qint64>(stepped, 0));
}

void requestDial(const QString& folder, const QString& extension, const QString& number, const QDateTime& moment) {
    const QString calls = folder + "fstatus.dbf", requests = folder + "tfstatus.dbf";
    if (!QFileInfo(calls).isFile() || !QFileInfo(requests).isFile())
        throw Error("撥號主機設定錯誤,請檢查");
    const QString dialled = QString(number).remove(u'-').trimmed();
    if (dialled.isEmpty())
        return;
    const std::vector<std::pair<QString, Value>> row{{"callid", dialled},
                                                     {"telidno", extension},
                                                     {"wstatus", QString("2")},
                                                     {"datadate", moment.date()},
                                                     {"ttime", shortTime(moment)}};
    // Both tables are asked first, so that a request is written into both or neither.
    for (const QString& table : {calls, requests}) {
        const files::DbfTable shape{files::dbfFields(table)};
        for (const auto& [name, value] : row)
            if (!shape.find(name))
                throw Error("撥號主機設定錯誤,請檢查");
    }
    files::appendToDbf(calls, row);
    files::appendToDbf(requests, row);
}

} // namespace contact
