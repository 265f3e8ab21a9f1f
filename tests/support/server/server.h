// A real server for server mode: the tests' PostgreSQL, through its ODBC driver under the name that the program asks
// for.
//
//     if (!test::connectToServer())
//         GTEST_SKIP() << "needs the PostgreSQL server";
//     rt::server().run("create temporary table goods (goodno varchar(20))");
#pragma once

#include "runtime/server.h"

namespace test {

/// Makes it the shared connection of the run, which must have started. Temporary tables vanish with that run.
/// False when the tests run on SQLite; throws Error when the connection fails.
bool connectToServer();
/// Its name, for a connection of the test's own as the user "quentrel" to the database "postgres".
QString serverName();

} // namespace test
