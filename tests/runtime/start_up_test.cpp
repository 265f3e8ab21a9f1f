#include "data/catalogs.h"
#include "platform/core/big5.h"
#include "platform/os/files.h"
#include "platform/os/secrets.h"
#include "runtime/configuration.h"
#include "runtime/log.h"
#include "runtime/memory_file.h"
#include "runtime/setting_changes.h"
#include "runtime/site_copies.h"
#include "runtime/temporary.h"
#include "support/folder/folder.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <thread>

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

struct StartUp : testing::Test, test::ProgramFolder {};

TEST_F(StartUp, AnEmptyFolderBecomesAWorkingInstallation) {
    const QTemporaryDir empty;
    ASSERT_TRUE(rt::init(rt::Load::StartUp, {.folder = empty.path()}));

    for (const char* name : {"sysinit.ovl", "data/quentrel.sqlite", "temp", "upd", "bak", "jpg", "prg", "rpt"})
        EXPECT_TRUE(QFile::exists(empty.filePath(name))) << name;
    for (const db::Catalog* catalog : data::catalogs())
        for (const db::Table* table : catalog->tables)
            EXPECT_TRUE(rt::database().hasTable(*table)) << table->name().toStdString();
    EXPECT_EQ(rt::saved().program.mid(2), rt::programCode);
    EXPECT_EQ(rt::getmark(201, 8), "0Q0C0G0K");
    EXPECT_EQ(rt::getnmark("4", 18, 3), "NTD");
    EXPECT_EQ(rt::decimals().price, 2);

    std::vector<int> importColumns;
    for (int position = 209; position < 245; position += 3)
        importColumns.push_back(rt::Setting{'1', position, 3}.number());
    EXPECT_THAT(importColumns, testing::ElementsAre(1, 12, 13, 6, 19, 120, 139, 13, 152, 13, 165, 50));
}

TEST_F(StartUp, TheShippedMemoryFileIsReadyForWorkByteForByte) {
    const QTemporaryDir empty;
    ASSERT_TRUE(rt::init(rt::Load::StartUp, {.folder = empty.path()}));
    QFile file(empty.filePath("sysinit.ovl"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    // As the positions count: in the bytes of the Big5 text.
    const auto bytes = [&](const char* name, int position, int length) {
        return big5::encode(stored[name].toString()).mid(position - 1, length).toStdString();
    };
    EXPECT_EQ(stored["_xprogram"].toString().mid(2), rt::programCode);
    EXPECT_EQ(stored["_xoldverno"].toString(), rt::programVersion);
    EXPECT_FALSE(stored.contains("_xnowpwd"));

    for (const int position : {26, 31, 40, 104, 105})
        EXPECT_EQ(bytes("_xsysmark", position, 1), "0") << position;
    EXPECT_EQ(bytes("_xsysmark", 253, 30), std::string(30, '0'));
    EXPECT_EQ(bytes("_xsysmark", 201, 8), "0Q0C0G0K");
    EXPECT_EQ(bytes("_xsysmark", 250, 3), "220");
    EXPECT_EQ(bytes("_xsysmark", 395, 2), "44");
    EXPECT_EQ(bytes("_xsysmark4", 18, 3), "NTD");
    // Every kind of document is serial and begins with a letter of its own.
    const std::pair<const char*, int> numberings[] = {
        {"_xsysmark", 201}, {"_xsysmark", 203}, {"_xsysmark", 205},  {"_xsysmark", 207}, {"_xsysmark4", 2},
        {"_xsysmark4", 4},  {"_xsysmark4", 21}, {"_xsysmark4", 23},  {"_xsysmark4", 36}, {"_xsysmark4", 38},
        {"_xsysmark5", 49}, {"_xsysmark5", 97}, {"_xsysmark5", 100},
    };
    std::set<std::string> letters;
    for (const auto& [name, position] : numberings) {
        const std::string modeAndLetter = bytes(name, position, 2);
        EXPECT_THAT(modeAndLetter, testing::MatchesRegex("0[A-Z]")) << name << '/' << position;
        letters.insert(modeAndLetter);
    }
    EXPECT_EQ(letters.size(), std::size(numberings));

    // Names of fields and prices, the pictures' folder, the telephone host's folder, the extension and the SMS account.
    const std::tuple<const char*, int, int> blankRuns[] = {
        {"_xsysmark", 283, 112}, {"_xsysmark2", 1, 128}, {"_xsysmark2", 135, 40}, {"_xsysmark2", 177, 10},
        {"_xsysmark0", 1, 60},   {"_xsysmark5", 2, 40},  {"_xsysmark5", 43, 5},   {"_xsysmark5", 53, 20},
    };
    for (const auto& [name, position, length] : blankRuns)
        EXPECT_EQ(bytes(name, position, length), std::string(length, ' ')) << name << '/' << position;
}

TEST_F(StartUp, SavedSettingsComeBackButNeverThePassword) {
    rt::Setting{'2', 177, 2}.set("盤");
    rt::saved().title = "大同\"水電\"";
    rt::user() = {.code = "AMY", .password = "hush-hush"};
    rt::setRights(3, 1, "0111111111");
    rt::saveSettings();
    rt::setting::englishTexts.set("!");

    restart();
    EXPECT_EQ(rt::get2mark(177, 2), "盤");
    EXPECT_EQ(rt::saved().title, "大同\"水電\"");
    EXPECT_FALSE(rt::english());
    EXPECT_EQ(rt::userCode(), "");
    EXPECT_FALSE(rt::rights(3, 1));
    EXPECT_THAT(read("sysinit.ovl").toStdString(), Not(HasSubstr("hush")));
}

TEST_F(StartUp, FillsOutWhatTheMemoryFileLacks) {
    write("sysinit.ovl", R"({"_xsysmark": ")" + QByteArray(520, '7') + R"(", "_xsysmark2": " ", "_xsysmarkb": "123",
                             "_xformrgb": "red", "_xother": 1})");
    restart();
    EXPECT_EQ(rt::getmark(499, 5), "77");
    EXPECT_EQ(rt::getmark(501, 1), "");
    EXPECT_EQ(rt::get2mark(399, 4), "00  ");
    EXPECT_EQ(rt::getnmark("A", 499, 9), "00");
    EXPECT_EQ(rt::getnmark(" b ", 2, 40), "23");
    EXPECT_TRUE((rt::Setting{'b', 40}.is(' ')));
    EXPECT_EQ(rt::getnmark("", 31, 1), "7");
    EXPECT_EQ(rt::getnmark("z", 1, 1) + rt::getmark(0, 1), "");
    EXPECT_EQ(rt::dateFormat(), DateFormat::Roc);
    EXPECT_EQ(rt::saved().formColor, 14215660);
    EXPECT_EQ(rt::saved().edition, "DBF");
}

TEST_F(StartUp, ADamagedMemoryFileIsReportedAndKept) {
    for (const QByteArray& damaged :
         {read("sysinit.ovl").left(900), QByteArray(), QByteArray("[]"), QByteArray(R"({"_xsysmark": 5})")}) {
        write("sysinit.ovl", damaged);
        EXPECT_THAT([this] { restart(); }, testing::ThrowsMessage<Error>(HasSubstr("sysinit.ovl 已損毀")));
        EXPECT_EQ(read("sysinit.ovl"), damaged);
    }
}

TEST_F(StartUp, MarkerFiles) {
    write("VIPID.KEY", "");
    restart();
    EXPECT_TRUE(rt::setting::dealerPictures.is('1'));

    const QString marker = write("sysinit.exe", "");
    QString seen;
    EXPECT_FALSE(rt::init(rt::Load::StartUp, {path(), [&] { seen = rt::getmark(202, 1); }}));
    EXPECT_EQ(seen, "Q");
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(StartUp, TheWorkingDateIsRenewedWhenAScreenOpens) {
    QDateTime clock({2024, 6, 15}, {23, 59});
    rt::init(rt::Load::StartUp, {.folder = path(), .clock = [&] { return clock; }});
    clock = clock.addSecs(120);
    EXPECT_EQ(rt::today(), QDate(2024, 6, 15));
    rt::init(rt::Load::Workspace);
    EXPECT_EQ(rt::today(), QDate(2024, 6, 16));
}

TEST_F(StartUp, ShippedFilesAreCopiedOutButNeverOverASitesOwn) {
    const QStringList shipped = QDir(rt::shippedPath("prg")).entryList(QDir::Files);
    ASSERT_FALSE(shipped.isEmpty());
    const QString file = "prg/" + shipped.front();
    const QByteArray original = read(file);

    write(file, "// ours");
    restart();
    EXPECT_EQ(read(file), "// ours");

    QFile::remove(path(file));
    restart();
    EXPECT_EQ(read(file), original);
    EXPECT_TRUE(QFileInfo(path(file)).permission(QFile::WriteOwner));
}

TEST_F(StartUp, AnUpdateMendsTheCopiesThatTheSiteNeverChangedAndKeepsAndTellsOnceOfItsOwn) {
    // A folder that the program before the manifest made: a layout as that program shipped it, one that the site
    // edited, and a script of its own.
    for (const char* manifest : {"rpt/shipped.txt", "prg/shipped.txt"})
        ASSERT_TRUE(QFile::remove(path(manifest)));
    const QByteArray older = os::readFile(test::sourcePath("tests/runtime/fixtures/older/rpdaysis.json"));
    ASSERT_NE(older, os::readFile(rt::shippedPath("rpt/rpdaysis.json")));
    write("rpt/rpdaysis.json", older);
    ASSERT_TRUE(QFile::remove(path("rpt/rpdaysig.json")));
    write("rpt/RPDAYSIG.json", R"({"title": "本站的付款明細"})");
    const QString script = "prg/" + QDir(rt::shippedPath("prg")).entryList(QDir::Files).front();
    write(script, "// ours");
    rt::setting::logging.set("1");
    rt::saveSettings();
    const auto logged = [] {
        QStringList remarks;
        for (const db::Row& row : rt::database().rows(db::from(rt::syszqlog)))
            remarks << row[rt::syszqlog.rem];
        return remarks;
    };

    restart();
    EXPECT_EQ(read("rpt/rpdaysis.json"), os::readFile(rt::shippedPath("rpt/rpdaysis.json")));
    EXPECT_EQ(read("rpt/RPDAYSIG.json"), R"({"title": "本站的付款明細"})");
    EXPECT_EQ(read(script), "// ours");
    ASSERT_EQ(logged().size(), 1);
    EXPECT_THAT(logged()[0].toStdString(),
                AllOf(HasSubstr("rpt/RPDAYSIG.json"), HasSubstr(script.toStdString()), Not(HasSubstr("rpdaysis"))));
    const QString edited = "prg\\" + script.mid(4);
    EXPECT_EQ(rt::differingSiteCopies({"rpt/rpdaysis.json", "rpt/rpdaysig.json", edited, "rpt/nowhere.json"}),
              (QStringList{"rpt/rpdaysig.json", edited}));

    // What a later program finds: a copy as this one gave it follows that program, and the site's own are not told
    // again.
    const QByteArray given = "{\"title\": \"as given\"}";
    write("rpt/rpquot.json", given);
    write("rpt/shipped.txt", read("rpt/shipped.txt")
                                 .replace(QCryptographicHash::hash(os::readFile(rt::shippedPath("rpt/rpquot.json")),
                                                                   QCryptographicHash::Sha256)
                                              .toHex(),
                                          QCryptographicHash::hash(given, QCryptographicHash::Sha256).toHex()));
    restart();
    EXPECT_EQ(read("rpt/rpquot.json"), os::readFile(rt::shippedPath("rpt/rpquot.json")));
    EXPECT_EQ(logged().size(), 1);
}

TEST_F(StartUp, PathsTakeBackslashesAnyCaseAndTheSearchPath) {
    const QString logo = write("jpg/Site/Logo.JPG", "x");
    const QString onDrive = write("drives/Z/cti/fstatus.dbf", "x");
    EXPECT_EQ(rt::resolvePath("JPG\\site\\logo.jpg "), logo);
    EXPECT_EQ(rt::resolvePath("site\\logo.jpg"), logo);
    EXPECT_EQ(rt::resolvePath(logo.toUpper()), logo);
    EXPECT_EQ(rt::resolvePath("z:\\CTI\\FSTATUS.DBF"), onDrive);
    EXPECT_EQ(rt::resolvePath("UPD\\New.csv"), path("upd/New.csv"));
    EXPECT_EQ(rt::findFile("\\ZQTOOLS\\PRG"), ":/shipped/prg");
    EXPECT_FALSE(rt::findFile("upd\\new.csv"));
    EXPECT_FALSE(rt::findFile(" "));
}

TEST_F(StartUp, PasswordsInTheConfigurationAreEncrypted) {
    write("quentrel.ini", read("quentrel.ini") + "\n[mail]\npassword=typed,by-hand\n");
    restart();
    EXPECT_THAT(read("quentrel.ini").toStdString(), Not(HasSubstr("by-hand")));
    EXPECT_EQ(rt::secret("mail/password"), "typed,by-hand");
    EXPECT_FALSE(QFile::permissions(path("quentrel.key")) & (QFile::ReadGroup | QFile::ReadOther));

    // The password leaves the database's URL, and every other character of it stays as it was typed.
    const struct {
        QString typed, left, password;
    } urls[] = {
        {"postgresql://amy:p%40ss@host/firm", "postgresql://amy@host/firm", "p@ss"},
        {"postgresql://amy:p:s s@db.example.invalid:5433/工程行?sslmode=require",
         "postgresql://amy@db.example.invalid:5433/工程行?sslmode=require", "p:s s"},
        {"postgresql://amy@host/firm?sslmode=require&password=p%26w&schema=x",
         "postgresql://amy@host/firm?sslmode=require&schema=x", "p&w"},
    };
    for (const auto& [typed, left, password] : urls) {
        rt::setConfiguration("database/url", typed);
        rt::sealSecrets();
        EXPECT_THAT(read("quentrel.ini").toStdString(), HasSubstr("\nurl=" + left.toStdString() + "\n"));
        EXPECT_EQ(rt::dataLocation().address, left);
        EXPECT_EQ(rt::dataLocation().password, password);
    }

    write("quentrel.key", QByteArray(32, 'k'));
    EXPECT_THROW(rt::secret("mail/password"), Error);
}

// The site's own file: sealing its passwords changes those values and not a byte besides, a comment behind one
// included, nor the ends of its lines.
TEST_F(StartUp, SealingAPasswordRewritesThatValueAlone) {
    const QByteArray site = read("quentrel.ini") +
                            "\r\n; the Lin office's accounts\r\n[sms]\r\nhost=sms.example.com\r\n"
                            "password=typed,by-hand ; the account's\r\n\r\n; the mail server\r\n[mail]\r\n"
                            "host = smtp.example.com\r\npassword = \"semi;colon\"\r\n; last\r\n";
    write("quentrel.ini", site);
    restart();
    const QString sealed = QString::fromUtf8(read("quentrel.ini"));
    EXPECT_EQ(
        QString(sealed).replace(QRegularExpression("sealed:[A-Za-z0-9_-]+"), "SEALED"),
        QString::fromUtf8(QByteArray(site).replace("typed,by-hand", "SEALED").replace("\"semi;colon\"", "SEALED")));
    EXPECT_EQ(rt::secret("sms/password"), "typed,by-hand");
    EXPECT_EQ(rt::secret("mail/password"), "semi;colon");

    rt::setConfiguration("mail/port", "465");
    rt::setConfiguration("supplier/homepage", " https://example.com/a;b,c ");
    EXPECT_EQ(rt::configuration("mail/port"), "465");
    EXPECT_EQ(rt::configuration("supplier/homepage"), " https://example.com/a;b,c ");
    const QByteArray mailPassword = sealed.toUtf8().mid(sealed.lastIndexOf("password = "));
    EXPECT_EQ(read("quentrel.ini"),
              sealed.toUtf8().replace(mailPassword, mailPassword.chopped(8) + "port=465\r\n; last\r\n") +
                  "\r\n[supplier]\r\nhomepage=\" https://example.com/a;b,c \"\r\n");
}

// Whatever a password's value ends with, and whatever mark begins the file or ends its lines, sealing it replaces the
// value as the reader takes it, with the lines that it goes on in, and leaves every other line as it was.
TEST_F(StartUp, SealingAPasswordKeepsEveryOtherLine) {
    const QByteArray site = read("quentrel.ini");
    struct Case {
        const char* what;
        QByteArray before, after; // with LF for the file's own end of line
        QString password;
        std::vector<std::pair<QString, QString>> others;
        QByteArray end = "\n";
        QString key = "sms/password";
    };
    const Case cases[] = {
        {"a backslash at the end takes the next line in",
         "[sms]\npassword=pass\\\n[x]\nk=one\n[y]\nk=two\n",
         "[sms]\npassword=SEALED\nk=one\n[y]\nk=two\n",
         "pass[x]",
         {{"sms/k", "one"}, {"y/k", "two"}}},
        {"two backslashes are one",
         "[sms]\npassword=pass\\\\\n[x]\nk=one\n",
         "[sms]\npassword=SEALED\n[x]\nk=one\n",
         "pass\\",
         {{"x/k", "one"}}},
        {"a backslash in a comment",
         "[sms]\npassword=pw ; the account's \\\n[x]\nk=one\n",
         "[sms]\npassword=SEALED ; the account's \\\n[x]\nk=one\n",
         "pw",
         {{"x/k", "one"}}},
        {"quotes across lines",
         "[sms]\npassword=\"two\nlines\" ; note\n[x]\nk=one\n",
         "[sms]\npassword=SEALED ; note\n[x]\nk=one\n",
         "two\nlines",
         {{"x/k", "one"}}},
        {"a byte-order mark",
         "\xEF\xBB\xBF[sms]\npassword=secret1\nk=one\n",
         "\xEF\xBB\xBF[sms]\npassword=SEALED\nk=one\n",
         "secret1",
         {{"sms/k", "one"}}},
        {"CR alone ends the lines",
         "[sms]\npassword=secret1\n[x]\nk=one\n",
         "[sms]\npassword=SEALED\n[x]\nk=one\n",
         "secret1",
         {{"x/k", "one"}},
         "\r"},
        {"a slash in a name",
         "[sms]\nold/password=secret1\nk=one\n",
         "[sms]\nold/password=SEALED\nk=one\n",
         "secret1",
         {{"sms/k", "one"}},
         "\n",
         "sms/old/password"},
        {"a slash in a section's name",
         "[sms/old]\npassword=secret1\n[x]\nk=one\n",
         "[sms/old]\npassword=SEALED\n[x]\nk=one\n",
         "secret1",
         {{"x/k", "one"}},
         "\n",
         "sms/old/password"},
        {"a password before any section",
         "password=secret1\n[x]\nk=one\n",
         "password=SEALED\n[x]\nk=one\n",
         "secret1",
         {{"x/k", "one"}},
         "\n",
         "password"},
        {"a byte-order mark that begins the password",
         "[sms]\npassword=\xEF\xBB\xBFsecret1\n[x]\nk=\xEF\xBB\xBFone\n",
         "[sms]\npassword=SEALED\n[x]\nk=\xEF\xBB\xBFone\n",
         QChar(QChar::ByteOrderMark) + QString("secret1"),
         {{"x/k", QChar(QChar::ByteOrderMark) + QString("one")}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const auto ended = [&](QByteArray text) { return text.replace('\n', test.end); };
        write("quentrel.ini", ended(test.before + site));
        restart();
        const QByteArray sealed = read("quentrel.ini");
        EXPECT_EQ(std::regex_replace(sealed.toStdString(), std::regex("sealed:[A-Za-z0-9_-]+"), "SEALED"),
                  ended(test.after + site).toStdString());
        EXPECT_EQ(rt::secret(test.key), test.password);
        for (const auto& [key, value] : test.others)
            EXPECT_EQ(rt::configuration(key), value) << key.toStdString();

        rt::setConfiguration("mail/port", "465");
        EXPECT_EQ(rt::configuration("mail/port"), "465");
        EXPECT_EQ(read("quentrel.ini"), sealed + ended("\n[mail]\nport=465\n"));
    }
}

// A value that the reader cannot take as it was typed stops the start, naming its line, before anything is written: a
// stray quote would take the rest of the file into a password, which sealing would then replace, and bytes that are no
// UTF-8 or a URL read otherwise than it was meant would be sealed as other characters, or as part of the password.
TEST_F(StartUp, ALineThatTheReaderCannotTakeIsRefusedByItsNumberAndTheFileStays) {
    const QByteArray site = read("quentrel.ini");
    const struct {
        const char* what;
        QByteArray lines; // after the site's own
        int line;
        QString fault;
    } cases[] = {
        {"a stray quote", "[sms]\npassword=pa\"ss\n[mail]\nhost=smtp.example.com\n", 2, "的雙引號沒有結束"},
        {"a quote that opens a value and nothing closes", "[sms]\nk=1\npassword=\"secret\n[mail]\nhost=\"a b\"\n", 3,
         "的雙引號沒有結束"},
        {"two stray quotes, which would take the lines between", "[sms]\npassword=pa\"ss\n[mail]\npassword=x\"y\n", 2,
         "的雙引號沒有結束"},
        {"a stray quote in a section's name", "[sms\"]\npassword=secret\n", 1, "的雙引號沒有結束"},
        {"Big5", "[sms]\npassword=\xA4\xA4\xA4\xE5\n", 2, "不是 UTF-8 文字"},
        {"a byte that is no UTF-8, CR alone ending the lines", "[mail]\rhost=x\r\r; \xFF\rpassword=pass\xFF\r", 5,
         "不是 UTF-8 文字"},
        {"half of a character by its escape", "[sms]\npassword=\\xD83D\n", 2, "的值以跳脫碼只寫了半個字元"},
        {"an unescaped @ in the database URL's password",
         "[database]\nurl=postgresql://amy:p@ss@db.example.invalid/firm\n", 2, "的資料庫網址無法解讀"},
        {"a slash in the database URL's password",
         "[mail]\npassword=typed\n[database]\nurl=postgresql://amy:p/ss@db/firm\n", 4, "的資料庫網址無法解讀"},
        // Read as a fragment or a query, these would leave no password to seal, and the whole one in the clear.
        {"a hash in the database URL's password", "[database]\nurl=postgresql://amy:12#ss@db/firm\n", 2,
         "的資料庫網址無法解讀"},
        {"a question mark in the database URL's password", "[database]\nurl=postgresql://amy:12?ss@db/firm\n", 2,
         "的資料庫網址無法解讀"},
    };
    for (const auto& [what, lines, line, fault] : cases) {
        SCOPED_TRACE(what);
        write("quentrel.ini", site + lines);
        const QString refusal = QString("設定檔 %1 第 %2 行").arg(path("quentrel.ini")).arg(site.count('\n') + line);
        EXPECT_THAT([&] { restart(); }, testing::ThrowsMessage<Error>(HasSubstr((refusal + fault).toStdString())));
        EXPECT_EQ(read("quentrel.ini"), site + lines);
        EXPECT_FALSE(QFile::exists(path("quentrel.key")));
    }
    write("quentrel.ini", site);
    restart();
}

// Sealing lengthens a password. A file that it would take past what a start reads is refused before it is written, so
// that the next start can still read it and say the same.
TEST_F(StartUp, SealingNeverWritesAFileThatTheNextStartRefuses) {
    const QByteArray site = read("quentrel.ini") + "[sms]\npassword=typed by hand\n; ";
    const QByteArray full = site + QByteArray(os::largestSiteFile - site.size() - 1, 'x') + '\n';
    write("quentrel.ini", full);
    const std::string file = path("quentrel.ini").toStdString();
    for (int start = 0; start < 2; ++start) {
        EXPECT_THAT([&] { restart(); },
                    testing::ThrowsMessage<Error>(HasSubstr("設定檔 " + file + " 寫入後會大於 4 MB,下次將無法啟動")));
        EXPECT_EQ(read("quentrel.ini"), full);
    }
    write("quentrel.ini", full + "x");
    EXPECT_THAT([&] { restart(); }, testing::ThrowsMessage<Error>(HasSubstr(file + " 大於 4 MB")));

    // Room for one of two passwords once sealed: neither is sealed alone.
    const QTemporaryDir scratch;
    const qsizetype growth =
        os::seal("typed by hand", scratch.filePath("key")).size() - QString("typed by hand").size();
    const QByteArray two = site + "\n[mail]\npassword=typed by hand\n; ";
    const QByteArray tight = two + QByteArray(os::largestSiteFile - two.size() - growth - 1, 'x') + '\n';
    write("quentrel.ini", tight);
    for (int start = 0; start < 2; ++start) {
        EXPECT_THAT([&] { restart(); },
                    testing::ThrowsMessage<Error>(HasSubstr("設定檔 " + file + " 寫入後會大於 4 MB,下次將無法啟動")));
        EXPECT_EQ(read("quentrel.ini"), tight);
    }
    write("quentrel.ini", site + "\n");
    restart();
    EXPECT_EQ(rt::secret("sms/password"), "typed by hand");
}

// What a value holds as the site may type it: blanks around it and around the commas of a list go, quotes keep them,
// and escapes give the characters they name.
TEST_F(StartUp, ValuesAreReadAsTheSiteTypedThem) {
    const std::pair<QByteArray, QString> cases[] = {
        {"k =  spaced out  ", "spaced out"},
        {"k=a , b,c", "a,b,c"},
        {"k=\" kept \"  ; a comment", " kept "},
        {"k=\"a,b\"", "a,b"},
        {"k=tab\\there\\\\", "tab\there\\"},
        {"k=\\x41\\102\\x", "AB"},
        {"k=\"two\nlines\"", "two\nlines"},
        {"k=中文 ; 說明", "中文"},
        {"k=", ""},
    };
    for (const auto& [line, value] : cases) {
        write("quentrel.ini", "[x]\n" + line + "\n");
        EXPECT_EQ(rt::configuration("x/k"), value) << line.toStdString();
        rt::setConfiguration("x/k", value);
        EXPECT_EQ(rt::configuration("x/k"), value) << line.toStdString();
    }
}

// Values of one length, one after another, as quickly as the disk takes them.
TEST_F(StartUp, EachValueSetIsReadBackAtOnce) {
    for (int round = 0; round < 300; ++round) {
        const QString port = round % 2 ? "465" : "587";
        rt::setConfiguration("mail/port", port);
        ASSERT_EQ(rt::configuration("mail/port"), port) << round;
    }
}

// A pipe in the file's place would hold the program until something wrote to it.
TEST_F(StartUp, AConfigurationThatIsNoFileIsRefusedAtOnce) {
    const QByteArray site = read("quentrel.ini");
    QFile::remove(path("quentrel.ini"));
    ASSERT_EQ(mkfifo(QFile::encodeName(path("quentrel.ini")).constData(), 0600), 0);
    std::atomic<bool> done = false;
    std::thread writer([&] { // lets a reader that waits on the pipe go on, to fail the test rather than hang it
        const QByteArray pipe = QFile::encodeName(path("quentrel.ini"));
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (const int end = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK); end >= 0)
                ::close(end);
        }
    });
    const std::string refusal = "設定檔 " + path("quentrel.ini").toStdString() + " 不是一般的檔案,無法讀取";
    EXPECT_THAT([] { rt::configuration("mail/host"); }, testing::ThrowsMessage<Error>(refusal));
    EXPECT_THAT([] { rt::setConfiguration("mail/host", "x"); }, testing::ThrowsMessage<Error>(HasSubstr(refusal)));
    done = true;
    writer.join();
    QFile::remove(path("quentrel.ini"));
    write("quentrel.ini", site);
}

TEST(PasswordDigest, IsSaltedAndMatchesOnlyItsPassword) {
    const QString digest = os::passwordDigest("密碼1");
    EXPECT_TRUE(os::isPasswordDigest(digest));
    EXPECT_NE(digest, os::passwordDigest("密碼1"));
    EXPECT_TRUE(os::passwordMatches(digest, "密碼1"));
    EXPECT_FALSE(os::passwordMatches(digest, "密碼2"));
    EXPECT_FALSE(os::passwordMatches("", ""));
}

struct Settings : StartUp {};

TEST_F(Settings, ChineseTakesTwoPositionsAndNothingElseMoves) {
    const rt::Setting name{'1', 387, 8};
    name.set("A顏色規格");
    EXPECT_EQ(name.text(), "A顏色規 ");
    rt::Setting{'1', 389, 2}.set("xy"); // across the halves of two characters
    EXPECT_EQ(name.text(), "A xy 規 ");
    EXPECT_EQ(rt::getmark(395, 2), "44");
    EXPECT_EQ(big5::width(*rt::textGlobal("_XSYSMARK")), 500);
    EXPECT_THROW((rt::Setting{'1', 500, 2}.set("x")), Error);
}

TEST_F(Settings, ARightIsWithheldOnlyByAZeroUnderRightsControl) {
    rt::setRights(1, 1, "0111111111");
    rt::setRights(1, 2, "1000000000");
    rt::setRights(1, 3, "");
    EXPECT_FALSE(rt::isgetright(1, 1));
    rt::setting::rightsControl.set("1");
    for (const int row : {1, 2, 3, 4})
        EXPECT_EQ(rt::isgetright(1, row), row == 1);
}

TEST_F(Settings, DifferencesFromTheSnapshot) {
    rt::Setting{'1', 107}.set("!");
    EXPECT_EQ(rt::chksysMark("INIT"), "INIT");
    EXPECT_EQ(rt::chksysMark("COMP"), "參數無異動");
    rt::Setting{'1', 5}.set("1");
    *rt::textGlobal("_xsysmark4") += 'A';
    rt::chksysMark("COMP");
    EXPECT_EQ(messages(), (Said{"參數無異動", "<參 >   5:0/1,<參4>原長:500新長:501, 501:^/A,"}));

    rt::Setting{'1', 107}.set(" ");
    rt::setting::englishTexts.set("!");
    rt::chksysMark("INIT");
    EXPECT_EQ(rt::chksysMark("COMP"), "");
    rt::Setting{'2', 300}.set("1");
    rt::Setting{'6', 4}.set("1");
    EXPECT_EQ(rt::chksysMark("COMP"), "<參2> 300:0/1,<Parameter6>   4:0/1,");
}

TEST_F(Settings, TemporaryNames) {
    setToday({2024, 6, 15}, {8, 5, 9});
    EXPECT_THAT(rt::tempfile("f").toStdString(), testing::MatchesRegex("_[0-9A-Z]{9}"));
    rt::Setting{'0', 195}.set("!");
    EXPECT_THAT(rt::tempfile("C").toStdString(), testing::MatchesRegex("_[0-9A-Z]{9}080509"));

    const QString first = rt::tempfile("F"), second = rt::tempfile("F");
    for (const QString& file : {first + ".csv", first + ".txt", second + ".csv"})
        write(file, "x");
    rt::erasetemp(first);
    EXPECT_EQ(QDir(path("temp")).entryList(QDir::Files), Said{QFileInfo(second).fileName() + ".csv"});
}
