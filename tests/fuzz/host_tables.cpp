// The telephone host's status tables, which the host writes while the program reads them and adds its dial requests.
#include "contact/host.h"
#include "harness.h"
#include "platform/os/files.h"

#include <QDateTime>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QTemporaryDir folder;
    static const QString host = folder.path() + u'/';
    return feed(data, size, [](QByteArrayView bytes) {
        for (const char* table : {"fstatus.dbf", "tfstatus.dbf"})
            os::writeFile(host + table, bytes.toByteArray());
        contact::firstWaitingCall(host, "");
        contact::firstWaitingCall(host, "12");
        contact::requestDial(host, "12", "02-2345-6789", QDateTime(QDate(2026, 12, 28), QTime(9, 30)));
        contact::firstWaitingCall(host, "12");
    });
}
