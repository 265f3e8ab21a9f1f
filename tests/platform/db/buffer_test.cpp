/*
 * Exercises how a Buffer holds edited rows beside the rows as read and brings both to the database
 * through a Transaction. Edits stay in memory, write() puts them into the transaction, and only
 * commit() stores them and makes the buffer clean. The tests play a second connection against the
 * buffer to see which write modes yield to foreign changes. They also follow a RunningSum through
 * the buffer's signals and a Record through its moves. The fixture's rows are the starting point,
 * so the row indexes and items used below depend on them.
 */
#include "platform/db/running_sum.h"
#include "shop.h"

using namespace db;
using namespace shop;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

struct Buffers : Fixture {
    // The buffer reads the three lines of A only; the line of B stays in the table as a neighbour
    // that must not be touched by accident.
    Buffers() {
        store(database, {line("A", 1, "配管"), line("A", 2, "拉線"), line("A", 3, "試車"), line("B", 1, "別張")});
        buffer.requery({"A"});
    }

    // Gives each save a transaction of its own. When write() refuses, the return leaves the
    // transaction uncommitted, so nothing of it is stored and the buffer keeps its edits for
    // another attempt. A Record can be passed as well.
    bool save(Buffer& edited, Write mode = Write::Checked) {
        Transaction transaction(database);
        if (!edited.write(transaction, mode))
            return false;
        transaction.commit();
        return true;
    }

    // Changes a line of A through a second connection and commits at once, so the buffer under
    // test is left holding an outdated row. The item is the one stored at the time of the call,
    // not the one in the buffer's edits.
    void elsewhere(int item, const std::function<void(Row&)>& change) {
        Database other(data.location());
        Transaction transaction(other);
        transaction.updateAll(lines, lines.no == "A" && lines.item == item, change);
        transaction.commit();
    }

    // Queries the database afresh, so a comparison with it does not depend on what the buffer
    // believes is stored.
    Rows storedLines() { return database.rows(linesView.query({"A"})); }

    Buffer buffer{database, linesView};
};

} // namespace

TEST_F(Buffers, NothingIsStoredBeforeTheCommitAndRevertUndoesEverything) {
    const Rows read = buffer.rows();
    buffer.set(lines.detail, "改");
    buffer.remove(1);
    buffer.append(line("A", 4));
    {
        // This transaction goes out of scope without a commit, so a successful write() alone must
        // leave both the table and the buffer's state as they were.
        Transaction abandoned(database);
        EXPECT_TRUE(buffer.write(abandoned, Write::Checked));
    }
    EXPECT_EQ(storedLines(), read);
    EXPECT_TRUE(buffer.isDirty());
    // After the removal the appended row is at index 2. Its id is still 0, since a new row gets
    // its identity only from a commit.
    EXPECT_EQ(buffer.at(2).id(), 0);

    buffer.revert();
    EXPECT_EQ(buffer.rows(), read);
    // Item 3 moves from index 2 to index 0, and the current row moves with it. Order is not data
    // to store, so the buffer stays clean.
    buffer.sort({descending(lines.item)});
    EXPECT_FALSE(buffer.isDirty());
    EXPECT_EQ(buffer[lines.item], 3) << "the current row stays the same row";
}

// Item 1 is freed by the removal and taken by 拉線, whose item 2 then goes to the new row. Writing
// the insert before the other two changes would run into a key still in use.
TEST_F(Buffers, AKeyGivenUpIsFreeWithinTheSameSave) {
    buffer.remove(0);
    buffer.set(0, lines.item, 1);
    buffer.insert(1, line("A", 2, "新"));
    ASSERT_TRUE(save(buffer));
    EXPECT_THAT(column(storedLines(), lines.detail), ElementsAre("拉線", "新", "試車"));
    EXPECT_EQ(buffer.rows(), storedLines());
    EXPECT_FALSE(buffer.isDirty());
}

// While the buffer swaps items 1 and 2, the other connection gives 配管 a quantity of 7. 配管 must
// arrive at item 2 with the same id and that 7, so rows are matched by identity and only changed
// fields are written.
TEST_F(Buffers, RowsMaySwapUniqueKeysAndKeepWhatOthersChanged) {
    const RowId first = buffer.at(0).id();
    buffer.set(0, lines.item, 2);
    buffer.set(1, lines.item, 1);
    elsewhere(1, [](Row& row) { row.set(lines.quantity, 7); });
    ASSERT_TRUE(save(buffer));
    EXPECT_THAT(column(storedLines(), lines.detail), ElementsAre("拉線", "配管", "試車"));
    EXPECT_EQ(storedLines()[1].id(), first);
    EXPECT_EQ(storedLines()[1][lines.quantity], 7);

    // The items 2, 1 and 3 become 3, 2 and 3, so the save has to fail as a whole.
    buffer.editAll([](Row& row) { row.set(lines.item, std::min(row[lines.item] + 1, 3)); });
    EXPECT_FALSE(save(buffer)) << "two rows now claim one key";
    EXPECT_EQ(storedLines().size(), 3U);
}

// replace() recognises the rows it was given by their ids. 拉線二 is therefore an update, the missing
// 試車 a removal, and item 4 an insertion; the second row carrying an id already used counts as new.
TEST_F(Buffers, RowsThatAToolPutsInPlaceAreWrittenAsChangesOfTheRowsRead) {
    buffer.set(0, lines.detail, "改");
    Rows worked = buffer.rows();
    worked[1].set(lines.detail, "拉線二");
    worked.erase(worked.begin() + 2);
    worked.push_back(line("A", 4, "新"));
    worked.push_back(worked[0]); // a copy of a row is a new row
    worked.back().set(lines.item, 5);
    buffer.replace(worked);
    EXPECT_EQ(buffer.original(), storedLines());
    elsewhere(2, [](Row& row) { row.set(lines.quantity, 7); });
    ASSERT_TRUE(save(buffer));
    EXPECT_THAT(column(storedLines(), lines.detail), ElementsAre("改", "拉線二", "新", "改"));
    EXPECT_EQ(storedLines()[1][lines.quantity], 7) << "what another changed and this one did not stays";

    buffer.set(1, lines.quantity, 8);
    // Putting the same rows back must not make them the rows as read. Otherwise the 8 would no
    // longer count as an edit, and the clash with the 9 would go unnoticed.
    buffer.replace(buffer.rows());
    elsewhere(2, [](Row& row) { row.set(lines.quantity, 9); });
    EXPECT_FALSE(save(buffer)) << "a change that another has overtaken still fails";
    buffer.revert();
    EXPECT_THAT(column(buffer.rows(), lines.detail), ElementsAre("改", "拉線二", "新", "改"));
}

// Different fields of one row can be changed from two sides, but the same field cannot, unless the
// write is forced. Even then only the edited field is written, so the quantity of 7 survives. A
// moved key stops the write whichever field was edited.
TEST_F(Buffers, ACheckedWriteYieldsOnlyToAChangeOfItsOwnFieldsOrKeys) {
    buffer.set(lines.detail, "我的");
    elsewhere(1, [](Row& row) { row.set(lines.quantity, 7); });
    EXPECT_TRUE(save(buffer));
    EXPECT_EQ(storedLines()[0][lines.quantity], 7);

    buffer.set(lines.detail, "又改");
    elsewhere(1, [](Row& row) { row.set(lines.detail, "他的"); });
    EXPECT_FALSE(save(buffer));
    EXPECT_TRUE(save(buffer, Write::Forced));
    EXPECT_EQ(storedLines()[0][lines.detail], "又改");
    EXPECT_EQ(storedLines()[0][lines.quantity], 7);

    buffer.set(lines.detail, "三改");
    elsewhere(1, [](Row& row) { row.set(lines.item, 9); });
    EXPECT_FALSE(save(buffer));

    // The stored items are now 2, 3 and 9, so index 1 is item 3. Once that has moved to 4, the
    // removal is refused until the buffer has read the row again.
    buffer.requery({"A"});
    buffer.remove(1);
    elsewhere(3, [](Row& row) { row.set(lines.item, 4); });
    EXPECT_FALSE(save(buffer)) << "a row whose key has moved is not removed";
    buffer.requery({"A"});
    buffer.remove(1);
    elsewhere(4, [](Row& row) { row.set(lines.detail, "他的"); });
    ASSERT_TRUE(save(buffer)) << "one whose other fields have moved is";
    EXPECT_EQ(storedLines().size(), 2);
}

// Unmoved is stricter than Checked: a foreign change to any field of the row refuses the write,
// even though only the edited fields would be written.
TEST_F(Buffers, AnUnmovedWriteYieldsToAnyChangeOfTheRowAndStillWritesOnlyItsOwnFields) {
    buffer.set(lines.detail, "我的");
    elsewhere(1, [](Row& row) { row.set(lines.quantity, 7); });
    EXPECT_FALSE(save(buffer, Write::Unmoved)) << "a field that this buffer did not touch has moved";
    EXPECT_EQ(storedLines()[0][lines.detail], "配管");

    buffer.revert();
    EXPECT_TRUE(save(buffer, Write::Unmoved)) << "nothing to write is no conflict";
    buffer.requery({"A"});
    buffer.set(lines.detail, "我的");
    const Row asRead = buffer.original()[0];
    {
        Transaction transaction(database);
        // The row is moved inside the very transaction that the buffer then writes to, and that
        // counts as well. Without a commit the 8 disappears, so the next save finds the quantity
        // as read and succeeds.
        transaction.updateAll(lines, lines.no == "A" && lines.item == 1,
                              [](Row& row) { row.set(lines.quantity, 8); }); // a posting, within the same save
        EXPECT_FALSE(buffer.write(transaction, Write::Unmoved));
    }
    ASSERT_TRUE(save(buffer, Write::Unmoved));
    EXPECT_EQ(storedLines()[0][lines.detail], "我的");
    EXPECT_EQ(storedLines()[0][lines.quantity], asRead[lines.quantity]);

    buffer.set(0, lines.item, 2);
    buffer.set(1, lines.item, 1);
    elsewhere(2, [](Row& row) { row.set(lines.quantity, 5); });
    EXPECT_FALSE(save(buffer, Write::Unmoved)) << "rows that swap their keys are checked whole as well";
}

// The successor has the same key, B and 1, but is another row. Even a forced write must not land
// on it, while removing a row that is already gone succeeds and leaves the successor alone.
TEST_F(Buffers, ARowThatIsGoneIsNotConfusedWithItsSuccessor) {
    buffer.requery({"B"});
    Transaction removal(database);
    removal.removeAll(lines, lines.no == "B");
    removal.insert(line("B", 1, "後來的"));
    removal.commit();

    buffer.set(lines.detail, "改");
    EXPECT_FALSE(save(buffer, Write::Forced));
    buffer.removeAll();
    EXPECT_TRUE(save(buffer));
    EXPECT_EQ(database.lookUp(lines.detail, lines.no, "B"), "後來的");
}

// A failed write leaves the transaction unable to commit, although the header's own write after it
// still reports success. Neither is stored then, and the header does not take itself for stored.
TEST_F(Buffers, EachWriteOfASaveReportsItsOwnResultAndOneFailureStopsAll) {
    Record header(database, ordersView);
    header.startNew();
    header.set(orders.no, "A");
    buffer.set(lines.detail, "改");
    {
        // Declared before the transaction and confined to this block, so that the saves further
        // down can write lines again.
        const test::FailingWrites failing(database, lines);
        Transaction transaction(database);
        EXPECT_FALSE(buffer.write(transaction, Write::Forced));
        EXPECT_TRUE(header.write(transaction, Write::Forced));
        EXPECT_THAT(transaction.failure().toStdString(), HasSubstr("LINE"));
        EXPECT_THROW(transaction.commit(), Refusal);
    }
    EXPECT_TRUE(stored(orders).empty());
    EXPECT_FALSE(header.isStored());
    EXPECT_TRUE(save(buffer) && save(header));
    EXPECT_TRUE(header.isStored());
}

TEST_F(Buffers, ItMayBeWrittenTwiceEditedOrDestroyedBeforeTheCommit) {
    Transaction transaction(database);
    buffer.append(line("A", 4, "一"));
    ASSERT_TRUE(buffer.write(transaction, Write::Checked));
    // append() made the new row the current one, so this edits the row already written. The second
    // write must carry 二 into that one row and not insert it twice.
    buffer.set(lines.detail, "二");
    ASSERT_TRUE(buffer.write(transaction, Write::Checked));
    buffer.set(lines.detail, "三");
    auto shortLived = std::make_unique<Buffer>(database, linesView);
    shortLived->append(line("C", 1));
    ASSERT_TRUE(shortLived->write(transaction, Write::Checked));
    // The commit runs after this buffer is gone, so nothing it does on success may reach back into
    // it.
    shortLived.reset();
    transaction.commit();

    EXPECT_THAT(column(storedLines(), lines.detail), ElementsAre("配管", "拉線", "試車", "二"));
    // 三 was set after the last write, so the commit stored 二 and the buffer still has something to
    // save.
    EXPECT_TRUE(buffer.isDirty());
    ASSERT_TRUE(save(buffer));
    EXPECT_EQ(buffer.rows(), storedLines());
}

TEST_F(Buffers, EveryKindOfChangeKeepsTheRowsAsReadApart) {
    const std::vector<std::pair<const char*, std::function<void(Buffer&)>>> changes{
        {"set", [](Buffer& edited) { edited.set(1, lines.detail, "改"); }},
        {"edit", [](Buffer& edited) { edited.edit(2, [](Row& row) { row.set(lines.detail, "改"); }); }},
        {"insert", [](Buffer& edited) { edited.insert(0, line("A", 4)); }},
        {"append",
         [](Buffer& edited) {
             edited.append(Rows{line("A", 4), line("A", 5)});
         }},
        {"remove", [](Buffer& edited) { edited.remove(1); }},
        {"removeIf", [](Buffer& edited) { edited.removeIf([](const Row& row) { return row[lines.item] > 1; }); }},
        {"sort", [](Buffer& edited) { edited.sort({descending(lines.item)}); }},
        {"replace",
         [](Buffer& edited) {
             edited.replace(Rows{edited.at(2), line("A", 4)});
         }},
    };
    const Rows read = buffer.rows();
    for (const auto& [name, change] : changes) {
        buffer.requery({"A"});
        EXPECT_FALSE(buffer.isDirty()) << name;
        change(buffer);
        EXPECT_EQ(buffer.original(), read) << name;
        // Sorting alters only the order of the rows, which is no change to save.
        if (std::string_view(name) != "sort")
            EXPECT_TRUE(buffer.isDirty()) << name;
        buffer.revert();
        EXPECT_EQ(buffer.rows(), read) << name;
        EXPECT_FALSE(buffer.isDirty()) << name;
    }
}

// Each case compares the sum with one worked out afresh and counts how many rows were figured to
// get there. The cases run on one buffer without a reset, so each starts from the rows the
// previous one left, and their order matters.
TEST_F(Buffers, ARunningSumFollowsEveryKindOfChangeAndARowChangedAloneCostsOneRow) {
    const auto figure = [](const Row& row) { return row[lines.quantity] * row[lines.item]; };
    const auto fresh = [&] {
        Decimal sum;
        for (const Row& row : buffer)
            sum += figure(row);
        return sum;
    };
    const auto withQuantity = [](Row row, Decimal quantity) { return row.set(lines.quantity, quantity); };
    buffer.editAll([](Row& row) { row.set(lines.quantity, 1.25_d * row[lines.item]); });
    int figured = 0;
    RunningSum asked(buffer, [&](const Row& row) { return ++figured, figure(row); });
    // Never asked until the loop is over, so it must come through all the changes without a
    // total() in between.
    RunningSum askedAtTheEnd(buffer, figure);
    // Depends on the id alone, so a save changes this sum without any field being edited.
    const auto isNew = [](const Row& row) { return row.id() == 0; };
    RunningSum newRows(buffer, [&](const Row& row) { return Decimal(isNew(row) ? 1 : 0); });

    struct Change {
        const char* name;
        std::function<void()> make;
        bool told = true; ///< whether the buffer tells of it as it happens
    };
    const std::vector<Change> changes{
        {"set", [&] { buffer.set(lines.quantity, 2.5_d); }},
        {"set at", [&] { buffer.set(2, lines.quantity, 0.75_d); }},
        {"setValue", [&] { buffer.setValue(1, lines.quantity, Value(4)); }},
        {"edit", [&] { buffer.edit(0, [](Row& row) { row.set(lines.item, 7).set(lines.quantity, 3); }); }},
        {"editAll", [&] { buffer.editAll([](Row& row) { row.set(lines.quantity, row[lines.quantity] + 1); }); }},
        {"insert", [&] { buffer.insert(1, withQuantity(line("A", 8), 9)); }},
        {"append", [&] { buffer.append(withQuantity(line("A", 9), 0.5_d)); }},
        {"append rows",
         [&] {
             buffer.append(Rows{withQuantity(line("A", 10), 1), withQuantity(line("A", 11), 2)});
         }},
        {"append refused half-way",
         [&] {
             // The second row belongs to another table. Whatever rows the refused append leaves
             // behind, the sum has to agree with them.
             EXPECT_THROW(buffer.append(Rows{line("A", 12), order("1")}), std::logic_error);
         },
         false},
        {"appendBlank", [&] { buffer.appendBlank(); }},
        {"set the blank", [&] { buffer.set(lines.item, 3); }},
        {"remove", [&] { buffer.remove(2); }},
        {"removeIf", [&] { buffer.removeIf([](const Row& row) { return row[lines.item] == 9; }); }},
        {"sort", [&] { buffer.sort({descending(lines.item)}); }},
        {"replace",
         [&] {
             buffer.replace(Rows{withQuantity(buffer.at(1), 6), withQuantity(line("A", 13), 7), buffer.at(0)});
         }},
        {"write", [&] { ASSERT_TRUE(save(buffer)); }, false},
        {"revert", [&] { buffer.revert(); }},
        {"unannounced",
         [&] {
             const QSignalBlocker quiet(buffer);
             buffer.set(0, lines.quantity, 11);
         },
         false},
        {"unannounced, then announced",
         [&] {
             {
                 // The first change sends no signal. The announced change of row 1 must make the
                 // sum notice row 0 too, so that nothing is left to figure when it is asked.
                 const QSignalBlocker quiet(buffer);
                 buffer.set(0, lines.quantity, 12);
             }
             buffer.set(1, lines.quantity, 13);
         }},
        {"unannounced, by one told of a change before the sum is",
         [&] {
             // Slots run in the order of connection, so this one changes row 1 silently before the
             // later sum hears of row 0. That sum must not settle for the row it was told about.
             const auto first = QObject::connect(&buffer, &Buffer::rowChanged, [&](int row) {
                 if (row == 0) {
                     const QSignalBlocker quiet(buffer);
                     buffer.set(1, lines.quantity, 14);
                 }
             });
             RunningSum later(buffer, figure);
             buffer.set(0, lines.quantity, 15);
             QObject::disconnect(first);
             EXPECT_EQ(later.total(), fresh());
         },
         false},
        {"removeAll", [&] { buffer.removeAll(); }},
        {"requery", [&] { buffer.requery({"A"}); }},
        {"load",
         [&] {
             buffer.load({withQuantity(line("C", 1), 3), withQuantity(line("C", 2), 4)});
         }},
        {"loadForEditing",
         [&] {
             buffer.loadForEditing({withQuantity(line("C", 3), 5), line("C", 4)});
         }},
    };
    // Rising by one at each use, this makes every set() below a real change; an equal value would
    // not be announced.
    Decimal quantity = 20;
    for (const auto& [name, make, told] : changes) {
        make();
        // Reset after the change, so the count covers only what asking for the total costs.
        figured = 0;
        EXPECT_EQ(asked.total(), fresh()) << name;
        if (told && buffer.keepsOriginal())
            EXPECT_EQ(figured, 0) << name << ": the sum follows as the buffer tells, and is ready when asked";
        else if (told)
            EXPECT_EQ(figured, buffer.size()) << name << ": rows only shown are summed once, when asked";
        EXPECT_EQ(newRows.total(), std::ranges::count_if(buffer, isNew)) << name;
        if (buffer.empty())
            continue;
        // One edit at each end costs two figured rows in all, whether the sum works on the signal
        // or when asked.
        figured = 0;
        buffer.set(0, lines.quantity, quantity += 1);
        buffer.set(buffer.size() - 1, lines.quantity, quantity += 1);
        EXPECT_EQ(asked.total(), fresh()) << "after " << name;
        EXPECT_EQ(figured, 2) << "after " << name;
    }
    EXPECT_EQ(askedAtTheEnd.total(), fresh());
    EXPECT_NE(fresh(), 0) << "the last rows have figures";
}

// Trailing blanks do not make a text different, and 0.004 does not alter the stored quantity. 拉線
// is already in row 1, so editAll() announces only rows 0 and 2.
TEST_F(Buffers, OnlyARealChangeIsAnnounced) {
    std::vector<int> changed;
    QObject::connect(&buffer, &Buffer::rowChanged, [&](int index) { changed.push_back(index); });
    buffer.set(lines.detail, "配管  ");
    buffer.set(lines.quantity, 0.004_d);
    buffer.editAll([](Row& row) { row.set(lines.detail, "拉線"); });
    EXPECT_THAT(changed, ElementsAre(0, 2));
}

// The filter takes all keys from A on, so four rows are read; one goes and one comes. The save
// reports success and leaves the buffer clean, yet the table is unchanged.
TEST_F(Buffers, APickerSendsNothingBack) {
    const View picker{.name = "line_sv", .table = lines, .filter = startingAt(lines.no), .order = {lines.no}};
    Buffer picked(database, picker);
    picked.requery({"A"});
    picked.remove(0);
    picked.set(lines.detail, "改");
    picked.append(line("C", 1));
    const Rows before = stored(lines);
    EXPECT_TRUE(save(picked));
    EXPECT_EQ(stored(lines), before);
    EXPECT_FALSE(picked.isDirty());
    EXPECT_EQ(picked.size(), 4);
}

// Three orders share the owner 王, so a move by owner alone could skip or repeat some. The walk
// gives 2, 1, 3, 4: 丁 first, then the equal owners by number.
TEST_F(Buffers, ARecordMovesThroughRepeatedKeysAndChangesItsOwnRowOnly) {
    Record record(database, ordersView);
    EXPECT_FALSE(record.first() || record.next());
    store(database, {order("1", "王"), order("2", "丁"), order("3", "王"), order("4", "王")});

    QStringList walked;
    for (bool found = record.first(); found; found = record.next())
        walked << record[orders.no];
    EXPECT_THAT(walked, ElementsAre("2", "1", "3", "4"));
    EXPECT_TRUE(record.hasPrevious() && !record.hasNext());

    record.set(orders.owner, "一");
    // The unsaved owner 一 is dropped, and the move goes from order 4 to order 3, which alone
    // receives the amount of 9.
    EXPECT_TRUE(record.previous()) << "a move starts from the row as stored";
    record.set(orders.amount, 9);
    ASSERT_TRUE(save(record));
    EXPECT_THAT(column(stored(orders), orders.amount), ElementsAre("0", "0", "9", "0"));

    record.startNew();
    // startNew() does not lose the place: reread() returns to order 3, which is then removed.
    EXPECT_TRUE(record.reread());
    record.removeAll();
    ASSERT_TRUE(save(record));
    EXPECT_FALSE(record.reread());
    // The place of the removed order still serves as a starting point, so next() finds order 4. A
    // failed seek() leaves the record there.
    EXPECT_TRUE(record.next());
    EXPECT_EQ(record[orders.no], "4");
    EXPECT_FALSE(record.seek(orders.no == "3"));
    EXPECT_EQ(record[orders.no], "4");
}
