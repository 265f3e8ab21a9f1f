/*
 * Gives the ODBC driver manager a driver list of its own and then opens the program's shared
 * connection to the PostgreSQL server that the environment names.
 */
#include "support/server/server.h"

#include "platform/os/files.h"
#include "support/data/temporary_data.h"

namespace test {

bool connectToServer() {
    if (!onPostgres())
        return false;
    static const QTemporaryDir drivers; // the driver manager remembers where it first looked
    os::writeFile(drivers.filePath("odbcinst.ini"), "[SQL SERVER]\nDriver=psqlodbcw.so\n");
    // Must come before the connection, since the driver manager looks up "SQL SERVER" in this
    // folder.
    qputenv("ODBCSYSINI", drivers.path().toLocal8Bit());

    rt::connectionId() = rt::connectServer(serverName(), "postgres", "quentrel", {});
    if (rt::connectionId() == rt::serverFailed)
        throw Error("The ODBC driver cannot reach the test server");
    return true;
}

QString serverName() {
    return qEnvironmentVariable("QUENTREL_TEST_POSTGRES");
}

} // namespace test
