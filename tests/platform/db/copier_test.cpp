/*
 * Builds, saves and restores a shop database and checks above all that an operation either
 * finishes or leaves the stored rows as they were. Most tests store rows, save them to the
 * fixture's backup folder, change or empty the database, restore, and compare the result with rows
 * remembered earlier. A copy is either a database file or a folder of tab-separated text with a
 * record of checksums. The last two tests add a second workstation, which keeps working during the
 * copy or is killed in the middle of it.
 */
#include "workstation.h"

#include "platform/db/copier.h"
#include "platform/db/engine/statements.h"
#include "platform/db/maintenance.h"
#include "platform/os/files.h"

#include <thread>

using namespace db;
using namespace shop;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;

namespace {

/// As an earlier version had it: other types and scales, a field since dropped, and no unique key.
const struct OldOrders : Table {
    // Takes the table name of the present orders, so a database built from it passes for an old
    // state of that table. Having no unique key, it can hold two rows numbered A, which the
    // present structure refuses.
    OldOrders() : Table("case") {}
    Text gone{this, "gone", 5};
    Number amount{this, "amount", 9, 1};
    Text paid{this, "paid", 10};
    Text no{this, "no", 6};
} oldOrders;
const Catalog oldCatalog{"shop", {&oldOrders}};

// Stands for a table that the catalogue does not list, so a test has to create it with
// ensureTable. Its tag on what is looked for in the database as the index log__what.
const struct Log : Table {
    Log() : Table("log") {}
    Text what{this, "what", 10};
    Number cost{this, "cost", 8, 2};
    Tag byWhat{this, "what", {what}};
} logTable;

// The items run from 0 to count - 1, all in order A and with one detail. The rows are not stored
// until a caller passes them to store.
Rows manyLines(int count, const QString& detail) {
    Rows rows;
    for (int item = 0; item < count; ++item)
        rows.push_back(line("A", item, detail));
    return rows;
}

struct Copier : Fixture {
    /// With a gap in the identities, and a value of every type.
    Rows storeOrders() {
        // The tab, the backslash, the line break and the outer spaces are the characters that a
        // text format with tabs between cells and line breaks between rows could lose or misread.
        const Row full = order("堃", "a\tb\\n", -2.5_d)
                             .set(orders.day, {2024, 5, 15})
                             .set(orders.stamp, QDateTime({2024, 5, 15}, {8, 30, 1}))
                             .set(orders.closed, true)
                             .set(orders.notes, " 一\r\n二 ");
        // X goes in first and is deleted again, so a restore that numbered the rows afresh would
        // give B and the full row other identities than the ones compared.
        store(database, {order("X"), order("B"), full});
        Transaction transaction(database);
        transaction.removeAll(orders, orders.no == "X");
        transaction.commit();
        return stored(orders);
    }

    // Returns void because ASSERT_TRUE can leave a function only that way. It creates the folder
    // if needed and replaces a file of the same name; the content is complete on disk once the
    // QFile goes out of scope.
    void writeFile(const QString& name, const QByteArray& content) const {
        QDir().mkpath(backup);
        QFile file(backup + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Opens the folder anew at each call, so a test can change the files between two restores.
    void restore(const CopyHooks& hooks = {}) { replaceData(database, {&catalog}, *DataSet::inFolder(backup), hooks); }

    // The space and the apostrophe would break a path put unquoted into an SQL statement.
    const QString backup = data.folder() + "/it's a backup";
};

} // namespace

TEST_F(Copier, ABuildAnnouncesItsStepsAndIsAllOrNothing) {
    const Rows before = storeOrders();
    // The view LINE_V is announced last before the end, when both tables have been made, so
    // throwing here shows that even a late failure takes back all the earlier steps.
    const auto failAtTheEnd = [](const QString& note) {
        if (note.contains("LINE_V"))
            throw Error("stop");
    };
    EXPECT_THROW(build(database, catalog, failAtTheEnd), Error);
    EXPECT_EQ(stored(orders), before);

    QStringList notes;
    build(database, catalog, [&](const QString& note) { notes << note; });
    EXPECT_THAT(notes, ElementsAre("Creating database...", "Creating table CASE...", "Creating table LINE...",
                                   "Creating view CASE_V...", "Creating view LINE_V...", "Finished."));
    // Building over an existing database empties it, so the rows that survived the failed attempt
    // are gone after the successful one.
    EXPECT_THAT(stored(orders), IsEmpty());
}

TEST_F(Copier, ABackupComesBackWithItsIdentitiesAndKeys) {
    const Rows before = storeOrders();
    const Rows manyBefore = store(database, manyLines(2100, "配管"));
    saveCopy(database, backup);
    // Emptying first makes sure that whatever is found after the restore came from the backup.
    replaceByEmpty(database, {&catalog});
    EXPECT_THAT(stored(orders), IsEmpty());

    std::vector<int> steps;
    restore({.progress = [&](int done, int total) { steps.push_back(done * 100 / total); }});
    // Progress fits 0, 1 and 2 of two tables, which gives 0, 50 and 100; the 2100 lines add no
    // steps of their own.
    EXPECT_THAT(steps, ElementsAre(0, 50, 100));
    EXPECT_EQ(stored(orders), before);
    EXPECT_EQ(stored(lines), manyBefore);
    // The counter for identities has to come back beyond the restored ones, or a new row could
    // take an identity already in use.
    EXPECT_GT(store(database, {order("NEW")}).front().id(), before.back().id());
    EXPECT_THROW(store(database, {order("B")}), RepeatedKey);
    // Hidden files are listed too, so a journal or temporary file left beside the copy would fail
    // the test.
    EXPECT_THAT(QDir(backup).entryList(QDir::Files | QDir::Hidden), ElementsAre("quentrel.sqlite"));

    reindex(database, lines);
    pack(database);
    EXPECT_EQ(stored(lines), manyBefore);
}

TEST_F(Copier, ABackupFileCanBeWorkedOnAndCopiedStraightBack) {
    storeOrders();
    saveCopy(database, backup);
    Database copy(Location::inFolder(backup));
    createMissing(copy, {&catalog});
    EXPECT_THROW(store(copy, {order("B")}), RepeatedKey);

    // Declared before the database that lives in it, so the database is closed first at the end of
    // the test.
    const test::TemporaryData elsewhere;
    Database moved(elsewhere.location(), Database::IfMissing::Create);
    replaceData(moved, {&catalog}, *DataSet::at(data.location()));
    EXPECT_EQ(moved.rows(from(orders)), stored(orders));
}

TEST_F(Copier, AnOlderStructureStillStartsAndIsUpdatedByFieldName) {
    build(database, oldCatalog);
    // The amount has one decimal and paid is text here; the restore has to turn both into the
    // present types. The second row differs from the first in lacking paid, and both are numbered
    // A.
    const Row old = Row(oldOrders).set(oldOrders.gone, "舊").set(oldOrders.no, "A").set(oldOrders.amount, 12.5_d);
    const Rows repeated = store(database, {Row(old).set(oldOrders.paid, "3.25"), old});
    createMissing(database, {&catalog});
    // Starting on the old structure succeeds but does not convert the table, so reading it with
    // the present fields still fails.
    EXPECT_THROW(stored(orders), Failure);

    saveCopy(database, backup);
    EXPECT_THAT([&] { restore(); }, ThrowsMessage<RepeatedKey>(HasSubstr("CASE")));
    // Read through the old structure, both rows are still there: the repeated number was found
    // without losing the old table.
    EXPECT_EQ(stored(oldOrders), repeated);

    Transaction repair(database);
    repair.remove(repeated.back());
    repair.commit();
    // The backup still holds both rows numbered A, so it has to be saved again after the repair.
    saveCopy(database, backup);
    // The hook sees the row under its present fields and can fill one that the old table never
    // had: number A gives the owner 由A.
    restore({.adjust = [](Row& row) { row.set(orders.owner, "由" + row[orders.no]); }});
    Row expected = order("A", "由A", 12.5_d).set(orders.paid, 3.25_d);
    expected.setId(repeated.front().id());
    EXPECT_THAT(stored(orders), ElementsAre(expected));
    EXPECT_TRUE(DataSet::inFolder(backup)->findTable("CASE")->findColumn(u"gone")) << "the copy keeps what was dropped";
}

TEST_F(Copier, ATableOutsideTheCataloguesSurvives) {
    EXPECT_FALSE(database.hasTable(logTable));
    database.ensureTable(logTable);
    const Rows logged = store(database, {Row(logTable).set(logTable.what, "進入").set(logTable.cost, 1.25_d)});
    saveCopy(database, backup);
    replaceByEmpty(database, {&catalog});
    EXPECT_EQ(stored(logTable), logged);

    // This row is newer than the backup, so the restore has to remove it although the catalogue
    // does not know its table.
    store(database, {Row(logTable)});
    restore();
    EXPECT_EQ(stored(logTable), logged);

    // With the table gone, the restore has to create it from what the copy itself says about its
    // structure.
    test::executeSql(database, "DROP TABLE log");
    restore();
    EXPECT_EQ(stored(logTable), logged);
    database.ensureTable(logTable);
    EXPECT_TRUE(storedNames(database.connection()).indexes.contains("log__what"));
}

TEST_F(Copier, TheTextFormKeepsEveryValue) {
    const Rows before = storeOrders();
    saveAsText(*DataSet::at(data.location()), backup);
    EXPECT_THAT(QDir(backup).entryList(QDir::Files), ElementsAre("case.tsv", "checksums.txt"));
    // The upper-case name, the CRLF ends and the blank line are all accepted. The blank line makes
    // no row, so two lines arrive, the first with an empty detail. The saved folder had no file
    // for lines because that table was empty.
    writeFile("LINE.tsv", "no\titem\tdetail\r\nA\t7\t\r\n\r\nA\t8\t配管\r\n"); // made by hand, beside the record
    restore();
    EXPECT_TRUE(std::ranges::equal(stored(orders), before, sameValues));
    EXPECT_EQ(stored(orders), before);
    EXPECT_THAT(column(stored(lines), lines.detail), ElementsAre("", "配管"));
}

TEST_F(Copier, ASourceThatIsNoSoundDataChangesNothing) {
    const Rows before = storeOrders();
    // The backup folder does not exist yet at this point. The next line tries the database as its
    // own source.
    EXPECT_THROW(restore(), Failure);
    EXPECT_THROW(replaceData(database, {&catalog}, *DataSet::at(data.location())), Failure);
    // Each entry spoils one thing: an unknown table, a number, date or truth value that cannot be
    // read, a row wider than its header, a column named twice, an identity used twice, bytes that
    // are not UTF-8, an empty file, a number of twelve digits, or a database file that is none.
    const std::vector<std::pair<const char*, const char*>> files{
        {"other.tsv", "no\nA\n"},
        {"case.tsv", "amount\n12x\n"},
        {"case.tsv", "day\n2024-02-30\n"},
        {"case.tsv", "closed\nyes\n"},
        {"case.tsv", "no\nA\tB\n"},
        {"case.tsv", "no\tno\nA\tB\n"},
        {"case.tsv", "row_id\tno\n2\tA\n2\tB\n"},
        {"case.tsv", "no\n\xA4\x40\n"},
        {"case.tsv", ""},
        {"case.tsv", "paid\n123456789012\n"},
        {"quentrel.sqlite", "nonsense"},
        {"quentrel.sqlite", ""},
    };
    for (const auto& [name, content] : files) {
        // Clearing the folder keeps the file of one case from deciding the outcome of the next.
        QDir(backup).removeRecursively();
        writeFile(name, content);
        EXPECT_THROW(restore(), Error) << content;
    }
    EXPECT_EQ(stored(orders), before);
    if (!test::onPostgres()) {
        // The path is spelled by a detour but leads to the folder of the open database, so
        // comparing the plain strings would not notice that the copy would land on its own source.
        EXPECT_THROW(saveCopy(database, data.folder() + "/data/../data"), Failure);
        EXPECT_THAT(QDir(data.folder() + "/data").entryList(QDir::Files), ElementsAre("quentrel.sqlite"));
    }
}

// A file of a folder in text that is not whole is refused by name before anything is replaced: by the record of rows
// and checksums that the program writes beside its files, or, in a folder without one, where a line is cut.
TEST_F(Copier, AFolderInTextIsCheckedWholeBeforeItReplacesAnything) {
    storeOrders();
    store(database, manyLines(50, "配管"));
    saveAsText(*DataSet::at(data.location()), backup);
    const QByteArray lineFile = os::readFile(backup + "/line.tsv"), record = os::readFile(backup + "/checksums.txt");
    // Cuts behind the first line break in the second half, so every remaining line is whole and
    // the missing rows show only against the count in the record.
    const QByteArray atALineEnd = lineFile.left(lineFile.indexOf('\n', lineFile.size() / 2) + 1);
    // Stored after the folder was written, so a restore that got through by mistake would lose
    // this order and be noticed.
    store(database, {order("NEW")});
    const Rows before = stored(orders);

    const QString line = QDir::toNativeSeparators(backup + "/line.tsv");
    const QString recorded = QDir::toNativeSeparators(backup + "/checksums.txt");
    const struct {
        const char* what;
        QByteArray contents;
        std::optional<QByteArray> checksums;
        QString file;
        QString complaint;
    } cases[] = {
        {"cut at a line's end", atALineEnd, record, line,
         QString("寫入時有 50 筆,現在有 %1 筆").arg(atALineEnd.count('\n') - 1)},
        {"a value changed", QByteArray(lineFile).replace("配管", "配線"), record, line, "不符"},
        {"lost", {}, record, line, "不見了"},
        {"the record cut", lineFile, record.chopped(5), recorded, "不完整"},
        {"no record, cut in a line", lineFile.chopped(3), {}, line, "第 51 行不完整"},
        {"no record, a line short of a cell",
         lineFile.left(lineFile.lastIndexOf('\t')) + '\n',
         {},
         line,
         "第 51 行不完整"},
    };
    for (const auto& [what, contents, checksums, file, complaint] : cases) {
        QFile::remove(backup + "/line.tsv");
        QFile::remove(backup + "/checksums.txt");
        if (!contents.isEmpty())
            writeFile("line.tsv", contents);
        if (checksums)
            writeFile("checksums.txt", *checksums);
        EXPECT_THAT([&] { restore(); },
                    ThrowsMessage<Failure>(AllOf(HasSubstr(file.toStdString()), HasSubstr(complaint.toStdString()))))
            << what;
        EXPECT_EQ(stored(orders), before) << what;
    }

    // The last case left the folder without a record, so the whole file is first restored on its
    // own and then once more with its record.
    writeFile("line.tsv", lineFile);
    restore();
    EXPECT_EQ(database.count(from(lines)), 50) << "an older folder, which has no record, is taken when it is whole";
    writeFile("checksums.txt", record);
    restore();
    EXPECT_EQ(database.count(from(lines)), 50);
}

TEST_F(Copier, ABackupIsOfOneMomentWhileOthersWorkButARestoreMustWait) {
    const Workstation busy(data.location(), "keep-posting");
    for (int round = 0; round < 5; ++round) {
        saveCopy(database, backup);
        Database copy(Location::inFolder(backup));
        // The order's amount has to equal the number of its lines; a copy that took the two tables
        // at different moments could show two different numbers.
        EXPECT_EQ(copy.lookUp(orders.amount, orders.no, "A"), copy.count(from(lines)));
    }
    // The other workstation is still at work here, since it lives to the end of the test.
    EXPECT_THROW(restore(), InUse);
}

TEST(CopierKilled, LeavesTheOldDataOrTheNewWhole) {
    constexpr int oldCount = 300;
    constexpr int newCount = 500;
    // Writes the number of lines into the amount of order A, so a later reader can tell whether
    // order and lines belong together. Emptying first lets each round reuse the same two places.
    const auto fill = [](const Location& location, int count) {
        Database database(location, Database::IfMissing::Create);
        createMissing(database, {&catalog});
        replaceByEmpty(database, {&catalog});
        store(database, {order("A", {}, count)});
        store(database, manyLines(count, "配管"));
    };
    // Accepts 300 or 500 lines, since the kill may come before or after a copy completes, but not
    // a mixture: the amount has to name the same count.
    const auto expectWhole = [&](const Location& location) {
        Database database = afterAKill([&] { return Database(location); });
        EXPECT_THAT(findDamage(database), IsEmpty());
        EXPECT_THAT(database.count(from(lines)), testing::AnyOf(oldCount, newCount));
        EXPECT_EQ(database.lookUp(orders.amount, orders.no, "A"), database.count(from(lines)));
    };
    const test::TemporaryData data;
    const QString backup = data.folder() + "/bak";
    for (int round = 0; round < 12; ++round) {
        fill(data.location(), oldCount);
        fill(Location::inFolder(backup), newCount);
        Workstation copying(data.location(), round % 3 == 0 ? "keep-backing-up" : "keep-restoring", backup);
        // Squaring the round spreads the kills from 0 to 121 milliseconds, close together at the
        // start and wider apart later.
        std::this_thread::sleep_for(std::chrono::milliseconds(round * round));
        copying.kill();
        // Both places are checked whichever way the copy ran, since its source has to stay whole
        // as well as its target.
        expectWhole(data.location());
        expectWhole(Location::inFolder(backup));
    }
}
