/*
 * Reads a table through Shapelib while steering which file the library opens. readDbf stores the
 * encoded path in a thread-local variable and passes in a hook that ignores the name asked for and
 * opens that path. Reads on different threads therefore do not disturb each other.
 */
#include "platform/os/dbf.h"

#include "platform/core/big5.h"
#include "platform/core/error.h"

#include <QFile>

#include <shapefil.h>

namespace os {
namespace {

// Shapelib puts its own extensions on a name, so it is given a made-up one, and its request is served from here.
thread_local QByteArray wantedFile;

SAFile openWanted(const char* name, const char* access) {
    // Shapelib also asks for a companion .cpg file; without this refusal it would be given the
    // table itself.
    if (!QByteArrayView(name).endsWith(".dbf"))
        return nullptr;
    SAHooks standard;
    SASetupDefaultHooks(&standard);
    return standard.FOpen(wantedFile.constData(), access);
}

QString decoded(const char* bytes) {
    const QByteArray text(bytes);
    return big5::decode(text).value_or(QString::fromUtf8(text)).trimmed();
}

} // namespace

std::vector<DbfRecord> readDbf(const QString& path) {
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = openWanted;
    // Silences Shapelib's own messages; failures are noticed by the return values below.
    hooks.Error = [](const char*) {};
    wantedFile = QFile::encodeName(path);
    const std::unique_ptr<DBFInfo, decltype(&DBFClose)> table(DBFOpenLL("table.dbf", "rb", &hooks), DBFClose);
    const Error unreadable("無法讀取資料檔 " + path);
    if (!table)
        throw unreadable;

    std::vector<DbfRecord> records;
    for (int index = 0; index < DBFGetRecordCount(table.get()); ++index) {
        if (!DBFReadTuple(table.get(), index))
            throw unreadable;
        if (DBFIsRecordDeleted(table.get(), index))
            continue;
        DbfRecord& record = records.emplace_back();
        for (int field = 0; field < DBFGetFieldCount(table.get()); ++field) {
            char name[XBASE_FLDNAME_LEN_READ + 1] = {};
            DBFGetFieldInfo(table.get(), field, name, nullptr, nullptr);
            // Two fields whose names differ only in case share one entry, and the later one wins.
            record[QString::fromLatin1(name).toLower()] = decoded(DBFReadStringAttribute(table.get(), index, field));
        }
    }
    return records;
}

} // namespace os
