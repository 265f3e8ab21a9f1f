/*
 * Checks how a contract is found: through pickers, query windows and browse lists. One fixed set
 * of contracts is stored before each test, and the expected codes follow from how those rows
 * differ. Handlers given to office.when answer a window that a later press opens, so they are
 * registered before that press.
 */
#include "fixture.h"

namespace {

struct Finding : ContractTest {
    Finding() {
        // A loses the trade date that headerRow gives, and it alone has a fax number. C and E
        // carry dmark 2, D and E contype 1, so seekcont offers B but neither C nor D.
        office.store({headerRow("A").set(cont1.engename, "甲廠房").set(cont1.tradedate, {}).set(cont1.fax1, "9"),
                      headerRow("B").set(cont1.engename, "乙廠房").set(cont1.ctmno, "K001").set(cont1.tel1, "02-1"),
                      headerRow("C").set(cont1.engename, "已結算").set(cont1.dmark, 2),
                      headerRow("D").set(cont1.engename, "追加").set(cont1.contype, 1),
                      headerRow("E").set(cont1.contype, 1).set(cont1.dmark, 2), db::Row(enge).set(enge.engeno, "P")});
    }
};

TEST_F(Finding, EachPickerOffersItsOwnContractsFromTheTextOn) {
    const std::pair<QString, Texts> pickers[] = {{"seekcont", {"B"}},
                                                 {"seekcont2", {"B", "D"}},
                                                 {"seekcontad", {"D"}},
                                                 {"seekcona", {"B", "C", "D", "E"}},
                                                 {"seekenge", {"P"}}};
    for (const auto& [name, codes] : pickers)
        EXPECT_EQ(office.open(name, {"B"}).column("工程代號"), codes) << name.toStdString();
}

TEST_F(Finding, EachQuerySearchesItsOwnContractsAndDates) {
    const struct {
        QString window, caption, text, answer;
    } cases[] = {
        {"contsfmt", "工程名稱", "甲", "A"},   {"contsfmtall", "工程名稱", "甲", ""},
        {"contsfmt", "工程名稱", "結算", ""},  {"contsfmtall", "工程名稱", "結算", "C"},
        {"contsfmt", "客戶代號", "K001", "B"}, {"contsfmt", "電話", "2", ""},
        {"contsfmtad", "工程名稱", "", "D"},   {"contsfmt", "工程代號", "D", "D"},
    };
    // A name matches inside the text (結算 finds 已結算), a telephone number does not: 2 misses 02-1.
    for (const auto& each : cases)
        EXPECT_EQ(office.run(each.window, {}, [&](Screen query) { query.type(each.caption, each.text).press("確定"); }),
                  each.answer)
            << (each.window + each.text).toStdString();
}

TEST_F(Finding, ATypedCodeShowsItsContractAndLocksTheRest) {
    Screen query = office.open("contsfmt").type("工程代號", "B");
    EXPECT_EQ(query.text("工程名稱"), "乙廠房");
    EXPECT_FALSE(query.allows("客戶代號") || query.allows("至"));
    // The unknown code stays in its field and brings two messages.
    EXPECT_EQ(query.type("工程代號", "b").text("工程代號"), "b");
    EXPECT_EQ(office.messages(), (Said{"此資料不在檔內", "資料不在檔內"}));
}

TEST_F(Finding, TheScreenMovesToWhatWasSearchedOrBrowsed) {
    Screen screen = office.open("cont1");
    office.when("contsfmt", [](Screen query) { query.press("確定"); });
    // B has no fax number and so sorts before A with its 9.
    office.when("lookcont1", [](Screen list) { list.key(Qt::Key_Return); }); // by fax number
    EXPECT_EQ(screen.press("查詢").text("工程代號"), "B");
    office.when("lookcont1brs", [](Screen list) {
        EXPECT_EQ(list.column("業主名稱"), (Texts{"", "大同建設"}));
        // The list opens on B, the contract shown, so one step up reaches A.
        list.key(Qt::Key_Up).key(Qt::Key_Return);
    });
    EXPECT_EQ(screen.press("瀏灠").text("工程代號"), "A");
}

} // namespace
