/*
 * Exercises the lines of a quotation and the sub-lines below them, from typing through the line
 * tools, the loader, copying and file import to what a save leaves in the tables. Two numbers run
 * through it all: the item number orders the lines and may change, while the key ties sub-lines to
 * their line and is counted on from the header's last key. Most tests edit on the screen, save,
 * and then compare the stored rows, where both numbers can be seen. Windows opened on the way get
 * their answers registered beforehand, inner ones from within the outer one's answer.
 */
#include "data/st/goods.h"
#include "fixture.h"
#include "platform/core/big5.h"
#include "worklines/materials.h"

namespace {

using LineTools = QuotationTest;

// The screen keeps the amount as the lines change, a line at a time: it follows every line tool, a line that a save
// would drop no longer counts, and decimals of an amount set otherwise count at the next change, of any one line.
TEST_F(LineTools, TheAmountFollowsEveryLineToolAndTheDecimalsOfAnAmount) {
    rt::setting::amountDecimals.set("2");
    Screen screen = editThreeLines(); // 配管 2 × 100, 配線 and 燈具 1 × 0
    // The steps build on each other and can't be reordered. The first gives 2 × 100 + 2.5 × 3.3 =
    // 208.25.
    const std::vector<std::tuple<const char*, std::function<void()>, const char*>> tools{
        {"typed", [&] { screen.typeCell(1, "數量", "2.5").typeCell(1, "單價", "3.3"); }, "208.25"},
        {"no decimals, then one line typed",
         [&] {
             // The setting alone changes nothing on the screen. Typing 0.4 in the third line makes
             // that amount 0 and also takes the second line from 8.25 to 8, hence 208.
             rt::setting::amountDecimals.set("0");
             screen.typeCell(2, "單價", "0.4");
         },
         "208.00"},
        {"inserted", [&] { screen.clickCell(0, "細目").press("插入一行"); }, "208.00"},
        {"typed in the new line", [&] { screen.typeCell(1, "數量", "1").typeCell(1, "單價", "5"); }, "213.00"},
        {"copied", [&] { screen.press("覆製一行"); }, "218.00"},
        {"sorted", [&] { screen.press("排序"); }, "218.00"},
        {"deleted", [&] { screen.clickCell(0, "細目").press("刪除一行"); }, "18.00"},
        {"numbered 0, which a save drops", [&] { screen.typeCell(0, "項次", "0"); }, "13.00"},
    };
    for (const auto& [name, tool, amount] : tools) {
        tool();
        EXPECT_EQ(screen.text("估價小計"), amount) << name;
    }
    save(screen);
    EXPECT_EQ(office.stored(quot.quotno, "Q1")[quot.amount], 13);
}

TEST_F(LineTools, InsertRenumbersDeleteLeavesAGapAndKeysAreNeverReused) {
    Screen screen = editThreeLines();
    // The typed 5 does not survive: the insert numbers all lines afresh from 1, and the new line
    // stands below the one clicked.
    screen.typeCell(2, "項次", "5").clickCell(1, "細目").press("插入一行");
    EXPECT_EQ(screen.column("項次"), (Texts{"1", "2", "3", "4"}));
    EXPECT_EQ(screen.focused(), "項次");
    // Three Returns lead from 項次 to 細目. The delete then removes 配線 with its key 2, and the copy is
    // made of 配管, the line above it.
    screen.type("\n\n\n插座\n").clickCell(1, "細目").press("刪除一行").press("覆製一行");
    save(screen);
    // The inserted line has key 4 and the copy key 5, so the deleted key 2 is not given out again.
    // Otherwise a new line could pick up sub-lines stored under the old key.
    EXPECT_EQ(storedLines("Q1"), (Texts{"1 1 配管", "3 4 插座", "4 3 燈具", "5 5 配管"}));
    EXPECT_EQ(storedSubLines("Q1"), Texts{});
}

// Where a delete has left its gap, a line added at the end takes the number past the last line, not its place.
TEST_F(LineTools, ALineAddedAfterADeleteIsNumberedPastTheLastLine) {
    Screen screen = editThreeLines();
    screen.clickCell(1, "細目").press("刪除一行");
    EXPECT_EQ(screen.column("項次"), (Texts{"1", "3"}));
    screen.addLine({{"細目", "水塔"}, {"數量", "1"}});
    EXPECT_EQ(screen.column("項次"), (Texts{"1", "3", "4"}));
    save(screen);
    EXPECT_EQ(storedLines("Q1"), (Texts{"1 1 配管", "3 3 燈具", "4 4 水塔"}));
}

TEST_F(LineTools, ACopyLeavesTheSubLinesWithTheirOwnLine) {
    Screen screen = editThreeLines();
    save(screen.clickCell(1, "細目").press("覆製一行"));
    // The copy stands last with a count of 0, since the two sub-lines hang on key 2 and the copy
    // has a key of its own.
    EXPECT_EQ(screen.column("細項"), (Texts{"0", "2", "0", "0"}));
    EXPECT_EQ(storedSubLines("Q1"), (Texts{"2 1 電線", "2 2 端子"}));
}

TEST_F(LineTools, SortNumbersTheLinesWhereTheyStandUntilTheyAreReadAgain) {
    Screen screen = editThreeLines();
    // 1, 3 and 2.5 rank as first, third and second, so the lines are numbered 1, 3, 2 without
    // moving. The save reads them again, and only then does 燈具 come before 配線.
    screen.typeCell(1, "項次", "3").typeCell(2, "項次", "2.5").press("排序");
    EXPECT_EQ(screen.column("項次"), (Texts{"1", "3", "2"}));
    save(screen);
    EXPECT_EQ(screen.column("細目"), (Texts{"配管", "燈具", "配線"}));
}

TEST_F(LineTools, FindGoesToTheFirstLineThatHoldsTheTextOrElseToTheTop) {
    Screen screen = editThreeLines();
    // The number typed after each search marks the line it went to: 線, found without its blanks,
    // marks 配線 with 7, the text not found marks the top line with 8, and 具 marks 燈具 with 9.
    for (const auto& [text, number] : {std::pair(" 線 ", "7"), std::pair("沒有", "8"), std::pair("具", "9")}) {
        office.when("getquotfmt", [text = text](Screen prompt) { prompt.type(text).type("\n\n"); });
        screen.key(Qt::Key_F, Qt::AltModifier).type(number).type("\n");
    }
    EXPECT_EQ(screen.column("項次"), (Texts{"8", "7", "9"}));
}

TEST_F(LineTools, TheLoaderAppendsTheTickedDetailsOfAType) {
    using eg::engdeti;
    // The type matches in both directions: 水電 is part of 水電工程, 水 is part of 水電, and a detail
    // without a type fits every search. Only 泥作 is left out.
    for (const auto& [type, detail] : {std::pair("水電工程", "甲"), {"泥作", "乙"}, {"水", "丙"}, {"", "丁"}})
        office.store(db::Row(engdeti).set(engdeti.etname, type).set(engdeti.edname, detail));
    Screen screen = editThreeLines();
    office.when("quotadd", [](Screen loader) {
        loader.type("工程種類", "水電").type("預設大項", "一樓").press("代入細目");
        EXPECT_EQ(loader.column("規格"), (Texts{"甲", "丙", "丁"}));
        // After 全不選 the click ticks 丙 alone, and 反向 turns that into 甲 and 丁.
        loader.press("全選").press("全不選").clickCell(1, "選").press("反向").press("取回明細");
    });
    // The empty line uses up key 4 but is not stored, which is why 甲 becomes item 4 with key 5.
    screen.addLine({}).press("種類");
    // 放棄代入 brings nothing in, although all details are ticked.
    office.when("quotadd", [](Screen loader) { loader.press("代入細目").press("全選").press("放棄代入"); });
    save(screen.press("種類"));
    EXPECT_EQ(storedLines("Q1"), (Texts{"1 1 配管", "2 2 配線", "3 3 燈具", "4 5 甲", "5 6 丁"}));
    EXPECT_EQ(screen.cell(4, "大項"), "一樓");
}

TEST_F(LineTools, AnotherQuotationIsCopiedUnderNewKeys) {
    office.store({headerRow("A7", 9).set(quot.ctmno, "K001").set(quot.rem2, "不複製"), lineRow("A7", 9, "門", 1, 500),
                  lineRow("A7", 4, "窗"), subLineRow("A7", 4, 1, "玻璃")});
    Screen screen = office.open("quot");
    // The question is left without a Yes here, so the line 舊 stays and no prompt for a number
    // opens.
    screen.press("新增").addLine({{"細目", "舊"}}).press("複製");
    EXPECT_EQ(screen.column("細目"), Texts{"舊"});

    office.answer(rt::Answer::Yes);
    // ZZ is not stored and only raises a message; the prompt stays open to take A7.
    office.when("quotref", [](Screen prompt) { prompt.type("估價單號", "ZZ").type("估價單號", "A7").press("確定"); });
    screen.press("複製");
    EXPECT_EQ(office.messages(),
              (Said{"明細已有資料，是否刪除重新帶入", "明細已有資料，是否刪除重新帶入", "此資料不在檔內"}));
    EXPECT_EQ(screen.text("客戶名稱"), "大同建設");
    save(screen.addLine({{"細目", "鎖"}}));
    // 舊 had key 1, so 門 and 窗 get 2 and 3 while keeping their item numbers 9 and 4. 鎖 is numbered
    // 10, past the highest number.
    EXPECT_EQ(storedLines("Q00001"), (Texts{"4 3 窗", "9 2 門", "10 4 鎖"})) << "the line added last stays last";
    // The sub-line follows 窗 from key 4 to its new key 3, and the original under A7 is untouched.
    EXPECT_EQ(storedSubLines("Q00001"), Texts{"3 1 玻璃"});
    EXPECT_EQ(storedSubLines("A7"), Texts{"4 1 玻璃"});
    EXPECT_EQ(office.stored(quot.quotno, "Q00001")[quot.rem2], "");

    // Under this setting a new quotation has no number yet, and copying is refused until one is
    // typed.
    quotation::numbering.modeSetting.set("1");
    screen.press("新增").press("複製");
    EXPECT_EQ(office.messages(), Said{"請先輸入估價單號"});
}

struct Import : QuotationTest {
    // Registers the dialog's answer first, then opens it. A question about existing lines has to
    // be answered by the caller beforehand, with office.answer.
    void import(Screen& screen, const QString& format, const QString& path) {
        office.when("quotin", [=](Screen dialog) { dialog.choose(format).type("匯入檔案名稱", path).press("匯入"); });
        screen.press("匯入");
    }
    const Said replaceQuestion{"此估價單已有資料,是否刪除重新抓入"};
};

TEST_F(Import, EveryFormatGivesTheNamedRecordsAsLines) {
    // One record in columns 12, 6, 120, 13 and 13 wide. The blank line after it must not become a
    // line of the quotation.
    const QString fixed = big5::padRight(u"水電工程", 12) + big5::padRight(u"配管", 6) + big5::padRight(u"PVC管", 120) +
                          big5::padLeft(u"10", 13) + big5::padLeft(u"250.5", 13) + "\r\n\r\n";
    const QString workbooks = test::sourcePath("tests/platform/files/fixtures/lines");
    const struct {
        QString format, path;
        int lines;
    } cases[] = {{"Excel", workbooks + ".xls", 3},
                 {"Excel", workbooks + ".xlsx", 3},
                 {"TXT", office.write("Items.Txt", big5::encode(fixed)), 1},
                 {"CSV", office.write("a.csv", "種類,大項\n水電工程,配管,\"PVC管, 厚\",10,250.5\n,,,5,5\n"), 1}};
    Screen screen = office.open("quot");
    // In the CSV the first row is a heading, the quoted comma belongs to the name, and the row
    // with only numbers is dropped for want of a name. Every format gives 10 × 250.5 = 2,505.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.path.toStdString());
        import(screen.press("新增"), each.format, each.path);
        ASSERT_EQ(screen.rowCount(), each.lines);
        EXPECT_EQ((Texts{screen.cell(0, "項次"), screen.cell(0, "工程種類"), screen.cell(0, "大項"),
                         screen.cell(0, "細目").left(4), screen.cell(0, "總價")}),
                  (Texts{"1", "水電工程", "配管", "PVC管", "2,505"}));
        // Drops the unsaved quotation, so that the next format starts without lines.
        screen.press("還原");
    }
}

TEST_F(Import, TheOldLinesGoOnlyOnceTheFileHasBeenRead) {
    Screen screen = editThreeLines();
    const QString csv = office.write("a.csv", "頭\n,,甲,1\n,,乙,2\n");
    // The format is not chosen here, so the one preset does not fit a CSV file. The dialog stays
    // open after the message and is left by Escape.
    office.when("quotin", [&](Screen dialog) { dialog.type("匯入檔案名稱", csv).press("匯入").key(Qt::Key_Escape); });
    screen.press("匯入");
    EXPECT_EQ(office.messages(), Said{"所選擇匯入的檔案,與選擇的匯入格式不一致,無法匯入"});
    import(screen, "CSV", csv);
    EXPECT_EQ(office.messages(), replaceQuestion);
    // From here the replacement is agreed to, but an unreadable workbook must still leave the
    // three old lines alone.
    office.answer(rt::Answer::Yes);
    import(screen, "Excel", office.write("broken.xls", "<html>"));
    EXPECT_THAT(office.messages().last().toStdString(), testing::HasSubstr("broken.xls"));
    // The second row holds a number too large for its field. The sound row 甲 before it is not
    // taken either, so the count stays at 3.
    office.answer(rt::Answer::Yes);
    import(screen, "CSV", office.write("wide.csv", "頭\n,,甲,1\n,,乙,12345678901234567890,12345678901234567890\n"));
    EXPECT_THAT(office.messages().last().toStdString(), testing::HasSubstr("12345678901234567890"));
    EXPECT_EQ(screen.rowCount(), 3);

    office.answer(rt::Answer::Yes);
    import(screen, "CSV", csv);
    EXPECT_EQ(office.messages(), replaceQuestion);
    save(screen);
    // The new lines are numbered from 1, but their keys go on after 3, and the sub-lines of the
    // old 配線 are gone.
    EXPECT_EQ(storedLines("Q1"), (Texts{"1 4 甲", "2 5 乙"}));
    EXPECT_EQ(storedSubLines("Q1"), Texts{});
}

struct SubLines : QuotationTest {
    SubLines() {
        using eg::gkind_eg;
        using st::goods;
        // A formula of the kind 板材. The two are stored in reverse, so that the test shows the one
        // with the lower line_no being used, not the one stored first.
        const auto kind = [](int place, const char* formula) {
            return db::Row(gkind_eg)
                .set(gkind_eg.kindno, "板材")
                .set(gkind_eg.line_no, place)
                .set(gkind_eg.calfun, formula)
                .set(gkind_eg.aname, "長");
        };
        office.store({kind(2, "nA+nB"), kind(1, "nA*nB/3"),
                      db::Row(goods)
                          .set(goods.goodno, "G1")
                          .set(goods.goodname, "夾板")
                          .set(goods.kindno, "板材")
                          .set(goods.listprice, 120)
                          .set(goods.cost, 80)});
    }
};

TEST_F(SubLines, GoodsAndFormulaFillASubLineByKeyboardAndPriceItsLine) {
    rt::Setting{'2', 188}.set("1");
    office.when("quoti", [&](Screen window) {
        // Registered inside the outer answer, because the formula window opens from the sub-line
        // window. 5 × 4 / 3 gives 6.67.
        office.when("getoqtyw", [](Screen formula) {
            formula.type("5\n4").key(Qt::Key_T, Qt::AltModifier);
            EXPECT_EQ(formula.text("＝"), "6.67");
            formula.key(Qt::Key_F3);
        });
        window.type("\nG1\n\n\n").key(Qt::Key_F2).key(Qt::Key_F3);
    });
    Screen screen = office.open("quot");
    save(screen.press("新增").key(Qt::Key_F6).type("\n\n\n隔間\n2\n\n\n").key(Qt::Key_F2));
    EXPECT_EQ(stored(eg::qitemi_v, "Q00001",
                     {qitemi.pkno, qitemi.goodname, qitemi.tradeqty, qitemi.cost, qitemi.calfun, qitemi.pquan2}),
              Texts{"1 夾板 6.67 80 nA*nB/3 4"});
    // The line is priced from its sub-line: 6.67 × 120 = 800.4 arrives as 800.
    EXPECT_EQ(stored(eg::qitem_v, "Q00001", {qitem.iqty, qitem.saleprice}), Texts{"1 800"});

    // Typing G1 again over the same number does not bring back the list price 120, so the typed 1
    // is kept. The line's own price stays 800 as well.
    office.when("quoti",
                [](Screen window) { window.typeCell(0, "單價", "1").typeCell(0, "材料編號", "G1").press("確定"); });
    save(screen.press("修改").doubleClickCell(0, "細項"));
    EXPECT_EQ(stored(eg::qitemi_v, "Q00001", {qitemi.saleprice}), Texts{"1"});
    EXPECT_EQ(screen.cell(0, "單價"), "800.00");
}

TEST_F(SubLines, AValueOfAFormulaIsAWholeNumberUntilItsSettingGivesItDecimals) {
    rt::Setting{'2', 188}.set("1");
    Screen screen = office.open("quot");
    // Without decimals 12.5 becomes 13 before the formula runs, and 13 × 4 / 3 = 17.33. With one
    // decimal it stays 12.5 and gives 16.67. The value is stored as it was used.
    for (const auto& [decimals, quantity, value] : {std::tuple{"0", "17.33", "13"}, std::tuple{"1", "16.67", "12.5"}}) {
        rt::Setting{'4', 227}.set(decimals); // nA
        office.when("quoti", [&](Screen window) {
            office.when("getoqtyw", [&](Screen formula) {
                formula.type("12.5\n4").key(Qt::Key_T, Qt::AltModifier);
                EXPECT_EQ(formula.text("＝"), quantity) << "12.5 × 4 / 3 with nA as it is kept";
                formula.key(Qt::Key_F3);
            });
            window.type("\nG1\n\n\n").key(Qt::Key_F2).key(Qt::Key_F3);
        });
        save(screen.press("新增").key(Qt::Key_F6).type("\n\n\n隔間\n1\n\n\n").key(Qt::Key_F2));
        EXPECT_EQ(stored(eg::qitemi_v, screen.text("估價單號"), {qitemi.pquan1, qitemi.tradeqty}),
                  Texts{QString(value) + " " + quantity});
    }
}

TEST_F(SubLines, ConfirmDropsRowsWithoutAQuantityAndExitDropsEverything) {
    Screen screen = editThreeLines();
    // 0.5 sorts 膠帶 before 電線, whose quantity is now 0. Confirming drops 電線 and closes the gap,
    // which leaves 膠帶 as 1 and 端子 as 2.
    office.when("quoti", [](Screen window) {
        window.addLine({{"項次", "0.5"}, {"材料名稱", "膠帶"}, {"數量", "1"}}).typeCell(0, "數量", "0");
        window.press("排序").press("確定");
    });
    // Answers to the same window are used up in the order registered, so this one belongs to the
    // second double click.
    office.when("quoti", [](Screen window) { window.typeCell(0, "材料名稱", "不要").press("離開"); });
    save(screen.doubleClickCell(1, "細項").doubleClickCell(1, "細項"));
    EXPECT_EQ(storedSubLines("Q1"), (Texts{"2 1 膠帶", "2 2 端子"}));

    // After the save the quotation is no longer being edited, so the window opens for viewing
    // only.
    office.when("quoti", [](Screen window) {
        EXPECT_FALSE(window.allows("確定"));
        window.press("離開");
    });
    screen.doubleClickCell(1, "細項");
}

TEST_F(SubLines, ALineWithoutAKeyGetsOneBeforeItGetsSubLines) {
    // lineRow uses the key as item number too, and a line numbered 0 would be dropped by the save,
    // so sortno is set apart. The next key after the header's 6 is 7.
    office.store({headerRow("Q1", 6), lineRow("Q1", 0, "舊資料").set(qitem.sortno, 1)});
    Screen screen = office.open("quot");
    office.when("quoti", [](Screen window) {
        EXPECT_EQ(window.text("識別序"), "7");
        window.addLine({{"材料名稱", "釘"}, {"數量", "1"}}).press("確定");
    });
    save(screen.press("修改").doubleClickCell(0, "細項"));
    EXPECT_EQ(storedSubLines("Q1"), Texts{"7 1 釘"});
}

// Where a delete leaves its gap, a material added at the end takes the number past the last one, not its place.
TEST_F(SubLines, AMaterialAddedAfterDeletesIsNumberedPastTheLastOne) {
    rt::Setting{'1', 26}.set("1");
    office.store({subLineRow("Q1", 2, 3, "開關"), subLineRow("Q1", 2, 4, "插座")});
    Screen screen = editThreeLines();
    office.when("quoti", [](Screen window) {
        // The first delete moves 開關 up into row 1, so the same click removes it next. 電線 and 插座
        // keep their numbers 1 and 4.
        window.clickCell(1, "材料名稱").key(Qt::Key_Delete, Qt::ControlModifier);
        window.clickCell(1, "材料名稱").key(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(window.column("項次"), (Texts{"1", "4"}));
        window.addLine({{"材料名稱", "膠帶"}, {"數量", "1"}});
        EXPECT_EQ(window.column("項次"), (Texts{"1", "4", "5"}));
        window.press("確定");
    });
    save(screen.doubleClickCell(1, "細項"));
    // Confirming numbers the materials 1, 2, 3 without gaps, unlike the lines of a quotation,
    // which keep theirs.
    EXPECT_EQ(storedSubLines("Q1"), (Texts{"2 1 電線", "2 2 插座", "2 3 膠帶"}));
}

TEST_F(SubLines, AnUnsoundFormulaIsKeptToBeMendedAndLeavesTheQuantity) {
    Screen screen = editThreeLines();
    office.when("quoti", [&](Screen window) {
        // nB has no value, so nA/nB cannot be worked out. The message appears, the quantity stays
        // 1, and both formula and value are kept for correction.
        office.when("getoqtyw", [](Screen formula) { formula.type("nA", "3").type("公式", "nA/nB").press("確定"); });
        window.rightClickCell(0, "數量").press("確定");
    });
    screen.doubleClickCell(1, "細項");
    EXPECT_EQ(office.messages(), Said{"自訂公式錯誤,請修改!"});
    save(screen);
    EXPECT_EQ(stored(eg::qitemi_v, "Q1", {qitemi.tradeqty, qitemi.calfun, qitemi.pquan1})[0], "1 nA/nB 3");
}

TEST_F(SubLines, AFormulaIsRoundedAwayFromZeroAndMustFitTheField) {
    rt::setting::quantityDecimals.set("0");
    // 2.5 becomes 3 and -2.5 becomes -3, and names count in either case. No quantity results from
    // an empty formula, from a name that is not a value, or from 100,000,000 squared, which is too
    // large for the field.
    const std::pair<const char*, std::optional<Decimal>> cases[] = {
        {"NA", 3}, {"-na", -3}, {"", std::nullopt}, {"tradeqty", std::nullopt}, {"nE*nE", std::nullopt}};
    for (const auto& [formula, quantity] : cases)
        EXPECT_EQ(worklines::formulaQuantity(formula, {2.5_d, 0, 0, 0, 100'000'000}, qitemi.tradeqty), quantity)
            << formula;
}

} // namespace
