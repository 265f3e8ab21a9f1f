/*
 * Drives the page chooser, the preview window and its exports with simulated clicks and keys, then
 * checks ranges, messages and written files. A modal window blocks the call that opens it, so its
 * clerk is queued with whenOpen before that call. Where one window opens another, the second clerk
 * is queued inside the first, just ahead of the press that opens the inner window; Converting
 * wraps this nesting for exports. Reading folder.messages() also empties it, so a later check in
 * the same test sees just the newer messages.
 */
#include "printing.h"

#include "platform/os/files.h"
#include "runtime/reports/page_range.h"
#include "runtime/reports/page_view.h"
#include "runtime/reports/previewer.h"

#include <QToolBar>

using namespace rt;
using namespace testing;

TEST(PageScope, IsReadGenerously) {
    // A reversed range is swapped, a missing start counts as page 1 and a missing end repeats the
    // start, so "7-" is page 7 alone and "-" is page 1.
    const std::pair<const char*, PageRange> cases[] = {{"5-9", {5, 9}}, {"9-5", {5, 9}},      {"-5", {1, 5}},
                                                       {"7-", {7, 7}},  {"3   -  7", {3, 7}}, {"-", {1, 1}}};
    for (const auto& [scope, expected] : cases)
        EXPECT_EQ(readPageScope(scope), expected) << scope;
}

TEST_F(Printing, TheChooserAnswersInOneText) {
    const auto answerAfter = [](std::function<void(QDialog&)> clerk) {
        whenOpen(std::move(clerk));
        return getppage();
    };
    EXPECT_EQ(answerAfter([](QDialog& window) { press(window, "確定列印"); }), "ALL");
    EXPECT_EQ(answerAfter([](QDialog& window) { QTest::keyClick(&window, Qt::Key_Escape); }), "NOPRT");
    EXPECT_EQ(answerAfter([](QDialog& window) { window.close(); }), "");
    // Going to 全部 and back to 頁數 drops the typed 3-7, and the answer is the range 1-100 instead.
    EXPECT_EQ(answerAfter([](QDialog& window) {
                  press(window, "頁數");
                  type(window, "Text1", "3-7");
                  for (const char* caption : {"全部", "頁數", "確定列印"})
                      press(window, caption);
              }),
              "1-100");

    whenOpen([](QDialog& window) {
        press(window, "頁數");
        // The stray letter does not spoil the range: the result is still pages 5 to 9.
        type(window, "Text1", "x5-9");
        press(window, "確定列印");
    });
    EXPECT_EQ(askPageRange(), (PageRange{5, 9}));
}

TEST_F(Printing, ThePreviewTurnsPagesFindsAndPrints) {
    const test::PdfPrinter printer;
    whenOpen([](QDialog& window) {
        PageView& view = dynamic_cast<PreviewWindow&>(window).view();
        // End goes to page 3 of 3 and PageUp back to 2, so the search below has to move backwards
        // to reach K1 on page 1. It also has to ignore case, as the typed text is "k1".
        QTest::keyClick(&view, Qt::Key_End);
        QTest::keyClick(&view, Qt::Key_PageUp);
        QTest::keyClick(&view, Qt::Key_Plus);
        EXPECT_EQ(std::pair(view.currentPage(), view.zoom()), std::pair(2, 150));
        type(window, "sought", "k1");
        press(window, "尋找");
        EXPECT_EQ(view.currentPage(), 1);
        EXPECT_FALSE(view.find("K4"));

        // The print button opens the chooser while this clerk is still running, so the chooser's
        // clerk must be queued before the press. Its "3-2" is read as pages 2 to 3, hence two
        // printed pages.
        whenOpen([](QDialog& chooser) {
            press(chooser, "頁數");
            type(chooser, "Text1", "3-2");
            press(chooser, "確定列印");
        });
        press(window, "列印文件");
    });
    xReport2({Output::Preview}, job);
    EXPECT_EQ(printer.pages(), 2);
}

struct Converting : Printing {
    /// Presses an export button of the previewer, and gives the name that the dialog proposes.
    QString convert(const QString& button, const char* scope = nullptr, const char* name = nullptr) {
        QString proposed;
        // Both clerks write through references to locals of convert, which works because they run
        // inside xReport2, before convert returns.
        whenOpen([&](QDialog& previewer) {
            EXPECT_EQ(previewer.windowTitle(), "報表預覽器 V1.0");
            whenOpen([&](QDialog& options) {
                // Read before anything is typed, since typing replaces the proposed name.
                proposed = options.findChild<QLineEdit*>("Text2")->text();
                if (name)
                    type(options, "Text2", name);
                if (scope) {
                    press(options, "頁次:");
                    type(options, "Text1", scope);
                }
                press(options, "產生檔案");
            });
            press(previewer, button);
        });
        xReport2({Output::Convert}, job);
        return proposed;
    }
};

TEST_F(Converting, EachButtonWritesItsFormat) {
    // Button, proposed name, name of the file really written, and its first bytes. The Excel
    // export proposes .XLS but writes .xlsx, a zip archive, hence "PK"; the text file starts with
    // a UTF-8 byte order mark.
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"轉EXCEL", "output.XLS", "output.xlsx", "PK"},
        {"轉WORD", "output.DOC", "output.DOC", "{\\rtf1"},
        {"轉英文PDF", "output.PDF", "output.PDF", "%PDF"},
        {"轉HTML", "output.HTML", "output.HTML", "<!DOCTYPE html>"},
        {"轉文字檔TXT", "output.TXT", "output.TXT", "\xEF\xBB\xBF"},
        {"轉XFF行動報表檔", "output.XFF", "output.XFF", "Quentrel"},
    };
    for (const auto& [button, proposed, written, beginning] : cases) {
        EXPECT_EQ(convert(button), proposed);
        EXPECT_TRUE(folder.read(written).startsWith(beginning)) << written;
    }
}

TEST_F(Converting, EachFormatShowsItsAltLetterWhichStartsItsExport) {
    QStringList captions;
    QString proposed;
    whenOpen([&](QDialog& previewer) {
        const auto* bar = previewer.findChild<QToolBar*>();
        for (const char* name : {"Command5", "Command2", "Command3", "Command4", "Command6", "txtbtn", "Xffbtn"})
            captions << bar->widgetForAction(previewer.findChild<QAction*>(name))->property("text").toString();
        // This clerk presses nothing, so whenOpen closes the options window and no export is
        // started.
        whenOpen([&](QDialog& options) { proposed = options.findChild<QLineEdit*>("Text2")->text(); });
        // Qt matches a window's shortcuts while that window is active, so without this line Alt+P
        // could go unnoticed.
        QApplication::setActiveWindow(&previewer);
        QTest::keyClick(previewer.focusWidget(), Qt::Key_P, Qt::AltModifier);
    });
    xReport2({Output::Convert}, job);
    EXPECT_EQ(captions, (QStringList{"Excel(E)", "Word(W)", "PDF(P)", "HTML(H)", "JPG(J)", "TXT(T)", "XFF(X)"}));
    EXPECT_EQ(proposed, "output.PDF") << "Alt+P asks for the PDF file";
}

TEST_F(Converting, ARangeLimitsEveryFormatButThePictures) {
    convert("轉英文PDF", "3-2");
    EXPECT_EQ(folder.messages(), Said{"3-2"});
    EXPECT_EQ(test::pdfText(folder.path("output.PDF")).count('\f'), 2);

    // Pictures ignore the range: "2-2" still gives three files, numbered from output1.JPG.
    convert("轉JPG", "2-2");
    EXPECT_EQ(folder.messages(), Said{"轉檔完成,共轉    3張,主檔名為:output1.JPG...."});
    EXPECT_EQ(QDir(folder.path()).entryList({"*.JPG"}), (QStringList{"output1.JPG", "output2.JPG", "output3.JPG"}));
}

TEST_F(Converting, AFileThatCannotBeWrittenIsTold) {
    convert("轉WORD", nullptr, "no/such/folder.doc");
    EXPECT_TRUE(folder.messages().value(0).contains("folder.doc"));

    // The report has three pages, so 8-9 selects none; the old content shows that the target is
    // left alone in that case.
    folder.write("output.HTML", "old");
    convert("轉HTML", "8-9");
    EXPECT_EQ(folder.messages(), Said{"頁次 8-9 沒有資料,本報表共 3 頁"});
    EXPECT_EQ(folder.read("output.HTML"), "old");
}

TEST_F(Converting, AStoredReportOpensAgainAndADamagedOneChangesNothing) {
    convert("轉XFF行動報表檔");
    Previewer previewer;
    previewer.cmdfile("output.XFF");
    // The first file is already open here, so the three pages counted below are those of the good
    // report, kept after the failed load.
    previewer.cmdfile(folder.write("bad.xff", "nonsense"));
    EXPECT_TRUE(folder.messages().value(0).contains("bad.xff"));
    EXPECT_EQ(previewer.document().pageCount(), 3);
}
