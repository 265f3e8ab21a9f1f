/*
 * Runs script text and script files through the runtime, and checks the values returned, the rows
 * left in the customer table and the messages shown. The tests share the Scripts fixture, whose
 * program folder supplies the files, the data and the prepared answers to questions. Reading
 * messages() also empties it, so each check covers what was shown since the one before, and moving
 * a check changes its meaning. Script faults surface as script::Failure or Error, which the tests
 * match by their text.
 */
#include "data/st/customers.h"
#include "platform/core/big5.h"
#include "platform/os/files.h"
#include "runtime/lookups.h"
#include "runtime/memory_file.h"
#include "runtime/reports/designer.h"
#include "runtime/reports/layouts.h"
#include "runtime/scripts.h"
#include "runtime/settings.h"
#include "support/folder/folder.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using st::ctm;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

struct Scripts : testing::Test, test::ProgramFolder {
    void storeCustomer(const QString& code, const QString& name, const QString& telephone = {}) {
        store(db::Row(ctm).set(ctm.ctmno, code).set(ctm.ctmname, name).set(ctm.tel1, telephone));
    }
};

// The action is queued before editScript is called, because that call does not return until the
// editor closes; the timer then fires inside the editor's own event loop, where it is the active
// modal widget. The action has to close the editor itself, or the test hangs.
void edit(const QString& path, const std::function<void(QWidget& editor, QPlainTextEdit& text)>& user) {
    QTimer::singleShot(0, [&] {
        QWidget& editor = *QApplication::activeModalWidget();
        user(editor, *editor.findChild<QPlainTextEdit*>());
    });
    rt::editScript(path);
}

} // namespace

TEST_F(Scripts, TheExamplesOfTheGuideGiveWhatTheySay) {
    QWidget form;
    auto* field = new QWidget(&form);
    field->setObjectName("fgetkey1");
    auto* label = new QObject(field);
    label->setObjectName("Label1");
    label->setProperty("caption", "估價單號");

    const QString guide = read(test::sourcePath("docs/scripting.md"));
    int checked = 0;
    // The (?s) lets the dot cross line ends, and the lazy match stops at the first closing fence,
    // so each block of the guide is one example.
    for (const auto& example : QRegularExpression(R"((?s)```js\n(.*?)```)").globalMatch(guide)) {
        // The lines of one example share an interpreter and may build on each other; the next
        // example starts without their variables.
        rt::Interpreter interpreter({{"ooKey", &form}});
        for (const QString& line : example.captured(1).split('\n')) {
            const QStringList parts = line.split(" // → ");
            if (parts.size() == 1) {
                interpreter.run(line);
                continue;
            }
            // JSON.stringify makes text, lists and objects comparable with what the guide prints:
            // 'a' comes back as "a", with its quotes. As the line's code is put in parentheses, it
            // must be a single expression without a semicolon.
            EXPECT_EQ(interpreter.run("JSON.stringify(" + parts[0] + ')').toString(), parts[1]) << line.toStdString();
            ++checked;
        }
    }
    // An arrow outside a js block, or one written with different spacing, would go unchecked in
    // the loop; the count of arrows in the whole guide exposes it.
    EXPECT_EQ(checked, guide.count("// → "));

    // The repairs are added by the administration's screens, and tested with them.
    const QString ofRuntime = QString(guide).remove(QRegularExpression("(?s)## Repairing table files.*?\n## "));
    // The typeof operator gives "undefined" for an unknown name instead of throwing, so a function
    // missing from the runtime is reported by its name.
    for (const auto& named : QRegularExpression(R"(`(\w+)\()").globalMatch(ofRuntime))
        EXPECT_EQ(rt::runCommand("typeof " + named.captured(1)).toString(), "function")
            << named.captured(1).toStdString();
}

TEST_F(Scripts, AFileInBig5RunsAndAnErrorNamesIt) {
    write("prg/Scr_Site.js", big5::encode(u"if (msgbox('Y繼續?') === 6)\n    nosuch();"));
    answer(rt::Answer::Yes);
    EXPECT_THAT([] { rt::runScript(rt::scriptPath("scr_site")); },
                ThrowsMessage<Error>(testing::StartsWith("prg\\scr_site.js:2: ")));
    EXPECT_EQ(messages(), Said{"繼續?"});
    EXPECT_THROW(rt::runScript("prg\\missing.js"), Error);
    // A site's text without a kind letter shows nothing, as a message of the program may not.
    EXPECT_EQ(rt::runCommand("msgbox('存檔')").toInt(), 0);
    EXPECT_EQ(messages(), Said{});
}

TEST_F(Scripts, WhatAFailingScriptWroteUnderTheLockIsUndone) {
    const QString append = "replace('ctm', appenddb('ctm'), {ctmno: 'K1'});";
    // Each fault comes after the append has succeeded: an unknown function, a message while the
    // lock is held, a record that does not exist and an unknown table.
    for (const char* fault : {"nosuch()", "msgbox('S鎖定中')", "replace('ctm', 99, {})", "readrows('nosuch')"}) {
        EXPECT_THROW(rt::runCommand(append + fault), script::Failure) << fault;
        EXPECT_FALSE(rt::transactionIsOpen());
    }
    EXPECT_EQ(data().count(db::from(ctm)), 0);
    EXPECT_THAT([&] { rt::runCommand("lockfdb('ctm'); msgbox('S鎖定中')"); },
                ThrowsMessage<script::Failure>(
                    testing::HasSubstr("程式正在寫入資料,不能顯示訊息「鎖定中」;請先以 unlockdb() 結束寫入")));
    // The same append without a fault is kept, which shows that the zero count above comes from
    // the undoing and not from an append that does nothing.
    rt::runCommand(append);
    EXPECT_EQ(data().count(db::from(ctm)), 1);
}

TEST_F(Scripts, NoneRunsWithinTheProgramsTransaction) {
    db::Transaction transaction(data());
    // Even a script that touches no data is refused while the program holds a transaction.
    EXPECT_THROW(rt::runCommand("1"), std::logic_error);
}

TEST_F(Scripts, OpeningTables) {
    rt::Workspace workspace;
    // Opening a table this way begins a transaction, and closing the table ends it. The name comes
    // back in lower case.
    EXPECT_EQ(workspace.openonly("CTM"), "ctm");
    EXPECT_TRUE(rt::transactionIsOpen());
    workspace.close("ctm");
    EXPECT_FALSE(rt::transactionIsOpen());

    workspace.openfile("ctm");
    // The trailing blank does not make it another table: ctm is already open, so the result is
    // empty and a message tells why.
    EXPECT_EQ(workspace.openonly("ctm "), "");
    EXPECT_EQ(messages(), Said{"檔案使用中(ctm)"});
    EXPECT_THROW(workspace.createdbf("work", {"spec C"}), Error);
}

TEST_F(Scripts, CannotEraseOutsideTheTemporaryFolder) {
    write("_kept.txt", "x");
    // Two ways out of the folder are tried here, a relative path that climbs and a path handed in
    // as a variable; the next line moves the temporary folder itself to the program's folder.
    rt::runCommand("erasetemp('..\\\\_kept'); erasetemp(elsewhere)", {{"elsewhere", QVariant(path("_kept"))}});
    rt::runCommand("setGlobal('_xtemppath', '.'); erasetemp('_kept')");
    EXPECT_EQ(read("_kept.txt"), "x");
}

TEST_F(Scripts, LookUps) {
    storeCustomer("K1", "甲", "02");
    storeCustomer("K2", "乙", "02");
    storeCustomer("K3", "丙", "02");
    // All three customers share the telephone, so the name decides. The blank after 02 does not
    // matter, and ctmno is padded to its width of ten in the joined result.
    EXPECT_EQ(rt::getfldname("ctm", {{"tel1", "02 "}, {"ctmname", "乙"}}, "ctmno + ctmname"), "K2        乙");
    EXPECT_EQ(rt::getfldname("ctm", {{"ctmno+ctmname", "K3        丙"}}, "tel1"), "02");
    // The quote is part of the value looked for, so no row matches, and a numeric field then gives
    // 0.
    EXPECT_EQ(rt::getfldname("ctm", {{"ctmno", "' or 1=1 --"}}, "debtday"), Value(0));
    EXPECT_EQ(rt::getname("ctm", {"ctmno", "k1"}, "debtday"), "");
    EXPECT_EQ(rt::getbfldname("ctm", {"tel1", "02"}, "ctmname", "C", 1), "甲");
    // With 2 as the last argument two names come back, each followed by a comma, and 丙 is left
    // out; with 1 the single name has no comma.
    EXPECT_EQ(rt::getbfldname("ctm", {"tel1", "02"}, "ctmname", "C", 2), "甲,乙,");
    EXPECT_EQ(rt::getbfldname("ctm", {"tel2", ""}, "ctmname", "C", 2), "");

    QWidget picker;
    EXPECT_EQ(rt::runCommand("Showinit(form, 'K2', 0, 0).length", {{"form", &picker}}), 2);
}

TEST_F(Scripts, ATableChangesItsCharacterForms) {
    storeCustomer("K1", "億興營造");
    rt::runCommand("setdb_code('ctm', 'gb')");
    EXPECT_EQ(data().lookUp(ctm.ctmname, ctm.ctmno, "K1"), "亿兴营造");
    rt::runCommand("setdb_code('ctm', 'BIG')");
    EXPECT_EQ(data().lookUp(ctm.ctmname, ctm.ctmno, "K1"), "億興營造");
}

TEST_F(Scripts, TheEditorChecksAndSavesOnlyWhenTold) {
    write("prg/scr_site.js", "// 註解\n");
    const auto typeAFault = [](QWidget& editor, QPlainTextEdit& text) {
        text.moveCursor(QTextCursor::End);
        QTest::keyClicks(&text, "var = 1");
        editor.findChild<QPushButton*>("checkbtn")->click();
        EXPECT_THAT(editor.findChild<QLabel*>("status")->text().toStdString(),
                    testing::StartsWith("第 2 行語法錯誤：SyntaxError: "));
        QTest::keyClick(&text, Qt::Key_Escape);
    };
    // Closing an unchanged script asks nothing: of the three edits, the two that typed something
    // account for the two questions counted below.
    edit("prg\\SCR_SITE.js", [](QWidget&, QPlainTextEdit& text) { QTest::keyClick(&text, Qt::Key_Escape); });
    edit("prg\\scr_site.js", typeAFault);
    // The faulty text was typed but not saved, since no Yes had been prepared yet, so the file
    // still compiles.
    EXPECT_TRUE(rt::compileScript("prg\\scr_site.js"));

    answer(rt::Answer::Yes);
    edit("prg\\scr_site.js", typeAFault);
    EXPECT_EQ(read("prg/scr_site.js"), "// 註解\nvar = 1");
    EXPECT_EQ(messages(), Said(2, "程式已修改,是否存檔?"));
    EXPECT_FALSE(rt::compileScript("prg\\scr_site.js"));
    EXPECT_TRUE(messages().value(0).startsWith("prg\\scr_site.js:2: SyntaxError"));
}

TEST_F(Scripts, TheSitesOwnFilesAreReadOnlyWhenTheyAreRegularFilesWithinTheirLimit) {
    // One byte over the limit, so a reader that let through even slightly more than it may would
    // fail here.
    const QByteArray tooLarge(os::largestSiteFile + 1, ' ');
    write("prg/big.js", tooLarge);
    EXPECT_THAT([] { rt::readScript("prg/big.js"); }, ThrowsMessage<Error>(HasSubstr("big.js 大於 4 MB")));
    write("rpt/big.json", tooLarge);
    EXPECT_THAT([] { rt::readLayout("big"); }, ThrowsMessage<Error>(HasSubstr("big.json 大於 4 MB")));
    EXPECT_THAT([] { rt::LayoutDesigner designer("big"); }, ThrowsMessage<Error>(HasSubstr("big.json 大於 4 MB")));
    // A folder with a layout's name exists at the path but cannot be read as a file, and must be
    // refused with its own message.
    QDir().mkpath(path("rpt/folder.json"));
    EXPECT_THAT([] { rt::readLayout("folder"); }, ThrowsMessage<Error>(HasSubstr("folder.json 不是一般的檔案")));
    write(rt::memoryFileName, tooLarge);
    EXPECT_THAT([] { rt::loadSettings(); }, ThrowsMessage<Error>(HasSubstr("大於 4 MB")));
}
