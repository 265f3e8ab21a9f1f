// The service console, typed into as its user would.
#include "support/office/office.h"
#include "support/server/server.h"

namespace {

const QString menuPrompt = "功能選擇<0->K>:";

class Console : public testing::Test {
protected:
    test::Office office;
    test::Screen screen = office.open("zqtool");
};

TEST_F(Console, SetsOneCharacterAndSavesIt) {
    // The stored text is there to be kept: the later 2, 2 and empty line leave it as it is, and
    // get2mark(1, 4) still reads it after the restart.
    rt::Setting{'2', 1, 4}.set("產地");
    // Neither 401 nor 0 leads to a save; 202 does. It is the second of the four characters read
    // from 201 on, hence the E in "0E0C". Reading messages() also empties the list, so each check
    // sees what came since the last one.
    screen.type("1\n401\n0\n202\n");
    EXPECT_EQ(screen.text("改為:"), "Q");
    screen.type("E\n").type("2\n2\n\n").type("k\nd\nz\n");
    EXPECT_EQ(office.messages(), (Said{"參數設定完成", "參數設定完成", "頁數選擇設定完成"}));

    screen.type("a\n97\n!\n");
    EXPECT_EQ(office.messages(), Said{"參數設定完成"});
    EXPECT_EQ(screen.focused(), "function select<0->K>:");
    EXPECT_FALSE(screen.type("\n").isOpen());

    office.restart();
    EXPECT_EQ(rt::getmark(201, 4), "0E0C");
    EXPECT_EQ(rt::get2mark(1, 4), "產地");
    EXPECT_TRUE(rt::setting::askPageRange.is('1'));
    EXPECT_TRUE(rt::english());
}

TEST_F(Console, SetsTextsAndCutsNone) {
    const QString address(60, u'a');
    rt::saved().address = address;
    const QString string0 = *rt::textGlobal("_xsysmark0"); // begins with blanks
    rt::user().password = "secret";
    // The blanks around the title are dropped on saving, while an empty answer keeps the old text
    // whole: all 60 characters of the address and the leading blanks of _xsysmark0.
    screen.type("b\n_XTITLE\n 永信 \n").type("b\n_xaddress\n\n").type("b\n_xsysmark0\n\n").type("g\n/var/tmp\n");
    screen.type("b\n_xnowpwd\n");
    EXPECT_EQ(office.messages(), (Said{"變數設定完成", "變數設定完成", "變數設定完成", "暫存檔路徑設定完成",
                                       "沒有這個文字變數:_xnowpwd"}));
    EXPECT_FALSE(screen.type("b\n\n").isOpen());

    office.restart();
    EXPECT_EQ(rt::saved().title, "永信");
    EXPECT_EQ(rt::saved().address, address);
    EXPECT_EQ(*rt::textGlobal("_xsysmark0"), string0);
    EXPECT_EQ(rt::saved().tempPath, "/var/tmp");
}

TEST_F(Console, RunsCommandsThatShareTheirVariables) {
    screen.type("c\nvar n = 6\n").type("nonsense(\n");
    EXPECT_EQ(office.messages().size(), 1);
    // The 6 set by the first command is still there after the faulty one. 'S' + 42 is shown as 42,
    // without its S, and the empty line runs the command again, which gives the second 42.
    screen.type("msgbox('S' + n * 7)\n").type("\n");
    EXPECT_EQ(office.messages(), (Said{"42", "42"}));
    EXPECT_EQ(screen.key(Qt::Key_Delete).type("\n").focused(), menuPrompt);
}

TEST_F(Console, TestsAServerConnection) {
    if (test::connectToServer()) {
        const QString server = test::serverName();
        screen.type("j\n").control("Server:").setValue(server); // a socket folder may be longer than can be typed
        screen.type("\npostgres\nquentrel\n\n");
        EXPECT_EQ(office.messages(), Said{"通道測試成功"});
    }
    screen.type("j\n/nowhere\n\nsa\nx;y\n");
    EXPECT_EQ(office.messages(), Said{"通道無法建立,測試失敗"});
    EXPECT_LT(rt::connectionId(), 0);
    EXPECT_FALSE(screen.type("j\n\n\n\n\n").isOpen());
}

} // namespace
