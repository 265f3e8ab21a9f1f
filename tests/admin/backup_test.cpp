/*
 * Runs the backup, the restore and the weekday copy on a test firm and compares its customers,
 * files and settings before and after. `copy` fills in and confirms the window `pbackup` or
 * `preduce` and gives back what was said, while `run` does the same for the weekday copy. A test
 * begins with the customer K1, and customers added later tell which state of the data is in place.
 * Many cases are refusals, which must leave both the firm's data and the backup as they were.
 * After a restore the tests restart the office before they look at the settings or go on.
 */
#include "admin/weekday_backup.h"
#include "data/eg/users.h"
#include "runtime/settings.h"
#include "shell/login.h"
#include "upkeep.h"

namespace {

// Both windows ask this first. `copy` checks it and takes it off, so the tests list only what
// follows.
const QString question = "請確定其他人員已離開系統，以免造成資料的流失";
const Said backedUp{"資料庫備份完成，請重新進入系統"};
const Said restored{"資料庫還原成功，請重新進入系統"};
// In the order of their names, behind any other names that a test puts before them, since the
// folder's entries are compared as a list.
const Said backupFiles{"quentrel.sqlite", "sysinit.ovl"};

struct Backup : UpkeepTest {
    /// Presses OK with these folders in the boxes, or the proposed ones, and gives what is said after the question.
    Said copy(const QString& name, std::optional<QString> source = {}, std::optional<QString> target = {}) {
        // A missing folder leaves the proposed one in its box, whereas an empty string is set and
        // empties the box.
        office.run(name, {}, [&](test::Screen screen) {
            if (source)
                screen.control("getkey1").setValue(*source);
            if (target)
                screen.control("getkey2").setValue(*target);
            // One Yes, for the opening question. A test that agrees to a second question queues
            // another Yes before it calls `copy`; without that the second question is declined,
            // and the test can check that nothing was done.
            office.answer(rt::Answer::Yes);
            screen.press("確定").press("關閉");
        });
        Said said = office.messages();
        EXPECT_EQ(said.value(0), question);
        return said.mid(1);
    }

    void setTitle(const QString& title) {
        rt::saved().title = title;
        rt::saveSettings();
    }

    // Goes through the tables in the order of the catalogs, so that two databases, even on
    // different engines, can be compared as one list.
    static db::Rows everything(db::Database& database) {
        db::Rows rows;
        for (const db::Table* table : db::tablesOf(data::catalogs()))
            std::ranges::move(database.rows(db::from(*table)), std::back_inserter(rows));
        return rows;
    }
};

TEST_F(Backup, ARestoreBringsBackTheDataTheSitesFilesAndTheSettings) {
    setTitle("舊名");
    office.write("data/note.txt", "ours");
    // What the folder held before: the backup removes this loose file but leaves the subfolder
    // `kept`, as the list of entries below shows.
    office.write("bak/stale.txt", "old");
    office.write("bak/kept/file.txt", "old");
    {
        // A second connection to the data. The backup works beside it, but the restore is refused
        // while it is open. The block ends it before the restore that has to succeed.
        const db::Database other(rt::dataLocation());
        EXPECT_EQ(copy("pbackup"), backedUp);
        EXPECT_EQ(copy("preduce"), Said{office.path("bak") + "/資料被暫用，請確定其他人都退出系統"});
    }
    EXPECT_EQ(entries("bak", QDir::AllEntries), Said({"kept", "note.txt"}) + backupFiles);

    addCustomer("K2");
    setTitle("新名");
    office.write("data/note.txt", "changed");
    EXPECT_EQ(copy("preduce"), restored);
    office.restart();
    EXPECT_EQ(customers(), Said{"K1"});
    EXPECT_EQ(rt::saved().title, "舊名");
    EXPECT_EQ(office.read("data/note.txt"), "ours");
    // The settings travel in the backup folder, but the restore must not leave their file among
    // the data.
    EXPECT_FALSE(entries("data").contains("sysinit.ovl"));

    // The restore put what it replaced into a folder under `bak` named after the day and time.
    // Restoring from there brings back K2, the new title and the changed note.
    EXPECT_EQ(copy("preduce", "bak/20260617_093000"), restored) << "what a restore replaced can be had back";
    office.restart();
    EXPECT_EQ(customers(), (Said{"K1", "K2"}));
    EXPECT_EQ(rt::saved().title, "新名");
    EXPECT_EQ(office.read("data/note.txt"), "changed");
}

TEST_F(Backup, DataFromBeforeTheLoginWasTurnedOnLocksNobodyOut) {
    // Saved before AMY is stored, so the data that comes back does not know her.
    db::saveCopy(office.data(), office.path("monday"));
    office.store({db::Row(eg::usermark).set(eg::usermark.logno, "AMY"),
                  db::Row(eg::useritem).set(eg::useritem.logno, "AMY").set(eg::useritem.funno, "07-03")});
    rt::setting::rightsControl.set("1");
    EXPECT_EQ(copy("preduce", "monday"), restored);
    // No complaint, although rights control was switched on before the restore and AMY is not in
    // the restored data.
    EXPECT_EQ(shell::logIn("AMY", ""), std::nullopt);
}

TEST_F(Backup, AFirmThatHasLostItsDataIsAskedBeforeItsBackupGoesToo) {
    EXPECT_EQ(copy("pbackup"), backedUp);
    // The data is now empty while `bak` still holds K1. The second backup gets no Yes to its extra
    // question, so the good copy must survive.
    db::replaceByEmpty(office.data(), data::catalogs());
    office.restart();
    EXPECT_EQ(copy("pbackup"), Said{"目前沒有任何資料,原有的備份會被空白的資料取代,是否繼續"});
    EXPECT_EQ(customersIn("bak"), Said{"K1"});
}

TEST_F(Backup, BadFoldersAreRefusedAndNothingIsTouched) {
    EXPECT_EQ(copy("pbackup"), backedUp);
    addCustomer("K2");
    // A folder that is not empty, but has only a subfolder with a file in it and no data.
    office.write("empty/sub/file", "");
    // The first 20,000 bytes of a good data file: it begins as it should and is damaged further
    // on.
    office.write("torn/quentrel.sqlite", office.read("bak/quentrel.sqlite").left(20000));
    // Here the data is whole and only the settings file is broken, so the restore has to read both
    // before it replaces anything.
    office.write("odd/quentrel.sqlite", office.read("bak/quentrel.sqlite"));
    office.write("odd/sysinit.ovl", "{");
    // `bak/../data` is the data folder spelt another way, so the folders cannot be compared as
    // plain text. The program's folder and the data in use are refused as targets, and both
    // windows check that source and target exist or hold data.
    const struct {
        QString screen, source, target, complaint;
    } cases[] = {
        {"pbackup", "", "bak", "目錄不可為空白，請輸入"},
        {"pbackup", "nowhere", "bak", "資料庫來源目錄不存在"},
        {"pbackup", "data", "nowhere", "資料庫存放目錄不存在"},
        {"pbackup", "data", office.path("bak/../data"), "同一個目錄"},
        {"pbackup", "data", office.path(), "程式目錄"},
        {"pbackup", "bak", "data", "使用中的資料目錄"},
        {"pbackup", "empty", "bak", "沒有資料"},
        {"preduce", "bak", "nowhere", "資料庫還原目錄不存在"},
        {"preduce", "empty", "data", "沒有資料"},
        {"preduce", "torn", "data", QDir::toNativeSeparators(office.path("torn/quentrel.sqlite")) + " 已損壞"},
        {"preduce", "odd", "data", "sysinit.ovl 已損毀"},
    };
    for (const auto& [screen, source, target, complaint] : cases) {
        // The complaint is only a part of the message, so the messages are joined and searched.
        const QString said = copy(screen, source, target).join(u'|');
        EXPECT_TRUE(said.contains(complaint)) << said.toStdString();
    }
    // Leaves a screen in edit mode, which alone makes the restore refuse, though its proposed
    // folders are good.
    office.open("ctm").press("修改");
    EXPECT_TRUE(copy("preduce").join(u'|').contains("請先關閉"));
    // K2 is only in the data and never reached `bak`, so these two checks would notice a change on
    // either side.
    EXPECT_EQ(customers(), (Said{"K1", "K2"}));
    EXPECT_EQ(customersIn("bak"), Said{"K1"});
}

// A value that its field cannot hold as it is refuses the restore, naming the table, the field and the value as the
// backup's data file holds it, and the data stays as it was: nothing becomes 0, a whole number, a cut code or no date.
TEST_F(Backup, AValueChangedByHandInTheBackupsDataFileIsRefusedAsItWasFound) {
    office.store(db::Row(st::ctm).set(st::ctm.ctmno, "K2").set(st::ctm.credit, 5000_d));
    EXPECT_EQ(copy("pbackup"), backedUp);
    const db::Rows before = office.data().rows(db::from(st::ctm));
    // `stored` is SQL and `shown` is the value as the refusal prints it. `CAST(... AS TEXT)` puts
    // the bytes into a text value and a bare `X'...'` into a blob, and both must be caught. Bytes
    // that are not UTF-8 are shown as `\x` codes: E4 B8 AD is the character 中, so with FF behind
    // it the message says `中\xFF`. The values with `char(0)` catch a reader that stops at the zero
    // byte and would take 12 for the whole text.
    const struct {
        QString field, stored, shown;
    } cases[] = {
        {"credit", "'abc'", "abc"},
        {"credit", "'1,234'", "1,234"},
        {"credit", "CAST(X'A4A4' AS TEXT)", "\\xA4\\xA4"},
        {"credit", "X'A4A4'", "\\xA4\\xA4"},
        {"credit", "12.3456789", "12.3456789"},
        {"credit", "1e300", "1e+300"},
        {"datadate", "'abc'", "abc"},
        {"datadate", "'2026-02-30'", "2026-02-30"},
        {"ctmno", "'" + QString(30, u'K') + "'", QString(30, u'K')},
        {"ctmname", "CAST(X'A4A4' AS TEXT)", "\\xA4\\xA4"},
        {"ctmname", "CAST(X'E4B8ADFF' AS TEXT)", "中\\xFF"},
        {"ctmname", "X'A4A4'", "\\xA4\\xA4"},
        {"ctmname", "'a'||char(0)||'b'", "a\\x00b"},
        {"ctmname", "'12'||char(0)||'3'", "12\\x003"},
        {"datadate", "'2026-02-03x'", "2026-02-03x"},
        {"datadate", "'2026-02-03T10:00'", "2026-02-03T10:00"},
        {"datadate", "'2026/02/03'", "2026/02/03"},
        {"ctmname", "CAST(X'EFBBBF41' AS TEXT)", "\\xEF\\xBB\\xBFA"}, // a byte-order mark, which no field keeps
        {"ctmname", "CAST(X'41EFBBBF' AS TEXT)", "A\\xEF\\xBB\\xBF"},
        {"ctmno", "CAST(X'EFBBBF4B32' AS TEXT)", "\\xEF\\xBB\\xBFK2"},
        {"credit", "CAST(X'EFBBBF3132' AS TEXT)", "\\xEF\\xBB\\xBF12"},
        {"datadate", "CAST(X'EFBBBF323032362D30322D3033' AS TEXT)", "\\xEF\\xBB\\xBF2026-02-03"},
    };
    const QByteArray whole = office.read("bak/quentrel.sqlite");
    for (const auto& [field, stored, shown] : cases) {
        // Starts again from the unchanged file, so that each case has exactly one wrong value.
        office.write("bak/quentrel.sqlite", whole);
        {
            // The block closes the database before the restore reads its file.
            db::Database backup(db::Location::inFolder(office.path("bak")));
            test::executeSql(backup, "UPDATE ctm SET " + field + " = " + stored + " WHERE ctmno = 'K2'");
        }
        const QString refusal = "資料表 CTM 的欄位 " + field + " 無法存放 " + shown;
        EXPECT_EQ(copy("preduce"), Said{refusal}) << stored.toStdString();
        // The structure update reads the same folder by another way and must refuse it in the same
        // words.
        EXPECT_EQ(maintain("結構更新", "..\\bak"), std::nullopt);
        EXPECT_EQ(office.messages(), Said{refusal}) << stored.toStdString();
        EXPECT_EQ(office.data().rows(db::from(st::ctm)), before) << stored.toStdString();
    }
    // The unchanged file goes through, which shows that the refusals came from the changed values
    // and not from the folder.
    office.write("bak/quentrel.sqlite", whole);
    EXPECT_EQ(copy("preduce"), restored);
    EXPECT_EQ(office.data().rows(db::from(st::ctm)), before);
}

struct TextBackup : Backup {
    /// The firm with 3,000 customers, in text in the folder `text`, and a customer more since.
    TextBackup() {
        db::Rows many;
        // With K1, which is there already, K2 to K3000 make 3,000 customers.
        for (int code = 2; code <= 3000; ++code)
            many.push_back(
                db::Row(st::ctm).set(st::ctm.ctmno, QString("K%1").arg(code)).set(st::ctm.ctmname, "Customer"));
        office.store(many);
        db::saveAsText(*db::DataSet::at(rt::dataLocation()), office.path("text"));
        whole = office.read("text/ctm.tsv");
        before = customers();
        // Added after the text was written and `before` was taken, so 3,001 customers mean that
        // the data was left alone and 3,000 that the text was restored.
        addCustomer("K9999");
    }

    QByteArray whole;
    Said before;
};

// A copy of the firm in text, whose customers' file was cut short on its way: it would have restored 1,837 of them.
TEST_F(TextBackup, AFolderOfTextWithAFileCutShortIsRefusedWholeAndNamesTheFile) {
    ASSERT_EQ(before.size(), 3000);

    const QString file = QDir::toNativeSeparators(office.path("text/ctm.tsv"));
    // Tries the folder both in the restore and in the structure update. Each must name the file
    // with the complaint and leave the 3,001 customers.
    const auto refused = [&](const QString& complaint) {
        const QString said = copy("preduce", "text").join(u'|');
        EXPECT_TRUE(said.contains(file) && said.contains(complaint)) << said.toStdString();
        EXPECT_EQ(maintain("結構更新", "..\\text"), std::nullopt);
        const QString updating = office.messages().join(u'|');
        EXPECT_TRUE(updating.contains(file) && updating.contains(complaint)) << updating.toStdString();
        EXPECT_EQ(customers().size(), 3001);
    };
    // Finds the first line end behind 60 percent of the file and goes back 3 bytes, which lands
    // inside a line. The record is still there, and the refusal names the 3,000 rows that it
    // expects.
    office.write("text/ctm.tsv", whole.left(whole.indexOf('\n', whole.size() * 6 / 10) - 3)); // within a line
    refused("3000");
    // Kept, because the file is removed now and must be back for the good copy at the end.
    const QByteArray record = office.read("text/checksums.txt");
    QFile::remove(office.path("text/checksums.txt")); // as an older version left it
    refused("不完整");
    // Ends with a line break like a whole file, but the last row has one cell fewer than the
    // others, which can be seen without the record.
    office.write("text/ctm.tsv", whole.left(whole.lastIndexOf('\t')) + "\n"); // a line short of its last cell
    refused("不完整");

    office.write("text/checksums.txt", record);
    office.write("text/ctm.tsv", whole);
    QDir().mkpath(office.path("again"));
    // A folder of text can itself be the source of a backup. The record arrives unchanged, so the
    // copy can be checked against the same counts.
    EXPECT_EQ(copy("pbackup", "text", "again"), backedUp);
    EXPECT_EQ(office.read("again/checksums.txt"), record) << "a copy of the folder is checked as the folder was";
    EXPECT_EQ(copy("preduce", "again"), restored);
    EXPECT_EQ(customers(), before);
}

// Without its record a folder's files cannot be checked: the customers' file may have lost its last rows at a line's
// end, hold its head line alone, or be another table's under this name. The clerk is asked, naming the folder, after
// what can be seen to be cut is refused by the file's name, and No leaves everything as it was.
TEST_F(TextBackup, AFolderWithoutItsRecordIsTakenOnlyOnTheClerksYes) {
    // Holds all 3,001 customers, and each case that is taken on a Yes is undone from it at the end
    // of the loop.
    EXPECT_EQ(copy("pbackup"), backedUp);
    QFile::remove(office.path("text/checksums.txt"));
    const QString asked = QDir::toNativeSeparators(office.path("text")) +
                          " 內的資料檔沒有記錄筆數與檢查碼的 checksums.txt,無法檢查是否完整;是否仍要採用";
    const QString file = QDir::toNativeSeparators(office.path("text/ctm.tsv"));
    // The `+ 1` keeps the line break, so no row is torn and nothing in the file shows the loss.
    const QByteArray atALineEnd = whole.left(whole.indexOf('\n', whole.size() / 2) + 1);
    const struct {
        const char* what;
        QByteArray contents;
        QString refusal; ///< before any question; none for a file that is taken on a yes
        qsizetype taken;
    } cases[] = {
        {"cut at a line's end", atALineEnd, {}, atALineEnd.count('\n') - 1},
        {"its head line alone", whole.left(whole.indexOf('\n') + 1), {}, 0},
        {"another table's", "row_id\tunitno\tunitname\n1\tM\t米\n", {}, 1},
        {"empty", "", "資料檔 " + file + " 是空的", 0},
        {"not UTF-8", QByteArray(whole).replace("Customer", "\xA4\xA4"), "資料檔 " + file + " 不是 UTF-8", 0},
        {"a repeated row", whole + whole.mid(whole.lastIndexOf('\n', whole.size() - 2) + 1),
         "資料檔 " + file + " 第 3002 行重複", 0},
        {"a row_id of letters", "row_id\tctmno\nabc\tK1\n", "資料檔 " + file + " 第 2 行不正確:row_id「abc」不是數字",
         0},
        {"a row_id with an exponent", "row_id\tctmno\n1e3\tK1\n",
         "資料檔 " + file + " 第 2 行不正確:row_id「1e3」不是數字", 0},
    };
    for (const auto& [what, contents, refusal, taken] : cases) {
        office.write("text/ctm.tsv", contents);
        const QString restoring = copy("preduce", "text").join(u'|');
        EXPECT_EQ(maintain("結構更新", "..\\text"), std::nullopt);
        const QString updating = office.messages().join(u'|');
        // Neither run was given a second Yes, so a doubtful file ends with the question alone. A
        // file that is visibly wrong must be refused without the question being asked at all.
        for (const QString& said : {restoring, updating}) {
            if (refusal.isEmpty())
                EXPECT_EQ(said, asked) << what;
            else
                EXPECT_TRUE(said.contains(refusal) && !said.contains(asked)) << what << ": " << said.toStdString();
        }
        EXPECT_EQ(customers().size(), 3001) << what;
        if (refusal.isEmpty()) {
            office.answer(rt::Answer::Yes);
            EXPECT_EQ(copy("preduce", "text"), (Said{asked, "資料庫還原成功，請重新進入系統"})) << what;
            EXPECT_EQ(customers().size(), taken) << what;
            // Puts the 3,001 customers back, so that the next case starts from the same data.
            EXPECT_EQ(copy("preduce"), restored); // the backup of before
            EXPECT_EQ(customers().size(), 3001) << what;
        }
    }
}

// The clerk's yes takes files that cannot be checked, not values that their fields cannot hold: those are refused as
// from a backup's data file, and nothing is rounded or cut.
TEST_F(TextBackup, AValueThatItsFieldCannotHoldIsRefusedAfterTheClerksYes) {
    QFile::remove(office.path("text/checksums.txt"));
    const QString asked = QDir::toNativeSeparators(office.path("text")) +
                          " 內的資料檔沒有記錄筆數與檢查碼的 checksums.txt,無法檢查是否完整;是否仍要採用";
    // 12.0000000000000000001 would be exactly 12 once read as a double, so the check must not go
    // through one. `QByteArray` is given the length 3 because it would otherwise end at the zero
    // byte. The literals behind `\xBF` are split because a hexadecimal escape takes in all the hex
    // digits that follow, and the A would become part of it.
    const struct {
        QString field;
        QByteArray value;
        QString shown;
    } cases[] = {
        {"credit", "12.5", "12.5"},
        {"credit", "1,234", "1,234"},
        {"credit", "12.0000000000000000001", "12.0000000000000000001"},
        {"ctmno", QByteArray(30, 'K'), QString(30, u'K')},
        {"ctmname", QByteArray("a\0b", 3), "a\\x00b"},
        {"datadate", "2026-13-01", "2026-13-01"},
        {"datadate", "2026-02-03x", "2026-02-03x"},
        {"ctmname",
         "\xEF\xBB\xBF"
         "A",
         "\\xEF\\xBB\\xBFA"},
        {"ctmno",
         "\xEF\xBB\xBF"
         "K2",
         "\\xEF\\xBB\\xBFK2"},
    };
    for (const auto& [field, value, shown] : cases) {
        // The file has only `row_id` and the field under test, so no other value can cause the
        // refusal.
        office.write("text/ctm.tsv", "row_id\t" + field.toUtf8() + "\n1\t" + value + "\n");
        const Said refused{asked, "資料表 CTM 的欄位 " + field + " 無法存放 " + shown};
        office.answer(rt::Answer::Yes);
        EXPECT_EQ(copy("preduce", "text"), refused);
        office.answer(rt::Answer::Yes);
        EXPECT_EQ(maintain("結構更新", "..\\text"), std::nullopt);
        EXPECT_EQ(office.messages(), refused);
        EXPECT_EQ(customers().size(), 3001) << shown.toStdString();
    }
}

// A record that does not list a file of the folder cannot check it, and the question names the file.
TEST_F(TextBackup, AFileThatTheRecordDoesNotListIsNamedInTheQuestion) {
    const QByteArray record = office.read("text/checksums.txt");
    // `indexOf` gives -1 when the line is missing, which the `+ 1` turns into 0, and the check
    // below stops the test then. Otherwise the `+ 1` steps over the line break to the start of the
    // line.
    const qsizetype listed = record.indexOf("\nctm.tsv\t") + 1;
    ASSERT_GT(listed, 0);
    // Cuts out that one line with its line break and leaves the record of the other files as it
    // was.
    office.write("text/checksums.txt", record.left(listed) + record.mid(record.indexOf('\n', listed) + 1));
    const QString asked = QDir::toNativeSeparators(office.path("text")) +
                          " 內的資料檔 ctm.tsv 不在 checksums.txt 的記錄中,無法檢查是否完整;是否仍要採用";
    EXPECT_EQ(copy("preduce", "text"), Said{asked});
    EXPECT_EQ(maintain("結構更新", "..\\text"), std::nullopt);
    EXPECT_EQ(office.messages(), Said{asked});
    EXPECT_EQ(customers().size(), 3001);
    office.answer(rt::Answer::Yes);
    EXPECT_EQ(copy("preduce", "text"), (Said{asked, "資料庫還原成功，請重新進入系統"}));
    EXPECT_EQ(customers(), before);
}

// A file that is none of this system's tables is refused whole, by its name, as no file of this system's.
TEST_F(TextBackup, AFileThatIsNotThisSystemsIsNamedAsSuch) {
    office.write("text/letters.tsv", "to\nBoss\n");
    const QString file = QDir::toNativeSeparators(office.path("text/letters.tsv"));
    office.answer(rt::Answer::Yes); // the record does not know it
    const Said said = copy("preduce", "text");
    // The question comes first and the refusal second. The test stops here if one is missing,
    // since the next line reads the second.
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said[1], "資料檔 " + file + " 不是本系統的檔案,請將它移出目錄");
    EXPECT_EQ(customers().size(), 3001);
}

TEST_F(Backup, FilesThatAreNoBackupAreErasedOnlyAfterAQuestion) {
    office.write("letters/offer.txt", "dear");
    // The question on erasing the files gets no Yes, so the folder keeps its letter.
    EXPECT_EQ(copy("pbackup", {}, "letters"), Said{office.path("letters") + " 內原有的檔案都會被刪除,是否繼續"});
    EXPECT_EQ(entries("letters"), Said{"offer.txt"});
}

TEST_F(Backup, AFirmMovesFromAFileToAServerAndBack) {
    if (!test::onPostgres())
        GTEST_SKIP() << "needs the server";
    const test::TemporaryData place(db::Location::Engine::Sqlite);
    db::Database file(place.location(), db::Database::IfMissing::Create);
    // Fills the file with shipped data, so that many tables make the journey and not only the
    // customers.
    db::replaceData(file, data::catalogs(), *db::DataSet::inFolder(rt::shippedPath("SMP")));
    const db::Rows rows = everything(file);
    db::saveCopy(file, office.path("moving"));

    EXPECT_EQ(copy("preduce", "moving"), restored);
    EXPECT_TRUE(everything(office.data()) == rows);

    EXPECT_EQ(copy("pbackup"), backedUp);
    // After the restart with this file emptied the program finds no customers, so it no longer
    // works on the server's data. The restore then brings the rows back from `bak`.
    office.write("quentrel.ini", "");
    office.restart();
    EXPECT_EQ(customers(), Said{});
    EXPECT_EQ(copy("preduce"), restored);
    EXPECT_TRUE(everything(office.data()) == rows);
}

TEST_F(Backup, ADataFileThatCannotBeOpenedIsKeptAsideAndOnlyWhenTheRestoreSucceeds) {
    if (test::onPostgres())
        GTEST_SKIP() << "about the data file";
    EXPECT_EQ(copy("pbackup"), backedUp);
    // Closed first, so that the file can be overwritten and is read anew by the restart.
    rt::closeDatabase();
    office.write("data/quentrel.sqlite", "garbage");
    const std::string file = QDir::toNativeSeparators(office.path("data/quentrel.sqlite")).toStdString();
    EXPECT_THAT([&] { office.restart(); }, testing::ThrowsMessage<db::Damaged>(testing::HasSubstr(file + " 已損壞")));

    // Two rows with the same `tradeno` make the restore fail on the table OUTP. The damaged file
    // must still be in its place then, as it is moved aside only by a restore that succeeds.
    office.write("twice/outp.tsv", "tradeno\nS1\nS1\n");
    office.answer(rt::Answer::Yes); // and to the question on the folder without its record
    EXPECT_TRUE(copy("preduce", "twice").join(u'|').contains("OUTP"));
    EXPECT_EQ(office.read("data/quentrel.sqlite"), "garbage");

    EXPECT_EQ(copy("preduce"), restored);
    office.restart();
    EXPECT_EQ(customers(), Said{"K1"});
    EXPECT_EQ(office.read("bak/damaged_20260617_093000/quentrel.sqlite"), "garbage");
}

// The main screen's 備份 leaves its copy under ZQ_BACK, by the program's code and the weekday's number, and ends the
// program; 資料還原處理 brings the data back from the folder `data` in it, and says so as an information.
TEST_F(Backup, TheEveningCopyComesBackThroughTheRestore) {
    office.answer(rt::Answer::Yes); // to making the folder
    ui::open({.name = "backup7"});
    EXPECT_TRUE(ended);
    // The first message is the question on making the folder.
    EXPECT_EQ(office.messages().value(1), "備份完成,請離開系統,重新進入!");
    addCustomer("K2");
    // Done without `copy`, because the proposed folder is looked at before it is replaced, and the
    // kind of the last message matters as well as its text.
    office.run("preduce", {}, [&](test::Screen screen) {
        EXPECT_EQ(screen.text("getkey1"), QDir::toNativeSeparators(office.path("bak") + u'/'));
        screen.control("getkey1").setValue("ZQ_BACK\\ZQ_EGV70\\3\\data\\");
        office.answer(rt::Answer::Yes);
        screen.press("確定").press("關閉");
    });
    const std::vector<rt::Message> said = office.takeMessages();
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said[1].text, restored.front());
    EXPECT_EQ(said[1].kind, 'S');
    EXPECT_EQ(customers(), Said{"K1"});
}

struct WeekdayBackup : UpkeepTest {
    Said run(const QString& name = "backup7") {
        ui::open({.name = name});
        return office.messages();
    }
    const Said done{"備份完成,請離開系統,重新進入!"};
};

TEST_F(WeekdayBackup, ReplacesTheCopyOfTheSameWeekday) {
    rt::saved().backupFolder = "my copies\\";
    const QString root = "my copies/ZQ_EGV70";
    office.write("prg/own.js", "1");
    office.answer(rt::Answer::Yes);
    // The Yes queued above makes the folder. Later runs find it and say only that they are done.
    EXPECT_EQ(run(), Said{"備份目錄不存,產生備份目錄" + office.path(root)} + done);
    EXPECT_TRUE(ended);
    EXPECT_EQ(office.notes().at(3), "資料整理中>1>>2>>3--4--5--6--7--OK");
    // The first run makes a folder for each of the seven weekdays, though it fills only that of
    // the day.
    EXPECT_EQ(entries(root, QDir::Dirs).join(""), "1234567");
    // Hidden entries are listed too, so a working folder left behind by the copy would be noticed.
    EXPECT_EQ(entries(root + "/3", QDir::AllEntries | QDir::Hidden), (Said{"data", "prg", "rpt", "sysinit.ovl"}));
    EXPECT_EQ(entries(root + "/3/rpt"), entries("rpt"));
    EXPECT_EQ(office.read(root + "/3/prg/own.js"), "1");

    addCustomer("K2");
    QFile::remove(office.path("prg/own.js"));
    // A Sunday, so the copy goes to folder 7, and folder 3 must still hold K1 alone.
    office.setToday({2026, 6, 21});
    EXPECT_EQ(run(), done);
    EXPECT_EQ(customersIn(root + "/7/data"), customers());
    EXPECT_EQ(customersIn(root + "/3/data"), Said{"K1"});

    // A Wednesday again, one week after the first copy. Folder 3 is replaced and not added to, so
    // the script deleted since then is gone from it.
    office.setToday({2026, 6, 24});
    EXPECT_EQ(run(), done);
    EXPECT_EQ(customersIn(root + "/3/data"), customers());
    EXPECT_FALSE(entries(root + "/3/prg").contains("own.js"));
}

TEST(WeekdayBackupFolder, IsToldByTheDaysNameInEnglishOrChinese) {
    // Qt counts the days from Monday as 1 to Sunday as 7, the same numbers that name the folders.
    for (const char* language : {"en_US", "zh_TW"}) {
        for (int day = 1; day <= 7; ++day)
            EXPECT_EQ(admin::weekdayNumber(QLocale(language).dayName(day)), day) << language << day;
    }
    // Short and full English names count in any case and with blanks around them. The Chinese
    // names must be those with 星期 as the locale gives them: 星期天 and 週一 have no number, and neither
    // have a German name and an empty one.
    const std::pair<QString, std::optional<int>> names[] = {
        {"Sun", 7}, {"SUNDAY", 7}, {" Wed ", 3}, {"星期日", 7}, {"星期天", {}}, {"週一", {}}, {"Sonntag", {}}, {"", {}},
    };
    for (const auto& [name, number] : names)
        EXPECT_EQ(admin::weekdayNumber(name), number) << name.toStdString();
}

TEST_F(WeekdayBackup, WithoutAPlaceForTheCopyTheProgramGoesOn) {
    rt::saved().backupFolder = "";
    // The question is the only message: it gets no Yes, so no folder is made and no copy follows.
    // With an empty backup folder the place proposed is the program's own folder.
    EXPECT_EQ(run("backupcld"), Said{"備份目錄不存,產生備份目錄[" + office.path("ZQ_EGV70") + "]"});
    EXPECT_FALSE(QFileInfo::exists(office.path("ZQ_EGV70")));
    // A disk that does not exist is told at once, without a question.
    rt::saved().backupDisk = "D";
    EXPECT_EQ(run(), Said{"設定備份磁碟不存在,請檢查設定"});
    EXPECT_FALSE(ended);
}

TEST_F(WeekdayBackup, AFailureLeavesLastWeeksCopyWhole) {
    if (test::onPostgres())
        GTEST_SKIP() << "about the data file";
    const QString day = "ZQ_BACK/ZQ_EGV70/3";
    // Last week's copy, with a report that the firm no longer has. The failing run must neither
    // remove it nor mix new files in.
    office.write(day + "/rpt/old.json", "{}");
    office.write(day + "/data/quentrel.sqlite", "last week");
    rt::closeDatabase();
    office.write("data/quentrel.sqlite", "garbage");
    EXPECT_TRUE(run().join(u'|').contains("資料被暫用或是檔案不存在"));
    // The program ends after a copy that failed, unlike when there was no place for one.
    EXPECT_TRUE(ended);
    EXPECT_EQ(entries(day + "/rpt"), Said{"old.json"});
    EXPECT_EQ(office.read(day + "/data/quentrel.sqlite"), "last week");
}

} // namespace
