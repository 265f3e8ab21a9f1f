/*
 * Drives the runtime's server calls, directly and from scripts, against a PostgreSQL server, and
 * checks results, messages, retry notes and log lines. Tests on the Server fixture are skipped
 * when no connection can be made; the last two tests need none. The fixture's goods table is
 * temporary and thus visible to its own connection alone, so a test that must see what was really
 * committed makes an ordinary table and reads it over a second connection. Reading messages() or
 * notes() empties them, so the order of checks counts.
 */
#include "runtime/log.h"
#include "runtime/scripts.h"
#include "support/bounded.h"
#include "support/folder/folder.h"
#include "support/log.h"
#include "support/server/server.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <thread>

using namespace std::chrono_literals;
using rt::Transactions;

namespace {

// What a look-up returns when its query fails or is given up, whatever the type of the field asked
// for.
const Value oneBlank = " ";

struct Server : testing::Test, test::ProgramFolder {
    void SetUp() override {
        // A skip in SetUp also keeps the test's body from running, so the tests may rely on an
        // open connection and a filled goods table.
        if (!test::connectToServer())
            GTEST_SKIP() << "needs the PostgreSQL server";
        // The column types matter to the tests: price holds fifteen digits before the point and
        // four after it, more than a double keeps exactly, and goodname is padded with blanks by
        // the server.
        rt::server().run("create temporary table goods (goodno varchar(20), goodname char(30), price numeric(19, 4),"
                         " lastdate date)");
        // The second row has nulls in place of a name and a price, and its empty QDate is stored
        // as a null date. G'1 carries a quote to show that values are not pasted into the
        // statement.
        rt::server().run("insert into goods values (?, ?, ?, ?), (?, null, null, ?)",
                         {"G'1", "配管", 123456789012345.6789_d, QDate(2024, 2, 29), "G2", QDate()});
    }

    // The statement must return at least one row.
    Value first(const QString& statement) { return rt::server().run(statement).rows.at(0).values().at(0); }

    /// Why a script ended, or "" when it ended well.
    static QString endingOf(rt::Interpreter& interpreter, const QString& source) {
        // Just script::Failure is turned into a reason; another exception passes through and fails
        // the test. The file name given here is the one the log lines are searched for.
        try {
            interpreter.run(source, "prg\\scr_site.js");
            return {};
        } catch (const script::Failure& failure) {
            return failure.reason;
        }
    }

    const QString host = test::serverName();
};

const QString tooLong = "程式執行過久,已被中斷";

} // namespace

TEST_F(Server, ValuesTravelAsParametersAndStayExact) {
    const odbc::Result result = rt::sqlrun("select * from goods order by goodno").value();
    ASSERT_EQ(result.rows.size(), 2u);
    // The price has nineteen significant digits and must come back with every one of them.
    EXPECT_THAT(result.rows[0].values(),
                testing::ElementsAre("G'1", "配管", 123456789012345.6789_d, QDate(2024, 2, 29)));
    // Nulls arrive as the blank value of the column's type: empty text, 0 and an empty date.
    EXPECT_THAT(result.rows[1].values(), testing::ElementsAre("G2", "", 0, QDate()));
    EXPECT_EQ(rt::server().run("delete from goods where goodno = ?", {"G2"}).affected, 1);
    // The row is already gone, so a statement that succeeds may still affect 0 rows; that is
    // different from the failure below, which gives no result at all and shows a message.
    EXPECT_EQ(rt::server().run("delete from goods where goodno = ?", {"G2"}).affected, 0);

    EXPECT_FALSE(rt::sqlrun("select * from nosuch"));
    EXPECT_EQ(messages(), Said{"通道無法建立,請重新進入"});
}

TEST_F(Server, ATypedValueCannotAddToTheConnectionString) {
    rt::user() = {.code = "quentrel ", .password = "a;b}c"};
    // A password containing a semicolon and a brace still connects, and the new connection gets a
    // higher number than the current one.
    EXPECT_GT(rt::getcnt(host, "postgres"), rt::connectionId());
    // Were the text pasted in as it is, its second part would name an existing database and the
    // call could succeed. It fails because the whole text is taken as one database name.
    EXPECT_EQ(rt::getcnt(host, "nosuch;DATABASE=postgres"), rt::serverFailed);
    EXPECT_EQ(rt::getcnt(host, "postgres;Port=5432"), rt::serverFailed);
    EXPECT_EQ(rt::connectServer(host, "postgres", "nobody};UID=quentrel", ""), rt::serverFailed);
    // A plain value stays bare. One with special characters is put in braces and its closing brace
    // doubled: a;b}c becomes {a;b}}c}.
    EXPECT_EQ(odbc::connectionString({{"UID", "amy"}, {"PWD", "a;b}c"}}), "UID=amy;PWD={a;b}}c}");
}

TEST_F(Server, LookUps) {
    EXPECT_EQ(rt::getsqlname("goods", {{"goodno", "G'1"}, {"price", 123456789012345.6789_d}}, "*", "GoodName"), "配管");
    EXPECT_EQ(rt::getsqlname("goods", {{"goodno", "G2"}}, "goodname", "goodname").text(), " ");
    // No row matches, yet the answer is 0 and not a blank, because the type is known from the
    // column of the empty result.
    EXPECT_EQ(rt::getsqlname("goods", {{"goodno", "' or ''='"}}, "price", "price"), Value(0));
    EXPECT_EQ(rt::runCommand("get2sqlname('G2', 'x', 'goods', 'goodno', 'goodname', 'price', 'price')"), 0);
    // A null key gives a blank without asking the server: the table does not exist, and a query
    // would have left the notes that the next line rules out.
    EXPECT_EQ(rt::runCommand("getsqlname(null, 'nosuch', 'goodno', '*', 'price')"), " ");
    EXPECT_EQ(notes(), Said{});

    // A failing query is tried three times, with a note for each try, before the blank is
    // returned.
    EXPECT_EQ(rt::getsqlname("nosuch", {{"goodno", "G2"}}, "*", "price"), oneBlank);
    EXPECT_EQ(notes(), Said(3, "遠端存取中.........#3"));

    // With 000 the tries have no end, so the look-up below stops only when the queued Tab key
    // reaches it. It keeps failing because it selects goodno alone while price is asked for; one
    // note shows that it ended after the first try.
    rt::Setting{'1', 101, 3}.set("000");
    QWidget focus;
    QTimer::singleShot(0, [&] { QTest::keyClick(&focus, Qt::Key_Tab); });
    EXPECT_EQ(rt::getsqlname("goods", {{"goodno", "G2"}}, "goodno", "price"), oneBlank);
    EXPECT_EQ(notes(), Said{"遠端存取中.........#1"});
}

TEST_F(Server, ManualTransactionsKeepOnlyWhatWasCommitted) {
    const int handle = rt::connectionId();
    EXPECT_EQ(rt::sqlsettrans(handle, Transactions::Manual), 1);
    // This delete is committed and stays. The next one, of all rows, is still open when the mode
    // goes back to automatic, and is dropped, which leaves the one row G'1.
    rt::sqlrun("delete from goods where goodno = 'G2'");
    EXPECT_EQ(rt::sqlsetcomi(handle), 1);
    rt::sqlrun("delete from goods");
    EXPECT_EQ(rt::sqlsettrans(handle, Transactions::Automatic), 1);
    EXPECT_EQ(first("select count(*) from goods"), Value(1));

    rt::disconnectServer(handle);
    // The connection is gone, so the call retries until it gives up: nineteen notes, the first of
    // them already numbered 2, and then a single message.
    EXPECT_EQ(rt::sqlsettrans(handle, Transactions::Manual), rt::serverFailed);
    const Said tries = notes();
    EXPECT_EQ(tries.size(), 19);
    EXPECT_EQ(tries.value(0), "通道品質不良,請檢查通道<trans error>.....#    2");
    EXPECT_EQ(messages(), Said{"通道連結不成功(Set Trans. Error),請重存"});
}

TEST_F(Server, ACommitThatTheServerRefusesIsNeverReportedAsDone) {
    // A deferred constraint is checked at commit, not at the insert. The second G2 is therefore
    // accepted at first, and the commit is the call that fails.
    rt::server().run("alter table goods add unique (goodno) deferrable initially deferred");
    rt::sqlsettrans(rt::connectionId(), Transactions::Manual);
    rt::sqlrun("insert into goods (goodno) values ('G2')");
    EXPECT_EQ(rt::sqlsetcomi(rt::connectionId()), rt::serverFailed);
    EXPECT_EQ(messages(), Said{"存檔通道連結不成功(Set Commit. Error),請重存"});

    // Going to automatic mode and back gives a fresh transaction after the refused one. The final
    // count of 3 is G'1, the first G2 and G3; the refused row is not among them.
    EXPECT_EQ(rt::sqlsettrans(rt::connectionId(), Transactions::Automatic), 1);
    rt::sqlsettrans(rt::connectionId(), Transactions::Manual);
    rt::sqlrun("insert into goods (goodno) values ('G3')");
    EXPECT_EQ(rt::sqlsetcomi(rt::connectionId()), 1);
    EXPECT_EQ(first("select count(*) from goods"), Value(3));
}

TEST_F(Server, KeepsParameterStrings) {
    using rt::MarkSaved, rt::MarksLoaded;
    // The table sysinit does not exist yet, so the failure comes at the search for the program's
    // row.
    EXPECT_EQ(rt::savesqlmark("eg", "sysmark"), MarkSaved::LookUpFailed);
    // There is deliberately no column sysmark2, which lets the same save fail in two ways: as an
    // insert while the program has no row, and as an update once it has one.
    rt::server().run("create temporary table sysinit (prgname text, sysmark text, sysmark1 text, sysmark4 text)");
    EXPECT_EQ(rt::getsqlmark("eg"), MarksLoaded::NoRow);
    // This name is refused although the table has such a column: the choice depends on the names
    // that the call knows, not on the table.
    EXPECT_EQ(rt::savesqlmark("eg", "sysmark1"), MarkSaved::NoSuchString);
    EXPECT_EQ(rt::savesqlmark("eg", "sysmark2"), MarkSaved::InsertFailed);
    // The first save that succeeds creates the row; the next one finds it and updates it.
    EXPECT_EQ(rt::savesqlmark("eg", "sysmark4"), MarkSaved::Stored);
    EXPECT_EQ(rt::savesqlmark("eg", "sysmark"), MarkSaved::Stored);
    EXPECT_EQ(rt::savesqlmark("eg", "sysmark2"), MarkSaved::UpdateFailed);
    EXPECT_EQ(messages().size(), 2);

    // The setting is changed after it was saved, so reading NTD again, not USD, shows that loading
    // replaced the value in memory with the stored one.
    rt::Setting{'4', 18, 3}.set("USD");
    EXPECT_EQ(rt::getsqlmark("eg"), MarksLoaded::Loaded);
    EXPECT_EQ(rt::getnmark("4", 18, 3) + rt::getmark(202, 1), "NTDQ");
}

TEST_F(Server, TakesTheOperationLogOfTheServerEdition) {
    rt::setting::logging.set("1");
    rt::saved().edition = "SQL";
    rt::saved().logSuffix = "AB";
    setToday({2024, 6, 15});
    // The suffix AB set above becomes part of the table's name; the server reads unquoted names in
    // lower case, hence syszqlog_ab.
    rt::server().run("create temporary table syszqlog_ab (datadate text, sysname text, tradeno text, starttime text,"
                     " cmdname text, hostid text, osuser text, dbuser text, okmark text, transnote text)");
    // The quote in the document must survive, delbtn is logged as 刪除, and the note gets the date
    // before it and the run's id after it.
    rt::insertlog({.document = "Q'1", .action = "delbtn", .note = "Q#0"});
    EXPECT_EQ(first("select concat_ws(' ', datadate, tradeno, cmdname, transnote) from syszqlog_ab"),
              "20240615 Q'1 刪除 20240615/Q#0" + rt::runId());

    // The suffix in the entry takes precedence over the saved AB. There is no table for CD, so the
    // failed statement shows its message first and the log adds its own.
    rt::insertlog({.tableSuffix = "CD"});
    EXPECT_EQ(messages(), (Said{"通道無法建立,請重新進入", "LOG通道無法建立"}));
}

TEST_F(Server, AScriptsStatementEndsWithTheScriptsTime) {
    using namespace std::chrono_literals;
    const int other = rt::connectServer(host, "postgres", "quentrel", {});
    // The process id as the key keeps test runs on the same server from blocking each other.
    const QString lock = QString("select pg_advisory_lock(%1)").arg(QCoreApplication::applicationPid());
    // The second connection holds this lock until it is disconnected at the end, so a script that
    // asks for it waits without end.
    rt::server(other).run(lock);
    rt::server().run("set statement_timeout = 12000"); // so that a fault fails the test rather than hangs it

    rt::Interpreter interpreter;
    interpreter.engine().setTimeLimit(2s);
    // Two kinds of waiting must be cut short: a statement that is busy for 15 seconds and one that
    // is blocked by another connection.
    for (const QString& statement : QStringList{"select pg_sleep(15)", lock}) {
        QElapsedTimer timer;
        timer.start();
        try {
            interpreter.run(QString("sqlrun('%1')").arg(statement));
            ADD_FAILURE() << qPrintable(statement) << " was not stopped";
        } catch (const script::Failure& stopped) {
            EXPECT_EQ(stopped.reason, "程式執行過久,已被中斷");
        }
        // Eight seconds lies between the script's limit of 2 and the server's timeout of 12, so a
        // statement ended by the server's timeout would not pass.
        EXPECT_LT(timer.elapsed(), 8000) << qPrintable(statement);
    }
    EXPECT_EQ(messages(), Said{});

    // The program's own statements keep no bound: after the script's, and within its call, from a box.
    EXPECT_TRUE(rt::sqlrun("select pg_sleep(2.5)"));
    rt::Interpreter asking;
    asking.engine().setTimeLimit(1s);
    asking.engine().define("ask", [](const script::Arguments&) {
        // Held throughout the call, as for a statement of a script. The query below is
        // nevertheless the program's own, since it runs from the box's event loop; it takes 1.5
        // seconds against a limit of 1 and must still finish.
        const rt::ScriptsStatements scripts;
        QEventLoop box;
        bool answered = false;
        QTimer::singleShot(0, [&] { answered = rt::sqlrun("select pg_sleep(1.5)").has_value(), box.quit(); });
        box.exec();
        return answered;
    });
    EXPECT_TRUE(asking.run("ask()").toBool());
    EXPECT_EQ(messages(), Said{});
    rt::disconnectServer(other);
}

TEST_F(Server, AScriptThatEndsLeavesNoTransactionOfItsOwnOpen) {
    // A table of the server's own, which another workstation sees.
    const QString table = QString("written_%1").arg(QCoreApplication::applicationPid());
    rt::server().run("drop table if exists " + table);
    rt::server().run("create table " + table + " (what text)");
    // The table is an ordinary one and would outlive the connection, so it is dropped however the
    // test ends.
    const auto drop = qScopeGuard([&] { rt::server().run("drop table " + table); });
    const int other = rt::connectServer(host, "postgres", "quentrel", {});
    // Read over the second connection, so rows of a transaction that is still open do not appear.
    const auto seen = [&] {
        QStringList written;
        for (const db::Row& row : rt::server(other).run("select what from " + table + " order by what").rows)
            written << row.values().at(0).text();
        return written;
    };
    // Mode 2 begins manual transactions, and the insert stays open until something commits it.
    const QString begun =
        QString("sqlsettrans(%1, 2); sqlrun(\"insert into %2 values ('script')\");").arg(rt::connectionId()).arg(table);
    const QString committed = QString("sqlsetcomi(%1);").arg(rt::connectionId());
    const QString ended = QString("sqlsettrans(%1, 1);").arg(rt::connectionId());
    rt::server().run("set statement_timeout = 12000"); // so that a fault fails the test rather than hangs it
    const test::Bounded bounded(30s);

    // The row 'script' is expected just where the script committed it itself. The cases end
    // normally, by an error, in an endless loop and during a statement, since the cleaning up must
    // happen on each of these ways out.
    const struct {
        QString source, ending;
        Said stored;
    } cases[] = {
        {begun, "", {"program", "written"}},
        {begun + "nosuch();", "ReferenceError: nosuch is not defined", {"program", "written"}},
        {begun + "for (;;);", tooLong, {"program", "written"}},
        {begun + "sqlrun('select pg_sleep(15)');", tooLong, {"program", "written"}},
        {begun + committed + "for (;;);", tooLong, {"program", "script", "written"}},
        {begun + committed + ended, "", {"program", "script", "written"}},
    };
    for (const auto& [source, ending, stored] : cases) {
        // A new log for each case keeps the lines of earlier cases out of the comparison.
        const test::Log log;
        rt::Interpreter interpreter;
        interpreter.engine().setTimeLimit(1s);
        EXPECT_EQ(endingOf(interpreter, source), ending) << qPrintable(source);

        // The program writes on as in its own mode, commits what it has, and writes again.
        EXPECT_TRUE(rt::sqlrun(QString("insert into %1 values ('program')").arg(table)));
        // This commit would store the script's row too if its transaction were still open, and
        // 'script' would then turn up in seen(). The insert after it would stay invisible if the
        // connection were still in manual mode.
        EXPECT_EQ(rt::sqlsetcomi(rt::connectionId()), 1);
        EXPECT_TRUE(rt::sqlrun(QString("insert into %1 values ('written')").arg(table)));
        EXPECT_EQ(seen(), stored) << qPrintable(source);

        const QStringList told = log.lines().filter("prg\\scr_site.js 結束時");
        // The last script returns to automatic mode itself, so there is nothing to roll back and
        // nothing to log.
        if (source.endsWith(ended))
            EXPECT_EQ(told, QStringList{}) << qPrintable(source);
        else
            EXPECT_EQ(told, QStringList{QString("prg\\scr_site.js 結束時,伺服器連線 %1 還有程式開始而未結束的交易:"
                                                "已復原,回到自動交易")
                                            .arg(rt::connectionId())})
                << qPrintable(source);
        // Each case compares the whole content of the table, so it must start empty.
        rt::server(other).run("delete from " + table);
    }
    EXPECT_EQ(messages(), Said{});
    rt::disconnectServer(other);
}

TEST_F(Server, AConnectionWhoseTransactionCannotBeRolledBackIsClosed) {
    const int other = rt::connectServer(host, "postgres", "quentrel", {});
    // Asked before the script begins, as the server process of the connection that the script will
    // use.
    const Value process = first("select pg_backend_pid()");
    rt::Interpreter interpreter;
    // Called by the script, but it ends that process over the other connection. The script's
    // transaction is open at that moment, so the rollback at its end has no server to talk to.
    interpreter.engine().define("lose", [&](const script::Arguments&) {
        rt::server(other).run("select pg_terminate_backend(?)", {process});
        return QVariant();
    });
    const test::Log log;
    // The ending is empty because the script itself ran through; the trouble comes afterwards, and
    // is told in the log and not as a failure of the script.
    EXPECT_EQ(endingOf(interpreter,
                       QString("sqlsettrans(%1, 2); sqlrun('delete from goods'); lose();").arg(rt::connectionId())),
              "");
    const QStringList told = log.lines().filter("prg\\scr_site.js 結束時");
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains("交易,無法復原(") && told[0].endsWith("):已關閉該連線")) << qPrintable(told[0]);
    // The closed connection is not replaced, so the program has none until it connects again. The
    // one message below belongs to the failed sqlrun.
    EXPECT_THROW(rt::server(), odbc::Failure);
    EXPECT_FALSE(rt::sqlrun("select 1"));
    EXPECT_EQ(messages(), Said{"通道無法建立,請重新進入"});
    rt::disconnectServer(other);
}

TEST_F(Server, AScriptsLookUpEndsWithItsTime) {
    const test::Bounded bounded(30s);
    rt::Setting{'1', 101, 3}.set("000"); // tries without end
    rt::Interpreter interpreter;
    interpreter.engine().setTimeLimit(2s);
    QElapsedTimer timer;
    timer.start();
    // The missing table makes each try fail at once, so the time goes into repeating; the limit
    // has to end the series of tries and not just a single long statement.
    EXPECT_EQ(endingOf(interpreter, "getsqlname('G2', 'nosuch', 'goodno', '*', 'price')"), tooLong);
    EXPECT_LT(timer.elapsed(), 8000);
    EXPECT_FALSE(notes().isEmpty());
}

TEST_F(Server, AStopBeforeAStatementStartsKeepsItFromRunning) {
    const test::Bounded bounded(30s);
    // The script's time is up while its statement is being prepared.
    odbc::whilePreparing() = [] { std::this_thread::sleep_for(1500ms); };
    // The hook is shared by the whole program; left in place, it would slow every later statement,
    // also when this test ends early.
    const auto unhooked = qScopeGuard([] { odbc::whilePreparing() = {}; });
    rt::Interpreter interpreter;
    interpreter.engine().setTimeLimit(300ms);
    EXPECT_EQ(endingOf(interpreter, "sqlrun(\"insert into goods (goodno) values ('G3')\")"), tooLong);

    odbc::whilePreparing() = {};
    // Still the two rows of SetUp, so the insert did not run.
    EXPECT_EQ(first("select count(*) from goods"), Value(2));
    EXPECT_EQ(messages(), Said{});
}

TEST_F(Server, ADriverThatCannotBrowseOffersNoServer) {
    // The result is a list with one empty entry, not an empty list.
    EXPECT_EQ(rt::GetSQLServersList(), Said{""});
}

struct NoServer : testing::Test, test::ProgramFolder {};

// The clerk takes longer to read the message of a call that gave up than the script may run.
TEST_F(NoServer, AScriptIsNotBlamedForTheTimeThatItsTransactionCallsMessageWaits) {
    // Reading takes 600 ms, twice the script's limit, so the script would be stopped if the wait
    // for the message counted as its own time.
    reading = [] { std::this_thread::sleep_for(600ms); };
    const struct {
        QString call, told;
    } cases[] = {
        {"sqlsettrans(99, 2)", "通道連結不成功(Set Trans. Error),請重存"},
        {"sqlsetcomi(99)", "存檔通道連結不成功(Set Commit. Error),請重存"},
    };
    for (const auto& [call, told] : cases) {
        rt::Interpreter interpreter;
        interpreter.engine().setTimeLimit(300ms);
        // No connection has the number 99, so the call gives up with -1. The text added to it
        // shows that the script went on after the message.
        EXPECT_EQ(interpreter.run(call + " + ' given up'", "prg\\scr_site.js").toString(), "-1 given up");
        EXPECT_EQ(messages(), Said{told});
        EXPECT_EQ(notes().size(), 19);
    }
}

TEST(ServerList, NamesEachServerOnce) {
    // (LOCAL) stands for the computer's own name, here PC1. Blank entries are dropped, and pc1 and
    // a are left out because PC1 and A are already there in another case. The list after UID does
    // not count, and capitals sort before small letters.
    EXPECT_EQ(rt::serversOffered({"SERVER:Server={ (LOCAL),b,,A};UID:Login ID={x}", "SERVER:Server={pc1,a}"}, "PC1"),
              (Said{"A", "PC1", "b"}));
    // Without a list of servers the answer is again one empty entry.
    EXPECT_EQ(rt::serversOffered({"", "UID:Login ID=?"}, "PC1"), Said{""});
}
