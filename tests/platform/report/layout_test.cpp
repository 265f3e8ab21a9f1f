/*
 * Checks how a JSON layout and a set of rows become printed pages. Expressions are evaluated on
 * their own first, then come the messages a faulty layout is refused with, the writing back of a
 * layout, and the pages themselves. The page tests lay out through pagesOf and compare text taken
 * with rowsOf or bodyOf, or look at single boxes where size and place matter. The date and firm
 * name they expect are the fixed variables that pagesOf supplies.
 */
#include "lines.h"

#include <QJsonObject>

using namespace report;
using namespace testing;

namespace {

/// What stands between the captions and the foot of a list's page.
QStringList bodyOf(const Page& page) {
    const QStringList rows = rowsOf(page);
    // With the captions at index i, mid drops i + 1 rows and first drops the foot as well. A page
    // of 16 rows with captions at 2 leaves 12. Without captions indexOf gives -1, and all rows but
    // the last come back.
    return rows.mid(rows.indexOf("業主|工作|金額") + 1).first(rows.size() - rows.indexOf("業主|工作|金額") - 2);
}

// Integer division makes the owners: with `perOwner` 2 the rows belong to K0, K0, K1. The default
// keeps up to 1000 rows under one owner. Each price is 1, so a total equals the number of rows.
db::Rows numberedLines(int count, int perOwner = 1000) {
    db::Rows rows;
    for (int index = 0; index < count; ++index)
        rows.push_back(lineOf(QString("K%1").arg(index / perOwner), QString("工作%1").arg(index), 1));
    return rows;
}

} // namespace

TEST(Expressions, AreExactAndPrintAsUsersExpect) {
    // The prices show whether sums are exact: 0.1 + 9999999999999.2 - 9999999999999 must print
    // 0.3, which binary floating point cannot hold at that size. The empty work in the second row
    // is for count and join.
    const db::Rows rows{lineOf("K1", "配管工程", 0.1_d), lineOf("K2", "", 9999999999999.2_d)};
    const Source source{.rows = rows,
                        .variables = {{"cDec", "1"}, {"dDay", QDate(2024, 5, 15)}, {"dNone", QDate()}},
                        .dateFormat = DateFormat::Roc};
    // Rules fixed here: 5 / 0 gives 0; halves round away from zero, so 10.05 gives 10.1 and -2.5
    // gives -3; a value that rounds to zero loses its minus; the % mask does not multiply. Names
    // match in any case, trailing blanks do not count in comparisons, and empty values are skipped
    // by count(work) and join. left counts display columns: 5 hold two Chinese characters of 2
    // each, not half of a third.
    const std::pair<const char*, const char*> cases[] = {
        {"{price + 0.2} {sum(price) - 9999999999999}", "0.3 0.3"},
        {"{1 + 2 * 3 - 4 / 8} {-(1 - 3)} {5 / 0}", "6.5 2 0"},
        {"{round(1.005 * 1000 / 100, cDec)} {round(-2.5)}", "10.1 -3"},
        {"{1234.5|#,##0} {1234.5|0.00} {2.50|0.##} {-0.004|0.00} {12.34|0.0%}", "1,235 1234.50 2.5 0.00 12.3%"},
        {"{DDAY}/{dNone}/{year(dDay) - 1911}", "113.05.15//113"},
        {"{price > 0 && owner == 'K1 ' ? '是' : '否'} {dNone || '無'} {cDec == 1}", "是 無 是"},
        {"{count()} {count(work)} {choose(2, 'a', 'b')}{choose(3, 'a')}", "2 1 b"},
        {"{join('、', owner, '', line.work)} {left(work, 5)} {owner + 1}", "K1、配管工程 配管 K11"},
        {"{{owner}} }", "{owner} }"},
    };
    for (const auto& [text, expected] : cases) {
        const Template parsed = Template::parse(QString(text));
        // The group covers both rows, so sum, count and join run over the two, while a field on
        // its own is read from the first row.
        EXPECT_EQ(Evaluator(source).text(parsed, {.group = {0, 2}}), expected) << text;
    }
}

TEST(Layouts, AFaultNamesTheFileAndThePlaceEvenOnNoRows) {
    // Places in a list count from 1, as in detail[1] for the first entry. With no rows no detail
    // is printed, and the branch naming `nothing` would not be taken anyway, so names must be
    // checked when the layout is read. In the last case each zero byte is replaced by `,""`, which
    // makes 120,001 heads.
    const std::pair<QByteArray, const char*> cases[] = {
        {"{\n\"title\": \"a\"\n\"size\": 9}", "第 3 行"},
        {R"({"colums": []})", "沒有 \"colums\" 這個設定"},
        {R"({"paper": "A9"})", "paper: 應為 A3"},
        {R"({"columns": [{"width": 100}, {"width": 100}]})", "columns: 欄寬合計 200 mm"},
        {R"({"columns": [{"field": "owner"}, {"field": "onwer"}]})", "columns[2]: 找不到欄位或變數 onwer"},
        {R"({"columns": [{"field": "price +"}]})", "columns[1].field: 「price +」第 8 字缺少"},
        {R"({"columns": [{"field": "price", "mask": "money"}]})", "columns[1]: 找不到數字格式 money"},
        {R"({"detail": [{"text": "{false ? nothing : 1}"}]})", "detail[1].text: 找不到欄位或變數 nothing"},
        {R"({"head": ["{round()}"]})", "head[1]: 函數 round 的參數個數不對"},
        {R"({"head": ["{lookup('no.name', 'code', owner)}"]})", "lookup 找不到資料表 no"},
        {R"({"head": ["{)" + QByteArray(5000, '(') + R"(}"]})", "運算式太長"},
        {R"({"pageHead": [{"space": 290}]})", "頁首與頁尾佔滿了整頁"},
        {R"({"labels": {"across": 3, "size": [100, 38]}})", "labels: 標籤大於紙張"},
        {listWith(R"("detail": [{"row": [{"span": 3}, {}]}])"), "detail[1].row: 格數多於"},
        {"{\"head\": [\"\"" + QByteArray(120'000, 0).replace('\0', ",\"\"") + "]}", "區塊太多"},
    };
    for (const auto& [json, expected] : cases)
        // NOLINTNEXTLINE(clang-analyzer-core.*): clang-tidy 16 loses a structured binding captured by a lambda.
        EXPECT_THAT(failureOf([&] { pagesOf(json, {}); }), AllOf(HasSubstr("list.json"), HasSubstr(expected)));
}

TEST(Layouts, AreWrittenBackAsTheyWereRead) {
    const QJsonObject object = layoutObject(listWith(R"("margins": [1, 2.5, 3, 4], "head": ["\"甲\"\n"])"), {});
    // Objects are compared here, so spacing and the order of keys do not matter. The escaped
    // quotes and line break in the head must survive the way through text.
    EXPECT_EQ(layoutObject(layoutText(object), {}), object);
    // The text form is fixed as well: each column stands on a line of its own, so a layout stays
    // readable when edited by hand.
    EXPECT_THAT(layoutText(object).toStdString(), HasSubstr("\n    {\"caption\": \"工作\", \"field\": \"work\"},\n"));
}

TEST(Pass, NestedGroupsHaveTheirOwnTotals) {
    const auto document = pagesOf(
        listWith(
            R"j("groups": [{"by": "area", "head": "{area}（{count()}）", "foot": "{area}合計"}, {"by": "owner"}])j"),
        {lineOf("K1", "a", 0.1_d, "北"), lineOf("K1", "b", 0.2_d, "北"), lineOf("K2", "c", 1000, "北"),
         lineOf("K2", "d", -5, "南")});
    // Each level adds up its own rows: K1 has 0.10 + 0.20 = 0.30, the area 北 adds 1,000.00 to make
    // 1,000.30, and the whole list with -5.00 comes to 995.30. When the area changes, the owner's
    // subtotal is printed before the area's.
    EXPECT_THAT(rowsOf(document.pages.at(0)),
                ElementsAre("大安水電", "明細表", "業主|工作|金額", "北（3）", "K1|a|0.10", "K1|b|0.20", "小計|0.30",
                            "K2|c|1,000.00", "小計|1,000.00", "北合計|1,000.30", "南（1）", "K2|d|-5.00", "小計|-5.00",
                            "南合計|-5.00", "總計|995.30", "列印日期：113.05.15|第 1 頁，共 1 頁"));
}

TEST(Pass, NoRowsStillGiveAPage) {
    EXPECT_THAT(bodyOf(pagesOf(listWith(), {}).pages.at(0)), ElementsAre("（無資料）", "總計|0.00"));
}

TEST(Pass, NoPageEndsInAGroupHeadOrBeginsWithATotal) {
    // Changing the group size moves the page breaks to different places within a group, so they
    // also meet the awkward ones next to a head or a subtotal.
    for (int perOwner = 1; perOwner <= 12; ++perOwner) {
        const auto document =
            pagesOf(listWith(R"("groups": [{"by": "owner", "head": "業主{owner}"}])"), numberedLines(100, perOwner));
        int printed = 0;
        for (int number = 0; const Page& page : document.pages) {
            QStringList body = bodyOf(page);
            EXPECT_TRUE(body.first().startsWith("業主K")) << "a group that goes on shows its head again";
            // The line after the repeated head must be a row of data; otherwise a subtotal would
            // stand alone on the new page.
            EXPECT_TRUE(body.at(1).startsWith('K'));
            EXPECT_FALSE(body.last().startsWith("業主K"));
            EXPECT_TRUE(
                rowsOf(page).last().endsWith(QString("第 %1 頁，共 %2 頁").arg(++number).arg(document.pageCount())));
            // bodyOf has taken off the captions, which would match this filter too, so it counts
            // rows of data. Their sum over the pages shows that none was lost or printed twice.
            printed += static_cast<int>(body.filter("|工作").size());
        }
        EXPECT_EQ(printed, 100);
    }
}

TEST(Pass, EachGroupCanHaveItsOwnPageAndHead) {
    const auto document =
        pagesOf(listWith(R"("pageHead": ["致 {owner}"], "total": false, "groups": [{"by": "owner", "newPage": true}])"),
                numberedLines(3, 2));
    // The three rows belong to K0, K0 and K1, so the second page holds one row, and its page head
    // must name the owner of that page.
    ASSERT_EQ(document.pageCount(), 2);
    EXPECT_THAT(rowsOf(document.pages[1]), Contains("致 K1"));
    EXPECT_THAT(bodyOf(document.pages[1]), ElementsAre("K1|工作2|1.00", "小計|1.00"));
}

TEST(Pass, AMemoRunsOverPagesAndLosesNothing) {
    QString memo;
    for (int clause = 0; clause < 500; ++clause)
        memo += QString("第%1條，本工程含稅。").arg(clause) + (clause % 7 == 0 ? "\n" : "");
    const auto document = pagesOf(listWith(), {lineOf("K1", "a"), lineOf("K2", memo, 5), lineOf("K3", "z")});
    // With three pages the memo is cut at two page ends at least, so a piece that both continues
    // and is continued is covered.
    ASSERT_GE(document.pageCount(), 3);
    QString printed;
    for (const Page& page : document.pages) {
        // A row of the list has three cells and thus two bars, while a total has fewer. Joining
        // the middle cells must give back the whole memo, with the line breaks in it.
        for (const QString& row : bodyOf(page))
            printed += row.count('|') == 2 ? row.section('|', 1, 1) : QString();
        for (const Box& box : page) {
            EXPECT_LE(box.rect.bottom(), 287.01);
            EXPECT_LE(box.textHeight(), box.rect.height());
            // A comma may not open a line, so the wrapping has to keep it with the character
            // before it.
            EXPECT_THAT(box.lines, Each(ResultOf([](const QString& text) { return text.startsWith("，"); }, false)));
        }
    }
    EXPECT_EQ(printed, 'a' + memo + 'z');
    EXPECT_EQ(bodyOf(document.pages[0]).size(), 2) << "it begins where there is room";
}

TEST(Pass, ANumberShrinksAndIsNeverBroken) {
    const auto document =
        pagesOf(R"({"letterhead": false, "columns": [{"field": "price", "mask": "#,##0.00", "width": 15}, {}]})",
                {lineOf("", "", 1234567890.12_d)});
    // Boxes 0 and 1 are the empty captions of the two columns, so 2 is the first cell of data.
    const Box& cell = document.pages[0].at(2);
    EXPECT_THAT(cell.lines, ElementsAre("1,234,567,890.12"));
    EXPECT_LT(cell.font.size, 5);
}

TEST(Pass, ConditionsChooseRowsAndCells) {
    const auto document = pagesOf(R"({"letterhead": false,
        "columns": [{"field": "owner", "once": true}, {"field": "work", "when": "work != 'b'"},
                    {"field": "price", "blankZero": true}],
        "detail": [{"row": true, "when": "owner"}, {"when": "!owner", "row": [{}, {"text": "附 {work}"}]}]})",
                                  {lineOf("K1", "a", 1), lineOf("K1", "b"), lineOf("", "c")});
    // The second line repeats K1, has the work 'b' and a price of 0, so `once`, `when` and
    // `blankZero` blank its three cells. The third has no owner and takes the other detail row,
    // which has two cells. The leading "||" is the row of empty captions.
    EXPECT_THAT(rowsOf(document.pages[0]), ElementsAre("||", "K1|a|1", "||", "|附 c"));
}

TEST(Pass, AGrowingItemPushesDownWhatLiesBelow) {
    const auto boxes = [](const QString& work) {
        return pagesOf(R"({"letterhead": false, "margins": [0, 0, 0, 0], "detail": [{"items": [
            {"box": true, "width": 60, "height": 20},
            {"field": "work", "width": 30, "height": 7, "grow": true},
            {"field": "owner", "y": 10},
            {"picture": "'missing.jpg'", "x": 70, "y": 12, "width": 20, "height": 15}]}]})",
                       {lineOf("K1", work)})
            .pages[0];
    };
    EXPECT_NEAR(boxes("短").at(2).rect.top(), 10, 0.001);
    const Page grown = boxes(QString(40, u'長'));
    // Whatever the text needs beyond its 7 mm is the growth. The owner starts at 10, below those 7
    // mm, and moves down by it; the frame starts level with the text and is stretched instead.
    const double growth = grown.at(1).rect.height() - 7;
    EXPECT_GT(growth, 10);
    EXPECT_NEAR(grown.at(2).rect.top(), 10 + growth, 0.001);
    EXPECT_NEAR(grown.at(0).rect.height(), 20 + growth, 0.001);
    EXPECT_EQ(grown.at(3).edges, AllEdges) << "a missing picture leaves a frame";
}

TEST(Pass, LabelsRunAcrossAndStayWithinTheirSize) {
    db::Rows rows = numberedLines(15);
    rows[3].set(line.work, QString(400, u'路'));
    const auto document = pagesOf(
        R"({"margins": [5, 18, 5, 0], "labels": {"across": 2, "size": [100, 38]}, "detail": ["{work}"]})", rows);
    // Seven labels of 38 mm fit below the top margin of 18 mm on a page 297 mm high, and two stand
    // side by side, so the fifteenth needs a second page.
    ASSERT_THAT(document.pages, ElementsAre(SizeIs(14), SizeIs(1)));
    const Box& crowded = document.pages[0][3];
    // Labels fill a line before going down: the fourth is in the second column and second line, at
    // 5 + 100 and 18 + 38.
    EXPECT_EQ(crowded.rect.topLeft(), QPointF(105, 56));
    EXPECT_LE(crowded.rect.height(), 38);
    EXPECT_EQ(crowded.text().size(), 400);
}
