/*
 * Follows inquiries from the query window through the printed report to the picker that copies
 * their lines into an order. The query and report tests go through whole windows, while the picker
 * test works on bare buffers joined in a form set, so that keys and numbers can be read as soon as
 * the picker closes. Some of the stored records lack their counterpart, which shows what is left
 * blank and what is left out.
 */
#include "data/eg/contract.h"
#include "data/eg/inquiries.h"
#include "data/eg/project.h"
#include "fixture.h"
#include "quotation/inquiries.h"
#include "support/print/print.h"

namespace {

using namespace eg;

struct Inquiries : QuotationTest {
    void storeTwo() {
        const auto inquiry = [](const char* number, const char* project) {
            return db::Row(egsquot)
                .set(egsquot.tradeno, number)
                .set(egsquot.engeno, project)
                .set(egsquot.datadate, rt::today());
        };
        // Place differs from key, which tells an order by sortno from one by pkno: the lines of I1
        // read 模板, 鷹架, 鋼筋.
        const auto line = [](const char* number, int key, int place, const char* item) {
            db::Row row = db::Row(egsqitem).set(egsqitem.tradeno, number).set(egsqitem.pkno, key);
            row.set(egsqitem.sortno, place).set(egsqitem.goodname, item);
            return row.set(egsqitem.datadate, rt::today()).set(egsqitem.engeno, "C1");
        };
        // The tables have to exist before rows can go in.
        quotation::ensureInquiryTables(office.data());
        office.store({db::Row(cont1).set(cont1.engeno, "C1").set(cont1.engename, "廠房").set(cont1.ctmno, "K001"),
                      db::Row(enge).set(enge.engeno, "C1"), inquiry("I1", "C1"), inquiry("I2", "GONE"),
                      line("I1", 1, 3, "鋼筋"), line("I1", 2, 1, "模板"), line("I1", 3, 2, "鷹架"),
                      line("I9", 1, 1, "無單"),
                      db::Row(egsqitmi).set(egsqitmi.tradeno, "I1").set(egsqitmi.pkno, 1).set(egsqitmi.line_no, 7),
                      db::Row(egsqitmi).set(egsqitmi.tradeno, "I1").set(egsqitmi.pkno, 3)});
    }
};

TEST_F(Inquiries, TheQueryMakesItsTablesAndFindsByProjectAndDate) {
    // Runs before storeTwo, so the query meets a database without the inquiry tables.
    EXPECT_EQ(office.run("egsqsfmt", {}, [](Screen query) { query.press("確定"); }), "");
    storeTwo();
    const auto byProject = [](Screen query) {
        EXPECT_EQ(query.type("工程代號", "C1").text("工程名稱"), "廠房");
        EXPECT_FALSE(query.allows("詢價單號"));
        query.press("確定");
    };
    EXPECT_EQ(office.run("egsqsfmt", {}, byProject), "I1");
    office.when("lookegsq", [](Screen list) {
        // I2 names the project GONE, which is not stored, so its name stays blank but the inquiry
        // is still listed.
        EXPECT_EQ(list.column("工程名稱"), (Texts{"廠房", ""}));
        list.key(Qt::Key_Down).key(Qt::Key_Return);
    });
    EXPECT_EQ(office.run("egsqsfmt", {}, [](Screen query) { query.press("確定"); }), "I2");
}

TEST_F(Inquiries, TheReportLeavesOutALineWithoutItsInquiry) {
    storeTwo();
    const test::PdfPrinter printer;
    office.open("pegsquoti").type("客戶業主", "K001").press("印表列印");
    EXPECT_THAT(printer.text(), testing::ContainsRegex("廠房.*模板.*鷹架.*鋼筋"));
    EXPECT_THAT(printer.text(), testing::Not(testing::HasSubstr("無單")));
}

TEST_F(Inquiries, TickedLinesReplaceThoseOfTheOrderUnderNewKeys) {
    storeTwo();
    db::Buffer header(egowork, {db::Row(egowork).set(egowork.imaxno, 10)});
    db::Buffer lines(egowitem, {db::Row(egowitem)});
    db::Buffer subLines(egowitmi);
    ui::FormSet order({.name = "order"}, "發包單");
    for (db::Buffer* buffer : {&header, &lines, &subLines})
        order.use(*buffer);

    // Leaving by 結束 hands nothing over, even with every line ticked.
    office.when("egsquotadd", [](Screen picker) { picker.press("全選").press("結束"); });
    EXPECT_EQ(order.pick("egsquotadd", {0, 0, "I1"}), "");
    // 全選 ticks all three and the click unticks 鷹架 in row 1, so 模板 and 鋼筋 replace the blank line.
    // Counting on from the last key 10, they get 11 and 12.
    office.when("egsquotadd", [](Screen picker) { picker.press("全選").clickCell(1, "選擇").press("確定"); });
    EXPECT_EQ(order.pick("egsquotadd", {0, 0, "I1"}), "OK");

    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(1)[egowitem.goodname], "鋼筋");
    EXPECT_EQ(lines.at(1)[egowitem.sortno], 2);
    // The sub-line of 鷹架 stays behind with its line. That of 鋼筋 takes the new key 12 and is
    // numbered 1 instead of 7.
    ASSERT_EQ(subLines.size(), 1);
    EXPECT_EQ(std::tuple(lines.at(1)[egowitem.pkno], subLines[egowitmi.pkno], header[egowork.imaxno]),
              std::tuple(12, 12, 12));
    EXPECT_EQ(subLines[egowitmi.line_no], 1);
}

} // namespace
