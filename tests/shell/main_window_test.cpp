// The menu and the main screen in the main window.
#include "platform/files/dbf.h"
#include "runtime/ending.h"
#include "runtime/menu.h"
#include "shell/branding.h"
#include "shell/screens/main_window.h"
#include "shell/screens/tiles.h"
#include "shell/settings.h"
#include "support/office/office.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>

namespace {

// Tests how the main window opens screens, from the menu, from the icons of its main screen and by
// key, and what rights, settings and a site's own files change in that. The real screens are
// replaced by this bare one with a quit button, so that a test depends on the opening alone. A
// test first sets rights, settings and files, then calls start(), which builds and activates the
// window, and afterwards looks at the open screens by name or at the messages that the office has
// collected.
class Plain : public ui::FormSet {
public:
    explicit Plain(const ui::Opening& opening) : FormSet(opening, opening.name) { form({quitButton()}); }
};

struct Desktop : testing::Test {
    Desktop() {
        // Whatever the screens are, only how they are opened matters here.
        for (const rt::MenuEntry* entry : rt::menuEntries())
            ui::registerScreen<Plain>(entry->screen);
        // Opened by an icon in the message board's test; the loop above covers just the screens
        // that the menu names.
        ui::registerScreen<Plain>("registry");
    }
    // The tests' handlers hold references to their local counters, so none may outlive its test.
    ~Desktop() override { rt::onEndProgram({}); }

    // Apart from the constructor, so that a test can set up beforehand what the window reads while
    // it is built. The wait is needed because key() sends to the widget with the focus, and there
    // is none until the window is active.
    void start() {
        window.emplace();
        window->show();
        window->startWork();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    }
    /// As it is when its pad, and its sub-menu if it has one, has just been shown.
    QAction& entry(int pad, const QStringList& path) {
        // Pads count from 1, as in the menu table, and actions from 0.
        QAction* action = window->menuBar()->actions().at(pad - 1);
        for (const QString& caption : path) {
            // The signal must come before the entries are read, as it is what brings a menu up to
            // date. Each caption must match an entry exactly, for one that is not found gives an
            // index past the end.
            emit action->menu()->aboutToShow();
            const QList<QAction*> entries = action->menu()->actions();
            action = entries.at(std::ranges::find(entries, caption, &QAction::text) - entries.begin());
        }
        return *action;
    }
    void click(const QString& name) { QTest::mouseClick(window->findChild<QWidget*>(name), Qt::LeftButton); }
    void key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    QString label(const QString& name) { return window->findChild<QLabel*>(name)->text(); }
    // Counts by name, since a hot spot may open the same screen more than once.
    static qsizetype instances(const QString& name) {
        return std::ranges::count(ui::openScreens(), name, &ui::FormSet::name);
    }

    // Declared before the window, so that it is built first and still stands while the window is
    // destroyed.
    test::Office office;
    std::optional<shell::MainWindow> window;
};

TEST(MenuTable, EveryCellIsGivenOnceAndInOrder) {
    ASSERT_EQ(rt::menuEntries().size(), 107);
    std::map<int, int> lastRows;
    for (const rt::MenuEntry* entry : rt::menuEntries()) {
        // A column's rows run 1, 2, 3 and so on, because a column not met before starts from 0.
        // The screen versview is the exception, fixed at row 11.
        const int expected = entry->screen == "versview" ? 11 : lastRows[entry->column] + 1;
        // Keeps the row found and not the one expected, so that one gap is reported once and not
        // again for all the rows after it.
        EXPECT_EQ(lastRows[entry->column] = entry->row, expected) << entry->caption.toStdString();
    }
}

TEST_F(Desktop, AnEntryIsOffWhileItsScreenIsOpenOrItsCellDenies) {
    rt::setting::rightsControl.set("1");
    // The first digit decides whether the entry can be used. A 0 further on, as in the rights for
    // row 63 below, leaves it enabled and is handed to the screen.
    rt::setRights(3, 2, "0111111111");
    rt::setRights(6, 2, "0111111111");
    rt::setRights(6, 63, "1110111111");
    start();
    EXPECT_TRUE(entry(3, {"工程估價管理系統"}).isEnabled());
    EXPECT_FALSE(entry(3, {"業主資料管理系統"}).isEnabled());
    EXPECT_FALSE(entry(6, {"請款精靈模組"}).isEnabled());
    EXPECT_TRUE(entry(6, {"ruda模組"}).isEnabled());
    EXPECT_FALSE(entry(6, {"ruda模組", "留言記錄管理系統"}).isEnabled());

    // This screen stands in two sub-menus. Opened from one, it must be off in the other too, until
    // it is closed.
    entry(6, {"銷貨精靈模組", "庫別資料建立系統"}).trigger();
    EXPECT_EQ(office.screen("stock").form().rights(), "1110111111");
    EXPECT_FALSE(entry(6, {"進貨精靈模組", "庫別資料建立系統"}).isEnabled());
    office.screen("stock").key(Qt::Key_Escape);
    EXPECT_TRUE(entry(6, {"進貨精靈模組", "庫別資料建立系統"}).isEnabled());

    entry(6, {"沖帳精靈模組", "沖帳精靈參數設定"}).trigger();
    EXPECT_EQ(office.screen("advmark").form().arguments()[0], Value(7));
    // The entry checked here is the sub-menu itself, not one inside it.
    EXPECT_FALSE(entry(6, {"進貨精靈模組"}).isEnabled());
}

TEST_F(Desktop, AScreenOpenedByFunctionNumberTakesThatNumbersRights) {
    rt::setting::rightsControl.set("1");
    rt::setFunctionRights("12", "1010101010");
    EXPECT_EQ(office.openFromMenu("quot", {12, 0}).form().rights(), "1010101010");
    // No rights were set for number 13, so the screen gets all ten.
    EXPECT_EQ(office.openFromMenu("quot", {13, 0}).form().rights(), "1111111111");
}

TEST_F(Desktop, AHotSpotNeedsTheUseRightAndOpensAnotherInstance) {
    // The blank in first place counts as no use right, but just while rights are controlled. Both
    // clicks below therefore open a screen, and the third, after the setting is switched on, is
    // refused.
    rt::setRights(3, 1, " 111111111");
    rt::setRights(4, 1, "1011111111");
    start();
    click("Shape11");
    click("Shape11");
    EXPECT_EQ(instances("quot"), 2);

    rt::setting::rightsControl.set("1");
    click("Shape11");
    EXPECT_EQ(office.messages(), Said{"使用權限不足,不可使用此功能"});
    EXPECT_EQ(instances("quot"), 2);
    click("Shape20");
    EXPECT_EQ(office.screen("cont1").form().rights(), "1011111111");
}

TEST_F(Desktop, TheTileThatIsToTakeTheKeysIsMarkedBeforeTheWindowHasThem) {
    window.emplace();
    window->show(); // as the program does, which builds the main screen while the window manager maps the window
    window->startWork();
    QCoreApplication::sendPostedEvents(); // laid out, as it is before it is painted
    auto* tile = window->findChild<QWidget*>("Shape11");
    // Were the window active already, the picture would show the tile with the keyboard, and
    // comparing it with the later one would prove nothing.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    const QImage waiting = tile->grab().toImage();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    ASSERT_TRUE(tile->hasFocus());
    EXPECT_EQ(tile->grab().toImage(), waiting);

    tile->clearFocus(); // and a tile without the keyboard has no mark
    EXPECT_NE(tile->grab().toImage(), waiting);
}

TEST_F(Desktop, TheMainScreenIsWorkedByKeyboardAndStaysUnderneath) {
    start();
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_EQ(instances("pcont1i"), 1);

    auto* area = window->findChild<QMdiArea*>();
    ui::FormSet& mainScreen = *ui::findOpen("funeg");
    mainScreen.bringToFront();
    // Qt keeps child widgets in stacking order, so the first one lies at the bottom: bringing the
    // main screen to the front must not lift it over the others.
    EXPECT_EQ(area->viewport()->findChildren<QMdiSubWindow*>().first()->widget(), &mainScreen);
    window->resize(1000, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(mainScreen.size(), area->viewport()->size());

    // The keyboard comes back to where it was.
    ui::findOpen("pcont1i")->bringToFront();
    key(Qt::Key_Escape);
    QTest::qWait(0);
    // Tab goes on from the icon that had the keyboard before the screen was opened. Had the focus
    // been lost, Space would open something other than pgcont1i.
    key(Qt::Key_Tab);
    key(Qt::Key_Space);
    EXPECT_EQ(instances("pgcont1i"), 1);
}

TEST_F(Desktop, EveryIconThatTheKeyboardStopsAtOpensByEnter) {
    int ends = 0;
    rt::onEndProgram([&] { ++ends; });
    rt::setting::callerIdMode.set("1");
    int shownModally = 0;
    // Closes modal windows that no test step expects, which would otherwise hold up the walk, and
    // counts them as a sign that the icon did something.
    office.otherwise([&](QWidget& shown) {
        ++shownModally;
        test::dismiss(shown);
    });
    start();
    window->findChild<QWidget*>("Shape61")->setFocus();
    QStringList stops;
    // What has the keyboard in the main window, which a window that has just closed may leave inactive.
    for (QWidget* icon = window->focusWidget(); icon && !stops.contains(icon->objectName());
         icon = window->focusWidget()) {
        stops << icon->objectName();
        const size_t before = ui::openScreens().size();
        const int endsBefore = ends;
        const int modalBefore = shownModally;
        QTest::keyClick(icon, Qt::Key_Return);
        const bool asked = !office.messages().isEmpty(); // as the backup asks where to keep the copy
        EXPECT_TRUE(ui::openScreens().size() > before || shownModally > modalBefore || ends > endsBefore || asked)
            << icon->objectName().toStdString();
        // Closes what this icon opened, newest first, down to the number open before. The focus
        // must then be put back, or Right would start from somewhere else.
        while (ui::openScreens().size() > before)
            ui::openScreens().back()->release();
        icon->setFocus();
        QTest::keyClick(icon, Qt::Key_Right);
    }
    EXPECT_EQ(stops, (QStringList{"Shape61", "Shape25", "Shape26", "Shape27", "Shape28", "Shape29", "Shape08"}))
        << "the service icon, which does nothing, is passed by";
}

TEST_F(Desktop, OnlyTheExitIconAndEntryEndTheProgram) {
    int ends = 0;
    // Takes the place of the real ending, so that the test can count the requests and go on.
    rt::onEndProgram([&] { ++ends; });
    start();
    // The window and the main screen's own frame both refuse to close; only a request through the
    // icon or the entry counts, one each, which makes 2.
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(ui::findOpen("funeg")->parentWidget()->close());
    click("Shape24");
    EXPECT_EQ(ends, 0);
    click("Shape08");
    entry(7, {"結束系統作業"}).trigger();
    EXPECT_EQ(ends, 2);
}

TEST_F(Desktop, TheMessageBoardNeedsCallerId) {
    start();
    click("Shape28");
    EXPECT_EQ(office.messages(), Said{"來電顯示功能尚未啟動"});
    // Set while the window is open, and it works at the next click: the icon looks at the setting
    // each time.
    rt::setting::callerIdMode.set("3");
    click("Shape28");
    EXPECT_EQ(instances("registry"), 1);
}

TEST_F(Desktop, ASiteScriptShowsButtonsAndGivesThemCommands) {
    office.write("sysinit.set", {});
    // Must be there before start(), since the main screen takes it up when it is built. Of
    // mainscrudf1 it says nothing, so that button stays hidden.
    office.write("prg/Scr_funeg.js", R"js(
        ooKey.mainscrudf2.visible = ooKey.mainscrudf3.visible = true;
        ooKey.mainscrudf2.caption = "問候";
        ooKey.mainscrudf2.left = 300;
        ooKey.mainscrudf2.top = 200;
        ooKey.pcmd2 = " msgbox('S早安') ";
        ooKey.pcmd3 = "nosuch()";
        ooKey.Slabel15.caption = "本公司資訊室";)js");
    start();
    auto screen = office.screen("funeg");
    EXPECT_FALSE(screen.shows("mainscrudf1"));
    EXPECT_EQ(label("Slabel15"), "本公司資訊室");
    // A new window size must not move a button that the script has placed.
    window->resize(1200, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(screen.control("問候").pos(), QPoint(300, 200));
    screen.press("問候").press("mainscrudf3");
    // The S before 早安 is not part of the text shown. A command that cannot be found leads to a
    // message and not to a failure.
    EXPECT_EQ(office.messages(), (Said{"早安", "程式檔nosuch()未建立,請先建立!"}));

    office.write("prg/Scr_funeg.js", "if (");
    // Closes the editor, and must be set before the press that opens it.
    office.whenDialog([](QWidget& editor) { editor.close(); });
    screen.press("調整劃面");
    // Kept in a variable because messages() hands over what was said since the last call, and two
    // checks need it.
    const Said said = office.messages();
    EXPECT_EQ(said.first(), "按確定編譯程式prg\\Scr_funeg.js");
    EXPECT_EQ(said.last(), "程式prg\\Scr_funeg.js編寫錯誤,請修正");

    QFile::remove(office.path("prg/Scr_funeg.js"));
    screen.press("調整劃面");
    EXPECT_EQ(office.messages(), Said{"欄位名稱及程式調整檔(prg\\Scr_funeg.js),不存在"});
}

TEST_F(Desktop, ADealersFileReplacesTheSuppliersNameAndPictures) {
    const auto dealer = [&](std::vector<std::vector<Value>> rows) {
        using Type = files::DbfField::Type;
        files::writeDbf(office.path("VIPID.KEY"),
                        {{{"vip_name", Type::Text, 30}, {"vip_tel", Type::Text, 15}, {"photo_mark", Type::Text, 1}},
                         std::move(rows)});
    };
    // Asks for the branding anew at each call, so that a change of file or setting shows at once.
    // The word supplier stands for no value, which differs from an empty path, where no picture is
    // named at all.
    const auto pictures = [] {
        const shell::Branding shown = shell::branding();
        return QStringList{QFileInfo(shown.logo).fileName(), QFileInfo(shown.banner).fileName(),
                           QFileInfo(shown.showPicture.value_or("supplier")).fileName()};
    };
    const auto draw = [&](const QString& name) {
        // The format is named because the file's ending does not tell it.
        QImage(8, 8, QImage::Format_RGB32).save(office.write(name, {}), "PNG");
    };
    for (const char* name : {"vipelogo.key", "vipebanner.key", "vipshow.key", "own/top.jpg"})
        draw(name);
    EXPECT_EQ(pictures(), QStringList({"", "", "supplier"}));

    rt::setting::dealerPictures.set("1");
    shell::setting::pictureFolder.set("own");
    shell::setting::bannerPicture.set("top.jpg");
    shell::setting::logoPicture.set("none.jpg");
    // The logo's file does not exist, so its place stays empty, while the banner's is found in the
    // folder that was set.
    EXPECT_EQ(pictures(), QStringList({"", "top.jpg", "supplier"}));

    office.write("VIPID.KEY", "damaged");
    // A damaged dealer's file also turns off the banner that the settings name.
    EXPECT_EQ(pictures(), QStringList({"", "", "supplier"}));
    dealer({});
    EXPECT_EQ(pictures(), QStringList({"vipelogo.key", "vipebanner.key", "vipshow.key"}));
    EXPECT_TRUE(shell::branding().hidesContact);
    // With the mark 1 the show picture is left empty until viplogo.key exists; that file then also
    // goes before vipelogo.key. The blanks around the name are gone from the label checked below.
    dealer({{" 大同資訊 ", "02-2345", "1"}});
    EXPECT_EQ(pictures(), QStringList({"vipelogo.key", "vipebanner.key", ""}));
    draw("viplogo.key");
    EXPECT_EQ(pictures(), QStringList({"viplogo.key", "vipebanner.key", "vipshow.key"}));

    start();
    EXPECT_EQ(label("Slabel15") + label("Slabel17"), "大同資訊02-2345");
    EXPECT_TRUE(window->findChild<QWidget*>("viplogo")->isVisible());
}

} // namespace
