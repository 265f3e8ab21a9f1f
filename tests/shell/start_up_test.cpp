// The checks before the login, the log archive and the login.
#include "data/eg/users.h"
#include "platform/os/caller_id_box.h"
#include "platform/os/machine.h"
#include "platform/os/secrets.h"
#include "runtime/log.h"
#include "shell/log_archive.h"
#include "shell/login.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "support/office/office.h"

#include <QProcess>

using eg::useritem;
using eg::usermark;
using rt::syszqlog;

namespace {

// Checks what happens between the program's start and its main screen: whether the system and the
// workstation's saved settings are accepted, the offer of an update, the caller-ID box, the moving
// of a large log to a file, and the login. Most tests call the shell's functions directly on a
// temporary program folder and compare the result with the messages that were said. The archive is
// also run in a second process that is killed half-way, and the login also through its window.
TEST(StartUp, TheSystemsVersionIsComparedAsText) {
    // As text, 10.00 comes before 6.02, because 1 sorts before 6, so it passes where 6.03 does
    // not.
    for (const auto& [system, supported] : std::map<QString, bool>{{"Windows 6.01", true},
                                                                   {"WINDOWS 6.02", true},
                                                                   {"WINDOWS 6.03", false},
                                                                   {"WINDOWS 10.00", true},
                                                                   {os::systemVersion(), true}})
        EXPECT_EQ(shell::isSupportedSystem(system), supported) << system.toStdString();
}

TEST(StartUp, TheMemoryFileMustBeThisProgramsOwn) {
    test::ProgramFolder folder;
    // The saved path is replaced by the program's own folders, and the blanks within the firm's
    // name are taken out of the title.
    rt::saved().searchPath = " 12345678901 ";
    rt::saved().title = "大 同 水電";
    rt::setting::callerIdMode.set("1");
    rt::setting::extension.set("205");
    EXPECT_TRUE(shell::prepareWorkstation());
    EXPECT_TRUE(rt::saved().searchPath.startsWith("data;jpg;"));
    EXPECT_EQ(rt::user().extension, "205");
    EXPECT_EQ(shell::mainWindowTitle(), "Quentrel工程估價管理系統 公司名稱:大同水電   軟體版本:V07.00.0039");

    rt::saved().program = "00ZQ_STV70";
    EXPECT_FALSE(shell::prepareWorkstation());
    EXPECT_EQ(folder.messages(), Said{"版本不符,無法使用"});
}

TEST(StartUp, ANewVersionIsRecordedOnlyAfterACompletedUpdate) {
    test::ProgramFolder folder;
    const QString question = "請確認已先作備份及所有使用者已離線,是否繼續";
    // The comma lets the lambda report a failure and still return the bool that offerUpdate()
    // expects.
    const auto mustNotRun = [] { return ADD_FAILURE(), true; };
    EXPECT_TRUE(shell::offerUpdate(mustNotRun));

    rt::saved().oldVersion = "07.00.0038";
    // No answer is prepared here, and anything but Yes keeps the program from going on.
    EXPECT_FALSE(shell::offerUpdate(mustNotRun));
    EXPECT_EQ(folder.messages(), (Said{question, "請重新確認後再執行本系統!"}));

    folder.answer(rt::Answer::Yes);
    // An update that does not complete lets the program start but leaves the old version recorded,
    // so the question comes again next time.
    EXPECT_TRUE(shell::offerUpdate([] { return false; }));
    EXPECT_EQ(folder.messages(), Said{question});
    EXPECT_EQ(rt::saved().oldVersion, "07.00.0038");

    // Stores the old version, so that the new one found after the restart can only have been saved
    // by offerUpdate() itself.
    rt::saveSettings();
    folder.answer(rt::Answer::Yes);
    EXPECT_TRUE(shell::offerUpdate([] { return true; }));
    EXPECT_EQ(folder.messages(), (Said{question, "版本已更新為07.00.0039"}));
    folder.restart();
    EXPECT_EQ(rt::saved().oldVersion, rt::programVersion);
}

TEST(StartUp, TheCallerIdBoxIsReachedThroughItsLibraryOrIsNotConnected) {
    EXPECT_FALSE(os::CallerIdBox("/nowhere").open(0));

    os::CallerIdBox box(QCoreApplication::applicationDirPath() + "/caller_id_box");
    ASSERT_TRUE(box.open(0));
    EXPECT_FALSE(box.waitingNumber(0));
    EXPECT_EQ(box.waitingNumber(1), "0223456789");
    box.clear(1);
    EXPECT_FALSE(box.waitingNumber(1));
}

// A folder with the log switched on and the clock at 9:30 on 5 June 2024. The archive's name is
// made of that day and hour, hence 20240605_09.
struct LogArchive : testing::Test {
    LogArchive() {
        folder.setToday({2024, 6, 5}, {9, 30});
        rt::setting::logging.set("1");
        rt::prepareLog();
    }
    // The comma and the quotation marks in the name test how the file quotes its fields. The
    // remark is a column that the archive leaves out.
    void log(int rows, const QString& document = "Q1") {
        folder.store(db::Rows(rows, db::Row(syszqlog)
                                        .set(syszqlog.datadate, QDate(2024, 6, 4))
                                        .set(syszqlog.sysname, "估價,\"甲\"")
                                        .set(syszqlog.tradeno, document)
                                        .set(syszqlog.rem, "不封存")));
    }
    qint64 logged() { return folder.data().count(db::from(syszqlog)); }

    test::ProgramFolder folder;
    const QString archive = "upd/zqlog20240605_09.csv";
};

TEST_F(LogArchive, ALargeLogMovesToAFileThatGrowsWithinTheHour) {
    log(shell::mostLogRows);
    shell::archiveLog();
    // Exactly the highest number of rows stays in the log; one more moves them all.
    EXPECT_EQ(logged(), shell::mostLogRows);

    log(1);
    shell::archiveLog();
    log(shell::mostLogRows + 1, "Q2");
    shell::archiveLog();
    EXPECT_EQ(logged(), 0);
    // Skips the three bytes of the UTF-8 mark at the start of the file.
    const QStringList lines = QString::fromUtf8(folder.read(archive).mid(3)).split("\r\n", Qt::SkipEmptyParts);
    // One heading and two lots of rows: the second archive of the hour adds to the file without a
    // second heading.
    ASSERT_EQ(lines.size(), 1 + 2 * (shell::mostLogRows + 1));
    EXPECT_EQ(lines[0], "datadate,sysname,tradeno,starttime,cmdname,hostid,osuser,dbuser,okmark,transnote");
    EXPECT_EQ(lines[1], R"("2024-06-04","估價,""甲""","Q1","","","","","","","")");
    EXPECT_TRUE(lines.last().contains("Q2"));
}

TEST_F(LogArchive, TheLogKeepsItsRowsWhenTheArchiveCannotBeMade) {
    log(shell::mostLogRows + 1);
    {
        db::Database otherWorkstation(folder.data().location());
        // The open transaction holds the database against the archive until the block ends. The No
        // waits and tries again, which brings the same question, and the Yes then puts the archive
        // off.
        const db::Transaction writing(otherWorkstation);
        folder.answer(rt::Answer::No);
        folder.answer(rt::Answer::Yes);
        shell::archiveLog();
        EXPECT_EQ(folder.messages(), Said(2, "異動記錄檔使用中無法封存,下次封存(是)或要等待(否)"));
    }
    // A folder with the archive's name makes it impossible to create the file. The error must come
    // before any row is deleted.
    QDir().mkpath(folder.path(archive));
    EXPECT_THROW(shell::archiveLog(), Error);
    EXPECT_EQ(logged(), shell::mostLogRows + 1);
}

TEST_F(LogArchive, AnArchiveKilledAtEitherStepLeavesEachRowArchivedOnce) {
    rt::saveSettings(); // the log is on for the other workstation too
    // Looks through all archive files, since the other process may name its file by another hour.
    // Each row holds its document once between commas, so the count is the number of rows.
    const auto archived = [&](const QString& document) {
        int lines = 0;
        for (const QString& name : QDir(folder.path("upd")).entryList({"zqlog*.csv"}))
            lines += QString::fromUtf8(folder.read("upd/" + name)).count(",\"" + document + "\",");
        return lines;
    };
    const QStringList documents{"Q1", "Q2"};
    const QStringList steps{"written", "deleted"};
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(steps[run].toStdString());
        log(shell::mostLogRows + 1, documents[run]);
        QProcess other;
        other.setProcessChannelMode(QProcess::ForwardedChannels);
        other.start(QCoreApplication::applicationDirPath() + "/log_archiver", {folder.path(), steps[run]});
        ASSERT_TRUE(other.waitForFinished(60'000));
        // A normal exit would mean that the archive never came to the step, and the test would
        // prove nothing.
        EXPECT_EQ(other.exitStatus(), QProcess::CrashExit) << "killed at that step";

        shell::archiveLog(); // the next start
        for (const QString& said : folder.messages())
            EXPECT_EQ(said,
                      "異動記錄檔使用中無法封存,下次封存(是)或要等待(否)"); // while the server lets go of the lock
        EXPECT_EQ(logged(), 0);
        // Looks at the earlier run's rows again too: finishing the second archive must not write
        // the first one a second time.
        for (int earlier = 0; earlier <= run; ++earlier)
            EXPECT_EQ(archived(documents[earlier]), shell::mostLogRows + 1) << documents[earlier].toStdString();
    }
    EXPECT_EQ(QDir(folder.path("upd")).entryList(QDir::Files).filter(".csv.").size(), 0) << "nothing is left aside";
}

// Accounts for the special cases of the login: WANG has two rows for the cell 03-01, two codes
// agree in their first ten characters, CLEAR has its password stored as it is typed and not as a
// digest, and NEW has no rights at all.
struct Login : testing::Test {
    Login() {
        rt::setting::rightsControl.set("1");
        office.store({account("WANG", "Secret").set(usermark.costmark, 1).set(usermark.telidno, "205"),
                      item("WANG", "03-01", "1111111111"), item("WANG", "03-01", "1011111111"),
                      item("WANG", "00-00", "0000000000"), item("WANG", "06-72", "0000000000"),
                      account("ABCDEFGHIJ-1", ""), item("ABCDEFGHIJ-1", "01-01", "0000000000"),
                      account("ABCDEFGHIJ-2", ""), item("ABCDEFGHIJ-2", "01-01", "1111111111"),
                      account("LONG", "123456789012345"), item("LONG", "01-01", "1111111111"),
                      account("CLEAR", "").set(usermark.logid, "typed"), item("CLEAR", "01-01", "1111111111"),
                      account("NEW", "")});
    }
    // An empty password is stored as an empty text, not as the digest of one.
    static db::Row account(const QString& code, const QString& password) {
        return db::Row(usermark)
            .set(usermark.logno, code)
            .set(usermark.logid, password.isEmpty() ? QString() : os::passwordDigest(password));
    }
    static db::Row item(const QString& code, const QString& cell, const QString& rights) {
        return db::Row(useritem).set(useritem.logno, code).set(useritem.funno, cell).set(useritem.usright, rights);
    }

    test::Office office;
    const QString unknown = "無此使用識別碼,請重新輸入";
    const QString wrong = "密碼不符;請重新輸入";
};

TEST_F(Login, OnlyTheRightCodeAndPasswordPass) {
    // The code must match in case and in full, though ABCDEFGHIJ finds an account through its ten
    // characters and fails at the password. The stored digest does not pass as a password.
    const std::tuple<QString, QString, QString> refused[] = {
        {"", "", unknown},
        {"wang", "Secret", unknown},
        {"WAN", "Secret", unknown},
        {"WANG", "secret", wrong},
        {"WANG", "", wrong},
        {"WANG", office.stored(usermark.logno, "WANG")[usermark.logid], wrong},
        {"CLEAR", "typed", wrong},
        {"ABCDEFGHIJ", "x", wrong},
        {"NEW", "", "使用等級未建立,請洽系統管理員"}};
    for (const auto& [code, password, message] : refused) {
        EXPECT_EQ(shell::logIn(code, password), message) << code.toStdString();
        // A refused login must leave no rights behind, not even for a code that exists.
        EXPECT_FALSE(rt::rights(3, 1) || rt::rights(1, 1) || rt::user().seesCosts);
    }
    // logIn() gives the message of a refusal and nothing on success, so false means that the user
    // is in. What is typed after the fifteenth character does not count here.
    EXPECT_FALSE(shell::logIn("LONG", "123456789012345 and more"));

    // The first of two codes that agree in ten characters is checked, and lends only its own rights.
    EXPECT_FALSE(shell::logIn("ABCDEFGHIJ-2", ""));
    EXPECT_EQ(rt::rights(1, 1), "0000000000");
}

TEST_F(Login, TheWindowAsksUntilTheUserIsInOrGivesUp) {
    rt::setting::extensionByUser.set("1");
    rt::setting::logging.set("1");
    rt::prepareLog();
    // The script must stay silent: had it run at either opening of the window, its text would
    // stand beside the one message expected below.
    office.write("prg/scr_getpass.js", "msgbox('Sbefore the login')");
    // Escape does not close the window, as the button can still be pressed after it.
    EXPECT_FALSE(office.run("getpass", {}, [](test::Screen login) { login.key(Qt::Key_Escape).press("放棄登入"); }));

    EXPECT_TRUE(office.run("getpass", {}, [&](test::Screen login) {
        login.type("WANG\nguess\n\n");
        EXPECT_EQ(office.messages(), Said{wrong});
        EXPECT_EQ(login.focused(), "使用識別碼");
        // Blanks before the code and after the password are ignored.
        login.type(" WANG\nSecret \n\n");
    }));
    EXPECT_EQ(rt::userCode(), "WANG");
    EXPECT_EQ(rt::user().extension, "205");
    EXPECT_TRUE(rt::user().seesCosts);
    EXPECT_EQ(rt::rights(3, 1), "1011111111");
    EXPECT_TRUE(rt::isgetright(6, 72));
    // Logging is on, yet neither the failed attempts nor the login itself leave a row.
    EXPECT_TRUE(office.stored(db::from(syszqlog)).empty());
}

} // namespace
