// The user's guide: F1 opens the chapter that tells of the screen the clerk is on, and its chapters read as written.
#include "firm.h"
#include "platform/os/files.h"
#include "runtime/menu.h"
#include "runtime/workstation.h"
#include "shell/screens/main_window.h"
#include "support/data/temporary_data.h"
#include "tour.h"

#include "platform/os/files.h"

#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

namespace test {
namespace {

/// The title of the chapter that the guide shows, and closes it.
std::function<void(Screen)> readTitle(QString& title) {
    return [&title](Screen help) {
        title = help.form().findChild<QTextBrowser*>()->toPlainText().section('\n', 0, 0);
        help.key(Qt::Key_Escape);
    };
}

TEST(Help, F1OnAScreenOpensItsOwnChapter) {
    Office office;
    const std::pair<const char*, const char*> chapters[] = {
        {"input", "進貨"},
        {"output", "銷貨與庫存"},
        {"cashout", "進貨應付沖帳"},
        {"stcashin", "銷貨應收沖帳"},
        {"sales", "工資"},
        {"qty", "工資"},
        {"pqprofit", "統計分析"},
        {"ptcontexl", "統計分析"},
        {"scr_input", "調整畫面與報表格式"},
        {"wkregistry", "來電、留言與待辦"},
        {"registry", "來電、留言與待辦"},
        {"quot", "估價"},
    };
    for (const auto& [screen, chapter] : chapters) {
        QString title;
        office.run(screen, {}, [&](Screen shown) {
            office.when("helpzq", readTitle(title));
            shown.key(Qt::Key_F1);
            shown.form().release();
        });
        office.messages();
        EXPECT_EQ(title, QString(chapter)) << screen;
    }
}

/// The title of the chapter that the guide shows and the heading that it shows first, and closes it.
std::function<void(Screen)> readTitleAndSection(QString& title, QString& section) {
    return [&title, &section](Screen help) {
        QCoreApplication::processEvents(); // the page is laid out before it is turned to the section
        const auto* page = help.form().findChild<QTextBrowser*>();
        title = page->toPlainText().section('\n', 0, 0);
        section = page->textCursor().block().text();
        const QRect shown = page->cursorRect();
        EXPECT_TRUE(shown.top() >= 0 && shown.bottom() < page->viewport()->height()) << "the heading is in sight";
        help.key(Qt::Key_Escape);
    };
}

TEST(Help, F1OnTheMainScreenAndATopicWithASectionOpenThatSection) {
    Office office;
    shell::MainWindow window;
    window.resize(1280, 700);
    window.show();
    window.startWork();
    QCoreApplication::processEvents();
    QString title;
    QString section;
    office.when("helpzq", readTitleAndSection(title, section));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_F1);
    EXPECT_EQ(office.messages(), Said{});
    EXPECT_EQ(title, "開始使用");
    EXPECT_EQ(section, "主畫面與功能表");

    office.run("helpzq", {"CH05#細項與數量公式"}, readTitleAndSection(title, section));
    EXPECT_EQ(title, "估價");
    EXPECT_EQ(section, "細項與數量公式");
    while (!ui::openScreens().empty())
        ui::openScreens().back()->release();
}

TEST(Help, TheAltLettersThatTheGuideGivesForAButtonAreItsOwn) {
    Office office;
    struct Told {
        const char* chapter;
        const char* screen;
        const char* caption;
        char letter;
    };
    const Told told[] = {
        {"CH12", "tunknow", "查客戶", 'F'},    {"CH12", "tunknow", "清除", 'L'},
        {"CH12", "tunknow", "新增客戶", 'N'},  {"CH12", "tunknow", "加入電話群組", 'G'},
        {"CH12", "tunknow", "留言", 'V'},      {"CH12", "phonecall", "撥號", 'G'},
        {"CH12", "phonecall", "清除", 'L'},    {"CH12", "phonecall", "查客戶", 'F'},
        {"CH11", "advmark", "確定", 'Y'},      {"CH11", "advmark", "離開", 'C'},
        {"CH14", "qty", "帶入資料", 'B'},      {"CH13", "output", "收現金", 'F'},
        {"CH15", "stcashin", "本次收款", 'G'}, {"CH19", "cashout", "本次收款", 'G'},
    };
    for (const auto& [chapter, screen, caption, letter] : told) {
        SCOPED_TRACE(std::string(screen) + " " + caption);
        const QString guide = QString::fromUtf8(os::readFile(rt::shippedPath(QString("help/%1.md").arg(chapter))));
        const QString alt = QRegularExpression::escape(QString("Alt+") + letter);
        // The letter stands just behind the caption, or in the column before it in a table of keys.
        const QRegularExpression said(QRegularExpression::escape(caption) + "[^|\\n]{0,8}" + alt + "|" + alt +
                                      "[ |]{1,4}" + QRegularExpression::escape(caption));
        EXPECT_TRUE(guide.contains(said)) << chapter;
        const db::Arguments call{"0911-222-333", ""}; // the unknown caller's number, and no message yet
        office.run(screen, QString(screen) == "tunknow" ? call : db::Arguments{}, [&](Screen shown) {
            const auto buttons = controlsOf<ui::Button>(shown.form());
            const auto button = std::ranges::find(buttons, QString(caption), &ui::Button::caption);
            ASSERT_NE(button, buttons.end());
            EXPECT_EQ((*button)->accessKey(), QChar(letter));
            shown.form().release();
        });
        office.messages();
    }
}

TEST(Help, F1InTheLayoutDesignerOpensTheChapterOfTheWindowBehindIt) {
    Office office;
    QString title;
    office.run("scr_input", {}, [&](Screen window) {
        office.whenDialog([&](QWidget& designer) {
            office.when("helpzq", readTitle(title));
            QTest::keyClick(designer.focusWidget() ? designer.focusWidget() : &designer, Qt::Key_F1);
            dismiss(designer);
        });
        window.press("進貨單格式調整(Report)").press("確定");
        if (window.isOpen())
            window.form().release();
    });
    office.messages();
    EXPECT_EQ(title, QString("調整畫面與報表格式"));
}

/// The chapter of a topic as the guide shows it: its title, and the text of each section by its heading.
struct Chapter {
    QString title;
    std::map<QString, QString> sections;
};

Chapter chapterOf(const QString& topic) {
    const QString text =
        QString::fromUtf8(os::readFile(rt::shippedPath(QString("help/%1.md").arg(topic.section('#', 0, 0)))));
    Chapter chapter{text.section('\n', 0, 0).remove('#').trimmed(), {}};
    for (const QString& section : text.split("\n## ").mid(1))
        chapter.sections[section.section('\n', 0, 0).trimmed()] = section.section('\n', 1);
    return chapter;
}

// A report screen's section tells how a report is run, or sends the clerk to the chapter that does.
void expectToldHowToRun(const QString& name, const QString& topic) {
    const Chapter chapter = chapterOf(topic);
    EXPECT_EQ(topic.section('#', 1), "報表") << name.toStdString() << " opens " << chapter.title.toStdString();
    const QString told = chapter.sections.contains("報表") ? chapter.sections.at("報表") : QString();
    EXPECT_TRUE(told.contains("印表列印") && told.contains("「列印與匯出」"))
        << name.toStdString() << " opens " << chapter.title.toStdString();
}

// Goes into every window once, from the menu and by every door, and presses F1 there: a window opened from another,
// as a query, a picker, a cheque window or a dialog is, has the chapter of the screen it was opened from, unless it is
// one of the windows that a chapter tells of wherever they open.
TEST(Help, F1InEveryWindowOpensTheChapterOfTheScreenItWasOpenedFromAndOnAReportHowItIsRun) {
    if (onPostgres())
        GTEST_SKIP() << "the guide does not depend on the engine";
    Office office;
    loadSampleFirm(office);
    std::map<QString, Tour::Help> seen;
    {
        Tour tour(office);
        tour.pressF1();
        for (const rt::MenuEntry* entry : rt::menuEntries())
            if (ui::isRegistered(entry->screen))
                tour.enter(entry->screen);
        for (const QString& name : ui::registeredScreens())
            tour.enter(name);
        seen = tour.helpSeen();
    }
    const QStringList toldWherever{"調整畫面與報表格式", "來電、留言與待辦"};
    int children = 0;
    for (const auto& [name, help] : seen) {
        SCOPED_TRACE(name.toStdString() + " " + help.caption.toStdString());
        if (name == "getpass" || name == "funeg3")
            continue;
        if (!help.openedFrom.isEmpty()) {
            ++children;
            ASSERT_FALSE(help.topic.isEmpty()) << "F1 opens nothing";
            const QString chapter = chapterOf(help.topic).title;
            const QString openers = chapterOf(seen.at(help.openedFrom).topic).title;
            EXPECT_TRUE(chapter == openers || toldWherever.contains(chapter))
                << "opened from " << help.openedFrom.toStdString() << " (" << openers.toStdString() << "), F1 opens "
                << chapter.toStdString();
        }
        if (ui::isRegistered(name) && isPrintScreen(name))
            expectToldHowToRun(name, help.topic);
    }
    EXPECT_GT(children, 150) << "the walk went into the windows that the screens open";
}

/// The topic that F1 opens the guide on in the window: one that `door` opens modally, or else one opened on its own.
QString topicOnF1(Office& office, const QString& window, const std::function<void()>& door = {}) {
    QString topic;
    const auto pressF1 = [&](Screen shown) {
        office.when("helpzq", [&](Screen help) {
            topic = help.form().arguments()[0].text();
            help.key(Qt::Key_Escape);
        });
        QCoreApplication::processEvents(); // the window has the keyboard
        shown.key(Qt::Key_F1);
        shown.form().release();
    };
    if (door) {
        office.when(window, pressF1);
        door();
    } else {
        office.run(window, {}, pressF1);
    }
    office.messages();
    return topic;
}

// The windows that the walk above reaches first from elsewhere: the supplier picker of a purchase, and report screens
// of the menu, one of which sits beside the receipts among the bills' screens.
TEST(Help, F1InAPurchasesSupplierPickerAndInTheReportsOfTheMenuOpensTheirAreasChapter) {
    Office office;
    loadSampleFirm(office);
    Screen purchase = office.open("input");
    purchase.press("新增").click("廠商代號");
    EXPECT_EQ(chapterOf(topicOnF1(office, "seeksup", [&] { purchase.key(Qt::Key_F2); })).title, "進貨");
    purchase.form().release();
    office.messages();

    const std::pair<const char*, const char*> reports[] = {
        {"pquoti", "估價"}, {"pcont1i", "合約"}, {"pdebta", "請款"}, {"pdayci", "收款"}, {"pdayia", "進貨"},
    };
    for (const auto& [report, chapter] : reports) {
        const QString topic = topicOnF1(office, report);
        EXPECT_EQ(chapterOf(topic).title, QString(chapter)) << report;
        expectToldHowToRun(report, topic);
    }
}

// A numbered step written straight under a paragraph of the step before it runs on in that paragraph, unnumbered.
TEST(Help, EveryNumberedStepOfTheGuideStandsOnItsOwn) {
    static const QRegularExpression gluedStep(QString::fromUtf8("[。）」]\\s*\\d+\\.\\s"));
    for (const QFileInfo& file : QDir(rt::shippedPath("help")).entryInfoList({"*.md"}, QDir::Files, QDir::Name)) {
        QTextDocument page;
        page.setMarkdown(QString::fromUtf8(os::readFile(file.filePath())));
        for (QTextBlock block = page.begin(); block.isValid(); block = block.next())
            EXPECT_FALSE(gluedStep.match(block.text()).hasMatch())
                << file.fileName().toStdString() << ": " << block.text().toStdString();
    }
}

} // namespace
} // namespace test
