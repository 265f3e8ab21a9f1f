// A site adjusts its quotation and a screen from the screens themselves, and prints what it made at once.
#include "firm.h"
#include "framework/form/registry.h"
#include "platform/os/files.h"
#include "runtime/reports/designer.h"
#include "runtime/scripts.h"
#include "runtime/workstation.h"
#include "support/print/print.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// Types as a clerk would into whatever has the focus in the window: ASCII by keys, the rest by the input method.
void typeKeys(QWidget& window, const QString& text) {
    for (const char32_t character : text.toUcs4()) {
        QWidget* target = window.focusWidget();
        if (character == U'\n') {
            QTest::keyClick(target, Qt::Key_Return);
            QApplication::processEvents(); // a cell's editor hands its text over later
        } else if (character < 0x80) {
            QTest::keyClick(target, static_cast<char>(character));
        } else {
            QInputMethodEvent composed;
            composed.setCommitString(QString::fromUcs4(&character, 1));
            QApplication::sendEvent(target, &composed);
        }
    }
}

/// Goes to the cell of the column whose caption is `column`, opens it with F2 and types over it.
void typeInColumns(QTableWidget& table, const QString& column, int cell, const QString& text) {
    const auto found = table.findItems(column, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << column.toStdString();
    table.setFocus();
    table.setCurrentCell(found.first()->row(), cell);
    QTest::keyClick(&table, Qt::Key_F2);
    typeKeys(*table.window(), text + '\n');
}

struct Adjusting : testing::Test {
    Adjusting() { loadSampleFirm(office); }

    /// Has the next 調整 window of `adjusting` open the screen's script in the editor, type `lines` at its end, save it
    /// with Ctrl+S and close the editor and the window.
    void typeIntoScreenScript(const QString& adjusting, const QString& lines) {
        office.when(adjusting, [this, lines](Screen window) {
            window.choose("欄位名稱調整(Screen)");
            office.whenDialog([lines](QWidget& editor) {
                auto& source = *editor.findChild<QPlainTextEdit*>("source");
                QApplication::setActiveWindow(&editor);
                source.setFocus();
                source.moveCursor(QTextCursor::End);
                typeKeys(editor, lines);
                QTest::keyClick(&source, Qt::Key_S, Qt::ControlModifier);
                QTest::keyClick(&source, Qt::Key_Escape);
            });
            window.press("確定").press("關閉");
        });
    }

    Office office;
    PdfPrinter printer;
};

TEST_F(Adjusting, ACaptionRenamedAndAColumnWidenedInTheDesignerPrintAtTheNextPrint) {
    office.open("quot").press("列印");
    Screen print = office.screen("pquot");
    print.choose("標準+附件").press("印表列印");
    const auto unitBefore = wordBox(printer.path(), "單位");
    ASSERT_TRUE(unitBefore);
    ASSERT_THAT(printer.text(), Not(HasSubstr("單價(元)")));

    office.when("scr_pquot", [&](Screen window) {
        window.choose("標準+附件").choose("報表格式調整(Report)");
        office.whenDialog([&](QWidget& dialog) {
            auto& designer = dynamic_cast<rt::LayoutDesigner&>(dialog);
            QApplication::setActiveWindow(&designer);
            EXPECT_THAT(designer.windowTitle().toStdString(), HasSubstr("rpt/rpquot2.json"));
            QTest::keyClick(&designer, Qt::Key_2, Qt::AltModifier);
            auto& columns = *designer.findChild<QTableWidget*>("columns");
            EXPECT_TRUE(columns.isVisible());
            typeInColumns(columns, "備註", 2, "50");
            typeInColumns(columns, "單價", 0, "單價(元)");
            EXPECT_EQ(designer.problem(), QString());
            if (const QString folder = qEnvironmentVariable("QUENTREL_PICTURES"); !folder.isEmpty())
                designer.grab().save(QDir(folder).filePath("layoutdesigner.png"));
            QTest::keyClick(&designer, Qt::Key_S, Qt::ControlModifier);
            designer.findChild<QPushButton*>("closebtn")->click();
        });
        window.press("確定").press("關閉");
    });
    print.press("程式調整");
    EXPECT_EQ(office.messages(), Said{});

    print.press("印表列印");
    EXPECT_THAT(printer.text(), HasSubstr("單價(元)"));
    // The text column gives the remark the 20 mm that it gained, so every column between them moves left.
    const auto unitAfter = wordBox(printer.path(), "單位");
    ASSERT_TRUE(unitAfter);
    EXPECT_NEAR(unitBefore->left() - unitAfter->left(), 20 * 72 / 25.4, 3);

    // The designer wrote the site's copy; without it, the layout that ships prints as before.
    ASSERT_TRUE(QFile::remove(rt::programPath("rpt/rpquot2.json")));
    print.press("印表列印");
    EXPECT_THAT(printer.text(), Not(HasSubstr("單價(元)")));
    EXPECT_NEAR(wordBox(printer.path(), "單位")->left(), unitBefore->left(), 0.5);
}

TEST_F(Adjusting, AScreenScriptWrittenInTheEditorRenamesALabelAndItsFaultIsOnlyTold) {
    Screen quotations = office.open("quot");
    typeIntoScreenScript("scr_quot", "ooKey.fgetkey1.Label1.caption = \"報價單號\";\nnosuchfunction();\n");
    quotations.press("調整");
    EXPECT_EQ(office.messages(), Said{"請按確定鈕開始編譯程式!"});
    quotations.press("離開");

    quotations = office.open("quot");
    const Said said = office.messages();
    ASSERT_EQ(said.size(), 1);
    EXPECT_THAT(said[0].toStdString(), HasSubstr("調整程式prg\\Scr_quot.js有誤,請修正"));
    EXPECT_THAT(said[0].toStdString(), HasSubstr("Scr_quot.js:6: ReferenceError"));
    EXPECT_TRUE(quotations.shows("報價單號"));
    EXPECT_FALSE(quotations.shows("估價單號"));
}

// A screen opened by name while it is open is brought to the front; one whose script has changed since opens anew,
// unless it holds an entry. (The menu greys the entry of an open screen, so a clerk leaves it and chooses it again.)
TEST_F(Adjusting, AScreenScriptChangedInTheEditorShowsWhenTheScreenIsChosenAgain) {
    const auto chosen = [] {
        Screen screen(ui::open({.name = "output"}));
        QCoreApplication::processEvents();
        return screen;
    };
    Screen sale = chosen();
    EXPECT_TRUE(sale.shows("手機"));
    typeIntoScreenScript("scr_output", "\nooKey.pshowunpay = true;\n");
    sale.press("調整");
    EXPECT_EQ(office.messages(), Said{"請按確定鈕開始編譯程式!"});

    sale.press("新增");
    Screen again = chosen();
    EXPECT_EQ(&again.form(), &sale.form()) << "the entry under way stays";
    EXPECT_TRUE(again.shows("手機"));
    sale.press("還原");

    Screen anew = chosen();
    EXPECT_NE(&anew.form(), &sale.form());
    EXPECT_FALSE(anew.shows("手機"));
    EXPECT_EQ(anew.text("未收"), "11,600");
    EXPECT_EQ(&chosen().form(), &anew.form()) << "and unchanged since, it is only brought to the front";
}

} // namespace
} // namespace test
