#include "runtime/mail.h"
#include "runtime/services.h"
#include "support/folder/folder.h"

#include <QHostAddress>

using testing::HasSubstr;

namespace {

/// A desktop whose only programs are those that the test installs.
struct Services : testing::Test, test::ProgramFolder {
    Services() {
        qputenv("PATH", path("bin").toLocal8Bit());
        qputenv("HOME", path().toLocal8Bit());
    }
    ~Services() override {
        qputenv("PATH", searchPath);
        qputenv("HOME", home);
    }

    /// The program notes its arguments and then runs `commands`.
    void install(const QString& name, const QByteArray& commands = {}) {
        const QString file = write("bin/" + name, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$0.log\"\n" + commands);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ExeOwner);
    }
    Said argumentsOf(const QString& name) { return QString(read("bin/" + name + ".log")).trimmed().split('\n'); }

    const QByteArray searchPath = qgetenv("PATH");
    const QByteArray home = qgetenv("HOME");
};

} // namespace

TEST_F(Services, ThoseThatAreAbsentSaySo) {
    write("ring.wav", "x");
    EXPECT_FALSE(rt::bellbox("ring.wav"));
    EXPECT_FALSE(rt::decl_activekb());
    EXPECT_FALSE(rt::genlnk("Quentrel", "run", "", ""));
    EXPECT_THROW(rt::zqmail(), Error);
    install("xdg-email", "exit 3");
    EXPECT_THROW(rt::zqmail(), Error);

    rt::FaxLine fax;
    EXPECT_EQ(fax.MSFaxon(), -1);
    EXPECT_EQ(fax.MSFaxSetdoc(""), -2);
    EXPECT_EQ(fax.MSFaxsend("王先生", ""), -3);
    EXPECT_EQ(fax.MSFaxsend("王先生", "021234"), -3);
    EXPECT_EQ(messages(), (Said{"未設定傳真文件檔!", "未設定傳真號碼!"}));
}

TEST_F(Services, NoTypedTextBecomesAnOptionOfTheMailClient) {
    install("xdg-email");
    rt::zqmail("--attach=/etc/passwd?x@y", "a&cc=b", " ", write("估價 單.pdf", "x"));
    EXPECT_EQ(argumentsOf("xdg-email"), (Said{"--utf8", "--attach", path("估價 單.pdf"),
                                              "mailto:--attach%3D%2Fetc%2Fpasswd%3Fx@y?subject=a%26cc%3Db"}));
    EXPECT_THROW(rt::zqmail("a@b\nc@d"), Error);
}

TEST_F(Services, AFaxIsHandedToTheServer) {
    install("faxstat");
    install("sendfax", "echo 'request id is 42 (group id 41) for host faxhost (1 file)'");
    rt::FaxLine fax;
    EXPECT_EQ(fax.MSFaxon("faxhost # amy"), 1);
    EXPECT_EQ(fax.MSFaxSetdoc(write("quot.pdf", "x")), 2);
    EXPECT_EQ(fax.MSFaxsend("Wang", "021234"), 3);
    EXPECT_EQ(fax.jobNumber(), 42);
    EXPECT_EQ(argumentsOf("sendfax"), (Said{"-n", "-h", "faxhost", "-d", "Wang@021234", path("quot.pdf")}));
}

TEST_F(Services, TheChineseKeyboardEndsUpActive) {
    install("fcitx5-remote");
    rt::setting::keyboardLayouts.set("!");
    rt::saveSettings();
    restart();
    EXPECT_EQ(argumentsOf("fcitx5-remote"), (Said{"-c", "-o"}));
}

TEST_F(Services, AShortcutLandsOnTheDesktop) {
    QDir().mkpath(path("Desktop"));
    EXPECT_TRUE(rt::genlnk("估價", "/opt/my $firm/run", "", "\\opt"));
    EXPECT_THAT(read("Desktop/估價.desktop").toStdString(), HasSubstr("Exec=\"/opt/my \\\\$firm/run\"\nPath=/opt\n"));
    EXPECT_FALSE(rt::genlnk("../估價", "run", "", ""));
}

TEST_F(Services, ChartsOfEveryKindOrOfOne) {
    const db::Table& sales =
        db::Table::adHoc("sales", {{"month", db::Type::Text, 6}, {"amount", db::Type::Number, 9, 1}});
    const db::Rows rows{{sales, 1, {"一月", 12.6_d}}, {sales, 2, {"二月", -3}}};
    EXPECT_EQ(rt::Gengraph(rows, "月份", "month", {"amount"}).size(), 2u);

    const std::vector<rt::Chart> charts = rt::Gengraph(rows, "月份", "month", {"amount", "amount+amount"}, 2);
    ASSERT_EQ(charts.size(), 1u);
    EXPECT_EQ(charts[0].dataSheet, " \t月份\r\n一月\t13\t25\r\n二月\t-3\t-6\r\n");
    EXPECT_THAT(charts[0].picture.toStdString(), testing::AllOf(HasSubstr("<polyline"), HasSubstr("二月")));
}

TEST(Workstation, NamesItsSystemAndAddress) {
    EXPECT_TRUE(rt::getOS("WINDOWS 6.01", false).startsWith("WIN7 ("));
    EXPECT_TRUE(rt::getOS("WINDOWS 6.01", true).startsWith("WIN2008R2 ("));
    EXPECT_TRUE(rt::getOS("LINUX 6.01", false).startsWith("(Unknown) ("));
    const QHostAddress address(rt::GetLoIp());
    EXPECT_TRUE(rt::GetLoIp() == "!!!!" || (address.toIPv4Address() != 0 && !address.isLoopback()));
}

TEST(Workstation, KnowsARemoteDesktop) {
    const std::optional<QByteArray> display =
        qEnvironmentVariableIsSet("DISPLAY") ? std::optional(qgetenv("DISPLAY")) : std::nullopt;
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"DISPLAY", ":0", false},          {"DISPLAY", "unix:1", false}, {"DISPLAY", "office-pc:0", true},
        {"DISPLAY", "localhost:10", true}, {"XRDP_SESSION", "1", true},  {"VNCDESKTOP", "pc:1", true},
    };
    for (const auto& [name, value, remote] : cases) {
        for (const char* mark : {"XRDP_SESSION", "X2GO_SESSION", "VNCDESKTOP"})
            qunsetenv(mark);
        qputenv("DISPLAY", ":0");
        qputenv(name, value);
        EXPECT_EQ(rt::ISTS(), remote) << name << '=' << value;
    }
    for (const char* mark : {"XRDP_SESSION", "VNCDESKTOP"})
        qunsetenv(mark);
    display ? qputenv("DISPLAY", *display) : qunsetenv("DISPLAY");
}
