// The pickers, query windows and browse windows of the master data.
#include "data/ck/banks.h"
#include "data/eg/codes.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "data/st/references.h"
#include "data/st/suppliers.h"
#include "framework/families/picklist.h"
#include "framework/families/print.h"
#include "framework/families/query.h"
#include "support/office/office.h"
#include "support/server/server.h"

using namespace st;
using test::Screen;
using Texts = QStringList;

namespace {

// Opens pickers, query windows and browses in a test office and checks which code they answer or
// which rows they list. Each test gets a new fixture and so an office of its own. Windows that
// open from within another one are handled by callbacks registered beforehand, which is why
// expectList() comes before the found() call that brings up the list. The tests keep three
// outcomes apart: a code, an empty text and no answer at all.
struct Finding : testing::Test {
    /// What a query window answers when `text` is typed into one of its boxes.
    std::optional<QString> found(const QString& window, const QString& caption, const QString& text) {
        return office.run(window, {}, [&](Screen query) { query.type(caption, text).press("確定"); });
    }
    /// The next result list must offer these, and is quit.
    void expectList(const QString& name, const QString& header, const Texts& codes) {
        // Captures by copy, since the callback runs after this method has returned and its
        // parameters are gone.
        office.when(name, [=](Screen list) {
            EXPECT_EQ(list.column(header), codes);
            list.key(Qt::Key_Escape);
        });
    }
    static db::Row customer(const QString& code) { return db::Row(ctm).set(ctm.ctmno, code); }
    static db::Row supplier(const QString& code) { return db::Row(sup).set(sup.supno, code); }

    test::Office office;
};

TEST_F(Finding, EachPickerAnswersItsOwnKey) {
    for (const QString name :
         {"seekctm", "seekgood", "seeksup", "seekaccount", "seekquot", "seekegsq", "seektype", "seekkind", "seekdeti",
          "seekdeti1", "seekunit", "seekegtkind", "seekdept", "seekegsales", "seekphra", "lookphrase", "seekccase"}) {
        // Created only to learn the picker's key, which is the field of its first grid column. The
        // cast is to a reference, so a name that belongs to another kind of window throws instead
        // of passing.
        const auto window = ui::create({.name = name});
        const db::Column& key = *dynamic_cast<ui::PickListWindow&>(*window).grid.cells().front().field();
        office.store(db::Row(key.table()).setValue(key, "0"));
        EXPECT_EQ(office.run(name, {}, [](Screen list) { list.key(Qt::Key_Return); }), "0") << name.toStdString();
    }
}

TEST_F(Finding, TheGoodsPickerShowsTheNamedUserFieldsAndHasKeysOfItsOwn) {
    office.store(db::Row(goods)
                     .set(goods.goodno, "G")
                     .set(goods.goodname, " 電線")
                     .set(goods.spec, "2mm")
                     .set(goods.udcname2, "紅"));
    rt::Setting{'1', 253, 2}.set("11");
    // Each name takes eight columns, and a Chinese character counts as two. Eight blanks leave the
    // first field unnamed and make 顏色 the name of the second.
    rt::Setting{'1', 283, 16}.set("        顏色");
    EXPECT_EQ(office.run("seekgood", {},
                         [](Screen list) {
                             EXPECT_EQ(list.headers(), (Texts{"料件代號", "料件名稱／料件規格", "單位", "顏色"}));
                             // The leading blank of the name is dropped and the specification
                             // follows after one blank.
                             EXPECT_EQ(list.cell(0, "料件名稱／料件規格") + list.cell(0, "顏色"), "電線 2mm紅");
                             list.key(Qt::Key_F7);
                         }),
              "G");
    // F8 quits without an answer, whereas F7 above chose the row.
    EXPECT_EQ(office.run("seekgood", {}, [](Screen list) { list.key(Qt::Key_F8); }), std::nullopt);
}

TEST_F(Finding, TheGoodsPickerIsAColumnWiderForEachUserFieldSwitchedOnButShowsOnlyTheNamedOnes) {
    office.store(db::Row(goods).set(goods.goodno, "G").set(goods.quantity, 12).set(goods.udcname2, "紅"));
    const auto opened = [&](const QString& flags, const QString& names) {
        rt::Setting{'1', 253, 2}.set(flags);
        rt::Setting{'1', 283, 16}.set(names);
        return office.open("seekgood");
    };
    const int plain = opened("00", "").form().width();
    Screen second = opened("01", "        顏色");
    EXPECT_EQ(second.headers(), (Texts{"料件代號", "料件名稱／料件規格", "單位", "顏色"}));
    EXPECT_EQ(office.run("seekgood", {}, [](Screen list) { list.doubleClickCell(0, "顏色"); }), "G");
    opened("11", "尺寸    顏色");
    EXPECT_EQ(office.run("seekgood", {},
                         [](Screen list) {
                             EXPECT_EQ(list.headers().mid(3), (Texts{"尺寸", "顏色"}));
                             // The double click on the fifth column leaves the list open, so F8
                             // can still close it without an answer. On the fourth column, below,
                             // a double click chooses.
                             list.doubleClickCell(0, "顏色").key(Qt::Key_F8);
                         }),
              std::nullopt)
        << "the fifth column does not choose";
    EXPECT_EQ(office.run("seekgood", {}, [](Screen list) { list.doubleClickCell(0, "尺寸"); }), "G");
    int narrower = plain;
    for (const QString& flags : {"10", "11"}) {
        Screen unnamed = opened(flags, "");
        EXPECT_EQ(unnamed.headers(), (Texts{"料件代號", "料件名稱／料件規格", "單位"}));
        // The exchange hands over the previous width and keeps the new one. So "10" must be wider
        // than the plain window and "11" wider than "10", though neither shows an extra column.
        EXPECT_GT(unnamed.form().width(), std::exchange(narrower, unnamed.form().width())) << flags.toStdString();
    }
}

TEST_F(Finding, APlaceIsAnsweredWithItsNumberAndPostalCode) {
    office.when("seekcity1", [](Screen list) { list.key(Qt::Key_Return); });
    const db::Rows level{db::Row(addr).set(addr.name, "中正區").set(addr.serno, "12").set(addr.areano, "100")};
    // The answer is one text of fixed columns: the name padded to 16, with a Chinese character
    // counting as two, the number to 6 and the postal code to 5.
    EXPECT_EQ(ui::pickFrom(office.open("plabelc").form(), "seekcity1", level), "中正區          12    100  ");
}

TEST_F(Finding, ABoxIsOfferedItsOwnPhrasesAndTheSharedOnes) {
    for (const auto& [group, text] :
         {std::pair{"備註片語二", "d"}, {"共用片語", "b"}, {"COMMDATA", " a"}, {"地址", "c"}})
        office.store(db::Row(phrase).set(phrase.phmstno, group).set(phrase.phrasename, text));
    EXPECT_EQ(office.run("lookphrase", {"zz", "備註片語", "共用片語"},
                         [](Screen list) {
                             // 備註片語 also matches 備註片語二 by its beginning, and COMMDATA is offered
                             // without being asked for, while 地址 stays out. The rows come sorted
                             // by text, and the answer below is trimmed to "a".
                             EXPECT_EQ(list.column("片語內容"), (Texts{" a", "b", "d"}));
                             list.press("確定");
                         }),
              "a");
    // With blank groups in front, the list is not narrowed and shows the four phrases.
    EXPECT_EQ(office.open("lookphrase", {"", "", "共用片語"}).rowCount(), 4);
    EXPECT_EQ(office.open("seekphra", {"zz"}).rowCount(), 4);
}

TEST_F(Finding, ServerPhrasesMatchTheirGroupsWholeAndTheirReference) {
    const auto offered = [&](const QString& reference) {
        return office.open("lookphrase", {"", "備註", "共用片語", "pub_phrase", reference, true}).column("片語內容");
    };
    // Runs before the test connects to the server, so the failure must reach the user as a
    // message.
    ui::guarded([&] { offered({}); });
    EXPECT_EQ(office.messages(), Texts{"無法連接資料通道,請重新執行"});

    if (!test::connectToServer())
        GTEST_SKIP() << "needs the PostgreSQL server";
    // A temporary table belongs to its connection, so the lookups below must use the same one.
    rt::server().run("create temporary table pub_phrase (phmstno varchar(40), phrasename varchar(60), "
                     "phraseno varchar(20), phrefdata varchar(20))");
    for (const auto& [group, text, reference] :
         {std::tuple{"備註", "b", "K1"}, {"共用片語", "a", ""}, {"備註二", "c", "K1"}})
        rt::server().run("insert into pub_phrase values (?, ?, '', ?)", {group, text, reference});
    // A blank reference does not filter. 備註二 stays out because groups must match whole here; with
    // K1, "a" drops out too, as its reference is blank.
    EXPECT_EQ(offered({}), (Texts{"a", "b"}));
    EXPECT_EQ(offered("K1"), Texts{"b"});
}

TEST_F(Finding, TheCustomerQueryListsEvenOneHitButTakesATaxNumberAtOnce) {
    office.store({customer("B").set(ctm.idno, "12345678").set(ctm.addressc, "1").set(ctm.addresss3, "台北市"),
                  customer("A").set(ctm.idno, "12345678").set(ctm.addressc, "台北縣").set(ctm.tel1, "02-1"),
                  customer("C").set(ctm.tel1, "03-02").set(ctm.tel2, "02-2")});
    // Two customers share this tax number, and the first one stored is answered without a list. A
    // part of the number finds nothing.
    EXPECT_EQ(found("outpcsfmt", "統一編號", "12345678"), "B");
    EXPECT_EQ(found("outpcsfmt", "統一編號", "1234"), "");
    EXPECT_EQ(found("outpcsfmt", "客戶代號", "C"), "C");
    EXPECT_EQ(found("outpcsfmt", "客戶名稱", ""), "");

    // 台北 finds B by addresss3 and A by addressc. For 02 only A is listed: C has it inside tel1 and
    // at the start of tel2, and neither counts. A search without hits still opens its list, and
    // "%" finds all three, in stored order.
    for (const auto& [caption, text, codes] : {std::tuple{"公司地址", "台北", Texts{"B", "A"}},
                                               {"電話", "02", {"A"}},
                                               {"客戶名稱", "無", {}},
                                               {"客戶名稱", "%", {"B", "A", "C"}}}) {
        expectList("lookctm", "客戶代號", codes);
        EXPECT_EQ(found("outpcsfmt", caption, text), "");
    }

    Screen query = office.open("outpcsfmt");
    // Text in one box closes the others to entry, here the customer code, until it is cleared.
    EXPECT_FALSE(query.type("電話", "0").allows("客戶代號"));
    EXPECT_TRUE(query.type("電話", "").allows("客戶代號"));
}

TEST_F(Finding, AQueryFillsTheBoxThatAskedForItAndQuittingKeepsTheBox) {
    office.store({customer("K1"), customer("K2").set(ctm.idno, "2"), customer("K3")});
    ui::declare(ui::Print{.name = "pasks", .conditions = [](ui::PrintWindow& ask) -> ui::Gather {
                              ask.codes("從", "seekctm", ctm.ctmno).queries("outpcsfmt");
                              ask.beside(ui::queryButton(ask.code("客戶", "seekctm", ctm.ctmno), "outpcsfmt"));
                              return {};
                          }});
    Screen screen = office.open("pasks");
    const auto byTaxNumber = [](Screen query) { query.type("統一編號", "2").press("確定"); };
    // The three callbacks are used up in order, one for each opening: the first fills 從, the
    // second quits, the third fills 客戶.
    office.when("outpcsfmt", byTaxNumber);
    office.when("outpcsfmt", [](Screen query) { query.key(Qt::Key_Escape); });
    office.when("outpcsfmt", byTaxNumber);
    screen.rightClick("從").rightClick("至").press(".....");
    // 至 keeps the K3 that it held before the query was quit; the other two receive K2, the owner
    // of tax number 2.
    EXPECT_EQ(screen.text("從") + screen.text("至") + screen.text("客戶"), "K2K3K2");
    EXPECT_EQ(screen.focused(), "客戶");
}

TEST_F(Finding, TheSupplierQueryWithoutACriterionOffersEverySupplier) {
    // The answer depends on the number of suppliers: none gives no answer, one is taken at once,
    // and two open a list, sorted by code although B was stored first.
    EXPECT_EQ(found("supssfmt", "廠商名稱", ""), std::nullopt);
    office.store(supplier("B"));
    EXPECT_EQ(found("supssfmt", "廠商名稱", ""), "B");
    office.store(supplier("A"));
    expectList("looksup", "廠商代號", {"A", "B"});
    EXPECT_EQ(found("supssfmt", "廠商名稱", ""), std::nullopt);
}

TEST_F(Finding, TheAccountQuerySaysWhenThereIsNothingToShow) {
    EXPECT_EQ(found("accousfmt", "帳戶代號", ""), std::nullopt);
    EXPECT_EQ(office.messages(), Texts{"資料不在檔內"});
    office.store(db::Row(ck::account).set(ck::account.accno, "001"));
    // A blank code gives no answer even now that an account is stored; its exact code does.
    EXPECT_EQ(found("accousfmt", "帳戶代號", ""), std::nullopt);
    EXPECT_EQ(found("accousfmt", "帳戶代號", "001"), "001");
}

TEST_F(Finding, TheBrowsesShowPaymentTermsAndQuitWithABlank) {
    office.store({customer("K").set(ctm.paytype, 1), supplier("S").set(sup.paytype, 2).set(sup.payday, 30)});
    // The term is put together from the kind of payment and the days. No days were set for this
    // customer, hence the 0; the supplier's 30 appears in the same place.
    EXPECT_EQ(office.open("lookctmbrs").cell(0, "付款方式"), "貨到0期票");
    EXPECT_EQ(office.open("looksupbrs").cell(0, "付款方式"), "月結30期票");
    EXPECT_EQ(office.run("lookctmbrs", {}, [](Screen list) { list.key(Qt::Key_Return); }), "K");
    // Leaving this browse answers an empty text, unlike the pickers, which give no answer when
    // they are quit.
    EXPECT_EQ(office.run("lookaccountbrs", {}, [](Screen list) { list.press("離開"); }), "");
}

TEST_F(Finding, TheGoodsBrowseShowsCostsOnlyToThoseWhoMaySeeThem) {
    office.store({supplier("S").set(sup.supname, "大同"), db::Row(goods).set(goods.supno, "S").set(goods.cost, 7)});
    // With rights control on, the user's own right decides about the cost columns. It is granted
    // further down, and the browse is then opened anew to show both.
    rt::setting::rightsControl.set("1");
    Screen denied = office.open("lookgoodbrs");
    EXPECT_EQ(denied.cell(0, "廠商名稱"), "大同");
    EXPECT_TRUE(denied.headers().filter("成本").isEmpty());
    rt::user().seesCosts = true;
    EXPECT_EQ(office.open("lookgoodbrs").headers().filter("成本"), (Texts{"平均成本", "標準成本"}));
}

} // namespace
