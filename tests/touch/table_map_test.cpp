// The host at the door touches the bench's table map: opens a table, moves an order, splits a table and undoes it.
#include "restaurant.h"

namespace {

using touch::tablemap::tstable;

class TableMap : public test::Restaurant {
protected:
    void SetUp() override {
        Restaurant::SetUp();
        screen = std::make_unique<bench::TableMapScreen>(*data, "A");
        screen->resize(900, 600);
        screen->show();
    }
    void TearDown() override {
        screen.reset();
        Restaurant::TearDown();
    }
    db::Row table(const QString& number) {
        const auto& t = tstable.local;
        const auto row = data->first(db::from(t).where(t.tableno == number));
        EXPECT_TRUE(row) << number.toStdString();
        return row.value_or(db::Row(t));
    }
    void command(int which) { screen->host.pcmdtype = which; }
    std::unique_ptr<bench::TableMapScreen> screen;
};

TEST_F(TableMap, OpeningATableMarksItInUseWhileTheOrderingFormIsOpen) {
    int markWhileOpen = -1;
    screen->whileOrdering = [&] { markWhileOpen = table("A1")[tstable.local.opmark]; };
    touch(*screen, "Tablebtn1");
    ASSERT_EQ(screen->opened.size(), 1u);
    EXPECT_EQ(screen->opened[0].table, "A1");
    EXPECT_EQ(screen->opened[0].staff, "S01") << "the staff code of the logged-in user";
    EXPECT_EQ(markWhileOpen, 1);
    EXPECT_EQ(table("A1")[tstable.local.opmark], 0);
    EXPECT_TRUE(screen->host.timer1);

    // Another terminal holds A3: the table is refused.
    test::executeSql(*data, "UPDATE tstable SET opmark = 1, opuser = 'KITCHEN' WHERE tableno = 'A3'");
    touch(*screen, "Tablebtn3");
    EXPECT_EQ(said, QStringList{"S目前此桌KITCHEN已在點餐中"});
    EXPECT_EQ(screen->opened.size(), 1u);

    touch(*screen, "Tablebtn5");
    EXPECT_EQ(said.last(), "W本桌保留中,無法執行點餐作業!");
}

TEST_F(TableMap, TheDiningTableShowsItsGuestsTimeAndLights) {
    set({'7', 340}, "1");
    screen->host.clock = [] { return QDateTime(QDate(2026, 5, 4), QTime(13, 30)); };
    touch(*screen, "Tablebtn2");
    const touch::TableState& shown = screen->host.tablectn.at(2);
    EXPECT_EQ(shown.tbinpno, "4人$1250");
    EXPECT_EQ(shown.tbnowcond, "用餐中");
    EXPECT_DOUBLE_EQ(shown.timebar, 140.0) << "90 of 90 minutes used";
    EXPECT_TRUE(shown.notelight);
    EXPECT_TRUE(shown.prnlight);

    // Seated before midnight, the minutes count on across it.
    test::executeSql(*data, "UPDATE tstable SET intime = '23:50' WHERE tableno = 'A2'");
    screen->host.clock = [] { return QDateTime(QDate(2026, 5, 5), QTime(0, 10)); };
    touch(*screen, "Tablebtn2");
    EXPECT_NEAR(screen->host.tablectn.at(2).timebar, 140.0 * 20 / 90, 0.1);
    EXPECT_FALSE(screen->host.tablectn.at(2).notelight);
}

TEST_F(TableMap, AMoveCarriesTheOrderAndTheStateToTheEmptyTable) {
    command(3);
    touch(*screen, "Tablebtn2");
    EXPECT_EQ(screen->host.poldtableno, "A2");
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
    EXPECT_EQ(screen->host.pcmdtype, 0);
}

TEST_F(TableMap, AMoveThatCannotBeWrittenChangesNothingAndClaimsNothing) {
    const test::FailingWrites refused(*data, tstable.local, {"UPDATE"});
    command(3);
    touch(*screen, "Tablebtn2");
    touch(*screen, "Tablebtn3");
    EXPECT_FALSE(said.contains("S換桌完成!"));
    EXPECT_EQ(said.last(), "W通道無法建立,請重新進入");
    const auto& orders = touch::tablemap::toutp.local;
    EXPECT_EQ(data->lookUp(orders.deskno, orders.tradeno, "T0001"), "A2") << "the order's move was rolled back";
}

TEST_F(TableMap, ASplitMakesNewTablesAboveTheAreasKeysAndItsUndoRemovesThem) {
    const auto& t = tstable.local;
    // No row for the area: the keys still start above those the area holds.
    test::executeSql(*data, "DELETE FROM tsarea");
    command(4);
    touch(*screen, "Tablebtn1");
    EXPECT_EQ(said, QStringList{"WA1拆桌作業完成!"});
    EXPECT_EQ(table("A1-1")[t.pkno], 7);
    EXPECT_EQ(table("A1-1")[t.line_no], 7);
    EXPECT_EQ(table("A1-1")[t.sonmark], 1);
    EXPECT_EQ(table("A1")[t.zqmark], 1);
    EXPECT_EQ(table("A1")[t.tablebind], 2);
    const auto& areas = touch::tablemap::tsarea.local;
    EXPECT_EQ(data->lookUp(areas.imaxno, areas.areano, "A"), 7);
    EXPECT_TRUE(screen->button(7));
    EXPECT_EQ(screen->host.pcmdtype, 0);

    command(4);
    touch(*screen, "Tablebtn7");
    EXPECT_EQ(said.last(), "W還原拆桌請點選主桌,請重新選擇");
    EXPECT_EQ(screen->host.pcmdtype, 4);
    touch(*screen, "Tablebtn1");
    EXPECT_EQ(said.mid(2), (QStringList{"Y確定執行還原拆桌處理?", "S桌位併桌已取消完成!"}));
    EXPECT_FALSE(data->exists(db::from(t).where(t.tableno == "A1-1")));
    EXPECT_EQ(table("A1")[t.zqmark], 0);
    EXPECT_FALSE(screen->button(7)) << "the made table's button is gone";
}

TEST_F(TableMap, AnUndoIsRefusedWhileATableOfTheGroupAwaitsPayment) {
    command(4);
    touch(*screen, "Tablebtn1");
    test::executeSql(*data, "UPDATE tstable SET nowcond = '待結帳' WHERE tableno = 'A1-1'");
    command(4);
    touch(*screen, "Tablebtn1");
    EXPECT_EQ(said.last(), "W桌位A1-1用餐中無法取消拆桌!");
    EXPECT_TRUE(data->exists(db::from(tstable.local).where(tstable.local.tableno == "A1-1")));
}

TEST_F(TableMap, ASplitOrAnUndoThatCannotBeWrittenChangesNoTableAndClaimsNothing) {
    const auto& t = tstable.local;
    const auto& areas = touch::tablemap::tsarea.local;
    {
        const test::FailingWrites refused(*data, t, {"INSERT"});
        command(4);
        touch(*screen, "Tablebtn1");
    }
    EXPECT_EQ(said, QStringList{"W通道無法建立,請重新進入"});
    EXPECT_EQ(table("A1")[t.zqmark], 0) << "the mother's change went back with the refused insert";
    EXPECT_FALSE(data->exists(db::from(t).where(t.tableno == "A1-1")));
    EXPECT_EQ(data->lookUp(areas.imaxno, areas.areano, "A"), 6);
    EXPECT_FALSE(screen->button(7));
    EXPECT_TRUE(screen->host.timer1);

    command(4);
    touch(*screen, "Tablebtn1");
    ASSERT_EQ(said.last(), "WA1拆桌作業完成!");
    said.clear();
    {
        const test::FailingWrites refused(*data, t, {"DELETE"});
        command(4);
        touch(*screen, "Tablebtn1");
    }
    EXPECT_EQ(said, (QStringList{"Y確定執行還原拆桌處理?", "W通道無法建立,請重新進入"}));
    EXPECT_TRUE(data->exists(db::from(t).where(t.tableno == "A1-1")));
    EXPECT_EQ(table("A1")[t.zqmark], 1);
    EXPECT_TRUE(screen->button(7)) << "the made table stays on the map";
}

TEST_F(TableMap, AnUndoTouchedOnADiningOrUnpaidMotherIsRefused) {
    command(4);
    touch(*screen, "Tablebtn2"); // A2 is dining, and may still be split
    ASSERT_EQ(said.last(), "WA2拆桌作業完成!");
    for (const auto& [state, refusal] :
         std::vector<std::pair<QString, QString>>{{"用餐中", "W本桌用餐中,無法取消拆桌作業,請重新選擇"},
                                                  {"待結帳", "W本桌待結帳,無法取消拆桌作業,請重新選擇"}}) {
        test::executeSql(*data, "UPDATE tstable SET nowcond = '" + state + "' WHERE tableno = 'A2'");
        command(4);
        touch(*screen, "Tablebtn2");
        EXPECT_EQ(said.last(), refusal);
        EXPECT_EQ(screen->host.pcmdtype, 0);
        EXPECT_TRUE(data->exists(db::from(tstable.local).where(tstable.local.tableno == "A2-1")));
    }
}

TEST_F(TableMap, TheInUseMarkComesOffWhenTheOrderingFormFails) {
    screen->whileOrdering = [] { throw std::runtime_error("the ordering form broke down"); };
    EXPECT_THROW(touch::touchTable(screen->host, 1), std::runtime_error);
    EXPECT_EQ(table("A1")[tstable.local.opmark], 0);
    EXPECT_EQ(table("A1")[tstable.local.opuser], "");
}

TEST_F(TableMap, ServerModeWorksOnTheServerTables) {
    screen->host.psqlquery = true;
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
    if (folder.isEmpty())
        return;
    QApplication::processEvents();
    ordering.grab().save(QDir(folder).filePath("touch-ordering.png"));
    screen->grab().save(QDir(folder).filePath("touch-table-map.png"));

    bench::OrderingScreen tabs(*data, bench::OrderingScreen::Layout::Tabs);
    tabs.resize(1200, 720);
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
    void SetUp() override {
        Restaurant::SetUp();
        areas.emplace(areaPlace.location(), db::Database::IfMissing::Create);
        bench::makeAreaTables(*areas);
        screen = std::make_unique<bench::TableMapScreen>(*areas, "A", bench::TableMapScreen::Buttons::Simple);
        screen->resize(700, 400);
        screen->show();
    }
    void TearDown() override {
        screen.reset();
        areas.reset();
        Restaurant::TearDown();
    }
    db::Row area(const QString& code) {
        const auto& t = touch::tablemap::areatables.local;
        return data(*areas, t, code);
    }
    static db::Row data(db::Database& from, const touch::AreaTables& t, const QString& code) {
        return from.first(db::from(t).where(t.areano == code)).value_or(db::Row(t));
    }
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

TEST_F(SimpleTableMap, AMergedTableIsOrderedOnItsMasterWhereTheFileKeepsMasters) {
    // B2 is merged into A3; without the master-table columns nothing is merged and B2 is ordered on itself.
    for (const bool withMasters : {true, false}) {
        SCOPED_TRACE(withMasters ? "with masters" : "without masters");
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
    EXPECT_TRUE(said.isEmpty()) << said.join(" | ").toStdString();
}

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

TEST_F(SimpleTableMap, TheDiningTimeCountsAcrossMidnight) {
    test::executeSql(*areas, "UPDATE tstable SET ttime2 = '23:50' WHERE areano = 'A'");
    screen->host.clock = [] { return QDateTime(QDate(2026, 5, 5), QTime(0, 10)); };
    touch(*screen, "Tablebtn2");
    const touch::TableState& shown = screen->host.tablectn.at(2);
    EXPECT_EQ(shown.tbnowcond, "用餐中");
    EXPECT_NEAR(shown.timebar, shown.place.width() * 20 / 90, 0.1) << "20 of the area's 90 minutes";
}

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

TEST_F(SimpleTableMap, OnTheServerTheInUseMarkKeepsOtherTerminalsOut) {
    screen->host.psqlquery = true;
    screen->host.terminalName = "DESK1";
    touch(*screen, "Tablebtn1");
    const auto& server = touch::tablemap::areatables.server;
    EXPECT_EQ(data(*areas, server, "A")[server.slot(1).opuser], "DESK1");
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
    auto locked = [this] { return data->lookUp(tstable.server.paylock, tstable.server.tableno, "A1"); };

    screen->staffCode.clear();
    screen->host.stextbox1 = "鎖定處理";
    touch(*screen, "Tablebtn1");
    EXPECT_EQ(said, QStringList{"S請輸入正確的資訊"});
    EXPECT_EQ(locked(), 0) << "no lock is toggled for someone unverified";

    screen->staffCode = "S01";
    touch(*screen, "Tablebtn1");
    EXPECT_EQ(said.last(), "SA1用餐結帳鎖定,目前無法再加點餐!");
    EXPECT_EQ(locked(), 1);
    EXPECT_TRUE(screen->opened.empty());

    touch(*screen, "Tablebtn1");
    EXPECT_EQ(said.last(), "SA1目前此桌用餐結帳鎖定,無法加點餐!");

    said.clear();
    {
        const test::FailingWrites refused(*data, server, {"UPDATE"});
        screen->host.stextbox1 = "鎖定處理";
        touch(*screen, "Tablebtn1");
    }
    EXPECT_EQ(said, QStringList{"W通道無法建立,請重新進入"}) << "only the failure is told";
    EXPECT_EQ(locked(), 1);
    EXPECT_TRUE(screen->opened.empty()) << "the table stays closed";
}

TEST_F(TableMap, ATableFileWithoutTheLockIsNeverLockedAndServesEveryCommand) {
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
    const std::vector<Case> cases{
        {1, {5, 6, 5}, ",5,6", "", {"W本桌已選入,不必重覆選取"}},
        {2, {5, 5}, ",5,5", "", {}},
        {5, {5}, "", "", {"W本桌保留中無法執行併桌作業,請重新選擇"}},
        {5, {1, 2, 3}, ",3", "A1", {"W本桌用餐中無法執行併桌作業,請重新選擇"}},
        {6, {1, 2, 3}, ",2,3", "A1", {}},
    };
    for (const Case& each : cases) {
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
