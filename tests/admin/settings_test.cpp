// The two settings screens, the company title and the about box.
#include "admin/users.h"
#include "data/eg/counters.h"
#include "data/st/counters.h"
#include "masterdata/codes.h"
#include "masterdata/userfields.h"
#include "platform/core/big5.h"
#include "platform/os/files.h"
#include "quotation/quotation.h"
#include "runtime/configuration.h"
#include "runtime/memory_file.h"
#include "runtime/scripts.h"
#include "runtime/sms.h"
#include "shell/startup.h"
#include "support/data/temporary_data.h"
#include "support/office/office.h"
#include "support/web/web.h"

#include <QColorDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTabWidget>
#include <QTcpSocket>
#include <QTest>

namespace {

using testing::HasSubstr;
using testing::Not;

// Both texts are compared with the whole of what the program says, so wording and punctuation must
// match the screens exactly.
const QString systemSaved = "系統參數更新完成";
const QString modulesSaved = "進階參數更新完成,請關閉本系統,重新進入";

// Reads the setting as the program holds it now, not from the file. Positions count from 1:
// mark('4', 18, 3) gives characters 18 to 20 of string '4'.
QString mark(char string, int position, int length = 1) {
    return rt::Setting{string, position, length}.text();
}

/// The positions of a string that no longer hold '?', as "31 201-208".
QString writtenPositions(char string) {
    // The index counts from 0 and the printed positions from 1. The inner loop stops on the '?'
    // after a run, or at the end, so the index there is already the 1-based last position. In
    // "?xx?" the run begins at index 1 and stops at 3, which prints "2-3"; a lone character at
    // index 30 prints "31". The outer step then passes over that '?'.
    QStringList runs;
    const QString text = mark(string, 1, 500);
    EXPECT_EQ(text.size(), 500);
    for (int at = 0; at < text.size(); ++at) {
        const int first = at;
        while (at < text.size() && text[at] != u'?')
            ++at;
        if (at > first)
            runs << (at == first + 1 ? QString::number(at) : QString("%1-%2").arg(first + 1).arg(at));
    }
    return runs.join(u' ');
}

// Fills four strings with '?', lets a screen save over them, and reads off which positions
// changed. A position that a screen newly writes, or no longer writes, shows up as a difference in
// the listed runs.
TEST(Settings, EachScreenWritesItsOwnPositionsAndNoOthers) {
    const struct {
        QString screen;
        QString said;
        std::map<char, QString> written;
    } screens[] = {
        {"setmark", systemSaved, {{'1', "31 40 201-208 250-396"}, {'2', "1-128 130-174 176-188"}}},
        {"advmark",
         modulesSaved,
         {{'1', "209-244"}, {'4', "2-7 11-24 27-40"}, {'5', "1-50 52-72 94 97-98 100-105 146-148"}}},
    };
    // Each entry is taken by value, so that the map can be changed: looking up a string that is
    // not listed below adds an empty text, which means that no position of it may be written.
    for (auto [name, said, written] : screens) {
        test::Office office;
        for (const char string : {'1', '2', '4', '5'})
            rt::Setting{string, 1, 500}.set(QString(500, u'?'));
        auto screen = office.open(name);
        // Only boxes whose name starts with "mark" are filled. Other controls keep what they show,
        // and still write their positions when the screen is saved.
        for (ui::Control* control : screen.form().controls())
            if (dynamic_cast<ui::Box*>(control) && control->objectName().startsWith("mark"))
                control->setText("x");
        screen.press("確定");
        EXPECT_EQ(office.messages(), Said{said});
        EXPECT_FALSE(screen.isOpen());

        // The strings are compared after a restart, so the positions must have reached the memory
        // file and come back from it.
        office.restart();
        for (const char string : {'1', '2', '4', '5'})
            EXPECT_EQ(writtenPositions(string), written[string]) << name.toStdString() << " string " << string;
    }
}

TEST(Settings, WhatIsSetIsWhatTheOtherScreensWorkBy) {
    test::Office office;
    const QString longPath = "/srv/a folder with a name/that is longer than thirty";
    auto screen = office.open("setmark");
    // The blanks around the folder are dropped and a backslash is added, so " tmp2 " comes back as
    // "tmp2\\" below, while the long path must come back uncut.
    screen.choose("日月年").type("[05]數量小數", "3").type("[04]暫存目錄", " tmp2 ").type("[08]備份磁碟", longPath);
    // The counter boxes take the last number used, not the next one: E00120 typed here makes the
    // next quotation E00121, and A00007 makes the next customer A00008.
    screen.type("mark1_202", "E").type("quotno", "E00120").type("mark1_208", "A").type("ctmseqno", "A00007");
    // Of the six characters typed as the first name, four come back, and the leading blank of the
    // second name is dropped. The click turns off the display of the first of the two fields.
    screen.type("mark1_387", "安全規格標示").type("mark2_1", " 產地").click("mark1_267").type("mark2_167", "等級");
    screen.press("確定");
    // Opens and saves once more without typing anything. What the first save stored must pass
    // through the screen unchanged, for instance without a second backslash on the folder.
    office.open("setmark").press("確定");
    EXPECT_EQ(office.messages(), (Said{systemSaved, systemSaved}));

    office.restart();
    EXPECT_EQ(rt::dateFormat(), DateFormat::Dmy);
    EXPECT_EQ(rt::decimals().quantity, 3);
    EXPECT_EQ(rt::saved().tempPath, "tmp2\\");
    EXPECT_EQ(rt::saved().backupDisk, longPath);
    EXPECT_EQ(quotation::numbering.peek(), "E00121");
    EXPECT_EQ(masterdata::customerCodes.peek(), "A00008");
    const auto goods = masterdata::goodsUserFields();
    EXPECT_EQ(goods[13].name, "安全規格");
    EXPECT_FALSE(goods[13].shown);
    EXPECT_EQ(goods[14].name, "產地");
    EXPECT_TRUE(goods[14].shown);
    EXPECT_EQ(masterdata::customerUserFields()[4].name, "等級");
}

// Of "3Q  " the two characters stay, the blank at 203 becomes '0' and the blank at 204 remains, so
// not every blank is filled. The blank at 395 becomes '0' too, and the '0' at 146 of string '5' is
// saved as '1'.
TEST(Settings, BlanksBecomeZerosAndAModeThatIsNotOfferedStays) {
    test::Office office;
    rt::Setting{'1', 201, 4}.set("3Q  ");
    rt::Setting{'1', 395}.set(" ");
    rt::Setting{'5', 146}.set("0");
    office.open("setmark").press("確定");
    office.open("advmark").press("確定");
    // Takes the messages of both saves away; this test does not look at them.
    office.messages();
    EXPECT_EQ(mark('1', 201, 4), "3Q0 ");
    EXPECT_EQ(mark('1', 395), "0");
    EXPECT_EQ(mark('5', 146), "1");
}

// A memory file written compactly by hand, just within what a start reads: a save that would write it larger is refused
// before it is written, so that the next start still reads it.
TEST(Settings, ASaveNeverWritesAMemoryFileThatTheNextStartRefuses) {
    test::Office office;
    QJsonObject stored = QJsonDocument::fromJson(office.read("sysinit.ovl")).object();
    // The key is stored empty first, so that its name and quotes are counted in the size. Each '0'
    // added afterwards takes one byte, which leaves the file exactly 100 bytes below the limit.
    stored["_xsysmarkj"] = "";
    const qsizetype room = os::largestSiteFile - QJsonDocument(stored).toJson(QJsonDocument::Compact).size();
    stored["_xsysmarkj"] = QString(room - 100, '0');
    const QByteArray full = QJsonDocument(stored).toJson(QJsonDocument::Compact);
    office.write("sysinit.ovl", full);
    // Shows that a file of this size is still accepted at a start, so the refusal below comes from
    // the save alone.
    office.restart();

    auto screen = office.open("settitle");
    screen.type("公司名稱", "永信工程").press("確定");
    const Said told = office.messages();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_THAT(told[0].toStdString(), HasSubstr("sysinit.ovl 寫入後會大於 4 MB,下次將無法啟動;檔案未改動"));
    EXPECT_TRUE(screen.isOpen());
    // A refused save must leave both sides as they were: the file byte for byte, and the title
    // that the running program holds.
    EXPECT_EQ(office.read("sysinit.ovl"), full);
    EXPECT_TRUE(rt::saved().title.trimmed().isEmpty());
    screen.press("放棄");
    office.restart();
}

TEST(Settings, QuittingKeepsOnlyTheCountersThatWereChanged) {
    test::Office office;
    const QByteArray before = office.read("sysinit.ovl");
    auto screen = office.open("setmark");
    // The number is taken after the screen has read the counters. Leaving must not put the older
    // value back, so the box that is only clicked may not be stored.
    EXPECT_EQ(quotation::numbering.take(), "Q00001"); // another clerk, while the screen is open
    screen.choose("年月日").click("quotno").click("ctmseqno").type("K00500").press("離開");

    EXPECT_FALSE(screen.isOpen());
    // A counter that was typed is kept although the screen is left without saving, while the date
    // format chosen with it is dropped and the memory file is not touched.
    EXPECT_EQ(rt::lastNumber(st::baseqno.ctmseqno), "K00500");
    EXPECT_EQ(rt::lastNumber(eg::egseqno.quotno), "Q00001");
    EXPECT_EQ(rt::dateFormat(), DateFormat::Roc);
    EXPECT_EQ(office.read("sysinit.ovl"), before);
}

TEST(Settings, WhatCannotBeWrittenIsNotShownAsSet) {
    test::Office office;
    auto screen = office.open("setmark");
    {
        // Writes to the counter table fail only inside this block. The box must then fall back to
        // the stored value, which is empty, instead of showing a number that was not kept.
        const test::FailingWrites failing(office.data(), eg::egseqno);
        screen.type("quotno", "Q00900");
    }
    EXPECT_EQ(office.messages().size(), 1);
    EXPECT_EQ(screen.text("quotno"), "");

    QFile::remove(office.path("sysinit.ovl"));
    // A folder with something in it now stands under the name of the memory file, so the file can
    // neither be opened for writing nor be put in its place.
    QDir().mkpath(office.path("sysinit.ovl/in the way"));
    screen.choose("日月年").press("確定");
    EXPECT_THAT(office.messages(), testing::ElementsAre(Not(systemSaved)));
    EXPECT_TRUE(screen.isOpen());
    EXPECT_EQ(rt::dateFormat(), DateFormat::Roc);
}

// A user record alone is not enough to turn on the login: the first save is refused and the
// setting stays '0'. Once AMY also has a row of rights, the same screen, still open, saves it as
// '1'.
TEST(Settings, TheLoginNeedsAUserWithRights) {
    test::Office office;
    office.store(db::Row(eg::usermark).set(eg::usermark.logno, "AMY"));
    auto screen = office.open("setmark");
    screen.choose("啟動密碼").press("確定");
    EXPECT_THAT(office.messages().join("").toStdString(), HasSubstr("尚未建立使用者"));
    EXPECT_TRUE(rt::setting::rightsControl.is('0'));

    office.store(admin::menuitem().front().set(eg::useritem.logno, "AMY"));
    screen.press("確定");
    EXPECT_EQ(office.messages(), Said{systemSaved});
    EXPECT_TRUE(rt::setting::rightsControl.is('1'));
}

TEST(Settings, ACancelledColourDialogBringsBackTheSavedColour) {
    test::Office office;
    // The handler is set before the button is pressed, because the dialog opens during the press.
    // An invalid colour stands for cancelling.
    const auto chooseColour = [&](test::Screen& screen, QColor colour) {
        office.whenDialog([colour](QWidget& window) {
            auto& dialog = dynamic_cast<QColorDialog&>(window);
            dialog.setCurrentColor(colour);
            colour.isValid() ? dialog.accept() : dialog.reject();
        });
        screen.press("更改顏色");
    };
    auto screen = office.open("setmark");
    chooseColour(screen, {1, 2, 3});
    screen.press("確定");
    // The colour is stored with red in the lowest byte, so red 1, green 2, blue 3 gives 0x030201.
    EXPECT_EQ(rt::saved().formColor, 0x030201);

    screen = office.open("setmark");
    // Red is accepted but not saved before the second dialog is cancelled. The cancel must go back
    // to the saved colour, not to the red chosen just before, and the save then stores the same
    // value again.
    chooseColour(screen, Qt::red);
    chooseColour(screen, {});
    screen.press("確定");
    EXPECT_EQ(rt::saved().formColor, 0x030201);
    office.messages();
}

/// Another workstation on the same program folder, in a process of its own, started now. When it is told to go on, it
/// types into a settings screen and presses 確定.
class OtherWorkstation {
public:
    // Waits until the other process says "started". By then it has read the settings and stands
    // waiting for its input, so whatever the test does before save() happens while the other still
    // holds the older values. Its error output appears among that of the test.
    OtherWorkstation(const test::Office& office, const QStringList& typing) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationDirPath() + "/settings_clerk",
                        QStringList{office.path()} + typing);
        EXPECT_TRUE(m_process.waitForReadyRead(60'000));
        EXPECT_EQ(m_process.readLine().trimmed(), "started");
    }
    // Ends the process even when a test stops before save(). Declared after the office in each
    // test, it is gone before the office is destroyed.
    ~OtherWorkstation() {
        m_process.kill();
        m_process.waitForFinished();
    }

    /// What it was told.
    Said save() {
        // Closing the channel is the end of input that the other waits for, so this can be done
        // only once per object. The answer is complete when the process has finished; "started"
        // was already read by the constructor and is not part of it.
        m_process.closeWriteChannel();
        EXPECT_TRUE(m_process.waitForFinished(60'000));
        EXPECT_EQ(m_process.exitCode(), 0);
        return QString(m_process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QProcess m_process;
};

// Each way first gets ready, then another process saves the company title, and only then does this
// process save its own change. Both must be there afterwards, at once and after a restart. A save
// that wrote back everything it had read at the beginning would lose the title.
TEST(Settings, EachWayOfSavingKeepsWhatAnotherWorkstationSavedSince) {
    const QString versionRecorded = "版本已更新為" + rt::programVersion;
    const struct {
        QString name;
        std::function<std::optional<test::Screen>(test::Office&)> before; ///< the screen that stands open meanwhile
        // The screen is empty for the version record, which is saved without one, so that entry
        // must not use it.
        std::function<void(test::Office&, std::optional<test::Screen>&)> change;
        Said said;
        std::function<bool()> changed;
    } ways[] = {
        {"setmark", [](test::Office& office) { return office.open("setmark"); },
         [](test::Office&, auto& screen) { screen->type("[05]數量小數", "1").press("確定"); }, Said{systemSaved},
         [] { return rt::decimals().quantity == 1; }},
        {"advmark", [](test::Office& office) { return office.open("advmark"); },
         [](test::Office&, auto& screen) { screen->type("母幣別", "USD").press("確定"); }, Said{modulesSaved},
         [] { return mark('4', 18, 3) == "USD"; }},
        {"zqtool", [](test::Office& office) { return office.open("zqtool"); },
         [](test::Office&, auto& screen) { screen->type("1\n250\n1\n").type("\n"); }, Said{"參數設定完成"},
         [] { return rt::decimals().quantity == 1; }},
        {"version record",
         [](test::Office& office) {
             // An older version is recorded before the other workstation starts, so that there is
             // an update to offer; the question is then answered with yes.
             rt::changeSettings([] { rt::saved().oldVersion = "06.00.0001"; });
             office.answer(rt::Answer::Yes);
             return std::nullopt;
         },
         [](test::Office&, auto&) { shell::offerUpdate([] { return true; }); },
         Said{"請確認已先作備份及所有使用者已離線,是否繼續", versionRecorded},
         [] { return rt::saved().oldVersion == rt::programVersion; }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name.toStdString());
        test::Office office;
        std::optional<test::Screen> screen = way.before(office);
        // Started after the preparation, so it reads what that stored, and this process has its
        // own screen open before the title is changed.
        OtherWorkstation other(office, {"settitle", "公司名稱", "永信工程"});
        EXPECT_EQ(other.save(), Said{"更新完成"});

        way.change(office, screen);
        EXPECT_EQ(office.messages(), way.said);
        EXPECT_TRUE(way.changed());
        // The next screen to open already shows the title of the other workstation, without a
        // restart.
        EXPECT_EQ(office.open("settitle").text("公司名稱"), "永信工程") << "what another saved, at the next screen";
        office.screen("settitle").press("放棄");

        office.restart();
        EXPECT_EQ(rt::saved().title.trimmed(), "永信工程");
        EXPECT_TRUE(way.changed());
    }
}

// Both change the quantity decimals, and each also changes a field that the other leaves alone.
// The conflict refuses the whole save, yet pressing again goes through: it stores 1 and 4 from
// this screen and keeps the folder that only the other changed.
TEST(Settings, AFieldThatAnotherWorkstationChangedSinceIsRefusedByItsCaption) {
    test::Office office;
    auto screen = office.open("setmark");
    OtherWorkstation other(office, {"setmark", "[05]數量小數", "3", "[04]暫存目錄", "tmp2"});
    EXPECT_EQ(other.save(), Said{systemSaved});

    screen.type("[05]數量小數", "1").type("[06]單價小數", "4").press("確定");
    const Said told = office.messages();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_THAT(told[0].toStdString(), testing::StartsWith("另一工作站已將數量小數改為「3」。"));
    EXPECT_TRUE(screen.isOpen());
    // Parsed afresh from the file, since the memory of this process would not show what is really
    // stored.
    const rt::Memory stored = rt::Memory::parse(office.read("sysinit.ovl"));
    EXPECT_EQ(stored.text(rt::setting::quantityDecimals), "3");
    EXPECT_EQ(stored.text(rt::setting::priceDecimals), "2") << "nothing of the refused save is stored";

    screen.press("確定");
    EXPECT_EQ(office.messages(), Said{systemSaved}) << "saving again stores what the screen shows";
    EXPECT_FALSE(screen.isOpen());

    office.restart();
    EXPECT_EQ(rt::decimals().quantity, 1);
    EXPECT_EQ(rt::decimals().price, 4);
    EXPECT_EQ(rt::saved().tempPath, "tmp2\\") << "what the other changed and this screen did not";
}

// A setting of several characters is one value: of two workstations that changed different characters of it, the later
// is refused, and nothing stores a value that neither typed.
TEST(Settings, ASettingThatAnotherWorkstationChangedInOtherCharactersIsRefusedWhole) {
    test::Office office;
    auto screen = office.open("advmark");
    OtherWorkstation other(office, {"advmark", "母幣別", "USD"});
    EXPECT_EQ(other.save(), Said{modulesSaved});

    screen.type("母幣別", "NTX").press("確定");
    const Said told = office.messages();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_THAT(told[0].toStdString(), testing::StartsWith("另一工作站已將母幣別改為「USD」。"));
    EXPECT_EQ(rt::Memory::parse(office.read("sysinit.ovl")).text({'4', 18, 3}), "USD");

    // After the refusal has named the other value, saving again stores NTX over USD on purpose.
    screen.press("確定");
    EXPECT_EQ(office.messages(), Said{modulesSaved});
    office.restart();
    EXPECT_EQ(mark('4', 18, 3), "NTX");
}

TEST(ModuleSettings, PurchasingAndSalesShareCurrencyAndMatching) {
    test::Office office;
    // The argument is the number of the page counted from 1, so 11 opens the tab with index 10.
    auto screen = office.open("advmark", {11});
    EXPECT_EQ(screen.form().findChild<QTabWidget*>()->currentIndex(), 10);
    screen.type("[02]銷貨", "2").type("[03]單據明細輸入時,貨品比對的方式", "2").type("[11]庫存不足是否出貨", "2");
    // On this page a blank does not replace the currency: after the change to the purchasing page
    // USD is shown again, and it is USD that is saved.
    screen.type("母幣別", "USD").type("母幣別", " ").press("進貨精靈");
    EXPECT_EQ(screen.text("母幣別"), "USD");
    screen.press("確定");
    EXPECT_EQ(mark('4', 11, 3), "101");
    EXPECT_EQ(mark('4', 18, 3), "USD");
    EXPECT_EQ(mark('4', 32, 3), "001");

    // Opened at page 9, the same caption does accept a blank, which is stored as three blanks.
    office.open("advmark", {9}).type("母幣別", " ").press("確定");
    EXPECT_EQ(mark('4', 18, 3), "   ");
    office.messages();
}

/// An SMS gateway on loopback, which the program is told to use. It answers in HTTP/1.0, to the close.
struct Gateway : test::WebServer {
    Gateway() {
        rt::setConfiguration("sms/host", "127.0.0.1");
        rt::setConfiguration("sms/port", QString::number(port()));
        // The answer is put together when a request arrives, so a test can change status and body
        // between two queries. The function refers to this object, which must therefore stay where
        // it was made.
        meet = [this](QTcpSocket& socket) { answer("HTTP/1.0 " + status + "\r\n\r\n" + body)(socket); };
    }

    QByteArray status = "200 OK";
    QByteArray body = "AccountPoint=152\r\n";
};

TEST(ModuleSettings, TheBalanceIsAskedWithTheSavedAccountWhosePasswordIsEncrypted) {
    test::Office office;
    Gateway gateway;
    office.open("advmark", {3}).type("[03]簡訊帳號", "a&b=一").type("簡訊密碼", "Secret +#%41").press("確定");
    EXPECT_THAT((office.read("sysinit.ovl") + office.read("quentrel.ini")).toStdString(), Not(HasSubstr("Secret")));
    // Saves once more with the password untouched. The request below still has to carry the
    // password as typed, so this save may neither encrypt it twice nor empty it.
    office.open("advmark").press("確定");
    office.messages();

    auto screen = office.open("advmark", {3});
    // A script must not get at the password. An empty value joined to a property that does not
    // exist gives "undefined"; a readable value would stand in front of that word.
    EXPECT_EQ(rt::runCommand("box.value + box.Text1", {{"box", &screen.control("簡訊密碼")}}), "undefined");
    // The account typed here is not saved, so the query must still go out with the earlier one.
    screen.type("[03]簡訊帳號", "unsaved").press("簡訊餘額查詢");
    EXPECT_EQ(office.messages(), Said{"目前簡訊剩餘152通"});
    // Text is sent as Big5 bytes, with reserved characters escaped: 一 becomes %A4%40 and a blank
    // %20. The percent sign is escaped as well, so a typed %41 goes out as %2541 and is not read
    // as the letter A.
    EXPECT_EQ(gateway.requestLines(),
              QStringList{"GET /SmQueryGet.asp?username=a%26b%3D%A4%40&password=Secret%20%2B%23%2541 HTTP/1.1"});
}

TEST(ModuleSettings, ABalanceThatCannotBeHad) {
    test::Office office;
    const Said failed{"查詢簡訊主機失敗,請檢查是否可上網或是稍候再查詢"};
    const auto said = [&] { return rt::querysms(), office.messages(); };
    EXPECT_EQ(said(), failed) << "no host is set";

    Gateway gateway;
    // This answer arrives properly but gives no balance, and nothing is said, although its text
    // contains "AccountPoint=1". With status 500 the same body counts as a failure.
    gateway.body = "statuscode=e\r\nNoAccountPoint=1";
    EXPECT_EQ(said(), Said{});
    gateway.status = "500 Broken";
    EXPECT_EQ(said(), failed);
    gateway.stop();
    EXPECT_EQ(said(), failed);
    // With this provider nothing is said even though the gateway has stopped, where the line
    // before still reported a failure.
    rt::setting::smsProvider.set("1");
    EXPECT_EQ(said(), Said{});
}

TEST(ModuleSettings, TheBalanceIsShownAsANumberOnlyOrSaidToBeNone) {
    test::Office office;
    Gateway gateway;
    const Said none{"簡訊主機的回覆不是簡訊餘額,請稍候再查詢"};
    // The number ends at the first character that cannot belong to it, and tags around it are
    // passed over. No digits, a lone minus sign or sixteen digits count as no balance. The bodies
    // of about 8 to 10 MB must give the same answers; a scan that began again at every '<' would
    // take time with the square of their length.
    const std::pair<QByteArray, Said> cases[] = {
        {"AccountPoint=" + QByteArray(10 << 20, '='), none},
        {"AccountPoint=" + QByteArray(16, '9'), none},
        {"AccountPoint=\r\n", none},
        {"AccountPoint=-\r\n", none},
        {"AccountPoint=152&statuscode=0", {"目前簡訊剩餘152通"}},
        {"AccountPoint=152;", {"目前簡訊剩餘152通"}},
        {"AccountPoint=152" + QByteArray(10 << 20, 'x'), {"目前簡訊剩餘152通"}},
        {"AccountPoint=152,statuscode=0", {"目前簡訊剩餘152通"}},
        {"<b>AccountPoint=</b>" + QByteArray(10 << 20, '<') + ">152", {"目前簡訊剩餘152通"}},
        {"<p>AccountPoint=<i>7</i></p>" + QByteArray("<br>").repeated(2 << 20), {"目前簡訊剩餘7通"}},
        {"<html><body>AccountPoint= 152 <br>statuscode=0</body></html>", {"目前簡訊剩餘152通"}},
        {"statuscode=0\r\nAccountPoint=-3\r\nmore=1\r\n", {"目前簡訊剩餘-3通"}},
    };
    for (const auto& [body, said] : cases) {
        gateway.body = body;
        rt::querysms();
        // Only the first 40 bytes name the case, which keeps megabytes out of a failure report.
        EXPECT_EQ(office.messages(), said) << body.left(40).toStdString();
    }
}

TEST(ModuleSettings, TheBalanceIsAskedOnceWhateverTheGatewayDoesWithTheConnection) {
    test::Office office;
    Gateway gateway;
    const auto said = [&] { return rt::querysms(), office.messages(); };

    gateway.meet = test::WebServer::closeUnanswered();
    EXPECT_EQ(said(), Said{"查詢簡訊主機失敗,請檢查是否可上網或是稍候再查詢"});
    // Even rounds answer after the server has shut its reading side, odd rounds answer plainly.
    // Both must give the balance at the first attempt.
    for (int i = 0; i < 10; ++i) {
        gateway.meet =
            i % 2 ? test::WebServer::answer("HTTP/1.0 200 OK\r\n\r\nAccountPoint=152\r\n")
                  : test::WebServer::answerAfterShuttingItsReading("HTTP/1.0 200 OK\r\n\r\nAccountPoint=152\r\n");
        EXPECT_EQ(said(), Said{"目前簡訊剩餘152通"});
    }
    // Leaves time for a repeated request to arrive late, so that it would be counted. One
    // unanswered query and ten answered ones make 11.
    QTest::qWait(100);
    EXPECT_EQ(gateway.requests.size(), 11);
    EXPECT_EQ(gateway.connections, 11);
}

TEST(CompanyTitle, IsSavedPaddedAndShownInTheAboutBoxWithoutBlanks) {
    test::Office office;
    office.open("settitle").type("公司名稱", "別家").press("放棄");
    EXPECT_EQ(office.open("settitle").text("公司名稱"), "");
    office.screen("settitle")
        .type("公司名稱", "永 信 工程")
        .type("英文地址", "1 Main Rd.")
        .type("Taipei")
        .press("確定");
    EXPECT_EQ(office.messages(), Said{"更新完成"});

    office.restart();
    // The blanks inside the title are stored as typed and the end is padded to 60. The about box
    // then drops both kinds of blank.
    EXPECT_EQ(rt::saved().title, big5::padRight(u"永 信 工程", 60));
    EXPECT_EQ(rt::saved().englishAddress2.trimmed(), "Taipei");
    EXPECT_EQ(office.open("versview").text("本軟體使用授權于"), "永信工程");
}

TEST(AboutBox, FollowsTheMarkerFiles) {
    test::Office office;
    auto about = office.open("versview");
    EXPECT_EQ(about.text("軟體名稱"), "Quentrel工程估價管理系統[dor]");
    EXPECT_FALSE(about.shows("調整劃面"));
    about.key(Qt::Key_Escape);

    // Both files are empty, so it is their presence that counts. The box is opened again because
    // the one before was built without them.
    office.write("odm.ini", "");
    office.write("sysinit.set", "");
    about = office.open("versview");
    EXPECT_EQ(about.form().windowTitle(), "關於ERP系統");
    EXPECT_EQ(about.text("軟體名稱"), "工程估價管理系統[dor]");
    about.press("調整劃面");
    EXPECT_EQ(office.messages(), Said{"欄位名稱調整檔(prg\\scr_versview.js),不存在"});
}

} // namespace
