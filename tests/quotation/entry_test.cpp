#include "fixture.h"
#include "support/data/temporary_data.h"
#include "support/desktop/desktop.h"
#include "support/folder/two_clerks.h"

namespace {

using Writing = QuotationTest;

TEST_F(Writing, AClerkTypesAndSavesAQuotationWithoutTheMouse) {
    Screen screen = office.open("quot");
    screen.key(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(screen.text("估價單號"), "Q00001");
    EXPECT_EQ(screen.focused(), "估價日期");
    screen.type("\nK001\n廠房增建\n").key(Qt::Key_F6);
    screen.type("\n水電\n\n配管\n2.5\n式\n333\n\n\n").type("\n\n\n配線\n1\n\n40").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), savedQuestion);
    EXPECT_EQ(screen.mode(), Mode::Browse);

    const db::Row header = office.stored(quot.quotno, "Q00001");
    EXPECT_EQ(header[quot.engename], "廠房增建");
    EXPECT_EQ(header[quot.tradedate], QDate(2024, 5, 15));
    EXPECT_EQ(header[quot.taxmark], 2);
    EXPECT_EQ(header[quot.tamount], 873); // 832.5 is rounded on its line
    EXPECT_EQ(header[quot.imaxno], 2);
    EXPECT_EQ(storedLines("Q00001"), (Texts{"1 1 配管", "2 2 配線"}));
}

TEST_F(Writing, TheOwnerFillsOnlyTheContactFieldsThatAreBlank) {
    Screen screen = office.open("quot");
    screen.press("新增").type("電話", "0912").type("客戶業主", "K999");
    EXPECT_EQ(office.messages(), Said{"此資料不在檔內"});
    EXPECT_EQ(screen.focused(), "客戶業主");

    screen.type("客戶業主", "K001").type("業務代號", "S1");
    EXPECT_EQ(screen.text("客戶名稱"), "大同建設");
    EXPECT_EQ(screen.text("業務名稱"), "林業務");
    EXPECT_EQ(screen.text("聯絡人"), "歐陽大明先");
    EXPECT_EQ(screen.text("電話"), "0912");
    EXPECT_EQ(screen.text("傳真"), "02-2701");
}

TEST_F(Writing, AmountTaxAndTotalFollowTheLinesAndTheTaxOptionAtOnce) {
    Screen screen = office.open("quot");
    const auto totals = [&] {
        return Texts{screen.text("估價小計"), screen.text("外加稅金"), screen.text("估價總計")};
    };
    screen.press("新增").addLine({{"細目", "配管"}, {"數量", "2.5"}, {"單價", "333"}});
    EXPECT_EQ(totals(), (Texts{"833", "0", "833"}));
    screen.choose("外加");
    EXPECT_EQ(totals(), (Texts{"833", "42", "875"}));
    screen.typeCell(0, "數量", "10");
    EXPECT_EQ(totals(), (Texts{"3,330", "167", "3,497"}));
    save(screen);
    EXPECT_EQ(totals(), (Texts{"3,330", "167", "3,497"}));
    screen.press("修改").choose("內含");
    EXPECT_EQ(totals(), (Texts{"3,330", "0", "3,330"}));
}

TEST_F(Writing, ASaveDropsEmptyLinesWithTheirSubLines) {
    Screen screen = editThreeLines();
    screen.typeCell(1, "單價", "900").typeCell(1, "項次", "0");
    screen.addLine({{"工程種類", "水電"}}).addLine({{"數量", "3"}}).addLine({{"單價", "50"}, {"備註", "空"}});
    save(screen);
    EXPECT_EQ(storedLines("Q1"), (Texts{"1 1 配管", "3 3 燈具", "4 4 ", "5 5 "}));
    EXPECT_EQ(storedSubLines("Q1"), Texts{});
    EXPECT_EQ(office.stored(quot.quotno, "Q1")[quot.amount], 200);
}

TEST_F(Writing, OnlyTheUnitMustBeOnFileAndTheDetailsOfferedAreThoseOfTheType) {
    using eg::engdeti;
    office.store({db::Row(engdeti).set(engdeti.etname, "泥作").set(engdeti.edname, "一般粉光"),
                  db::Row(engdeti).set(engdeti.etname, "水電").set(engdeti.edname, "配管")});
    Screen screen = office.open("quot");
    office.when("seekdeti", [](Screen list) {
        EXPECT_EQ(list.rowCount(), 2);
        list.key(Qt::Key_Escape);
    });
    office.when("seekdeti1", [](Screen list) {
        EXPECT_EQ(list.rowCount(), 1);
        list.key(Qt::Key_Return);
    });
    screen.press("新增").addLine({{"大項", "不在檔"}}).clickCell(0, "細目").key(Qt::Key_F2);
    screen.typeCell(0, "工程種類", "水電").clickCell(0, "細目").key(Qt::Key_F2);
    EXPECT_EQ(screen.cell(0, "細目"), "配管");

    screen.clickCell(0, "單位").type("坪\n");
    EXPECT_EQ(office.messages(), Said{"此資料不在檔內"});
    EXPECT_EQ(screen.focused(), "單位");
}

TEST_F(Writing, AFailedWriteLeavesNothingButUsesUpTheNumber) {
    Screen screen = office.open("quot");
    screen.press("新增").addLine({{"細目", "配管"}});
    {
        const test::FailingWrites failing(office.data(), qitem);
        screen.key(Qt::Key_F3);
    }
    EXPECT_EQ(office.messages(), Said{"存檔不成功!請檢查及重新輸入!(10111111111)"});
    EXPECT_FALSE(office.data().exists(db::from(quot)));
    EXPECT_EQ(screen.press("新增").text("估價單號"), "Q00002");
}

/// A stored quotation as a workstation holds it, saved as its screen saves it.
struct Quotation {
    explicit Quotation(const QString& number) {
        EXPECT_TRUE(header.seek(quot.quotno == number));
        lines.requery({number});
        subLines.requery({number});
    }
    rt::Outcome save() {
        quotation::finishLines(document);
        return quotation::save(header, lines, subLines);
    }

    db::Record header{rt::database(), eg::quot_v};
    db::Buffer lines{rt::database(), eg::qitem_v};
    db::Buffer subLines{rt::database(), eg::qitemi_v};
    worklines::Document document{quotation::documentFields, header, lines, subLines};
};

TEST_F(Writing, TwoWorkstationsThatEachAddALineKeepBothWithKeysAndItemNumbersOfTheirOwn) {
    Screen screen = editThreeLines().addLine({{"細目", "水塔"}, {"數量", "1"}, {"單價", "7"}});
    office.when("quoti", [](Screen window) { window.addLine({{"材料名稱", "浮球"}, {"數量", "1"}}).press("確定"); });
    screen.doubleClickCell(3, "細項");

    // Another workstation, which read the quotation before, changes a price and adds a line with a material of its own.
    Quotation other("Q1");
    other.lines.setValue(0, qitem.saleprice, 1);
    other.lines.append(lineRow({}, 0, "馬達").set(qitem.sortno, 0));
    other.document.enterLine();
    other.document.replaceSubLinesOfLine({subLineRow({}, 0, 0, "軸承")});
    ASSERT_TRUE(other.save());
    ASSERT_EQ(storedLines("Q1"), (Texts{"1 1 配管", "2 2 配線", "3 3 燈具", "4 4 馬達"}));

    save(screen);
    EXPECT_EQ(storedLines("Q1"), (Texts{"1 1 配管", "2 2 配線", "3 3 燈具", "4 4 馬達", "5 5 水塔"}));
    EXPECT_EQ(storedSubLines("Q1"), (Texts{"2 1 電線", "2 2 端子", "4 1 軸承", "5 1 浮球"})) << "each with its line";
    EXPECT_EQ(stored(eg::qitem_v, "Q1", {qitem.pkno, qitem.iqty}), (Texts{"1 0", "2 2", "3 0", "4 1", "5 1"}))
        << "each line counts its own materials, though both drew one key for their new lines";
    EXPECT_EQ(office.stored(quot.quotno, "Q1")[quot.imaxno], 5);
    EXPECT_EQ(screen.column("項次"), (Texts{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(screen.column("總價"), (Texts{"2", "0", "0", "0", "7"})) << "the other price change stays";

    // The other workstation's line is still the one that it added.
    other.lines.setValue(3, qitem.tradeqty, 2);
    EXPECT_TRUE(other.save());
    EXPECT_EQ(stored(eg::qitem_v, "Q1", {qitem.pkno, qitem.tradeqty})[3], "4 2");

    const test::FailingWrites failing(office.data(), qitem);
    screen.press("修改").typeCell(2, "單價", "3").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔不成功!請檢查及重新輸入!(10111111111)"});
    EXPECT_EQ(screen.cell(0, "總價"), "2");
}

// Materials are known by their identity and go with their line: of two clerks who each add one to a line, both stand
// once, numbered within the line, which counts them; a change of a line's materials against the other's delete of
// the line refuses the later save, and the next one, told, stores it.
TEST_F(Writing, MaterialsOfTwoClerksAreKnownByTheirIdentityAndGoWithTheirLine) {
    editThreeLines().press("放棄");
    const auto addMaterial = [](Quotation& clerk, int line, const QString& name) {
        clerk.lines.setCurrentIndex(line);
        db::Rows materials = clerk.document.subLinesOfLine();
        materials.push_back(subLineRow({}, 0, 0, name));
        clerk.document.replaceSubLinesOfLine(std::move(materials));
    };
    Quotation first("Q1");
    Quotation second("Q1");
    addMaterial(first, 1, "軸承");
    addMaterial(second, 1, "浮球");
    ASSERT_TRUE(first.save());
    const rt::Outcome done = second.save();
    EXPECT_TRUE(done) << done.message.toStdString();
    EXPECT_EQ(storedSubLines("Q1"), (Texts{"2 1 電線", "2 2 端子", "2 3 軸承", "2 4 浮球"}));
    EXPECT_EQ(stored(eg::qitem_v, "Q1", {qitem.pkno, qitem.iqty})[1], "2 4") << "the line counts its materials";

    Quotation deleting("Q1");
    Quotation changing("Q1");
    deleting.lines.setCurrentIndex(1);
    deleting.document.deleteLine();
    ASSERT_TRUE(deleting.save());
    addMaterial(changing, 1, "馬達");
    const rt::Outcome refused = changing.save();
    EXPECT_EQ(refused.kind, rt::Outcome::Refused);
    EXPECT_THAT(refused.message.toStdString(), testing::HasSubstr("另一工作站已刪除第 2 項"));
    EXPECT_EQ(storedSubLines("Q1"), Texts{}) << "no material stays under a line that is gone";
    EXPECT_TRUE(changing.save()) << "told, the clerk's next save goes through";
    EXPECT_EQ(storedLines("Q1"), (Texts{"1 1 配管", "2 2 配線", "3 3 燈具"})) << "the line comes back";
    EXPECT_EQ(test::listed(office.stored(eg::qitemi_v.query({"Q1"})), {qitemi.line_no, qitemi.goodname}),
              (Texts{"1 電線", "2 端子", "3 軸承", "4 浮球", "5 馬達"}))
        << "with the materials that the clerk shows under it";
}

// A material changed here under a line that another workstation deleted comes back with its line and every material
// that the entry shows under it. After that refusal the save is an ordinary one: a material that yet another adds
// under a line deleted here is named in turn.
TEST_F(Writing, AMaterialChangedUnderALineDeletedThereComesBackWithItsLineAndTheNextSaveIsAnOrdinaryOne) {
    editThreeLines().press("放棄");
    Quotation deleting("Q1");
    Quotation changing("Q1");
    deleting.lines.setCurrentIndex(1);
    deleting.document.deleteLine();
    ASSERT_TRUE(deleting.save());
    changing.lines.setCurrentIndex(1);
    db::Rows materials = changing.document.subLinesOfLine();
    materials.front().set(qitemi.tradeqty, 9);
    changing.document.replaceSubLinesOfLine(std::move(materials));
    const rt::Outcome refused = changing.save();
    EXPECT_EQ(refused.kind, rt::Outcome::Refused);
    EXPECT_THAT(refused.message.toStdString(),
                testing::HasSubstr("另一工作站已刪除第 2 項的第 1 項細項,此處卻修改了它"));
    EXPECT_EQ(test::listed(changing.lines.rows(), {qitem.sortno, qitem.edname}), (Texts{"1 配管", "2 配線", "3 燈具"}))
        << "the entry shows its line again";
    EXPECT_EQ(test::listed(changing.subLines.rows(), {qitemi.line_no, qitemi.goodname, qitemi.tradeqty}),
              (Texts{"1 電線 9", "2 端子 1"}));
    ASSERT_TRUE(changing.save());
    EXPECT_EQ(storedLines("Q1"), (Texts{"1 1 配管", "2 2 配線", "3 3 燈具"}));
    EXPECT_EQ(test::listed(office.stored(eg::qitemi_v.query({"Q1"})), {qitemi.pkno, qitemi.goodname, qitemi.tradeqty}),
              (Texts{"2 電線 9", "2 端子 1"}));

    changing.lines.setCurrentIndex(2);
    changing.document.deleteLine();
    Quotation third("Q1");
    third.lines.setCurrentIndex(2);
    third.document.replaceSubLinesOfLine({subLineRow({}, 0, 0, "燈泡")});
    ASSERT_TRUE(third.save());
    const rt::Outcome again = changing.save();
    EXPECT_EQ(again.kind, rt::Outcome::Refused) << "a material added after the refusal under a line deleted here";
    EXPECT_THAT(again.message.toStdString(), testing::HasSubstr("第 3 項已被一處刪除,另一處卻修改了它的細項"));
    ASSERT_TRUE(changing.save()) << "named, the delete stands";
    EXPECT_EQ(storedLines("Q1"), (Texts{"1 1 配管", "2 2 配線"}));
    EXPECT_EQ(storedSubLines("Q1"), (Texts{"2 1 電線", "2 2 端子"})) << "no material under a line that is gone";
}

// Lines that both clerks added draw the same keys. After a refusal the entry shows this clerk's lines beside the
// other's under keys of their own, each with its materials, and F3 stores them so.
TEST_F(Writing, LinesAddedOnBothSidesKeepKeysOfTheirOwnInTheEntryAfterARefusal) {
    editThreeLines().press("放棄");
    Quotation first("Q1");
    Quotation second("Q1");
    const auto addLine = [](Quotation& clerk, const QString& detail, const QString& material, int price) {
        clerk.lines.setValue(0, qitem.saleprice, price);
        clerk.lines.append(lineRow({}, 0, detail).set(qitem.sortno, 0));
        clerk.document.enterLine();
        clerk.document.replaceSubLinesOfLine({subLineRow({}, 0, 0, material)});
    };
    addLine(first, "水塔", "浮球", 1);
    addLine(second, "馬達", "軸承", 2);
    ASSERT_TRUE(first.save());
    ASSERT_EQ(second.save().kind, rt::Outcome::Refused) << "both changed the first line's price";
    EXPECT_EQ(test::listed(second.lines.rows(), {qitem.pkno, qitem.edname}),
              (Texts{"1 配管", "2 配線", "3 燈具", "4 水塔", "5 馬達"}));
    Texts materials = test::listed(second.subLines.rows(), {qitemi.pkno, qitemi.goodname});
    materials.sort();
    EXPECT_EQ(materials, (Texts{"2 端子", "2 電線", "4 浮球", "5 軸承"}));
    ASSERT_TRUE(second.save());
    EXPECT_EQ(storedLines("Q1"), (Texts{"1 1 配管", "2 2 配線", "3 3 燈具", "4 4 水塔", "5 5 馬達"}));
    EXPECT_EQ(storedSubLines("Q1"), (Texts{"2 1 電線", "2 2 端子", "4 1 浮球", "5 1 軸承"}));
    EXPECT_EQ(office.stored(quot.quotno, "Q1")[quot.imaxno], 5);
}

// Three clerks at one quotation: one changes line 2's price, one its quantity and its materials, one deletes it. The
// first, told, brings the line back with its materials. To the second they are the same line and the same materials,
// onto which its save lays every change: nothing is lost, nothing is stored twice, and nothing clashes.
TEST_F(Writing, ALineThatAnotherBroughtBackIsTheSameLineWithItsMaterials) {
    Screen pricing = editThreeLines();
    Screen counting = office.open("quot").press("修改");
    Screen deleting = office.open("quot").press("修改");
    pricing.typeCell(1, "單價", "5");
    counting.typeCell(1, "數量", "3");
    office.when("quoti", [](Screen window) {
        window.typeCell(0, "數量", "9").addLine({{"材料名稱", "馬達"}, {"數量", "1"}}).press("確定");
    });
    counting.doubleClickCell(1, "細項");
    deleting.clickCell(1, "細目").key(Qt::Key_Delete, Qt::ControlModifier);
    save(deleting);
    pricing.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(),
              Said{"存檔不成功!請檢查及重新輸入!(10111111111)\n另一工作站已刪除第 2 項,此處卻修改了它。\n"
                   "再按 F3 即以此畫面所見存檔,另一工作站其他的修改照樣保留"});
    save(pricing);
    ASSERT_EQ(storedLines("Q1"), (Texts{"1 1 配管", "2 2 配線", "3 3 燈具"}));
    ASSERT_EQ(storedSubLines("Q1"), (Texts{"2 1 電線", "2 2 端子"}));

    save(counting);
    EXPECT_EQ(stored(eg::qitem_v, "Q1", {qitem.edname, qitem.tradeqty, qitem.saleprice, qitem.iqty}),
              (Texts{"配管 2 100 0", "配線 3 5 3", "燈具 1 0 0"}));
    EXPECT_EQ(stored(eg::qitemi_v, "Q1", {qitemi.line_no, qitemi.goodname, qitemi.tradeqty}),
              (Texts{"1 電線 9", "2 端子 1", "3 馬達 1"}));
}

// A line that this clerk brought back and another stored again stands where that one put it, and the lines that this
// clerk placed keep their neighbours: 配線, which nobody moved, stays above the line inserted below it here, though the
// other's insert renumbered it.
TEST_F(Writing, ALineThatAnotherStoredAgainMovesNoLineThatNobodyMoved) {
    Screen inserting = editThreeLines();
    Screen moving = office.open("quot").press("修改");
    Screen deleting = office.open("quot").press("修改");
    deleting.clickCell(2, "細目").key(Qt::Key_Delete, Qt::ControlModifier);
    save(deleting);
    inserting.typeCell(2, "單價", "5").clickCell(1, "細目").press("插入一行").typeCell(2, "細目", "水塔");
    inserting.key(Qt::Key_F3);
    ASSERT_EQ(office.messages().size(), 1U);
    EXPECT_EQ(inserting.cell(2, "細目") + inserting.cell(3, "細目"), "水塔燈具");
    moving.typeCell(2, "數量", "4").clickCell(0, "細目").press("插入一行").typeCell(1, "細目", "馬達");
    moving.typeCell(3, "項次", "1.5").key(Qt::Key_F3);
    ASSERT_EQ(office.messages().size(), 1U);
    save(moving);
    ASSERT_EQ(stored(eg::qitem_v, "Q1", {qitem.edname}), (Texts{"配管", "燈具", "馬達", "配線"}));

    save(inserting);
    EXPECT_EQ(stored(eg::qitem_v, "Q1", {qitem.edname, qitem.tradeqty, qitem.saleprice}),
              (Texts{"配管 2 100", "燈具 4 5", "馬達 0 0", "配線 1 0", "水塔 0 0"}));
}

// Two clerks change one line that a third deletes, and both bring it back: it is one line, whichever brings it back
// first, stored once with both changes and its materials.
TEST_F(Writing, ALineThatTwoClerksBringBackIsStoredOnce) {
    for (const bool laterFirstRefused : {false, true}) {
        SCOPED_TRACE(laterFirstRefused ? "the later brought its copy back first" : "the earlier stored it first");
        editThreeLines().press("放棄");
        Quotation first("Q1");
        Quotation second("Q1");
        Quotation deleting("Q1");
        first.lines.setValue(1, qitem.saleprice, 5);
        second.lines.setValue(1, qitem.tradeqty, 3);
        deleting.lines.setCurrentIndex(1);
        deleting.document.deleteLine();
        ASSERT_TRUE(deleting.save());
        if (laterFirstRefused)
            ASSERT_EQ(second.save().kind, rt::Outcome::Refused);
        ASSERT_EQ(first.save().kind, rt::Outcome::Refused);
        ASSERT_TRUE(first.save());
        const rt::Outcome done = second.save();
        EXPECT_TRUE(done) << done.message.toStdString();
        EXPECT_EQ(storedLines("Q1"), (Texts{"1 1 配管", "2 2 配線", "3 3 燈具"}));
        EXPECT_EQ(stored(eg::qitem_v, "Q1", {qitem.tradeqty, qitem.saleprice})[1], "3 5");
        EXPECT_EQ(storedSubLines("Q1"), (Texts{"2 1 電線", "2 2 端子"}));
        for (const char* table : {"quot", "qitem", "qitemi"})
            test::executeSql(office.data(), QString("DELETE FROM ") + table);
    }
}

// Two clerks who each add a material to a line that had none when read, and one who takes a material away while the
// other adds one: each line's materials are numbered 1, 2, 3.
TEST_F(Writing, EachLinesMaterialsAreNumberedFromOneAfterTwoClerksChangedThem) {
    editThreeLines().press("放棄");
    Quotation first("Q1");
    Quotation second("Q1");
    first.lines.setCurrentIndex(0);
    first.document.replaceSubLinesOfLine({subLineRow({}, 0, 0, "軸承")});
    second.lines.setCurrentIndex(0);
    second.document.replaceSubLinesOfLine({subLineRow({}, 0, 0, "浮球")});
    first.lines.setCurrentIndex(1);
    first.document.replaceSubLinesOfLine({first.document.subLinesOfLine().back()});
    second.lines.setCurrentIndex(1);
    db::Rows more = second.document.subLinesOfLine();
    more.push_back(subLineRow({}, 0, 0, "套管"));
    second.document.replaceSubLinesOfLine(std::move(more));
    ASSERT_TRUE(first.save());
    ASSERT_TRUE(second.save());
    EXPECT_EQ(storedSubLines("Q1"), (Texts{"1 1 軸承", "1 2 浮球", "2 1 端子", "2 2 套管"}));
}

// The insert numbers the lines below it again; another workstation has meanwhile added a line at the end.
TEST_F(Writing, ALineInsertedHereAndOneAddedAtTheEndThereKeepTheirPlacesAndNumbersOfTheirOwn) {
    Screen screen = editThreeLines();
    screen.clickCell(0, "細目").press("插入一行").typeCell(1, "細目", "水塔");
    Quotation other("Q1");
    other.lines.append(lineRow({}, 0, "馬達").set(qitem.sortno, 0));
    other.document.enterLine();
    ASSERT_TRUE(other.save());
    ASSERT_EQ(storedLines("Q1"), (Texts{"1 1 配管", "2 2 配線", "3 3 燈具", "4 4 馬達"}));

    save(screen);
    EXPECT_EQ(storedLines("Q1"), (Texts{"1 1 配管", "2 5 水塔", "3 2 配線", "4 3 燈具", "5 4 馬達"}));
    EXPECT_EQ(screen.column("項次"), (Texts{"1", "2", "3", "4", "5"}));
}

// Several lines inserted in a row, each below the one inserted before it, keep their order; another workstation has
// meanwhile added a line at the end and deleted the last line read.
TEST_F(Writing, LinesInsertedInARowKeepTheirOrderBesideAnotherWorkstationsLines) {
    Screen screen = editThreeLines();
    screen.clickCell(0, "細目").press("插入一行").typeCell(1, "細目", "水塔");
    screen.clickCell(1, "細目").press("插入一行").typeCell(2, "細目", "馬達");
    screen.clickCell(2, "細目").press("插入一行").typeCell(3, "細目", "浮球");
    Quotation other("Q1");
    other.lines.remove(2);
    other.lines.append(lineRow({}, 0, "開關").set(qitem.sortno, 0));
    other.document.enterLine();
    ASSERT_TRUE(other.save());

    save(screen);
    EXPECT_EQ(test::listed(office.stored(eg::qitem_v.query({"Q1"})), {qitem.sortno, qitem.edname}),
              (Texts{"1 配管", "2 水塔", "3 馬達", "4 浮球", "5 配線", "6 開關"}));
}

// The other clerk swaps the first two lines and the last two and sorts, which numbers every line anew: each swap reads
// as either of its lines moved. Read as 配線 moved up and 燈具 down, the line inserted here below 配線 has none of the
// other's lines beside it, and the two orders merge.
TEST_F(Writing, ALineInsertedBetweenTwoSwapsOfAnotherWorkstationMergesWithThem) {
    office.store({headerRow("Q1", 4), lineRow("Q1", 1, "配管"), lineRow("Q1", 2, "配線"), lineRow("Q1", 3, "燈具"),
                  lineRow("Q1", 4, "馬達")});
    Screen inserting = office.open("quot").press("修改");
    Screen swapping = office.open("quot").press("修改");
    swapping.typeCell(0, "項次", "2.5").typeCell(2, "項次", "4.5").press("排序");
    save(swapping);
    ASSERT_EQ(storedLines("Q1"), (Texts{"1 2 配線", "2 1 配管", "3 4 馬達", "4 3 燈具"}));

    inserting.clickCell(1, "細目").press("插入一行").typeCell(2, "細目", "水塔");
    save(inserting);
    EXPECT_EQ(storedLines("Q1"), (Texts{"1 2 配線", "2 1 配管", "3 5 水塔", "4 4 馬達", "5 3 燈具"}));
}

TEST_F(Writing, OfTwoClerksOnOneQuotationNeitherUndoesTheOther) {
    int next = 0;
    test::expectTwoClerks<Quotation>({
        .create =
            [&] {
                const QString number = QString("Q%1").arg(++next);
                office.store({headerRow(number, 2), lineRow(number, 1, "配管", 1, 100), lineRow(number, 2, "配線", 2)});
                return number;
            },
        .remark = quot.rem,
        .note = quot.address,
        .figure = qitem.tradeqty,
        .addLine =
            [](Quotation& clerk) {
                clerk.lines.append(lineRow({}, 0, "水塔", 3, 7).set(qitem.sortno, clerk.lines.size() + 1));
            },
        .conflict = "S存檔不成功!請檢查及重新輸入!(",
        .lineNumber = &qitem.sortno,
    });
}

// A line that both clerks moved stays only where both put it, and takes no order from the other lines that either
// moved. The other moves 配線 to the top; this clerk moves 配管 and then 配線 below it. Nothing orders the two: before
// a line that nobody moved the save is refused, naming the line; at the end the stored one goes first.
void bothMoveTheSecondLine(QuotationTest& test, Screen& screen) {
    Quotation other("Q1");
    other.lines.setValue(1, qitem.sortno, 0.5_d);
    other.lines.markPlaced(1);
    ASSERT_TRUE(other.save());
    ASSERT_EQ(test.storedLines("Q1"), (Texts{"0.5 2 配線", "1 1 配管", "3 3 燈具"}));
    const int first = screen.column("細目").indexOf("配管");
    screen.typeCell(first, "項次", "2.2").typeCell(first + 1, "項次", "2.5").key(Qt::Key_F3);
}

TEST_F(Writing, ALineThatBothClerksMovedIsNamedWhereNothingOrdersItBeforeALineThatNobodyMoved) {
    Screen screen = editThreeLines();
    bothMoveTheSecondLine(*this, screen);
    EXPECT_EQ(office.messages(), Said{"存檔不成功!請檢查及重新輸入!(10111111111)\n"
                                      "另一工作站也移動了第 2 項,兩處的位置無法並存。\n"
                                      "再按 F3 即以此畫面所見存檔,另一工作站其他的修改照樣保留"});
    EXPECT_EQ(storedLines("Q1"), (Texts{"0.5 2 配線", "1 1 配管", "3 3 燈具"})) << "nothing stored";
    EXPECT_EQ(screen.column("細目"), (Texts{"配管", "配線", "燈具"})) << "the clerk's own order, which F3 stores";
    save(screen);
    EXPECT_EQ(storedLines("Q1"), (Texts{"1 1 配管", "2 2 配線", "3 3 燈具"}));
}

TEST_F(Writing, ALineThatBothClerksMovedGoesStoredFirstAtTheEnd) {
    Screen screen = editThreeLines();
    screen.typeCell(2, "項次", "0.2"); // 燈具 moved too: no line stays unmoved
    bothMoveTheSecondLine(*this, screen);
    EXPECT_EQ(office.messages(), savedQuestion);
    EXPECT_EQ(storedLines("Q1"), (Texts{"1 2 配線", "2 3 燈具", "3 1 配管"}))
        << "配線 first, though this clerk put it last: 燈具 and 配管 keep this clerk's order";
}

// Nobody has opened the materials window in this program, yet the message names the material's field as it does.
TEST_F(Writing, AClashOverAMaterialNamesItsFieldByTheCaptionOfItsWindow) {
    Screen screen = editThreeLines();
    Quotation other("Q1");
    other.lines.setCurrentIndex(1);
    db::Rows materials = other.document.subLinesOfLine();
    materials.back().set(qitemi.tradeqty, 8);
    other.document.replaceSubLinesOfLine(std::move(materials));
    ASSERT_TRUE(other.save());

    screen.clickCell(1, "細目").key(Qt::Key_Delete, Qt::ControlModifier).key(Qt::Key_F3);
    const QString told = office.messages().join(u'|');
    EXPECT_TRUE(told.contains("數量改為「8」") && !told.contains("tradeqty")) << told.toStdString();
}

TEST_F(Writing, DeleteTakesLinesAndSubLinesAlong) {
    Screen screen = editThreeLines().press("還原");
    office.answer(rt::Answer::Yes);
    screen.press("刪除");
    EXPECT_EQ(office.messages(), Said{"是否確定刪除?"});
    EXPECT_EQ(storedLines("Q1") + storedSubLines("Q1"), Texts{});
}

TEST_F(Writing, TheSmallWindowsEditTheQuotationAndUndoTakesItAllBack) {
    Screen screen = editThreeLines();
    office.when("quot2", [](Screen window) { window.type("細目內容", "配線及穿線").key(Qt::Key_Escape); });
    screen.rightClickCell(1, "細目");
    office.when("qeditrem", [&](Screen window) {
        office.when("quotphoto2", [](Screen large) { large.type("照片檔名", "b.jpg").press("關閉"); });
        window.type("保固一年").type("getkey2", "a.jpg").doubleClick("getkey2");
        EXPECT_EQ(window.text("getkey2"), "b.jpg");
        window.press("確定");
    });
    screen.press("詳細備註");
    save(screen);
    EXPECT_EQ(storedLines("Q1")[1], "2 2 配線及穿線");
    EXPECT_EQ(office.stored(quot.quotno, "Q1")[quot.rem2], "保固一年");
    EXPECT_EQ(office.stored(quot.quotno, "Q1")[quot.photofile2], "b.jpg");

    office.when("qeditrem", [](Screen window) { window.type("多餘").press("確定"); });
    screen.press("修改").press("詳細備註").press("還原");
    office.when("qeditrem", [](Screen window) {
        EXPECT_EQ(window.text("textget1"), "保固一年");
        EXPECT_FALSE(window.allows("textget1"));
        window.press("確定");
    });
    screen.press("詳細備註");
}

TEST_F(Writing, TheAttachmentsWindowFollowsTheLineAndTheMode) {
    Screen screen = editThreeLines();
    screen.clickCell(0, "附件");
    Screen attachments = office.screen("qatfform");
    attachments.click("說明(1)").type("施工前"); // still being typed when the line changes
    screen.clickCell(2, "數量");
    EXPECT_EQ(attachments.text("說明(1)"), "");
    attachments.click("說明(2)").type("完工");
    save(screen);
    EXPECT_EQ(stored(eg::qitem_v, "Q1", {qitem.atrem1, qitem.atrem2}), (Texts{"施工前 ", " ", " 完工"}));
    EXPECT_FALSE(attachments.allows("說明(1)"));
    screen.press("離開");
    EXPECT_FALSE(attachments.isOpen());
}

TEST_F(Writing, TheAttachedDocumentNeedsAnEditModeAndAPathThatFits) {
    Screen screen = editThreeLines();
    office.whenChoosing(office.write(QString(90, u'x') + ".xls", "x"));
    screen.press("Image1");
    EXPECT_THAT(office.messages().join("").toStdString(), testing::HasSubstr("路徑太長"));
    EXPECT_EQ(screen.text("附件檔"), "");

    const test::Desktop desktop;
    const QString sheet = office.write("單價 #2; %41.xls", "x");
    office.whenChoosing(sheet);
    EXPECT_EQ(screen.press("Image1").doubleClick("附件檔").text("附件檔"), sheet);
    EXPECT_EQ(desktop.opened, (Texts{sheet, sheet}));
    screen.press("還原").press("Image1");
    EXPECT_EQ(office.messages(), Said{"增修模式下才能執行!"});
}

using Numbering = QuotationTest;

TEST_F(Numbering, ByDayAndByMonthFollowTheDateThatIsSaved) {
    const struct {
        const char *mode, *dateFormat, *preview, *saved;
    } cases[] = {{"2", "2", "2024051501", "2024060101"},
                 {"2", "0", "0113051501", "0113060101"},
                 {"3", "0", "Q13050001", "Q13060001"},
                 {"7", "2", "Q24050001", "Q24060001"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.saved);
        quotation::numbering.modeSetting.set(each.mode);
        rt::setting::dateFormat.set(each.dateFormat);
        Screen screen = office.open("quot");
        EXPECT_EQ(screen.press("新增").text("估價單號"), "");
        EXPECT_EQ(screen.type("\n").text("估價單號"), each.preview);
        EXPECT_FALSE(screen.allows("估價單號"));
        save(screen.key(Qt::Key_F7).type(rt::showDate({2024, 6, 1})));
        EXPECT_TRUE(office.data().find(quot.quotno, each.saved));
        screen.press("離開");
    }
}

TEST_F(Numbering, AnEmptyDateIsAskedAboutAndThenRefusedWithTheEntryKept) {
    quotation::numbering.modeSetting.set("2");
    Screen screen = office.open("quot");
    screen.press("新增").type("估價日期", "");
    EXPECT_EQ(screen.focused(), "估價日期");
    office.answer(rt::Answer::Cancel);
    screen.type("\n").addLine({{"細目", "配管"}}).key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said(3, "估價日期未輸入"));
    EXPECT_EQ(screen.mode(), Mode::Add);
    save(screen); // going back to the date has filled it
    EXPECT_EQ(office.stored(db::from(qitem)).size(), 1U);
}

TEST_F(Numbering, ACounterThatLagsIsPassedByTheNextSave) {
    office.store(headerRow("Q00001"));
    Screen screen = office.open("quot");
    screen.press("新增").addLine({{"細目", "配管"}}).key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"此單號已存在!"});
    EXPECT_EQ(screen.focused(), "估價單號");
    save(screen);
    EXPECT_EQ(storedLines("Q00002"), Texts{"1 1 配管"});
    EXPECT_EQ(storedLines("Q00001"), Texts{});
}

TEST_F(Numbering, AUsedUpSerialIsRefusedWithTheEntryKept) {
    rt::setLastNumber(eg::egseqno.quotno, "Q99999");
    Screen screen = office.open("quot");
    screen.press("新增").type("工程名稱", "廠房").addLine({{"細目", "配管"}}).key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"單號已編至 Q99999,流水號已用完,請改用其他編號方式"});
    EXPECT_EQ(screen.mode(), Mode::Add);
    EXPECT_EQ(rt::lastNumber(eg::egseqno.quotno), "Q99999");

    quotation::numbering.modeSetting.set("3"); // numbered by month from now on
    save(screen);
    EXPECT_EQ(office.stored(quot.quotno, "Q13050001")[quot.engename], "廠房");
    EXPECT_EQ(storedLines("Q13050001"), Texts{"1 1 配管"});
}

TEST_F(Numbering, ATypedNumberMustBeNewEvenWhenItIsEmpty) {
    quotation::numbering.modeSetting.set("1");
    office.store(headerRow("A1"));
    Screen screen = office.open("quot");
    screen.press("新增").type("估價單號", "A1");
    EXPECT_EQ(office.messages(), Said{"此編號已存在檔內"});
    save(screen.type("估價單號", ""));
    save(screen.press("修改"));
    screen.press("新增").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"此單號已存在!"});
    save(screen.type("估價單號", "A2"));
    EXPECT_FALSE(screen.press("修改").allows("估價單號"));
}

} // namespace

// Data brought over from elsewhere may hold keys past its counter. A line added on the screen takes a key past them
// all, so that it is never taken for a line that holds its key: its materials window shows its own materials alone,
// and deleting it takes no other line's with it.
TEST_F(Writing, ALineAddedWhereTheCounterIsBehindTheKeysTakesAKeyOfItsOwn) {
    office.store({headerRow("Q1", 1), lineRow("Q1", 1, "配管", 2, 100), lineRow("Q1", 2, "配線").set(qitem.iqty, 2),
                  lineRow("Q1", 3, "燈具"), subLineRow("Q1", 2, 1, "電線"), subLineRow("Q1", 2, 2, "端子")});
    Screen screen = office.open("quot").press("修改").addLine({{"細目", "水塔"}, {"數量", "1"}});
    office.when("quoti", [](Screen window) {
        EXPECT_EQ(window.column("材料名稱"), Texts{""}) << "none of another line's";
        window.addLine({{"材料名稱", "浮球"}, {"數量", "1"}}).press("確定");
    });
    screen.doubleClickCell(3, "細項");
    screen.clickCell(3, "細目").key(Qt::Key_Delete, Qt::ControlModifier);
    screen.addLine({{"細目", "馬達"}, {"數量", "1"}});
    office.when("quoti", [](Screen window) { window.addLine({{"材料名稱", "軸承"}, {"數量", "1"}}).press("確定"); });
    screen.doubleClickCell(3, "細項");
    save(screen);
    EXPECT_EQ(storedLines("Q1"), (Texts{"1 1 配管", "2 2 配線", "3 3 燈具", "4 5 馬達"}));
    EXPECT_EQ(storedSubLines("Q1"), (Texts{"2 1 電線", "2 2 端子", "5 1 軸承"})) << "each with its own line";
    EXPECT_EQ(office.stored(quot.quotno, "Q1")[quot.imaxno], 5) << "past the key of the line deleted";
}
