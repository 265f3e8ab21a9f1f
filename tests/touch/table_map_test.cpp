// The host at the door touches the bench's table map: opens a table, moves an order, splits a table and undoes it.
#include "restaurant.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <thread>

namespace {

using touch::tablemap::tstable;

/// A terminal in a program of its own that opens a table for ordering and keeps its form open until it is killed.
class OrderingTerminal {
public:
    // Returns only once the child has printed "ready", so the tests count on its table being held
    // from the next statement on. A child that stays silent for 30 seconds is recorded as a failed
    // expectation, and the test still goes on.
    OrderingTerminal(const db::Location& location, const QString& runId, int key) {
        // The child's error output goes straight to the test's own, while its standard output
        // stays on the pipe that the "ready" line is read from.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationDirPath() + "/touch_terminal",
                        {location.address, runId, QString::number(key)});
        EXPECT_TRUE(m_process.waitForReadyRead(30000));
        EXPECT_EQ(m_process.readLine().trimmed(), "ready");
    }
    // Killing gives the child no chance to tidy up, so whatever mark it wrote on its table stays
    // stored. Waiting afterwards keeps the QProcess from being destroyed while its program still
    // runs.
    ~OrderingTerminal() {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

// Gives each test a fresh map of area A over the restaurant's data. Touches go through the screen,
// while the results are mostly read back from the database, so a test sees what was stored and not
// just what is drawn.
class TableMap : public test::Restaurant {
protected:
    void SetUp() override {
        Restaurant::SetUp();
        screen = std::make_unique<bench::TableMapScreen>(*data, "A");
        screen->resize(900, 600);
        screen->show();
    }
    // The screen works on *data, so it has to go before the base class takes the database down.
    void TearDown() override {
        screen.reset();
        Restaurant::TearDown();
    }
    // Reads the row anew at each call, so it can be used before and after a touch. A missing table
    // is recorded as a failure but yields a blank row, which keeps the caller's field access from
    // reading an empty optional.
    db::Row table(const QString& number) {
        const auto& t = tstable.local;
        const auto row = data->first(db::from(t).where(t.tableno == number));
        EXPECT_TRUE(row) << number.toStdString();
        return row.value_or(db::Row(t));
    }
    // Sets what the next touch on a table means: 0 orders, 3 moves, 4 splits or undoes a split,
    // and 1, 2, 5 and 6 collect tables in a list.
    void command(int which) { screen->host.pcmdtype = which; }
    std::unique_ptr<bench::TableMapScreen> screen;
};

TEST_F(TableMap, OpeningATableMarksItInUseWhileTheOrderingFormIsOpen) {
    // Starts at -1 so that a hook that never ran can be told from a mark stored as 0.
    int markWhileOpen = -1;
    // Runs while the ordering form is open, the one moment at which the mark can be seen set; by
    // the time touch() returns it is 0 again.
    screen->whileOrdering = [&] { markWhileOpen = table("A1")[tstable.local.opmark]; };
    touch(*screen, "Tablebtn1");
    ASSERT_EQ(screen->opened.size(), 1u);
    EXPECT_EQ(screen->opened[0].table, "A1");
    EXPECT_EQ(screen->opened[0].staff, "S01") << "the staff code of the logged-in user";
    EXPECT_EQ(markWhileOpen, 1);
    EXPECT_EQ(table("A1")[tstable.local.opmark], 0);
    EXPECT_TRUE(screen->host.timer1);

    // Another terminal holds A3: the table is refused.
    const OrderingTerminal kitchen(place.location(), "KITCHEN", 3);
    touch(*screen, "Tablebtn3");
    // Compares the whole list, so this also proves that opening A1 before gave no message.
    EXPECT_EQ(said, QStringList{"S目前此桌KITCHEN已在點餐中"});
    EXPECT_EQ(screen->opened.size(), 1u);

    touch(*screen, "Tablebtn5");
    EXPECT_EQ(said.last(), "W本桌保留中,無法執行點餐作業!");
}

TEST_F(TableMap, TheDiningTableShowsItsGuestsTimeAndLights) {
    set({'7', 340}, "1");
    // The clock is replaced so that the minutes used are the same in every run. At 13:30 the 90
    // minutes are used up and the bar has its full length of 140.
    screen->host.clock = [] { return QDateTime(QDate(2026, 5, 4), QTime(13, 30)); };
    touch(*screen, "Tablebtn2");
    const touch::TableState& shown = screen->host.tablectn.at(2);
    // Guests and amount of the stored row are joined into one text: 4 guests and 1250.
    EXPECT_EQ(shown.tbinpno, "4人$1250");
    EXPECT_EQ(shown.tbnowcond, "用餐中");
    EXPECT_DOUBLE_EQ(shown.timebar, 140.0) << "90 of 90 minutes used";
    EXPECT_TRUE(shown.notelight);
    EXPECT_TRUE(shown.prnlight);

    // Seated before midnight, the minutes count on across it.
    test::executeSql(*data, "UPDATE tstable SET intime = '23:50' WHERE tableno = 'A2'");
    // From 23:50 to 00:10 are 20 minutes, so the bar is 140 * 20 / 90, about 31.1. Subtracting the
    // bare times of day would give minus 1420 minutes instead.
    screen->host.clock = [] { return QDateTime(QDate(2026, 5, 5), QTime(0, 10)); };
    touch(*screen, "Tablebtn2");
    EXPECT_NEAR(screen->host.tablectn.at(2).timebar, 140.0 * 20 / 90, 0.1);
    EXPECT_FALSE(screen->host.tablectn.at(2).notelight);
}

// A move takes two touches under one command: the first notes the source, the second names the
// target, asks and writes. Table state and order must both follow, and the source must be left
// blank for the next party.
TEST_F(TableMap, AMoveCarriesTheOrderAndTheStateToTheEmptyTable) {
    command(3);
    touch(*screen, "Tablebtn2");
    EXPECT_EQ(screen->host.poldtableno, "A2");
    // The command has to outlast the first touch, or the second would be taken as a wish to order
    // at A3.
    EXPECT_EQ(screen->host.pcmdtype, 3);
    touch(*screen, "Tablebtn3");
    EXPECT_EQ(said, (QStringList{"Y確定換桌至A3?", "S換桌完成!"}));
    const auto& t = tstable.local;
    EXPECT_EQ(table("A3")[t.nowcond], "用餐中");
    EXPECT_EQ(table("A3")[t.inpeople], 4);
    EXPECT_EQ(table("A3")[t.Tamount], 1250);
    EXPECT_EQ(table("A2")[t.nowcond], "");
    EXPECT_EQ(table("A2")[t.Tamount], 0);
    const auto& orders = touch::tablemap::toutp.local;
    EXPECT_EQ(data->lookUp(orders.deskno, orders.tradeno, "T0001"), "A3");
    // A finished move drops back to ordering, so that the next touch doesn't start another move.
    EXPECT_EQ(screen->host.pcmdtype, 0);
}

TEST_F(TableMap, AMoveThatCannotBeWrittenChangesNothingAndClaimsNothing) {
    // Only updates of the table file are refused, for as long as this object lives. The order file
    // still takes writes, so an order found at A3 would show that the two are not written in one
    // transaction.
    const test::FailingWrites refused(*data, tstable.local, {"UPDATE"});
    command(3);
    touch(*screen, "Tablebtn2");
    touch(*screen, "Tablebtn3");
    EXPECT_FALSE(said.contains("S換桌完成!"));
    EXPECT_EQ(said.last(), "W通道無法建立,請重新進入");
    const auto& orders = touch::tablemap::toutp.local;
    EXPECT_EQ(data->lookUp(orders.deskno, orders.tradeno, "T0001"), "A2") << "the order's move was rolled back";
}

// Command 4 works both ways: on a table not yet split it splits, on a split one it undoes. The
// made table gets a key of its own, which is also the number of its button.
TEST_F(TableMap, ASplitMakesNewTablesAboveTheAreasKeysAndItsUndoRemovesThem) {
    const auto& t = tstable.local;
    // No row for the area: the keys still start above those the area holds.
    test::executeSql(*data, "DELETE FROM tsarea");
    command(4);
    touch(*screen, "Tablebtn1");
    EXPECT_EQ(said, QStringList{"WA1拆桌作業完成!"});
    // The area's tables hold keys up to 6, so the first made table gets 7, even though the row
    // that counts them was deleted above.
    EXPECT_EQ(table("A1-1")[t.pkno], 7);
    EXPECT_EQ(table("A1-1")[t.line_no], 7);
    // The two sides of a split are marked differently: sonmark on the made table, zqmark on the
    // mother, whose tablebind of 2 sets the group apart from a merge, where the tests store 1.
    EXPECT_EQ(table("A1-1")[t.sonmark], 1);
    EXPECT_EQ(table("A1")[t.zqmark], 1);
    EXPECT_EQ(table("A1")[t.tablebind], 2);
    const auto& areas = touch::tablemap::tsarea.local;
    // The split has to write the area's missing row again, or there would be no 7 to find here.
    EXPECT_EQ(data->lookUp(areas.imaxno, areas.areano, "A"), 7);
    EXPECT_TRUE(screen->button(7));
    EXPECT_EQ(screen->host.pcmdtype, 0);

    command(4);
    touch(*screen, "Tablebtn7");
    EXPECT_EQ(said.last(), "W還原拆桌請點選主桌,請重新選擇");
    // A touch on the wrong table of the group keeps the command, so the mother can be touched next
    // without choosing the command again.
    EXPECT_EQ(screen->host.pcmdtype, 4);
    touch(*screen, "Tablebtn1");
    // Skips the two earlier messages, that of the split and the refusal for A1-1, and compares the
    // rest exactly.
    EXPECT_EQ(said.mid(2), (QStringList{"Y確定執行還原拆桌處理?", "S桌位併桌已取消完成!"}));
    EXPECT_FALSE(data->exists(db::from(t).where(t.tableno == "A1-1")));
    EXPECT_EQ(table("A1")[t.zqmark], 0);
    EXPECT_FALSE(screen->button(7)) << "the made table's button is gone";
}

// The mother is free here and only the made table is occupied, so the check has to go through the
// whole group. Removing A1-1 would lose a table whose party has yet to pay.
TEST_F(TableMap, AnUndoIsRefusedWhileATableOfTheGroupAwaitsPayment) {
    command(4);
    touch(*screen, "Tablebtn1");
    test::executeSql(*data, "UPDATE tstable SET nowcond = '待結帳' WHERE tableno = 'A1-1'");
    command(4);
    touch(*screen, "Tablebtn1");
    EXPECT_EQ(said.last(), "W桌位A1-1用餐中無法取消拆桌!");
    EXPECT_TRUE(data->exists(db::from(tstable.local).where(tstable.local.tableno == "A1-1")));
}

// A split updates the mother and inserts the made table; an undo changes the mother and deletes
// it. Each half is refused in turn to show that the other half goes back with it.
TEST_F(TableMap, ASplitOrAnUndoThatCannotBeWrittenChangesNoTableAndClaimsNothing) {
    const auto& t = tstable.local;
    const auto& areas = touch::tablemap::tsarea.local;
    {
        // Lives in a block of its own, so that the refusal ends with the brace and the same split
        // can succeed further down.
        const test::FailingWrites refused(*data, t, {"INSERT"});
        command(4);
        touch(*screen, "Tablebtn1");
    }
    EXPECT_EQ(said, QStringList{"W通道無法建立,請重新進入"});
    EXPECT_EQ(table("A1")[t.zqmark], 0) << "the mother's change went back with the refused insert";
    EXPECT_FALSE(data->exists(db::from(t).where(t.tableno == "A1-1")));
    // The area's highest key must go back as well: it stays 6, and the later split gets key 7.
    EXPECT_EQ(data->lookUp(areas.imaxno, areas.areano, "A"), 6);
    EXPECT_FALSE(screen->button(7));
    EXPECT_TRUE(screen->host.timer1);

    command(4);
    touch(*screen, "Tablebtn1");
    ASSERT_EQ(said.last(), "WA1拆桌作業完成!");
    said.clear();
    {
        // Now the removal of the made table fails, after the question was answered. The mother
        // must keep its split mark, since A1-1 is still stored.
        const test::FailingWrites refused(*data, t, {"DELETE"});
        command(4);
        touch(*screen, "Tablebtn1");
    }
    EXPECT_EQ(said, (QStringList{"Y確定執行還原拆桌處理?", "W通道無法建立,請重新進入"}));
    EXPECT_TRUE(data->exists(db::from(t).where(t.tableno == "A1-1")));
    EXPECT_EQ(table("A1")[t.zqmark], 1);
    EXPECT_TRUE(screen->button(7)) << "the made table stays on the map";
}

// The state of the mother itself decides here, and each state has its own refusal. Splitting a
// dining table is allowed, undoing the split while the party sits there is not.
TEST_F(TableMap, AnUndoTouchedOnADiningOrUnpaidMotherIsRefused) {
    command(4);
    touch(*screen, "Tablebtn2"); // A2 is dining, and may still be split
    ASSERT_EQ(said.last(), "WA2拆桌作業完成!");
    for (const auto& [state, refusal] :
         std::vector<std::pair<QString, QString>>{{"用餐中", "W本桌用餐中,無法取消拆桌作業,請重新選擇"},
                                                  {"待結帳", "W本桌待結帳,無法取消拆桌作業,請重新選擇"}}) {
        // The state goes straight into the database and the map is not redrawn by the test, so the
        // touch has to find it in the stored row.
        test::executeSql(*data, "UPDATE tstable SET nowcond = '" + state + "' WHERE tableno = 'A2'");
        command(4);
        touch(*screen, "Tablebtn2");
        EXPECT_EQ(said.last(), refusal);
        // This refusal ends the command, unlike a touch on a made table, which keeps it. That is
        // why each round sets the command again.
        EXPECT_EQ(screen->host.pcmdtype, 0);
        EXPECT_TRUE(data->exists(db::from(tstable.local).where(tstable.local.tableno == "A2-1")));
    }
}

// The mark must come off on the way out of an exception too, or a form that breaks down would
// leave the table marked as in use with nobody at it.
TEST_F(TableMap, TheInUseMarkComesOffWhenTheOrderingFormFails) {
    screen->whileOrdering = [] { throw std::runtime_error("the ordering form broke down"); };
    // Calls touchTable directly instead of clicking the button, since Qt doesn't support
    // exceptions passing through its event handling.
    EXPECT_THROW(touch::touchTable(screen->host, 1), std::runtime_error);
    EXPECT_EQ(table("A1")[tstable.local.opmark], 0);
    EXPECT_EQ(table("A1")[tstable.local.opuser], "");
}

// The same touches must work on a second set of tables when psqlquery is set. Looking at both sets
// shows that the move reached the server's A3 and left the local A3 alone.
TEST_F(TableMap, ServerModeWorksOnTheServerTables) {
    screen->host.psqlquery = true;
    // The map was drawn from the local tables in SetUp, so it is drawn again after the switch.
    touch::drawArea(screen->host);
    command(3);
    touch(*screen, "Tablebtn2");
    touch(*screen, "Tablebtn3");
    EXPECT_EQ(said.last(), "S換桌完成!");
    const auto& server = tstable.server;
    EXPECT_EQ(data->lookUp(server.nowcond, server.tableno, "A3"), "用餐中");
    EXPECT_EQ(table("A3")[tstable.local.nowcond], "") << "the local table is another table";
}

} // namespace

namespace {

/// With QUENTREL_PICTURES set, pictures of the ordering screen with an order and of the table map after a split.
TEST_F(TableMap, Pictures) {
    const QString folder = qEnvironmentVariable("QUENTREL_PICTURES");
    bench::OrderingScreen ordering(*data, bench::OrderingScreen::Layout::Menu);
    ordering.resize(1200, 720);
    ordering.show();
    touch(ordering, "mbtn1");
    touch(ordering, "gbtn2");
    touch(ordering, "gbtn3");
    touch(ordering, "kbtn3");
    touch(ordering, "gbtn1");
    touch(ordering, "kbtn1");
    EXPECT_EQ(ordering.host.order.size(), 3);
    command(4);
    touch(*screen, "Tablebtn4");
    command(1);
    touch(*screen, "Tablebtn6");
    EXPECT_TRUE(screen->button(7));
    // The touches and checks above run in every test run; only the saving of pictures depends on
    // the variable.
    if (folder.isEmpty())
        return;
    // Lets pending layout and paint events take effect before the widgets are grabbed.
    QApplication::processEvents();
    ordering.grab().save(QDir(folder).filePath("touch-ordering.png"));
    screen->grab().save(QDir(folder).filePath("touch-table-map.png"));

    bench::OrderingScreen tabs(*data, bench::OrderingScreen::Layout::Tabs);
    tabs.resize(1200, 720);
    // Set before show(), so that the first drawing already takes it into account.
    tabs.host.menuctn[4].pimgmk = true;
    tabs.show();
    touch(tabs, "kbtn2");
    touch(tabs, "gbtn1");
    touch(tabs, "mbtn1");
    QApplication::processEvents();
    tabs.grab().save(QDir(folder).filePath("touch-tab-ordering.png"));
}

} // namespace

namespace {

/// The simple table buttons over the per-area table file, which lies in data of its own.
class SimpleTableMap : public test::Restaurant {
protected:
    // The area file needs a database of its own, which is created empty and must be filled by
    // makeAreaTables before the screen draws from it. The base class still sets up its own data,
    // which the screen doesn't use.
    void SetUp() override {
        Restaurant::SetUp();
        areas.emplace(areaPlace.location(), db::Database::IfMissing::Create);
        bench::makeAreaTables(*areas);
        screen = std::make_unique<bench::TableMapScreen>(*areas, "A", bench::TableMapScreen::Buttons::Simple);
        screen->resize(700, 400);
        screen->show();
    }
    // Goes from user to used: the screen works on the area database, so it is closed first, then
    // the database, then the base.
    void TearDown() override {
        screen.reset();
        areas.reset();
        Restaurant::TearDown();
    }
    // One row holds a whole area, with numbered columns for each table slot; t.slot(n) picks the
    // columns of table n.
    db::Row area(const QString& code) {
        const auto& t = touch::tablemap::areatables.local;
        return data(*areas, t, code);
    }
    // Hides the inherited member of the same name, so a plain data in these tests means this
    // function and not the restaurant's database. An unknown area gives a blank row without
    // recording a failure.
    static db::Row data(db::Database& from, const touch::AreaTables& t, const QString& code) {
        return from.first(db::from(t).where(t.areano == code)).value_or(db::Row(t));
    }
    // Declared before the database so that it is destroyed after it; the files have to outlast the
    // connection.
    test::TemporaryData areaPlace;
    std::optional<db::Database> areas;
    std::unique_ptr<bench::TableMapScreen> screen;
};

TEST_F(SimpleTableMap, ATableIsOrderedAndShownFromItsSlot) {
    const touch::TableState& dining = screen->host.tablectn.at(2);
    EXPECT_EQ(dining.tbnowcond, "用餐中");
    EXPECT_EQ(dining.tbinpno, "3人$450");
    touch(*screen, "Tablebtn1");
    ASSERT_EQ(screen->opened.size(), 1u);
    EXPECT_EQ(screen->opened[0].table, "A1");
    EXPECT_EQ(screen->opened[0].area, "A");
}

// A merged slot names its master, and ordering must open on the master together with the master's
// area. B2 leads to A3 in area A, even though area B is on the map.
TEST_F(SimpleTableMap, AMergedTableIsOrderedOnItsMasterWhereTheFileKeepsMasters) {
    // B2 is merged into A3; without the master-table columns nothing is merged and B2 is ordered on itself.
    for (const bool withMasters : {true, false}) {
        SCOPED_TRACE(withMasters ? "with masters" : "without masters");
        // Dropping the columns can't be taken back within the test, so the round with masters has
        // to come first.
        if (!withMasters) {
            QStringList masters;
            for (int n = 1; n <= touch::AreaTables::slotCount; ++n)
                masters << QString("btrem%1").arg(n);
            dropFields(*areas, "tstable", masters);
        }
        screen->opened.clear();
        screen->host.pnowareano = "B";
        touch::drawSimpleArea(screen->host);
        screen->refreshAll();
        EXPECT_EQ(screen->host.tablectn.at(2).pbtrem, withMasters ? "A3" : "");
        touch(*screen, "Tablebtn2");
        ASSERT_EQ(screen->opened.size(), 1u);
        EXPECT_EQ(screen->opened[0].table, withMasters ? "A3" : "B2");
        EXPECT_EQ(screen->opened[0].area, withMasters ? "A" : "B");
        EXPECT_TRUE(screen->host.timer1);
    }
    // The messages are not cleared between the rounds, so this covers both of them.
    EXPECT_TRUE(said.isEmpty()) << said.join(" | ").toStdString();
}

// Source and target lie in different rows of the file. The chosen source has to survive the change
// of the drawn area, and the move then fills slot 1 of row B and blanks slot 2 of row A.
TEST_F(SimpleTableMap, AMoveCarriesTheSlotToAnotherAreasRow) {
    const auto& t = touch::tablemap::areatables.local;
    screen->host.pcmdtype = 3;
    touch(*screen, "Tablebtn2");
    screen->host.pnowareano = "B";
    touch::drawSimpleArea(screen->host);
    screen->refreshAll();
    touch(*screen, "Tablebtn1");
    EXPECT_EQ(said, (QStringList{"Y確定換桌至B1?", "S換桌完成!"}));
    EXPECT_EQ(area("B")[t.slot(1).ttime], "12:00");
    EXPECT_EQ(area("B")[t.slot(1).tamo], 450);
    EXPECT_EQ(area("A")[t.slot(2).ttime], "");
    const auto& orders = touch::tablemap::toutp.local;
    EXPECT_EQ(areas->lookUp(orders.deskno, orders.tradeno, "T0002"), "B1");
}

// The map can be out of date by the time the question is answered, so a move has to check both
// slots again as it writes. One round fills the target meanwhile, the other empties the source.
TEST_F(SimpleTableMap, AMoveIsRefusedWhereAnotherTerminalSeatedTheTargetOrMovedTheSourceAfterTheMapWasDrawn) {
    const auto& t = touch::tablemap::areatables.local;
    // A second connection to the same files, so that the other terminal's writes reach this one
    // only through the database.
    db::Database otherData(areaPlace.location());
    bench::TableMapScreen other(otherData, "A", bench::TableMapScreen::Buttons::Simple);
    other.resize(700, 400);
    other.show();
    const auto seatAtA4 = [&] {
        db::Transaction writing(otherData);
        writing.updateAll(t, t.areano == "A", [&](db::Row& row) {
            row.set(t.slot(4).ttime, "12:40").set(t.slot(4).tmqty, 2).set(t.slot(4).tamo, Decimal(300));
        });
        writing.commit();
    };
    const auto moveToA5 = [&] {
        other.host.pcmdtype = 3;
        touch(other, "Tablebtn2");
        touch(other, "Tablebtn5");
    };
    struct Case {
        int target;
        std::function<void()> meanwhile;
        QString refusal;
    };
    // The order matters: the first round needs A2's party still in place, the second moves it away
    // to A5.
    for (const Case& c : std::vector<Case>{{4, seatAtA4, "W本桌不是空桌,無法執行換桌作業,請重新點選"},
                                           {6, moveToA5, "W本桌無點餐資料,不須執行換桌作業!"}}) {
        SCOPED_TRACE(c.target);
        said.clear();
        // Runs the other terminal's work while the question is up, after the target was accepted
        // from the map and before anything is written.
        beforeAnswering("Y確定換桌至A" + QString::number(c.target) + "?", c.meanwhile);
        screen->host.pcmdtype = 3;
        touch(*screen, "Tablebtn2");
        touch(*screen, "Tablebtn" + QString::number(c.target));
        EXPECT_EQ(said.last(), c.refusal);
    }
    EXPECT_EQ(area("A")[t.slot(4).ttime], "12:40") << "the party seated meanwhile stays";
    EXPECT_EQ(area("A")[t.slot(4).tamo], 300);
    EXPECT_EQ(area("A")[t.slot(5).ttime], "12:00") << "where the other terminal moved A2's party";
    EXPECT_EQ(area("A")[t.slot(5).tamo], 450);
    EXPECT_EQ(area("A")[t.slot(6).ttime], "");
    const auto& orders = touch::tablemap::toutp.local;
    // The order followed the one move that was completed, not the refused one to A6.
    EXPECT_EQ(areas->lookUp(orders.deskno, orders.tradeno, "T0002"), "A5");
    EXPECT_EQ(screen->host.tablectn.at(5).tbnowcond, "用餐中") << "the map shows what is stored";
}

TEST_F(SimpleTableMap, TheDiningTimeCountsAcrossMidnight) {
    // ttime2 is the time of slot 2 in the area's row, the table touched below.
    test::executeSql(*areas, "UPDATE tstable SET ttime2 = '23:50' WHERE areano = 'A'");
    screen->host.clock = [] { return QDateTime(QDate(2026, 5, 5), QTime(0, 10)); };
    touch(*screen, "Tablebtn2");
    const touch::TableState& shown = screen->host.tablectn.at(2);
    EXPECT_EQ(shown.tbnowcond, "用餐中");
    EXPECT_NEAR(shown.timebar, shown.place.width() * 20 / 90, 0.1) << "20 of the area's 90 minutes";
}

// A click at the very corner of a button must not order. It just sets the colour of the state
// text, green for a paid table and black otherwise, so the click needs an exact point.
TEST_F(SimpleTableMap, ATouchOnTheRimOnlyColoursTheStateText) {
    screen->host.tablectn.at(1).tbnowcond = "已結帳";
    QWidget* paid = screen->button(1);
    QTest::mouseClick(paid, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(screen->host.tablectn.at(1).tbnowcondColor, 0x00FF00);
    QTest::mouseClick(screen->button(2), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(screen->host.tablectn.at(2).tbnowcondColor, 0) << "any other state is black";
    EXPECT_TRUE(screen->opened.empty());
    EXPECT_TRUE(said.isEmpty());
}

// The mark outlasts the touch here: DESK1 is still stored after touch() has returned, so a
// terminal of another name is turned away.
TEST_F(SimpleTableMap, OnTheServerTheInUseMarkKeepsOtherTerminalsOut) {
    screen->host.psqlquery = true;
    screen->host.terminalName = "DESK1";
    touch(*screen, "Tablebtn1");
    const auto& server = touch::tablemap::areatables.server;
    EXPECT_EQ(data(*areas, server, "A")[server.slot(1).opuser], "DESK1");
    // One screen plays both terminals; only the name compared with the stored mark changes.
    screen->host.terminalName = "DESK2";
    touch(*screen, "Tablebtn1");
    EXPECT_EQ(said, QStringList{"S目前此桌DESK1已在點餐中"});
    EXPECT_EQ(screen->opened.size(), 1u);
}

} // namespace

namespace {

TEST_F(TableMap, TheCheckoutLockTogglesOnlyForAVerifiedStaffAndOnlyWhenWritten) {
    set({'8', 369}, "0");
    screen->host.psqlquery = true;
    touch::drawArea(screen->host);
    const auto& server = tstable.server;
    // Reads the stored lock at each call, so the checks can't be met by what the map merely shows.
    auto locked = [this] { return data->lookUp(tstable.server.paylock, tstable.server.tableno, "A1"); };

    // An empty staff code stands for a user who could not be verified.
    screen->staffCode.clear();
    screen->host.stextbox1 = "鎖定處理";
    touch(*screen, "Tablebtn1");
    EXPECT_EQ(said, QStringList{"S請輸入正確的資訊"});
    EXPECT_EQ(locked(), 0) << "no lock is toggled for someone unverified";

    screen->staffCode = "S01";
    // The command text was not set again, so it must have survived the refusal. The successful
    // toggle uses it up: the next touch is an ordinary one and meets the lock.
    touch(*screen, "Tablebtn1");
    EXPECT_EQ(said.last(), "SA1用餐結帳鎖定,目前無法再加點餐!");
    EXPECT_EQ(locked(), 1);
    EXPECT_TRUE(screen->opened.empty());

    touch(*screen, "Tablebtn1");
    EXPECT_EQ(said.last(), "SA1目前此桌用餐結帳鎖定,無法加點餐!");

    said.clear();
    {
        // With the lock at 1, the toggle would open the table. As the write is refused, the lock
        // stays 1, and the touch must neither claim a change nor go on to order.
        const test::FailingWrites refused(*data, server, {"UPDATE"});
        screen->host.stextbox1 = "鎖定處理";
        touch(*screen, "Tablebtn1");
    }
    EXPECT_EQ(said, QStringList{"W通道無法建立,請重新進入"}) << "only the failure is told";
    EXPECT_EQ(locked(), 1);
    EXPECT_TRUE(screen->opened.empty()) << "the table stays closed";
}

// A table file may lack the paylock column. A missing lock counts as open for ordering, and
// toggling it fails with a message instead of seeming to work.
TEST_F(TableMap, ATableFileWithoutTheLockIsNeverLockedAndServesEveryCommand) {
    // Both the local and the server table lose the column, since the test goes through both modes.
    for (const char* table : {"tstable", "st_tstable"})
        dropFields(*data, table, {"paylock"});
    screen->host.psqlquery = true;
    touch::drawArea(screen->host);
    touch(*screen, "Tablebtn1");
    EXPECT_TRUE(said.isEmpty()) << said.join(" | ").toStdString();
    ASSERT_EQ(screen->opened.size(), 1u) << "nothing locks the table";

    screen->host.stextbox1 = "鎖定處理";
    touch(*screen, "Tablebtn1");
    EXPECT_EQ(said, QStringList{"W通道無法建立,請重新進入"}) << "there is no lock to toggle";
    EXPECT_EQ(screen->opened.size(), 1u);
    // The command text is dropped even though the toggle failed, so the next touch is an ordinary
    // one again.
    EXPECT_TRUE(screen->host.stextbox1.isEmpty());

    // Locally too: a move and a split work on the table file as it is.
    said.clear();
    screen->host.psqlquery = false;
    touch::drawArea(screen->host);
    command(3);
    touch(*screen, "Tablebtn2");
    touch(*screen, "Tablebtn3");
    EXPECT_EQ(said, (QStringList{"Y確定換桌至A3?", "S換桌完成!"}));
    command(4);
    touch(*screen, "Tablebtn1");
    EXPECT_EQ(said.last(), "WA1拆桌作業完成!");
    EXPECT_TRUE(screen->button(7));
}

} // namespace

namespace {

/// Clear, reserve and merge only collect the tables touched; the screen carries the command out.
TEST_F(TableMap, SelectionsGrowWithEachTouchAndRefuseWhatTheirCommandCannotTake) {
    struct Case {
        int command;
        std::vector<int> touched;
        QString list;
        QString master;
        QStringList messages;
    };
    // The list holds a comma before each key. Under commands 5 and 6 the first table becomes the
    // master and stays out of the list: touching 1, 2, 3 gives master A1 and ",2,3" under 6, but
    // ",3" under 5, which refuses the dining A2. Command 1 refuses a second touch on the same
    // table, while command 2 lists it twice.
    const std::vector<Case> cases{
        {1, {5, 6, 5}, ",5,6", "", {"W本桌已選入,不必重覆選取"}},
        {2, {5, 5}, ",5,5", "", {}},
        {5, {5}, "", "", {"W本桌保留中無法執行併桌作業,請重新選擇"}},
        {5, {1, 2, 3}, ",3", "A1", {"W本桌用餐中無法執行併桌作業,請重新選擇"}},
        {6, {1, 2, 3}, ",2,3", "A1", {}},
    };
    for (const Case& each : cases) {
        // Nothing carries the commands out here, so list and master would otherwise run on into
        // the next case.
        screen->host.ppklist.clear();
        screen->host.paddtableno.clear();
        said.clear();
        command(each.command);
        for (const int table : each.touched)
            touch(*screen, "Tablebtn" + QString::number(table));
        const std::string which = "command " + std::to_string(each.command);
        EXPECT_EQ(screen->host.ppklist, each.list) << which;
        EXPECT_EQ(screen->host.paddtableno, each.master) << which;
        EXPECT_EQ(said, each.messages) << which;
    }

    // A paid table takes no command but clearing.
    test::executeSql(*data, "UPDATE tstable SET nowcond = '已結帳' WHERE tableno = 'A4'");
    // The paid state was written behind the map's back; drawing again brings it in before the
    // touch.
    touch::drawArea(screen->host);
    screen->refreshAll();
    said.clear();
    command(0);
    touch(*screen, "Tablebtn4");
    EXPECT_EQ(said, QStringList{"S請先清桌後,再行點餐!"});
    EXPECT_TRUE(screen->opened.empty());
    screen->host.ppklist.clear();
    command(1);
    touch(*screen, "Tablebtn4");
    EXPECT_EQ(screen->host.ppklist, ",4");
}

// A3 names A2 as its master through btableno. A touch on A2 copies its state and full amount to
// A3, both in the database and on the map.
TEST_F(TableMap, AMergedTableHandsItsStateToTheTablesMergedIntoIt) {
    test::executeSql(*data, "UPDATE tstable SET tablebind = 1 WHERE tableno IN ('A2', 'A3')");
    test::executeSql(*data, "UPDATE tstable SET btableno = 'A2' WHERE tableno = 'A3'");
    touch::drawArea(screen->host);
    screen->refreshAll();
    touch(*screen, "Tablebtn2");
    const auto& t = tstable.local;
    EXPECT_EQ(table("A3")[t.nowcond], "用餐中");
    EXPECT_EQ(table("A3")[t.Tamount], 1250);
    EXPECT_EQ(screen->host.tablectn.at(3).tbnowcond, "用餐中");

    // Clearing either selects the whole merge group once.
    screen->host.ppklist = ",3";
    command(1);
    touch(*screen, "Tablebtn2");
    EXPECT_EQ(screen->host.ppklist, ",3,2");
}

} // namespace

namespace {

/// Two terminals at the map of one restaurant, each on its own connection.
class TwoTerminals : public TableMap {
protected:
    // The second terminal needs its own connection and its own run id, so that its marks can be
    // told from those of the first.
    void SetUp() override {
        TableMap::SetUp();
        otherData.emplace(place.location());
        other = std::make_unique<bench::TableMapScreen>(*otherData, "A");
        other->host.runId = "_BENCHRUN2";
        other->resize(900, 600);
        other->show();
    }
    void TearDown() override {
        other.reset();
        otherData.reset();
        TableMap::TearDown();
    }
    /// Both maps as they would be drawn now.
    void redraw() {
        for (bench::TableMapScreen* each : {screen.get(), other.get()}) {
            touch::drawArea(each->host);
            each->refreshAll();
        }
    }
    // Plays a whole move on the given map, including the question between the touches. Being tied
    // to no fixture state, it serves either terminal.
    static void move(bench::TableMapScreen& on, int from, int to) {
        on.host.pcmdtype = 3;
        touch(on, "Tablebtn" + QString::number(from));
        touch(on, "Tablebtn" + QString::number(to));
    }
    /// A party seated at the table from the other terminal, as its ordering form would.
    void seat(const QString& number, const QString& time, int guests, int amount, const QString& order) {
        const auto& t = tstable.local;
        const auto& orders = touch::tablemap::toutp.local;
        // Table and order are written in one transaction and past the screens, so no message is
        // recorded and neither map learns of the party by itself.
        db::Transaction writing(*otherData);
        writing.updateAll(t, t.tableno == number, [&](db::Row& row) {
            row.set(t.nowcond, "用餐中").set(t.intime, time).set(t.inpeople, guests).set(t.Tamount, Decimal(amount));
        });
        writing.insert(db::Row(orders).set(orders.tradeno, order).set(orders.deskno, number));
        writing.commit();
    }
    QString deskOf(const QString& order) {
        const auto& orders = touch::tablemap::toutp.local;
        return data->lookUp(orders.deskno, orders.tradeno, order);
    }
    /// Does `work` until the table is no longer told to be in use, once the server lets go of a killed terminal.
    void afterAKill(const std::function<void()>& work) {
        // Tries at once and sleeps 20 ms between tries, for up to 30 seconds. The work must bear
        // being repeated. Running out of time is not reported here: the messages of the last try
        // stay in place, and the caller's checks fail on them.
        for (QDeadlineTimer deadline(30000);; std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
            said.clear();
            work();
            if (!said.join(' ').contains("已在點餐中") || deadline.hasExpired())
                return;
        }
    }

    // Declared before the screen that uses it, so it is also destroyed after it.
    std::optional<db::Database> otherData;
    std::unique_ptr<bench::TableMapScreen> other;
};

TEST_F(TwoTerminals, AMoveIsRefusedWhereTheOtherTerminalChangedItsTablesAfterTheMapWasDrawn) {
    const auto& t = tstable.local;
    seat("A4", "12:30", 2, 300, "T0004");
    struct Case {
        int target;
        std::function<void()> meanwhile;
        QString refusal;
        QString seated; ///< at the target, as the other terminal left it
        QString order;  ///< where T0001 is
    };
    // The cases build on each other: the second moves the party from A4 to A6, which frees A4 for
    // the third, where the other terminal takes A2's party there. A2 must keep its party until
    // then, as it is the source in each case.
    const std::vector<Case> cases{
        {3, [&] { seat("A3", "12:40", 2, 300, "T0003"); }, "W本桌不是空桌,無法執行換桌作業,請重新點選", "12:40", "A2"},
        {6, [&] { move(*other, 4, 6); }, "W本桌不是空桌,無法執行換桌作業,請重新點選", "12:30", "A2"},
        {1, [&] { move(*other, 2, 4); }, "W本桌無點餐資料,不須執行換桌作業!", "", "A4"},
    };
    for (const Case& c : cases) {
        const QString target = "A" + QString::number(c.target);
        SCOPED_TRACE(target.toStdString());
        redraw();
        said.clear();
        beforeAnswering("Y確定換桌至" + target + "?", c.meanwhile);
        move(*screen, 2, c.target);
        EXPECT_EQ(said.last(), c.refusal);
        // In the first case the other terminal seats a party directly and says nothing; in the
        // other two it makes a real move with its own message, so one success is expected.
        EXPECT_EQ(said.count("S換桌完成!"), c.target == 3 ? 0 : 1) << "only the other terminal's move";
        EXPECT_EQ(table(target)[t.intime], c.seated);
        EXPECT_EQ(deskOf("T0001"), c.order);
        EXPECT_EQ(screen->host.pcmdtype, 0);
        EXPECT_EQ(screen->host.tablectn.at(c.target).tbintime, c.seated) << "the map shows what is stored";
    }
    EXPECT_EQ(deskOf("T0003"), "A3");
    EXPECT_EQ(table("A3")[t.inpeople], 2);
    EXPECT_EQ(table("A3")[t.Tamount], 300);
    EXPECT_EQ(deskOf("T0004"), "A6");
    EXPECT_EQ(table("A6")[t.inpeople], 2);
    EXPECT_EQ(table("A4")[t.inpeople], 4) << "the party of A2, moved by the other terminal";
    EXPECT_EQ(table("A4")[t.Tamount], 1250);
}

// Both terminals start from the same unsplit A1. The one that writes second has to look at the
// stored table again, or A1 would get two tables named A1-1 and the area an eighth row.
TEST_F(TwoTerminals, ATableIsSplitOnceAndItsSplitUndoneOnceThoughBothTerminalsDoIt) {
    const auto& t = tstable.local;
    // Kept because the next statement replaces it; the replacement still needs it to give this
    // terminal's own plan.
    const auto plan = screen->splitPlan;
    screen->splitPlan = [&](const QString& table, db::Rows& work) {
        other->host.pcmdtype = 4;
        touch(*other, "Tablebtn1"); // while this terminal's split form is open
        return plan(table, work);
    };
    command(4);
    touch(*screen, "Tablebtn1");
    // The other terminal finishes first, inside this one's split form, so its success comes before
    // this one's refusal.
    EXPECT_EQ(said, (QStringList{"WA1拆桌作業完成!", "W本桌已拆桌,無法再執行拆桌作業,請重新選擇"}));
    EXPECT_EQ(data->count(db::from(t).where(t.tableno == "A1-1")), 1);
    EXPECT_EQ(data->count(db::from(t).where(t.areano == "A")), 7);
    const auto& areas = touch::tablemap::tsarea.local;
    EXPECT_EQ(data->lookUp(areas.imaxno, areas.areano, "A"), 7);
    EXPECT_TRUE(screen->button(7)) << "the map shows the other terminal's split";

    // The other undoes the split and seats a party at A1 while this one is asked whether to undo it: the party stays.
    said.clear();
    beforeAnswering("Y確定執行還原拆桌處理?", [&] {
        other->host.pcmdtype = 4;
        touch(*other, "Tablebtn1");
        seat("A1", "13:05", 3, 480, "T0005");
    });
    command(4);
    touch(*screen, "Tablebtn1");
    // The first question is this terminal's. While it waits, the other asks the same, is answered
    // and completes its undo; this one then finds the new party at A1 and refuses.
    EXPECT_EQ(said, (QStringList{"Y確定執行還原拆桌處理?", "Y確定執行還原拆桌處理?", "S桌位併桌已取消完成!",
                                 "W桌位A1用餐中無法取消拆桌!"}));
    EXPECT_EQ(table("A1")[t.intime], "13:05");
    EXPECT_EQ(table("A1")[t.inpeople], 3);
    EXPECT_EQ(screen->host.pcmdtype, 0);
}

// A stored mark alone must not block a table: it counts while the terminal that set it is alive.
// Real processes are used so that one can die without clearing its mark.
TEST_F(TwoTerminals, ATableThatAnotherTerminalHasOpenTakesNoMoveAndIsTakenOverOnceThatTerminalIsKilled) {
    const auto& t = tstable.local;
    // Held in an optional so that it can be killed in the middle of the test, and built in place
    // because a QProcess can't be copied or moved.
    std::optional<OrderingTerminal> atA3(std::in_place, place.location(), "GONE00001", 3);
    std::optional<OrderingTerminal> atA4;
    move(*screen, 2, 3);
    // A3 was held before the touch, so the refusal comes without any question. A4 below is taken
    // only while its question is up and has to be refused after the answer.
    EXPECT_EQ(said, QStringList{"S目前此桌GONE00001已在點餐中"});
    said.clear();
    beforeAnswering("Y確定換桌至A4?", [&] { atA4.emplace(place.location(), "GONE00002", 4); });
    command(3); // the source stays chosen after a refused target
    touch(*screen, "Tablebtn4");
    EXPECT_EQ(said, (QStringList{"Y確定換桌至A4?", "S目前此桌GONE00002已在點餐中"}));
    EXPECT_EQ(deskOf("T0001"), "A2");
    // No command is set again, so this touch is a plain order: the refused move has ended its
    // command.
    touch(*screen, "Tablebtn3");
    EXPECT_EQ(said.last(), "S目前此桌GONE00001已在點餐中") << "nor can it be ordered";
    EXPECT_TRUE(screen->opened.empty());

    // Killed with their forms open: their marks stand, and block nothing.
    atA3.reset();
    atA4.reset();
    // The mark is still there after the kill, so the touches that follow succeed in spite of it
    // and not because it was cleared.
    EXPECT_EQ(table("A3")[t.opuser], "GONE00001");
    QString markWhileOpen;
    screen->whileOrdering = [&] { markWhileOpen = table("A3")[t.opuser]; };
    afterAKill([&] { touch(*screen, "Tablebtn3"); });
    ASSERT_EQ(screen->opened.size(), 1u) << said.join(" | ").toStdString();
    EXPECT_EQ(markWhileOpen, "_BENCHRUN1") << "this terminal took the mark over";
    EXPECT_EQ(table("A3")[t.opmark], 0);
    afterAKill([&] {
        command(3);
        // The work may run several times. While a source is still chosen, another touch on A2
        // would be taken as the target, so A2 is touched only when poldpkno is 0.
        if (screen->host.poldpkno == 0)
            touch(*screen, "Tablebtn2");
        touch(*screen, "Tablebtn4");
    });
    EXPECT_EQ(said.last(), "S換桌完成!");
    EXPECT_EQ(deskOf("T0001"), "A4");
}

} // namespace
