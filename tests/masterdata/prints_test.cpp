// The printed lists, the mailing labels and the case reports.
#include "data/eg/codes.h"
#include "data/eg/contract.h"
#include "data/eg/project.h"
#include "data/st/goods.h"
#include "data/st/suppliers.h"
#include "masterdata/cases.h"
#include "masterdata/lists.h"
#include "support/office/office.h"
#include "support/print/print.h"

using namespace eg;
using namespace st;
using test::Screen;
using testing::AllOf;
using testing::HasSubstr;
using Texts = QStringList;

namespace {

// Every test starts from three customers, one salesperson and two goods. The customers differ in
// the fields the criteria read, so a criterion that works picks out just the expected code.
// Screens write to the printer, and the tests read the result back as text.
struct MasterPrints : testing::Test {
    MasterPrints() {
        rt::saved().title = "昆泰水電工程有限公司";
        rt::saved().address = "台北市中山區南京東路二段100號5樓";
        rt::saved().telephone = "(02)25001000";
        // The customers go in as K3, K1, K2, so a result in the order K1, K2, K3 shows that the
        // report sorted them. By company address the order is K2, K1, K3, and by region K2
        // (blank), K3 (01), K1 (A01).
        office.store({customer("K3", "01", "C路3號", "Z路1號").set(ctm.ctmkname, "建商").set(ctm.udcname2, "甲"),
                      customer("K1", "A01", "B路1號", "Y路2號").set(ctm.salesno2, "S1").set(ctm.addresss, "工地9號"),
                      customer("K2", "", "A路2號", "").set(ctm.idno, "12345678"),
                      db::Row(egsales).set(egsales.salesno, "S1").set(egsales.salesname, "王小明"),
                      item("G1", "電線電纜類", "A1"), item("G2", "管材", "A10")});
    }
    static db::Row customer(const QString& code, const QString& region, const QString& company,
                            const QString& invoice) {
        return db::Row(ctm)
            .set(ctm.ctmno, code)
            .set(ctm.ctmname, "大安營造股份有限公司")
            .set(ctm.placeno, region)
            .set(ctm.addressc, company)
            .set(ctm.addressr, invoice)
            .set(ctm.attention, "陳經理")
            .set(ctm.areano, "106")
            .set(ctm.tel1, "02-27001234");
    }
    // Both costs are 987, a figure found in no other seeded field, so a search for it in the
    // printed text tells whether a cost was printed.
    static db::Row item(const QString& code, const QString& category, const QString& place) {
        return db::Row(goods)
            .set(goods.goodno, code)
            .set(goods.goodname, "PVC電線")
            .set(goods.spec, "2.0mm 100M")
            .set(goods.unit, "捲")
            .set(goods.kindno, category)
            .set(goods.stocks, place)
            .set(goods.quantity, 3)
            .set(goods.listprice, 1500)
            .set(goods.cost, 987)
            .set(goods.scost, 987);
    }
    /// Prints, and gives what matches the pattern in the table's lines, in their order.
    Texts printed(Screen screen, const QString& pattern = "K\\d") {
        screen.press("印表列印");
        return printer.matches(pattern);
    }

    test::Office office;
    test::PdfPrinter printer;
};

TEST_F(MasterPrints, TheCustomerListFollowsEachCriterion) {
    rt::Setting{'2', 131}.set("1");
    // Opens a new screen for each criterion, so that nothing typed for one still narrows the next.
    const auto pctm = [&] { return office.open("pctm"); };
    EXPECT_EQ(printed(pctm()), (Texts{"K1", "K2", "K3"}));
    EXPECT_THAT(printer.text(), AllOf(HasSubstr("類別：全部"), HasSubstr("王小明"), HasSubstr("12345678")));
    // Starting at K2 drops K1. The address is matched in part: 3號 is found in C路3號 but not in
    // A路2號, which leaves K3.
    EXPECT_EQ(printed(pctm().type("客戶代號 從", "K2").type("地址", "3號")), Texts{"K3"});
    // The comma after A02 leaves an empty entry at the end, which must not select K2 with its
    // blank region.
    EXPECT_EQ(printed(pctm().type("區域別", "A01, A02,")), Texts{"K1"}) << "A01 does not select 01, nor a blank";
    EXPECT_EQ(printed(pctm().type("類別", "建商")), Texts{"K3"});
    EXPECT_EQ(printed(pctm().choose("業務代號", "S1 王小明")), Texts{"K1"});
    EXPECT_EQ(printed(pctm().type("自定(C2)", "甲")), Texts{"K3"});

    pctm().type("地址", "月球").press("螢幕預視");
    EXPECT_EQ(office.messages(), Texts{"無資料"});
}

TEST_F(MasterPrints, TheCustomerListPrintsTheAddressByWhichItIsOrdered) {
    Screen screen = office.open("pctm");
    // The pattern picks up codes and road names together. K2 has no invoice address, so it sorts
    // first and shows no road. A company address on the paper would add A路, B路 or C路 to the
    // result.
    EXPECT_EQ(printed(screen.choose("地 址").choose("發票地址"), "K\\d|[A-Z]路"),
              (Texts{"K2", "K1", "Y路", "K3", "Z路"}));
    // The same screen goes on from here, so each order has to replace the one chosen before it.
    EXPECT_EQ(printed(screen.choose("區域別").choose("代號")), (Texts{"K2", "K3", "K1"}));
    EXPECT_EQ(printed(screen.choose("一 般").choose("代號")), (Texts{"K1", "K2", "K3"}));
}

TEST_F(MasterPrints, TheGoodsListsMatchTheirCriteriaWhole) {
    Screen screen = office.open("pgoods");
    // Each entry holds the report type, the title it must print, and whether costs may appear in
    // it.
    for (const auto& [type, title, costs] : {std::tuple{"一般表格", "貨品基本資料表", false},
                                             {"規格表", "貨品規格表", false},
                                             {"包裝表", "貨品包裝表", false},
                                             {"圖片表", "貨品圖片表", false},
                                             {"單價表", "貨品單價表", false},
                                             {"成本表", "貨品成本表", true},
                                             {"圖片表(含成本)", "貨品成本圖片表", true}}) {
        EXPECT_EQ(printed(screen.choose(type), "G\\d"), (Texts{"G1", "G2"})) << type;
        // Blanks are taken out first, so a title spaced out across the page still matches.
        EXPECT_THAT(printer.lines().join("").remove(' ').toStdString(), HasSubstr(title));
        EXPECT_EQ(printer.text().find("987") != std::string::npos, costs) << type;
    }
    // G2 lies in A10, so a match by part would list it under A1 too. The typed category is one
    // character longer than the stored 電線電纜類 and must still select G1.
    EXPECT_EQ(printed(screen.type("存放位置", "A1").type("料件類別", "電線電纜類別"), "G\\d"), Texts{"G1"});
    // A begins both stored places but equals neither, so nothing is found.
    screen.type("存放位置", "A").press("印表列印");
    EXPECT_EQ(office.messages(), Texts{"無此資料"});
}

TEST_F(MasterPrints, APageFullOfPicturesKeepsItsCountRatherThanTurningTheLeaf) {
    // With the two goods of the fixture these make five, the count expected at the foot of a
    // single page.
    for (const char* code : {"G3", "G4", "G5"})
        office.store(item(code, "管材", "A1"));
    Screen screen = office.open("pgoods");
    for (const char* type : {"圖片表", "圖片表(含成本)"}) {
        EXPECT_EQ(printed(screen.choose(type), "共 5 項"), Texts{"共 5 項"}) << type;
        EXPECT_EQ(printer.pages(), 1) << type;
    }
}

TEST_F(MasterPrints, CostsReachNoPrintOrExportWithoutTheRight) {
    rt::setting::rightsControl.set("1");
    EXPECT_ANY_THROW(office.open("pgoods").choose("成本表"));
    // Asks for the list without a screen, which shows that the costs are cleared in the data
    // itself. The list price must stay, so the row is not simply emptied.
    const db::Row listed = masterdata::goodsList(office.data(), {"", "Z"}, "", "").front();
    EXPECT_EQ(listed[goods.cost] + listed[goods.scost], 0);
    EXPECT_EQ(listed[goods.listprice], 1500);
}

TEST_F(MasterPrints, TheSupplierListSearchesOnlyTheCompanyAddress) {
    // Both suppliers have the same city, but V2 has it only in addressr, so the search by address
    // must leave V2 out.
    office.store({db::Row(sup).set(sup.supno, "V1").set(sup.addressc, "台北市").set(sup.email, "a@b.tw"),
                  db::Row(sup).set(sup.supno, "V2").set(sup.addressr, "台北市")});
    Screen screen = office.open("psup");
    EXPECT_EQ(printed(screen, "V\\d"), (Texts{"V1", "V2"}));
    EXPECT_EQ(printed(screen.choose("E-mail").type("地址", "台北"), "V\\d|a@b.tw"), (Texts{"V1", "a@b.tw"}));
    EXPECT_EQ(printed(screen.choose("地 址").type("地址", "高雄"), "V\\d|無資料"), Texts{"無資料"});
}

TEST_F(MasterPrints, LabelsArePrintedFromTheListAsItWasEdited) {
    Screen screen = office.open("plabelc");
    EXPECT_FALSE(screen.shows("報表轉檔") || screen.shows("資料匯出"));
    // The handler must be in place before 印表列印 opens the list. The invoice address is chosen
    // further down but still before that press, so the column already shows invoice addresses.
    office.when("plabbroc", [&](Screen list) {
        EXPECT_EQ(list.column("客戶代號"), (Texts{"K3", "K1", "K2"}));
        EXPECT_EQ(list.column("地址"), (Texts{"Z路1號", "Y路2號", ""}));
        // Only one of the two counts draws a message. The first row prints no label in the end, as
        // its Z路 is missing from the result.
        list.typeCell(0, "列印次數", "-1").typeCell(1, "列印次數", "123456789");
        EXPECT_EQ(office.messages().size(), 1);
        // #3 stands for the customer's addresss and prints as 工地9號. #9 stands for no address and
        // prints as typed.
        list.typeCell(1, "列印次數", "2").typeCell(1, "地址", "#3").typeCell(2, "地址", "#9");
        list.addLine({{"客戶代號", "n1"}, {"列印次數", "1"}, {"地址", "新址"}});
        EXPECT_EQ(list.cell(3, "客戶代號"), "N1");
        // A line without a customer code prints nothing. That makes four pages: two for K1, one
        // for K2 and one for N1.
        list.addLine({{"列印次數", "1"}, {"地址", "無號"}}).press("確定");
    });
    EXPECT_EQ(printed(screen.choose("發票地址"), "路|工地|#9|新址|無號"), (Texts{"工地", "工地", "#9", "新址"}));
    EXPECT_EQ(printer.pages(), 4);
    EXPECT_EQ(office.stored(ctm.ctmno, "K1")[ctm.credit], 0);
}

TEST_F(MasterPrints, TypingGoesOnBehindAnAddressThatWasComposedForALabel) {
    office.when("plabbroc", [&](Screen list) {
        // The composer opens from inside the list, so its handler is set there, before the right
        // click that needs it.
        office.when("getaddr", [](Screen composer) { composer.press("巷").press("確定"); });
        list.rightClickCell(0, "地址").type("5樓").key(Qt::Key_F3);
    });
    EXPECT_EQ(printed(office.open("plabelc"), "C路.*"), Texts{"C路3號巷5樓"});
}

TEST_F(MasterPrints, EveryPaperHasItsLayoutAndQuittingTheListPrintsNothing) {
    Screen screen = office.open("plabelc");
    office.when("plabbroc", [](Screen list) { list.press("離開"); });
    screen.press("印表列印");
    EXPECT_FALSE(printer.printed());

    // Three labels share one sheet on the first and last paper, and take a page each on the other
    // two.
    for (const auto& [paper, pages] : {std::pair{"A4 標籤紙", 1}, {"自定標籤", 3}, {"制式標籤", 3}, {"大宗郵件", 1}}) {
        office.when("plabbroc", [](Screen list) { list.press("確定"); });
        EXPECT_EQ(printed(screen.choose(paper), "[A-C]路"), (Texts{"C路", "B路", "A路"})) << paper;
        EXPECT_EQ(printer.pages(), pages) << paper;
    }
}

TEST_F(MasterPrints, CaseReportsWorkWithoutTheirTablesAndJoinWhatThereIs) {
    // No case is stored yet, so the report must answer with a message and not fail.
    office.open("pctmcase", {"B1"}).press("印表列印");
    EXPECT_EQ(office.messages(), Texts{"查無資料"});

    const auto step = [](const QString& book, int day, const QString& project) {
        return db::Row(ctmhist)
            .set(ctmhist.bookno, book)
            .set(ctmhist.recdate, {2024, 5, day})
            .set(ctmhist.engeno, project)
            .set(ctmhist.dmemo, QString("第%1談").arg(day));
    };
    // Project E1 has one name in enge and another in cont1, which shows where each report takes
    // its name from. The E2 of case B2 is stored nowhere.
    office.store({db::Row(ctmcase).set(ctmcase.bookno, "B1").set(ctmcase.ctmno, "K1").set(ctmcase.engeno, "E1"),
                  db::Row(enge).set(enge.engeno, "E1").set(enge.engename, "信義大樓").set(enge.tel1, "03-555"),
                  db::Row(cont1).set(cont1.engeno, "E1").set(cont1.engename, "信義合約"), step("B2", 1, "E2"),
                  step("B1", 3, "E1")});
    EXPECT_EQ(printed(office.open("pctmcase", {"B1"}), "\\d\\d-\\d+|信義.."),
              (Texts{"02-27001234", "信義大樓", "03-555"}));

    Screen screen = office.open("pctmhist");
    // The history names the project from the contract. The step of B2 is printed although its
    // project cannot be found.
    EXPECT_EQ(printed(screen, "第\\d談|信義.."), (Texts{"信義合約", "第3談", "第1談"}));
    EXPECT_EQ(printed(screen.type("案件代號", "B1"), "第\\d談"), Texts{"第3談"});
}

} // namespace
