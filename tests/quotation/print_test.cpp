/*
 * Prints quotations and period reports to a PDF and checks the text that comes out. The shared
 * fixture stores two quotations: Q1 is won and closed, while Q2 has another status and a sub-line
 * under a line number that is not stored, so a test can tell what a report keeps from what it
 * leaves out. The first four tests work through the windows, choosing a form or filter, pressing
 * the print button and then reading the printer; the last calls the report functions directly and
 * reads their rows.
 */
#include "fixture.h"
#include "quotation/periods.h"
#include "support/print/print.h"

#include <QImage>

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// The stored totals must agree with the lines, since tests look for both: 2.5 × 333 = 832.5,
// printed as 833, and 4 × 250 = 1000 make 1833; 5% of that is 91.65, stored as 92, and the two add
// up to 1925.
struct Printing : QuotationTest {
    Printing() {
        QImage photo(400, 300, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        photo.save(office.path("a.png"));
        db::Row header =
            headerRow("Q1", 2).set(quot.ctmno, "K001").set(quot.salesno, "S1").set(quot.engename, "廠房增建");
        header.set(quot.taxmark, 1).set(quot.amount, 1833).set(quot.tax, 92).set(quot.tamount, 1925);
        db::Row pipes = lineRow("Q1", 1, "配管", 2.5_d, 333).set(qitem.etname, "水電").set(qitem.ekname, "一樓");
        office.store({header.set(quot.egflag, 1).set(quot.clsmark, 1).set(quot.rem, "報價三十日內有效"),
                      pipes.set(qitem.atfname1, "a.png").set(qitem.atrem1, "施工前"),
                      lineRow("Q1", 2, "燈具", 4, 250).set(qitem.etname, "水電").set(qitem.ekname, "一樓"),
                      subLineRow("Q1", 1, 1, " 彎頭 ", 35).set(qitemi.goodno, "G1"),
                      headerRow("Q2", 1)
                          .set(quot.egflag, 9)
                          .set(quot.ctmno, "GONE")
                          .set(quot.contact, "小王")
                          .set(quot.tel1, "02-270")
                          .set(quot.address, "中山路"),
                      lineRow("Q2", 1, "油漆", 1, 70), subLineRow("Q2", 5, 1, "孤兒").set(qitemi.goodno, "G2")});
    }

    test::PdfPrinter printer;
};

TEST_F(Printing, EachFormAddsItsPartsToThePricedLines) {
    office.open("quot").press("列印");
    Screen window = office.screen("pquot");
    for (const QString form : {"標準", "標準+細目", "標準+附件", "標準+細目+附件"}) {
        SCOPED_TRACE(form.toStdString());
        window.choose(form).press("印表列印");
        const std::string text = printer.text();
        EXPECT_THAT(text, AllOf(HasSubstr("大同建設"), HasSubstr("林業務"), HasSubstr("配管 2.50 333.00 833"),
                                HasSubstr("總計 1,925"), HasSubstr("壹仟玖佰貳拾伍圓整")));
        // Both lines of Q1 have the same etname and ekname, so their heading is due once above the
        // pair, not once for each line.
        EXPECT_EQ(QString::fromStdString(text).count("水電／一樓"), 1);
        // For a sub-line that is not printed, find gives npos, the largest value, and the
        // comparison is false. One that is printed must stand under its own line 配管, ahead of 燈具.
        EXPECT_EQ(text.find("彎頭 1.00 35.00") < text.find("燈具"), form.contains("細目"));
        EXPECT_EQ(text.find("施工前") != std::string::npos, form.contains("附件"));
    }
}

TEST_F(Printing, EveryPageBearsTheNumberAndAnIncludedTaxIsNotPrintedAsNone) {
    office.store(headerRow("A7").set(quot.taxmark, 3));
    // The 79 lines run over one page in each form; on a single page the count of A7 would say
    // nothing about the later ones.
    for (int key = 1; key < 80; ++key)
        office.store(lineRow("A7", key, "插座"));
    office.open("quot").press("列印");
    for (const QString form : {"標準", "標準+細目", "標準+附件", "標準+細目+附件"}) {
        office.screen("pquot").choose(form).press("印表列印");
        EXPECT_EQ(printer.lines().filter("A7").size(), printer.pages());
        EXPECT_GT(printer.pages(), 1);
        EXPECT_THAT(printer.text(), HasSubstr("營業稅 內含"));
    }
}

TEST_F(Printing, AQuotationThatIsBeingTypedPrintsAsItWouldBeSaved) {
    Screen screen = office.open("quot");
    // The print window is open before the new quotation is begun, so each press has to read the
    // form as it then stands: with no line there is nothing to print, and 2 × 1000 plus 5% gives
    // 2,100 without a save.
    screen.press("列印").press("新增");
    office.screen("pquot").press("印表列印");
    EXPECT_EQ(office.messages(), Said{"查無資料"});
    screen.choose("外加").addLine({{"細目", "水塔"}, {"數量", "2"}, {"單價", "1000"}});
    office.screen("pquot").press("印表列印");
    EXPECT_THAT(printer.text(), AllOf(HasSubstr("Q00001"), HasSubstr("水塔"), HasSubstr("總計 2,100")));
}

TEST_F(Printing, ThePeriodReportsStartWithWhatIsWonAndClosed) {
    Screen lines = office.open("pquoti");
    lines.press("印表列印");
    EXPECT_THAT(printer.text(), AllOf(HasSubstr("案件狀態：成交"), HasSubstr("大同建設"), HasSubstr("總計 1,833"),
                                      Not(HasSubstr("油漆"))));
    lines.choose("細項表").press("印表列印");
    EXPECT_THAT(printer.text(), HasSubstr("配管 G1 彎頭"));
    // 燈 matches only the line 燈具, which has no sub-lines, and the form chosen above lists
    // sub-lines, so no row is left.
    lines.type("細目", "燈").press("印表列印");
    EXPECT_EQ(office.messages(), Said{"無此期間資料"});

    office.open("pquotitot").press("印表列印");
    EXPECT_THAT(printer.text(), HasSubstr("1,833 92 1,925 成交"));
    office.open("pgquoti").press("印表列印"); // no goods are on file, so the range lets only blank codes through
    EXPECT_THAT(printer.text(), HasSubstr("無資料"));
}

TEST_F(Printing, ThePeriodRowsKeepWhatHasLostItsOwnerOrItsLine) {
    const quotation::Selection all{
        .dates = {QDate(), QDate(2024, 5, 15)}, .owners = {"", "Z"}, .salespeople = {"", "Z"}};
    // The name must be a column of the report's row table, because the result of findColumn is
    // dereferenced at once.
    const auto column = [](const rt::ReportJob& job, const QString& name) {
        Texts values;
        for (const db::Row& row : job.rows)
            values += row.value(*row.table().findColumn(name)).toString();
        return values;
    };
    db::Database& data = office.data();
    EXPECT_EQ(column(quotationsReport(data, all), "egflag1"), (Texts{"成交", ""}));
    EXPECT_EQ(column(linesReport(data, all, ""), "ctmno"), (Texts{"K001", "K001", "GONE"}));
    EXPECT_EQ(column(subLinesReport(data, all, ""), "edname"), (Texts{"配管", ""}));
    // The text is trimmed and sought in the name of the line, not of the sub-line: 管 is in 配管,
    // whose sub-line 彎頭 has the goods code G1.
    EXPECT_EQ(column(subLinesReport(data, all, " 管 "), "goodno"), Texts{"G1"});
    EXPECT_THAT(test::printedLines(goodsReport(data, all, "", {"G2", "G9"})).join("").toStdString(),
                AllOf(HasSubstr("孤兒"), Not(HasSubstr("彎頭"))));

    const std::pair<worklines::HeaderSelection, Texts> texts[] = {{{.project = " 增建 "}, {"Q1"}},
                                                                  {{.contact = "王"}, {"Q2"}},
                                                                  {{.telephone = "27"}, {"Q2"}},
                                                                  {{.address = "路"}, {"Q2"}},
                                                                  {{.project = "增建", .contact = "王"}, {}}};
    // The whole header is replaced in each round, so no criterion carries over to the next. In the
    // last case the project fits only Q1 and the contact only Q2; criteria must all hold, so
    // nothing is found.
    for (quotation::Selection some = all; const auto& [header, numbers] : texts) {
        some.header = header;
        EXPECT_EQ(column(quotationsReport(data, some), "quotno"), numbers);
    }

    quotation::Selection open = all;
    open.header.closed = worklines::Closed::No;
    EXPECT_EQ(column(quotationsReport(data, open), "quotno"), Texts{"Q2"});
}

} // namespace
