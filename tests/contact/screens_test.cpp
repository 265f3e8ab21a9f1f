// A clerk at the contact centre's windows: messages and to-do items entered, completed from the boards, an unknown
// caller's message, a dial request, and the bulk SMS that says only what went out.
#include "contact/numbers.h"
#include "contact/screens.h"
#include "data/cr/counters.h"
#include "data/cr/messages.h"
#include "data/cr/todos.h"
#include "data/sa/employees.h"
#include "data/st/customers.h"
#include "platform/files/dbf.h"
#include "runtime/configuration.h"
#include "runtime/sms.h"
#include "runtime/telephone.h"
#include "runtime/workstation.h"
#include "support/office/office.h"
#include "support/print/print.h"
#include "support/web/web.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace test {
namespace {

using cr::svevent;
using cr::wkmsg;
using sa::sales;
using st::ctm;
using List = QStringList;
using test::WebServer;

class Desk : public testing::Test, protected Office {
protected:
    Desk() {
        setToday({2024, 3, 5}, {14, 5, 9});
        contact::setting::messageNumbering.set("0");
        contact::setting::messagePrefix.set("M");
        contact::setting::todoNumbering.set("0");
        contact::setting::todoPrefix.set("T");
        store({db::Row(ctm)
                   .set(ctm.ctmno, "C1")
                   .set(ctm.ctmname, "大同營造")
                   .set(ctm.tel1, "02-2345-6789")
                   .set(ctm.fax1, "02-2345-0000")
                   .set(ctm.attention, "林經理")
                   .set(ctm.email, "lin@example.com")
                   .set(ctm.mobtel, "0911-222-333")
                   .set(ctm.tellist, "03-555,")
                   .set(ctm.addressc, "台北市中山路1號"),
               db::Row(ctm).set(ctm.ctmno, "C2").set(ctm.ctmname, "永豐").set(ctm.mobtel, "0922")});
        store({db::Row(sales).set(sales.salesno, "E1").set(sales.salesname, "林志明"),
               db::Row(sales).set(sales.salesno, "E2").set(sales.salesname, "吳俊傑")});
    }
    ~Desk() override { rt::calls() = {}; }

    db::Row message(const QString& number, const QString& text) {
        return db::Row(svevent)
            .set(svevent.tradeno, number)
            .set(svevent.askmemo, text)
            .set(svevent.tradedate, QDate(2024, 3, 4))
            .set(svevent.tradetime, "10:00");
    }
};

TEST_F(Desk, EntersAMessageWhoseCustomerFillsTheContactAndWhoseSerialSkipsATypedOne) {
    store(message("M00001", "typed by hand earlier")); // the counter has not given it
    Screen form = open("svevent");
    form.press("新增");
    EXPECT_EQ(form.text("留言單號"), "M00001") << "the peek";
    EXPECT_EQ(form.text("留言時間"), "14:05:09");
    form.type("電話", "999").type("客戶代號", "C1").type("建檔人員", "E1").type("轉交人員", "E2");
    EXPECT_EQ(form.text("電話"), "02-2345-6789") << "leaving the code puts the customer's back";
    EXPECT_EQ(form.text("E-MAIL"), "lin@example.com");
    EXPECT_EQ(messages(), Said{});
    form.type("留言", "請回電").key(Qt::Key_F3);
    EXPECT_EQ(messages(), Said{"存檔完畢!是否繼續"});
    EXPECT_EQ(test::stored({svevent.tradeno, svevent.ctmname, svevent.tel, svevent.salesno, svevent.tradetime}),
              (List{"M00001    10:00", "M00002 大同營造 02-2345-6789 E2 14:05:09"}))
        << "a serial that meets a stored message is taken again";
}

TEST_F(Desk, RefusesATypedNumberThatIsBlankOrStoredAndADateNumberWithoutADate) {
    store(message("X1", "stored"));
    contact::setting::messageNumbering.set("1");
    Screen form = open("svevent");
    form.press("新增").type("留言", "a").key(Qt::Key_F3);
    EXPECT_EQ(messages(), Said{"單號未輸入,無法存檔"});
    form.type("留言單號", "X1");
    EXPECT_EQ(messages(), Said{"此編號已存在檔內"});
    form.press("放棄");
    contact::setting::messageNumbering.set("2");
    form.press("新增");
    EXPECT_EQ(form.focused(), "留言日期");
    answer(rt::Answer::Cancel);
    form.type("留言日期", "").type("留言", "b");
    EXPECT_EQ(messages(), Said{"服務日期未輸入"});
    form.key(Qt::Key_F3);
    EXPECT_EQ(messages(), Said{"服務日期未輸入"});
    EXPECT_EQ(test::stored({svevent.tradeno}), List{"X1"}) << "nothing saved without the date its number needs";
}

TEST_F(Desk, NumbersAToDoByMonthAndClosesItFromTheBoard) {
    contact::setting::todoNumbering.set("3");
    store(db::Row(cr::crwkseqno).set(cr::crwkseqno.seqno, "13030007")); // of March 2024, in ROC years
    Screen form = open("wkmsg", {6, 38, "ADD"});
    EXPECT_EQ(form.mode(), ui::Mode::Add) << "opened to add";
    EXPECT_EQ(form.focused(), "建檔日期");
    EXPECT_EQ(form.text("待辦單號"), "") << "shown once the date is left";
    form.type("待辦主旨", "複驗配管");
    EXPECT_EQ(form.text("待辦單號"), "T13030008");
    form.type("處理人員", "E2").key(Qt::Key_F3);
    EXPECT_EQ(messages(), Said{"存檔完畢!是否繼續"});
    EXPECT_EQ(test::stored({wkmsg.tradeno, wkmsg.wksub, wkmsg.salesno}), List{"T13030008 複驗配管 E2"});

    run("wkregistry", {}, [&](Screen board) {
        EXPECT_EQ(board.column("待辦單號"), List{"T13030008"});
        when("newwkmsg", [](Screen edit) {
            EXPECT_EQ(edit.text("待辦主旨"), "複驗配管");
            edit.click("已結案").type("處理說明", "已複驗").press("存檔");
        });
        board.clickCell(0, "結案");
        EXPECT_EQ(messages(), Said{"處理完成"});
        EXPECT_EQ(board.rowCount(), 0) << "a closed item leaves the board";
        board.press("結束作業");
    });
    EXPECT_EQ(test::stored({wkmsg.okmark, wkmsg.keepmemo}), List{"1 已複驗"});
}

/// Tab, as a clerk presses it, until the control or the cell of that caption has the keys.
void tabTo(Screen& screen, const QString& caption) {
    for (int step = 0; step < 40 && screen.focused() != caption; ++step)
        screen.key(Qt::Key_Tab);
    ASSERT_EQ(screen.focused(), caption);
}

TEST_F(Desk, ClosesAToDoAndAMessageFromTheirBoardsByKeyboardAlone) {
    store(db::Row(wkmsg).set(wkmsg.tradeno, "T1").set(wkmsg.wksub, "複驗配管").set(wkmsg.tradedate, QDate(2024, 3, 4)));
    store(message("M00007", "請回電"));
    for (const auto& [board, edit, key] :
         {std::tuple{"wkregistry", "newwkmsg", Qt::Key_Space}, std::tuple{"registry", "newsvevent", Qt::Key_F2}}) {
        SCOPED_TRACE(board);
        run(board, {}, [&](Screen shown) {
            tabTo(shown, "結案");
            when(edit, [](Screen item) { item.key(Qt::Key_Escape); });
            shown.key(key);
            EXPECT_EQ(shown.rowCount(), 1) << "Escape gives the quick edit up";
            when(edit, [](Screen item) {
                tabTo(item, "已結案");
                item.key(Qt::Key_Space).key(Qt::Key_F3);
            });
            shown.key(key);
            EXPECT_EQ(messages(), Said{"處理完成"});
            EXPECT_EQ(shown.rowCount(), 0) << "a closed item leaves the board";
            shown.key(Qt::Key_Escape);
        });
    }
    EXPECT_EQ(test::stored({wkmsg.tradeno, wkmsg.okmark}), List{"T1 1"});
    EXPECT_EQ(test::stored({svevent.tradeno, svevent.clsmark}), List{"M00007 1"});
}

// An empty date or time takes the working day and the time as the cursor enters it: Shift+Tab, as the guide has it,
// reaches 已結案 past the closing date and time alone, where Tab would date the item's taking and its due date too.
TEST_F(Desk, ClosesAToDoByShiftTabDatingOnlyItsClosing) {
    store(db::Row(wkmsg).set(wkmsg.tradeno, "T1").set(wkmsg.wksub, "複驗配管").set(wkmsg.tradedate, QDate(2024, 3, 4)));
    run("wkregistry", {}, [&](Screen board) {
        tabTo(board, "結案");
        when("newwkmsg", [](Screen item) {
            EXPECT_EQ(item.focused(), "待辦主旨");
            for (int step = 0; step < 20 && item.focused() != "已結案"; ++step)
                item.key(Qt::Key_Backtab, Qt::ShiftModifier);
            ASSERT_EQ(item.focused(), "已結案");
            item.key(Qt::Key_Space).key(Qt::Key_F3);
        });
        board.key(Qt::Key_Space);
        EXPECT_EQ(messages(), Said{"處理完成"});
        board.key(Qt::Key_Escape);
    });
    EXPECT_EQ(test::stored({wkmsg.okmark, wkmsg.okdate, wkmsg.oktime}), List{"1 2024-03-05 14:05:09"});
    EXPECT_EQ(test::stored({wkmsg.rcdate, wkmsg.rctime, wkmsg.pshipdate, wkmsg.pshiptime}), List{""});
}

TEST_F(Desk, ClosesAMissedCallInTheQuickEditWhichDatesItsClosing) {
    store(message("M00007", "未接來電"));
    run("registry", {}, [&](Screen board) {
        when("newsvevent", [](Screen edit) {
            edit.type("客戶代號", "C1");
            EXPECT_EQ(edit.text("客戶名稱"), "大同營造");
            edit.click("已結案").press("存檔");
        });
        board.clickCell(0, "結案");
        EXPECT_EQ(messages(), Said{"處理完成"});
        EXPECT_EQ(board.rowCount(), 0);
        board.press("結束作業");
    });
    EXPECT_EQ(test::stored({svevent.tradeno, svevent.ctmno, svevent.clsmark, svevent.clsdate}),
              List{"M00007 C1 1 2024-03-05"});
}

TEST_F(Desk, AnUnknownCallersWindowIsLeftByEscapeOrAltCAndFreesTheLines) {
    for (const auto& [key, modifiers] :
         {std::pair(Qt::Key_Escape, Qt::NoModifier), std::pair(Qt::Key_C, Qt::AltModifier)}) {
        store(message("M00042", "未接來電"));
        rt::calls().lineBusy = {true, true, false, false};
        Screen window = open("tunknow", {"0800-111", "M00042"});
        EXPECT_TRUE(rt::calls().handling);
        window.key(key, modifiers);
        EXPECT_FALSE(window.isOpen());
        EXPECT_FALSE(rt::calls().handling);
        EXPECT_EQ(rt::calls().lineBusy, (std::array<bool, 4>{}));
    }
}

TEST_F(Desk, AnUnknownCallerLeavesAMessageOnTheMissedCallAndFreesTheLines) {
    store(message("M00042", "未接來電"));
    rt::calls().lineBusy = {true, true, false, false};
    Screen window = open("tunknow", {"0800-111", "M00042"});
    EXPECT_TRUE(rt::calls().handling);
    window.press("查客戶");
    EXPECT_EQ(messages(), Said{"查無資料"}) << "no criterion finds nobody";
    window.press("加入電話群組");
    EXPECT_EQ(messages(), (Said{"找不到任何客戶可以加入電話群組", "未輸入客戶或廠商資料,故無法加入電話群組"}))
        << "the search counts as used, though it found nobody";
    window.type("轉交業務", "E1").press("留言");
    EXPECT_EQ(messages(), Said{"未輸入留言內容"});
    EXPECT_EQ(window.focused(), "留        言") << "the clerk is taken to what is missing";
    window.type("轉交業務", "").type("留        言", "請回電報價").press("留言");
    EXPECT_EQ(messages(), Said{"未輸入轉交業務"});
    EXPECT_EQ(window.focused(), "轉交業務");
    window.type("名　　稱", "陌生人").type("轉交業務", "E1").press("留言");
    EXPECT_EQ(messages(), Said{"留言完成!"});
    EXPECT_FALSE(window.isOpen());
    EXPECT_FALSE(rt::calls().handling);
    EXPECT_EQ(rt::calls().lineBusy, (std::array<bool, 4>{}));
    EXPECT_EQ(test::stored(
                  {svevent.tradeno, svevent.askmemo, svevent.ctmname, svevent.tel, svevent.salesno, svevent.tradetime}),
              List{"M00042 請回電報價 陌生人 0800-111 E1 14:05"})
        << "the missed call is completed, and no row is added";
}

TEST_F(Desk, TheCustomerScreenLeavesAMessageOnItsCallAndShowsTheHistory) {
    store(message("M00050", "未接來電"));
    Screen window = open("addmsg", {"M00050", "客戶", "C1", "大同營造"});
    window.press("歷史");
    EXPECT_EQ(messages(), Said{"無此客戶留言記錄"});
    window.type("留言", "估價單已寄出").press("留言");
    EXPECT_EQ(messages(), Said{"未輸入轉交業務"});
    EXPECT_EQ(window.focused(), "轉交業務") << "the clerk is taken to what is missing";
    window.type("轉交業務", "E9");
    EXPECT_EQ(messages(), Said{"此資料不在檔內"});
    window.type("轉交業務", "E2").press("留言");
    EXPECT_EQ(messages(), Said{"留言完成!"});
    EXPECT_EQ(test::stored({svevent.tradeno, svevent.ctmno, svevent.askmemo, svevent.email, svevent.tradetime}),
              List{"M00050 C1 估價單已寄出 lin@example.com 10:00"})
        << "the time stays that of the call";
    Screen again = open("addmsg", {"", "客戶", "C1", "大同營造"});
    when("looksvev1", [](Screen history) {
        EXPECT_EQ(history.column("留言"), List{"估價單已寄出"});
        EXPECT_FALSE(history.shows("確定")) << "only looked at";
        history.press("離開");
    });
    again.press("歷史");
    again.press("離開");
}

TEST_F(Desk, TheDiallerStepsItsNumberAndAsksTheHostToDialIt) {
    using Type = files::DbfField::Type;
    const std::vector<files::DbfField> fields{{"callid", Type::Text, 20},
                                              {"telidno", Type::Text, 5},
                                              {"wstatus", Type::Text, 1},
                                              {"datadate", Type::Date, 8},
                                              {"ttime", Type::Text, 5}};
    rt::user().extension = "201";
    rt::setting::callerIdMode.set("3");
    contact::setting::hostFolder.set(path() + "/");
    Screen dialler = open("phonecall");
    dialler.press("撥號");
    EXPECT_EQ(messages(), Said{}) << "a blank number asks nothing";
    dialler.key(Qt::Key_Return);
    EXPECT_EQ(dialler.form().activeControl()->caption(), "撥號") << "Enter passes the keypad by";
    dialler.press("0").press("9").press("*");
    EXPECT_EQ(dialler.text("撥出號碼"), "10") << "09 and one, without the leading zero";
    dialler.press("#").press("#");
    EXPECT_EQ(dialler.text("撥出號碼"), "8");
    dialler.press("撥號");
    EXPECT_EQ(messages(), Said{"撥號主機設定錯誤,請檢查"});
    files::writeDbf(path("fstatus.dbf"), {fields, {}});
    files::writeDbf(path("tfstatus.dbf"), {fields, {}});
    when("lookctm", [](Screen found) { found.press("確定"); });
    dialler.type("名　　稱", "大同").press("查客戶");
    EXPECT_EQ(dialler.text("撥出號碼"), "0911-222-333");
    EXPECT_EQ(dialler.column("電話"), (List{"02-2345-6789", "0911-222-333", "03-555"}));
    dialler.press("撥號");
    for (const char* table : {"fstatus.dbf", "tfstatus.dbf"}) {
        const files::DbfTable written = files::readDbf(path(table));
        ASSERT_EQ(written.rows.size(), 1u) << table;
        EXPECT_EQ(written.rows[0][0].toString().trimmed(), "0911222333");
        EXPECT_EQ(written.rows[0][2].toString(), "2");
        EXPECT_EQ(written.rows[0][4].toString(), "14:05");
    }
    rt::calls().handling = true;
    dialler.key(Qt::Key_Escape);
    EXPECT_FALSE(dialler.isOpen()) << "its 離開, Alt+C";
    EXPECT_FALSE(rt::calls().handling);
}

TEST_F(Desk, TheBulkSmsSaysItIsDoneOnlyWhenARequestWentOut) {
    rt::setting::smsProvider.set("0");
    rt::setConfiguration("sms/host", ""); // no gateway: nothing can be issued
    Screen bulk = open("smsgctm", {6, 35});
    bulk.press("查詢資料");
    EXPECT_EQ(bulk.column("客戶編號"), (List{"C1", "C2"}));
    bulk.press("發送簡訊");
    EXPECT_EQ(messages(), Said{"傳送資料未建立!"}) << "nothing ticked";
    EXPECT_EQ(bulk.rowCount(), 0);
    bulk.press("查詢資料").press("全選");
    EXPECT_EQ(bulk.column("發送"), (List{"1", "1"}));
    bulk.addLine({{"客戶編號", "C2"}});
    EXPECT_EQ(bulk.column("行動電話"), (List{"0911-222-333", "0922", "0922"})) << "a row added by hand is filled";
    bulk.press("全選").press("全選").type("發送內容", "本週六停水").press("發送簡訊");
    EXPECT_EQ(messages(), (Said{"0911-222-333傳送有誤,請檢查!", "0922傳送有誤,請檢查!", "0922傳送有誤,請檢查!"}))
        << "no completion message when no request went out";
    bulk.press("結束作業");
}

TEST_F(Desk, TheBulkMailStopsAtAFailureAndUnticksTheRowsAlreadySent) {
    store(db::Row(ctm).set(ctm.ctmno, "C3").set(ctm.ctmname, "宏達").set(ctm.email, "bad@example.com"));
    store(db::Row(ctm).set(ctm.ctmno, "C4").set(ctm.ctmname, "長榮").set(ctm.email, "last@example.com"));
    // The desktop's mail client, which refuses one address.
    const QString client = write("bin/xdg-email", "#!/bin/sh\ncase \"$*\" in *bad@*) exit 3;; esac\n"
                                                  "printf '%s\\n' \"$*\" >> \"$0.log\"\n");
    QFile::setPermissions(client, QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray searchPath = qgetenv("PATH");
    qputenv("PATH", path("bin").toLocal8Bit());
    const auto restore = qScopeGuard([&] { qputenv("PATH", searchPath); });
    Screen bulk = open("mailctm", {6, 32});
    bulk.press("查詢資料").press("全選").type("主旨", "停水通知").type("發送內容", "週六\n停水").press("E-Mail");
    EXPECT_EQ(messages(),
              Said{"電子郵件服務程式未安裝完整,請洽硬體資訊人員\r寄給 bad@example.com 失敗:無法開啟郵件程式\r"
                   "之前的 1 筆已寄出"});
    EXPECT_EQ(bulk.column("客戶代號"), (List{"C1", "C3", "C4"})) << "C2 has no address";
    EXPECT_EQ(bulk.column("通知"), (List{"0", "1", "1"}))
        << "what went is unticked, and nothing after the failure went";
    const List handed = QString(read("bin/xdg-email.log")).trimmed().split(u'\n');
    ASSERT_EQ(handed.size(), 1);
    EXPECT_TRUE(handed[0].contains("mailto:lin@example.com?subject=")) << handed[0].toStdString();
    EXPECT_TRUE(handed[0].contains("%0D%0A")) << "lines end in CR LF";
    bulk.press("結束作業");
}

TEST_F(Desk, ABulkMailToAServerThatStallsKeepsTheEventLoopGoingUntilItsDeadline) {
    WebServer stalling; // takes the connection and says nothing, not even its greeting
    stalling.meet = WebServer::silence();
    rt::setConfiguration("mail/host", "127.0.0.1");
    rt::setConfiguration("mail/port", QString::number(stalling.port()));
    rt::setConfiguration("mail/seconds", "1");
    rt::setConfiguration("mail/account", "office@example.com");
    Screen bulk = open("mailctm", {6, 32});
    bulk.press("查詢資料").press("全選").type("主旨", "停水通知");
    int ticks = 0;
    QTimer clock;
    clock.callOnTimeout([&] { ++ticks; });
    clock.start(50);
    QElapsedTimer took;
    took.start();
    bulk.press("E-Mail");
    EXPECT_LT(took.elapsed(), 8000);
    EXPECT_GE(ticks, 10) << "timers and painting go on while the letter waits";
    EXPECT_EQ(notes(), Said{"傳送郵件中,共    1筆/目前第    1筆"});
    EXPECT_EQ(messages(), Said{"電子郵件服務程式未安裝完整,請洽硬體資訊人員\r寄給 lin@example.com "
                               "失敗:郵件伺服器逾時未回應\r之前的 0 筆已寄出"});
    EXPECT_EQ(stalling.connections, 1);
    bulk.press("結束作業");
}

TEST_F(Desk, PrintsTheMessageOnTheFormAndTheClosedOrOpenMessagesOfAPeriod) {
    store({message("M00001", "請回電").set(svevent.ctmname, "大同營造").set(svevent.salesno, "E1"),
           message("M00002", "已處理").set(svevent.clsmark, 1).set(svevent.tradedate, QDate(2024, 3, 5))});
    const PdfPrinter printer;
    Screen form = open("svevent");
    when("psvevent", [&](Screen print) {
        EXPECT_EQ(print.text("留言單號"), "M00001");
        print.press("印表列印");
        EXPECT_THAT(printer.text(), testing::HasSubstr("請回電"));
        EXPECT_THAT(printer.text(), testing::HasSubstr("林志明"));
        print.press("結束離開");
    });
    form.press("列印");

    Screen period = open("pdaymsg", {6, 29});
    EXPECT_EQ(period.text("查詢期間 從"), "113.03.04") << "the earliest message";
    period.press("印表列印");
    EXPECT_EQ(printer.matches("M0000\\d"), List{"M00002"}) << "closed ones at first";
    period.choose("全部").type("客戶名稱", "大同").press("印表列印");
    EXPECT_EQ(messages(), Said{"此期間內沒有資料"}) << "a part of a name selects nothing";
    period.type("客戶名稱", "大同營造").press("印表列印");
    EXPECT_EQ(printer.matches("M0000\\d"), List{"M00001"});
    period.press("結束離開");
}

TEST_F(Desk, OneSmsGoesToTheGatewayAndItsWindowCloses) {
    test::WebServer gateway;
    gateway.meet = test::WebServer::answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nOK");
    rt::setConfiguration("sms/host", "127.0.0.1");
    rt::setConfiguration("sms/port", QString::number(gateway.port()));
    rt::setting::smsProvider.set("0");
    rt::setting::smsAccount.set("firm");
    rt::setSecret(rt::smsPasswordKey, "pw");
    Screen sms = open("addmsg2", {""});
    EXPECT_EQ(sms.focused(), "手機號碼");
    sms.type("簡訊內容", "  ").press("傳送");
    EXPECT_EQ(messages(), Said{"手機號碼或是簡訊內容未輸入"});
    sms.type("手機號碼", " 0912-345 678 ").type("簡訊內容", QString(161, u'x')).press("傳送");
    EXPECT_EQ(messages(), Said{"簡訊長度不可超過70個中文字或160個英數字"});
    sms.type("簡訊內容", "明天 9 點到").press("傳送");
    EXPECT_EQ(messages(), Said{"已成功傳送"});
    EXPECT_FALSE(sms.isOpen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !gateway.requests.isEmpty(); }, 10'000));
    ASSERT_EQ(gateway.requests.size(), 1);
    EXPECT_THAT(gateway.requestLines()[0].toStdString(), testing::HasSubstr("dstaddr=0912-345%20678&"));
    QTest::qWait(200); // the answer comes back, and is no failure
    EXPECT_EQ(messages(), Said{});
    rt::setConfiguration("sms/host", "");
}

TEST_F(Desk, FindsAToDoByItsWholeNumberAndByTextAsTyped) {
    const QString longNumber = "T2024030500000000012"; // all of its twenty characters
    store({db::Row(wkmsg).set(wkmsg.tradeno, longNumber).set(wkmsg.wksub, "打折50%").set(wkmsg.tsalesno, "E1"),
           db::Row(wkmsg).set(wkmsg.tradeno, "T00002").set(wkmsg.wksub, "打折500元").set(wkmsg.tsalesno, "E2"),
           db::Row(wkmsg).set(wkmsg.tradeno, "T00003").set(wkmsg.wksub, "複驗")});
    EXPECT_EQ(run("wkmsgsfmt", {}, [&](Screen query) { query.type("待辦單號", longNumber).press("確定"); }),
              longNumber);
    const auto listed = [&](const QString& caption, const QString& text) {
        List numbers;
        when("lookwkmsg", [&](Screen list) {
            numbers = list.column("待辦單號");
            list.press("確定");
        });
        run("wkmsgsfmt", {}, [&](Screen query) {
            query.type(caption, text);
            for (const QString& other : {"待辦單號", "建檔人員", "待辦主旨", "待辦內容"})
                if (other != caption)
                    EXPECT_FALSE(query.allows(other)) << "one criterion at a time";
            query.press("確定");
        });
        return numbers;
    };
    EXPECT_EQ(listed("待辦主旨", "50%"), List{longNumber}) << "a % is only itself";
    EXPECT_EQ(listed("建檔人員", "E2"), List{"T00002"});
    EXPECT_EQ(listed("待辦主旨", "沒有"), List{}) << "the list shows, empty";
}

TEST_F(Desk, ListsTheToDosUpToTodayUndatedOnesIncluded) {
    store({db::Row(wkmsg).set(wkmsg.tradeno, "T00001").set(wkmsg.wksub, "未定日期"),
           db::Row(wkmsg).set(wkmsg.tradeno, "T00002").set(wkmsg.wksub, "配管").set(wkmsg.tradedate, QDate(2024, 3, 1)),
           db::Row(wkmsg).set(wkmsg.tradeno, "T00003").set(wkmsg.tradedate, QDate(2024, 3, 10))});
    const PdfPrinter printer;
    Screen list = open("pdwkmsg", {6, 39});
    list.press("印表列印");
    EXPECT_EQ(printer.matches("T0000\\d"), (List{"T00001", "T00002"})) << "from no date up to today";
    list.type("處理人員", "E9");
    EXPECT_EQ(messages(), Said{"此資料不在檔內"});
    list.type("處理人員", "").type("待辦主旨", "沒有").press("印表列印");
    EXPECT_EQ(messages(), Said{"無資料"});
    list.press("結束離開");
}

TEST_F(Desk, TheDialGroupDialsTheRowWhoseButtonIsClicked) {
    using Type = files::DbfField::Type;
    contact::setting::hostFolder.set(path() + "/");
    rt::user().extension = "202";
    rt::setting::callerIdMode.set("3");
    Screen group = open("callout", {"02-2345-6789,0911-222-333"});
    EXPECT_EQ(group.column("電話"), (List{"02-2345-6789", "0911-222-333"}));
    group.clickCell(1, "撥號");
    EXPECT_EQ(messages(), Said{"撥號主機設定錯誤,請檢查"}) << "the host's tables are not there";
    files::writeDbf(path("fstatus.dbf"), {{{"callid", Type::Text, 20}, {"telidno", Type::Text, 5}}, {}});
    files::writeDbf(path("tfstatus.dbf"), {{{"callid", Type::Text, 20}, {"telidno", Type::Text, 5}}, {}});
    group.clickCell(1, "撥號");
    EXPECT_EQ(messages(), Said{"撥號主機設定錯誤,請檢查"}) << "tables of another shape";
    EXPECT_TRUE(files::readDbf(path("fstatus.dbf")).rows.empty()) << "nothing half written";
    const files::DbfTable empty{{{"callid", Type::Text, 20},
                                 {"telidno", Type::Text, 5},
                                 {"wstatus", Type::Text, 1},
                                 {"datadate", Type::Date, 8},
                                 {"ttime", Type::Text, 5},
                                 {"memo", Type::Text, 9}},
                                {}};
    files::writeDbf(path("fstatus.dbf"), empty);
    files::writeDbf(path("tfstatus.dbf"), empty);
    group.clickCell(1, "撥號");
    EXPECT_EQ(messages(), Said{});
    const files::DbfTable written = files::readDbf(path("tfstatus.dbf"));
    ASSERT_EQ(written.rows.size(), 1u);
    EXPECT_EQ(written.rows[0][0].toString().trimmed(), "0911222333");
    EXPECT_EQ(written.rows[0][1].toString().trimmed(), "202");
    group.press("離開");
}

TEST_F(Desk, OnlyAHostThatDialsIsAskedToAndTheOthersSayWhyNot) {
    using Type = files::DbfField::Type;
    const files::DbfTable empty{{{"callid", Type::Text, 20},
                                 {"telidno", Type::Text, 5},
                                 {"wstatus", Type::Text, 1},
                                 {"datadate", Type::Date, 8},
                                 {"ttime", Type::Text, 5}},
                                {}};
    files::writeDbf(path("fstatus.dbf"), empty);
    files::writeDbf(path("tfstatus.dbf"), empty);
    contact::setting::hostFolder.set(path() + "/");
    for (const char* mode : {"0", "1", "2"}) {
        SCOPED_TRACE(mode);
        rt::setting::callerIdMode.set(mode);
        Screen dialler = open("phonecall");
        dialler.type("撥出號碼", "0911-222-333").press("撥號");
        EXPECT_EQ(messages(), Said{"ruda設定的[01]ruda未設為啟動(撥號版),無法撥號"});
        dialler.press("離開");
        Screen group = open("callout", {"0911-222-333"});
        group.clickCell(0, "撥號");
        EXPECT_EQ(messages(), Said{"ruda設定的[01]ruda未設為啟動(撥號版),無法撥號"});
        group.press("離開");
    }
    EXPECT_TRUE(files::readDbf(path("fstatus.dbf")).rows.empty());
    EXPECT_TRUE(files::readDbf(path("tfstatus.dbf")).rows.empty());
}

TEST_F(Desk, TheMessageLogFindsAMessageByNameAndBrowsesBackToTheFirst) {
    store({message("M00001", "請回電").set(svevent.ctmname, "大同營造"),
           message("M00002", "報價").set(svevent.ctmname, "永豐五金")});
    Screen form = open("svevent", {6, 28});
    EXPECT_EQ(form.text("留言單號"), "M00001");
    when("svevsfmt", [this](Screen query) {
        query.type("客戶名稱", "永豐");
        when("looksvev", [](Screen list) {
            EXPECT_EQ(list.column("留言單號"), List{"M00002"});
            EXPECT_EQ(list.column("問題"), List{"報價"});
            list.press("確定");
        });
        query.press("確定");
    });
    form.press("seabtn");
    EXPECT_EQ(form.text("留言單號"), "M00002");
    when("looksvevbrs", [](Screen browse) {
        EXPECT_EQ(browse.column("留言單號"), (List{"M00001", "M00002"}));
        browse.press("離開");
    });
    form.press("browbtn");
    EXPECT_EQ(form.text("留言單號"), "M00001") << "a browse that is left shows the first message";
}

TEST_F(Desk, AnUnansweredPopUpClosesByItselfAndLeavesItsMissedCall) {
    contact::setting::popupSeconds.set("01");
    contact::popUpCall(2, 0, {.number = "0800-222"});
    Screen popUp = screen("opentel3");
    EXPECT_EQ(popUp.text("來電類別"), "未知來電");
    EXPECT_TRUE(popUp.isOpen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popUp.isOpen(); }, 10'000));
    EXPECT_EQ(test::stored({svevent.tradeno, svevent.askmemo, svevent.tel, svevent.clsmark}),
              List{"M00001 未接來電 0800-222 0"});
}

TEST_F(Desk, WithTypedNumbersAnAnsweredCallFilesNothingAndItsWindowIsModal) {
    contact::setting::messageNumbering.set("1");
    contact::popUpCall(0, 0, {.number = "0800-333"});
    when("tunknow", [&](Screen window) {
        EXPECT_TRUE(rt::calls().lineBusy[0]) << "the answered line waits";
        window.type("轉交業務", "E1").type("留        言", "x").press("留言");
        EXPECT_EQ(messages(), Said{"留言單號要設定為流水號"});
        window.press("離開");
    });
    screen("opentel1").press("接聽電話1");
    EXPECT_FALSE(rt::calls().lineBusy[0]) << "polled again once the window has closed";
    EXPECT_EQ(test::stored({svevent.tradeno}), List{});
}

} // namespace
} // namespace test
