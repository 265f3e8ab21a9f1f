// The adjustment windows: which file each action of each window opens, and who may open them.
#include "adjust/screens/adjustment_window.h"
#include "data/eg/users.h"
#include "platform/os/files.h"
#include "runtime/menu.h"
#include "runtime/reports/designer.h"
#include "runtime/reports/layouts.h"
#include "runtime/scripts.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"
#include "support/office/office.h"

namespace {

using adjust::Kind;
using test::Screen;

struct Adjusting : testing::Test {
    /// What the window opens when OK is pressed with these choices: a layout in the designer, or a script in the
    /// editor.
    QString opened(const QString& window, const QString& opener, const std::function<void(Screen)>& choose) {
        // Stays empty when neither a designer nor an editor came up.
        QString seen;
        // Each handler is set before the step that opens its window: this one before `ui::open`,
        // the inner one before 確定 is pressed. A modal window holds its caller until it is closed,
        // so a handler set later would come too late.
        office.when(window, [&](Screen adjust) {
            choose(adjust);
            office.whenDialog([&](QWidget& dialog) {
                // The designer's title carries the layout as its second word, which `section` cuts
                // out. The editor's title is the script's path with Qt's `[*]` mark for unsaved
                // changes, which has to go before the path can be compared.
                seen = qobject_cast<rt::LayoutDesigner*>(&dialog) ? dialog.windowTitle().section(' ', 1, 1)
                                                                  : dialog.windowTitle().remove("[*]");
                test::dismiss(dialog);
            });
            adjust.press("確定");
            adjust.press("關閉");
        });
        ui::open({.name = window, .arguments = {opener}});
        return seen;
    }

    test::Office office;
};

TEST_F(Adjusting, TheTableHoldsEveryWindowOnceAndShipsTheScriptsTheyEdit) {
    const auto& windows = adjust::windows();
    ASSERT_EQ(windows.size(), 84U);
    QSet<QString> names;
    int prints = 0;
    int entries = 0;
    for (const adjust::Window& window : windows) {
        SCOPED_TRACE(window.name.toStdString());
        // Lower case makes two names that differ only in case count as one, so the set reaches 84
        // only if the windows differ in more than that.
        names << window.name.toLower();
        EXPECT_TRUE(ui::isRegistered(window.name));
        // Windows with a caption of their own are left out of both counts. The 55 print and 22
        // entry windows make 77 of the 84, so 7 have their own caption or are of another kind.
        const bool ownCaption = window.caption.size() > 0;
        prints += window.kind == Kind::Print && !ownCaption;
        entries += window.kind == Kind::Entry && !ownCaption;
        EXPECT_TRUE(rt::findFile(rt::scriptPath(window.ownScript())));
        // A choice may have no script. Those that name one must find its file.
        for (const adjust::Choice& choice : window.shownChoices())
            if (!choice.script.isEmpty())
                EXPECT_TRUE(rt::findFile(rt::scriptPath(choice.script)));
    }
    EXPECT_EQ(names.size(), 84);
    EXPECT_EQ(prints, 55);
    EXPECT_EQ(entries, 22);
}

TEST_F(Adjusting, ReportOpensTheLayoutThatThePrintScreenPrintsForTheSameChoice) {
    struct Case {
        const char* window;
        std::vector<const char*> choices;
        const char* layout;
    };
    // The layout's number cannot be derived from the choice: 格式二 of `scr_pengtot` opens rpengtot1,
    // while `scr_pdaydebt` without any choice opens rpdaydebt2. An empty list of choices tests
    // what the window has selected when it opens.
    const Case cases[]{
        {"scr_pquot", {"標準+附件"}, "rpt/rpquot2.json"},
        {"scr_pquot", {}, "rpt/rpquot.json"},
        {"scr_pcont1", {"標準+細目"}, "rpt/rpcont1.json"},
        {"scr_pcont1", {"標準+附件"}, "rpt/rpcont12.json"},
        {"scr_ptcont1", {}, "rpt/rptcont1.json"},
        {"scr_ptcont1", {"依業務+日期"}, "rpt/rptcont12.json"},
        {"scr_pdaydebt", {}, "rpt/rpdaydebt2.json"},
        {"scr_pdqty", {"員工+工程"}, "rpt/rpdqty4.json"},
        {"scr_pengtot", {"格式二"}, "rpt/rpengtot1.json"},
        {"scr_pdebt", {"明細+附件"}, "rpt/rpdebt5.json"},
        {"scr_plabelc", {"制式標籤"}, "rpt/lplabelm1.json"},
        {"scr_pusermark", {}, "rpt/rpumark.json"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.window);
        // Cuts off `scr_`, so `scr_pquot` is opened as if from the print screen `pquot`.
        const QString opener = QString(one.window).mid(4);
        EXPECT_EQ(opened(one.window, opener,
                         [&](Screen window) {
                             for (const char* choice : one.choices)
                                 window.press(choice);
                             window.press("報表格式調整(Report)");
                         }),
                  one.layout);
    }
}

TEST_F(Adjusting, ScreenAndExportEditTheScriptsOfTheWindowAndOfItsOpener) {
    // Gives `pgquoti` an export script, so that its export case opens the editor. No such file is
    // written for `pquot` and `poutput`, whose cases expect the message that it does not exist.
    os::writeFile(rt::programPath("prg/ex_pgquoti.js"), "// 匯出\n");
    struct Case {
        const char* window;
        const char* opener;
        std::vector<const char*> choices;
        QString script;
        Said said;
    };
    const Said compiling{"請按確定鈕開始編譯程式!"};
    // An empty script marks a case that is refused with a message instead of opening an editor.
    // The script's name need not follow the window's: `scr_cont1` leads to scr_attentionc.js and
    // `scr_pegsquot` to scr_pcondocp.js, and the opener `KIND` gives a file name in small letters.
    const Case cases[]{
        {"scr_pgquoti", "pgquoti", {"欄位名稱調整(Screen)"}, "prg\\scr_pgquoti.js", compiling},
        {"scr_pgquoti", "pgquoti", {"匯出程式調整(Export)"}, "prg\\ex_pgquoti.js", compiling},
        {"scr_pquot", "pquot", {"匯出程式調整(Export)"}, {}, {"匯出檔(prg\\ex_pquot.js),不存在"}},
        {"scr_cont1", "cont1", {"聯絡資料畫面調整(Screen)"}, "prg\\scr_attentionc.js", compiling},
        {"scr_kind", "KIND", {}, "prg\\scr_kind.js", compiling},
        {"scr_sales", "sales", {"欄位名稱調整"}, "prg\\scr_sales.js", compiling},
        {"scr_pegsquot", "pegsquot", {"欄位名稱調整(Screen)"}, "prg\\scr_pcondocp.js", compiling},
        // The slip print windows start on Screen and export the slip, whoever opens them.
        {"scr_pinput", "pgio", {}, "prg\\scr_pinput.js", compiling},
        {"scr_poutput", "pgio", {"匯出程式調整(Export)"}, {}, {"匯出檔(prg\\ex_poutput.js),不存在"}},
        {"scr_registry", "", {}, "prg\\scr_newsvevent.js", compiling},
        {"scr_registry", "", {"瀏覽"}, "prg\\scr_registry.js", compiling},
        // The user sheet's own script is opened and nothing more.
        {"scr_pusermark", "pusermark", {"欄位名稱調整(Screen)"}, "prg\\scr_pusermark.js", {}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(std::string(one.window) + " " + (one.choices.empty() ? "" : one.choices[0]));
        if (one.script.isEmpty()) {
            // `opened` does not fit here, because it waits for a dialog that a refusal never
            // shows.
            office.when(one.window, [&](Screen window) {
                for (const char* choice : one.choices)
                    window.press(choice);
                window.press("確定").press("確定"); // the window stays, and tells again
                window.press("關閉");
            });
            ui::open({.name = one.window, .arguments = {one.opener}});
            // Pressed twice, so the same message is expected twice. A window that closed on the
            // first refusal could not give the second.
            EXPECT_EQ(office.messages(), one.said + one.said);
            continue;
        }
        EXPECT_EQ(opened(one.window, one.opener,
                         [&](Screen window) {
                             for (const char* choice : one.choices)
                                 window.press(choice);
                         }),
                  one.script);
        EXPECT_EQ(office.messages(), one.said);
    }
}

TEST_F(Adjusting, TheSlipWindowsChooseTheLayoutByTheSettingsAndTakeOnlyABareTypedName) {
    struct Case {
        QString weighed, purchase, expected;
    };
    // With the first setting at 1 the layout is rpinpfmtc, though the second has the value that
    // gives rpinpfmt2 once the first is 0. A blank second setting gives the same layout as 2.
    for (const auto& [weighed, purchase, expected] :
         {Case{"1", "0", "rpinpfmtc"}, Case{"0", "0", "rpinpfmt2"}, Case{"0", "1", "rpinpfmta5"},
          Case{"0", "2", "rpinpfmt300"}, Case{"0", " ", "rpinpfmt300"}}) {
        rt::Setting{'5', 96}.set(weighed);
        rt::Setting{'4', 15}.set(purchase);
        EXPECT_EQ(adjust::purchaseSlipLayout(), expected) << weighed.toStdString() << purchase.toStdString();
    }

    rt::Setting{'4', 31}.set("3");
    const auto typed = [&](const QString& name) {
        return opened("scr_output", {}, [&](Screen window) {
            window.press("自訂報表");
            window.type("報表檔名", name);
        });
    };
    // The blanks around the name are dropped, and the folder and the extension are added to it.
    EXPECT_EQ(typed("  mine "), "rpt/mine.json");
    // An empty name is no error: the window falls back to the layout that it opens with this
    // setting at 3.
    EXPECT_EQ(typed(""), "rpt/rpoutfmta4.json");

    // A step to the parent folder, a path with a drive and a plain subfolder: each is answered
    // with the message, and the window stays open for 關閉.
    for (const QString escape : {"../quentrel", "C:\\x", "a/b"}) {
        office.when("scr_output", [&](Screen window) {
            window.press("自訂報表").type("報表檔名", escape).press("確定").press("關閉");
        });
        ui::open({.name = "scr_output"});
        EXPECT_EQ(office.messages(), Said{"報表檔名只能是名稱,不含目錄或副檔名"});
    }

    // With 4 here OK opens nothing and says nothing. No dialog handler is set, and the list of
    // messages must be empty.
    rt::Setting{'4', 31}.set("4");
    office.when("scr_output", [&](Screen window) { window.press("確定").press("關閉"); });
    ui::open({.name = "scr_output"});
    EXPECT_EQ(office.messages(), Said{});
}

TEST_F(Adjusting, TheButtonsFollowTheHideSettingTheRightAndTheEditMode) {
    Screen quotations = office.open("quot");
    EXPECT_TRUE(quotations.allows("調整"));
    quotations.press("新增");
    // A quotation being added blocks the button, while the departments' screen below keeps it
    // usable in edit mode. Both halves are needed to show that the rule depends on the screen.
    EXPECT_FALSE(quotations.allows("調整"));
    quotations.press("還原");

    Screen departments = office.open("egdept");
    departments.press("修改");
    EXPECT_TRUE(departments.allows("調整"));
    office.when("scr_egdept", [](Screen window) { window.press("關閉"); });
    departments.press("調整");
    departments.press("還原");

    const rt::MenuEntry& bar = rt::menuEntryOf("quot");
    rt::setting::rightsControl.set("1");
    // The seventh of the ten marks is 0 and the others are 1, so what disappears is due to that
    // mark alone. The rights count because `rightsControl` was switched on just before.
    rt::setRights(bar.column, bar.row, "1111110111");
    EXPECT_FALSE(office.openFromMenu("quot", {bar.column, bar.row}).shows("調整"));
    // The print window is reached through the screen opened from the menu, so it is the right at
    // that menu place that hides its button.
    office.openFromMenu("quot", {bar.column, bar.row}).press("列印");
    EXPECT_FALSE(office.screen("pquot").shows("程式調整"));

    // The user sheet's print window follows the users' screen, whose adjust right guards the scripts of everyone.
    office.store(db::Row(eg::usermark).set(eg::usermark.logno, "AMY"));
    rt::setRights(7, 3, "1111110111");
    office.when("pusermark", [](Screen print) {
        EXPECT_FALSE(print.shows("程式調整"));
        print.press("結束離開");
    });
    office.openFromMenu("usermark", {7, 3}).press("列印");
    // Switched off before the next setting is tried, so that the buttons missing below are due to
    // `noAdjusting` and not to a right.
    rt::setting::rightsControl.set("0");

    rt::setting::noAdjusting.set("1");
    EXPECT_FALSE(office.open("goods").shows("調整"));
    EXPECT_FALSE(office.open("pquotitot").shows("程式調整"));
    rt::setting::noAdjusting.set("0");
    // Both settings are back at 0, so the button is missing here because of the screen itself.
    EXPECT_FALSE(office.open("engunit").shows("調整"));
}

TEST_F(Adjusting, AScreenWithoutAWindowOpensTheCommonOneOverItsOwnScriptAndLayouts) {
    const QString ctmkind =
        opened("scr_stdadj", "ctmkind", [](Screen window) { EXPECT_FALSE(window.shows("報表格式調整(Report)")); });
    EXPECT_EQ(ctmkind, "prg\\Scr_ctmkind.js");
    office.messages();

    // The window is opened by the button of `psup` and not by its name, so `opened` cannot be
    // used. The handler is in place before the button is pressed at the end.
    office.when("scr_stdadj", [&](Screen window) {
        window.press("E-mail").press("報表格式調整(Report)");
        office.whenDialog([](QWidget& designer) {
            EXPECT_THAT(designer.windowTitle().toStdString(), testing::HasSubstr("rpt/rpsup2.json"));
            test::dismiss(designer);
        });
        window.press("確定").press("關閉");
    });
    office.open("psup").press("程式調整");
}

TEST_F(Adjusting, AWindowTellsWhichOfItsLayoutsAndScriptsTheSiteHasMadeItsOwn) {
    // Reads the labels of the open window that begin with 本站. The list stays empty when the window
    // has nothing to tell.
    const auto told = [&] {
        QStringList texts;
        office.when("scr_stdadj", [&](Screen window) {
            for (const QLabel* label : window.form().findChildren<QLabel*>())
                if (label->text().startsWith("本站"))
                    texts << label->text();
            window.press("關閉");
        });
        office.open("pdaysis").press("程式調整").form().release();
        return texts;
    };
    EXPECT_EQ(told(), QStringList());
    office.write("rpt/rpdaysis.json", R"({"title": "本站的付款明細"})");
    // The shipped script with one comment line behind it: a difference that changes nothing in
    // what the script does is told as well.
    office.write("prg/scr_pdaysis.js", os::readFile(rt::shippedPath("prg/scr_pdaysis.js")) + "// ours\n");
    // Belongs to another screen, so it must not appear among the names told below.
    office.write("rpt/rpsup.json", R"({"title": "另一個畫面的"})");
    EXPECT_EQ(told(), QStringList{"本站修改過,與程式所附不同：\nrpt\\rpdaysis.json、prg\\Scr_pdaysis.js"});
}

TEST_F(Adjusting, TheBoardsWindowsKeepToThoseWhoMayAdjustMessagesAndToDoItems) {
    rt::setting::rightsControl.set("1");
    rt::setRights(6, 28, "1111110111");
    ui::open({.name = "scr_registry"});
    EXPECT_EQ(office.messages(), Said{"無調整權限"});
    // Under the same withheld right this window opens, and without a message, since the check at
    // the end finds only its own. `noAdjusting` then shuts it too, with the same words as the
    // missing right.
    office.when("scr_wkregistry", [](Screen window) { window.press("關閉"); });
    ui::open({.name = "scr_wkregistry"});

    rt::setting::noAdjusting.set("1");
    ui::open({.name = "scr_wkregistry"});
    EXPECT_EQ(office.messages(), Said{"無調整權限"});
}

} // namespace

namespace {

// The site's layout is a file from outside like any other: a designer on one too large to read refuses it whole.
TEST_F(Adjusting, TheDesignerRefusesALayoutFileBeyondTheSiteFilesLimit) {
    // Well-formed JSON that is 13 bytes over the limit, 11 before the filling and 2 behind it, so
    // it can only be refused for its size.
    const QByteArray huge = R"({"title": ")" + QByteArray(os::largestSiteFile, 'x') + R"("})";
    office.write("rpt/rpsup2.json", huge);
    try {
        rt::LayoutDesigner designer("rpsup2");
        // Reached only when the constructor did not throw, which would otherwise let the test pass
        // unnoticed.
        ADD_FAILURE() << "the designer opened";
    } catch (const Error& refusal) {
        EXPECT_THAT(refusal.message().toStdString(), testing::HasSubstr("大於 4 MB"));
    }
    // The refusal must not cut, replace or remove the site's file.
    EXPECT_EQ(office.read("rpt/rpsup2.json"), huge);
}

} // namespace
