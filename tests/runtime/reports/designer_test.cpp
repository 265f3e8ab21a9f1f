// The layout designer's forms of a band: blocks and free items edited by keyboard, checked, undone, saved and printed.
#include "printing.h"

#include "platform/os/files.h"
#include "runtime/reports/designer.h"
#include "runtime/reports/layouts.h"
#include "runtime/reports/page_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>

#include <unistd.h>

using namespace rt;
using namespace testing;

namespace {

/// Goes to a control by its access key and types over what it holds, as a clerk would; Chinese through the input
/// method.
void typeInto(QWidget& target, const QString& text) {
    target.setFocus();
    QTest::keyClick(&target, Qt::Key_A, Qt::ControlModifier);
    for (const QChar character : text) {
        if (character.unicode() < 0x80) {
            QTest::keyClick(&target, character.toLatin1());
        } else {
            QInputMethodEvent composed;
            composed.setCommitString(character);
            QApplication::sendEvent(&target, &composed);
        }
    }
    QTest::keyClick(&target, Qt::Key_Return);
}

/// Goes to a control by its access key and types over what it holds.
void typeAt(QWidget& window, Qt::Key key, const QString& text) {
    QTest::keyClick(&window, key, Qt::AltModifier);
    ASSERT_TRUE(window.focusWidget());
    typeInto(*window.focusWidget(), text);
}

/// A button's access key clicks it as the hand does, pressing and letting go after a moment; this waits until it has
/// let go, however long the moment takes on a busy machine.
void pressKey(QWidget& window, Qt::Key key) {
    QTest::keyClick(&window, key, Qt::AltModifier);
    const auto buttons = window.findChildren<QAbstractButton*>();
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::ranges::none_of(buttons, &QAbstractButton::isDown); }));
}

void picture(QWidget& window, const QString& name) {
    QTest::qWait(50); // the layouts settle as they would on screen
    if (const QString folder = qEnvironmentVariable("QUENTREL_PICTURES"); !folder.isEmpty())
        window.grab().save(QDir(folder).filePath(name));
}

QJsonObject itemOf(const LayoutDesigner& designer, int block, int item) {
    return designer.layout()["detail"][block]["items"][item].toObject();
}

/// Every name that a layout reads, for a print screen that gives each of them blank.
void addNames(const report::Expression& expression, QSet<QString>& names) {
    if (expression.op == report::Expression::Op::Name)
        names << expression.name;
    for (const report::Expression& operand : expression.operands)
        addNames(operand, names);
}

void addNames(const report::Template& text, QSet<QString>& names) {
    for (const report::Template::Piece& piece : text.pieces)
        if (piece.value)
            addNames(*piece.value, names);
}

void addNames(const report::Item& item, QSet<QString>& names) {
    addNames(item.caption, names);
    addNames(item.content, names);
    for (const auto* expression : {&item.when, &item.total, &item.once})
        if (*expression)
            addNames(**expression, names);
}

QSet<QString> namesOf(const report::Layout& layout) {
    QSet<QString> names;
    addNames(layout.title, names);
    for (const report::Item& column : layout.columns)
        addNames(column, names);
    for (const report::Group& group : layout.groups)
        addNames(group.by, names);
    for (const report::Band* band : layout.bands()) {
        for (const report::Block& block : *band) {
            addNames(block.label, names);
            if (block.when)
                addNames(*block.when, names);
            for (const report::Item& item : block.items)
                addNames(item, names);
        }
    }
    return names;
}

struct Nothing : db::Table {
    Nothing() : Table("nothing") {}
};
const Nothing nothing;

/// What the process holds in memory at this moment.
double residentMegabytes() {
    QFile statm("/proc/self/statm");
    EXPECT_TRUE(statm.open(QIODevice::ReadOnly));
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.value(1).toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

} // namespace

TEST_F(Printing, AFreeItemAddedAndShapedInTheBlockFormPrintsWhereTheFormPutsIt) {
    folder.write("rpt/card.json", R"({"letterhead": false, "detail": [
        {"items": [{"field": "ctmno", "x": 5, "y": 2, "width": 40, "height": 6}]}]})");
    LayoutDesigner designer("card");
    designer.show();
    QApplication::setActiveWindow(&designer);
    QTest::keyClick(&designer, Qt::Key_4, Qt::AltModifier);
    auto& items = *designer.findChild<QListWidget*>("items");
    ASSERT_TRUE(items.isVisible());
    EXPECT_EQ(items.count(), 1);

    pressKey(designer, Qt::Key_A);
    EXPECT_EQ(items.count(), 2);
    EXPECT_EQ(itemOf(designer, 0, 1)["y"].toDouble(), 8) << "a new item goes under the one before it";
    QTest::keyClick(&designer, Qt::Key_O, Qt::AltModifier);
    QTest::keyClick(designer.focusWidget(), Qt::Key_Down); // 欄位或運算式
    typeAt(designer, Qt::Key_P, "price");
    typeAt(designer, Qt::Key_G, "50");
    QTest::keyClick(designer.focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(designer.focusWidget(), "12");
    QTest::keyClick(designer.focusWidget(), Qt::Key_Return);
    typeAt(designer, Qt::Key_M, "amount");
    QTest::keyClick(&designer, Qt::Key_R, Qt::AltModifier);
    QTest::keyClick(designer.focusWidget(), Qt::Key_End); // 靠右
    const QJsonObject shaped{{"field", "price"}, {"x", 50},          {"y", 12},         {"width", 40},
                             {"height", 6},      {"mask", "amount"}, {"align", "right"}};
    EXPECT_EQ(itemOf(designer, 0, 1), shaped);
    EXPECT_EQ(designer.problem(), QString());
    EXPECT_THAT(items.item(1)->text().toStdString(), HasSubstr("price"));

    // A fault is named by its place and nothing is lost; the step is undone and done again.
    typeAt(designer, Qt::Key_6, "price >");
    EXPECT_THAT(designer.problem().toStdString(), HasSubstr("detail[1].items[2].when"));
    QTest::keyClick(&designer, Qt::Key_T, Qt::AltModifier); // back in the list, where the keys undo the layout
    QTest::keyClick(designer.focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(designer.problem(), QString());
    EXPECT_EQ(itemOf(designer, 0, 1), shaped);
    EXPECT_EQ(designer.findChild<QLineEdit*>("itemwhen")->text(), QString());
    QTest::keyClick(designer.focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(itemOf(designer, 0, 1)["when"].toString(), "price >");
    EXPECT_EQ(designer.findChild<QLineEdit*>("itemwhen")->text(), "price >");
    pressKey(designer, Qt::Key_Z);
    EXPECT_EQ(itemOf(designer, 0, 1), shaped);
    EXPECT_EQ(items.currentRow(), 1) << "the item stays chosen through the steps";

    // Moved up, the item keeps its form, and a checked box and a block's condition are taken as they are.
    pressKey(designer, Qt::Key_U);
    EXPECT_EQ(itemOf(designer, 0, 0), shaped);
    EXPECT_EQ(items.currentRow(), 0);
    designer.findChild<QCheckBox*>("itemframe")->setFocus();
    QTest::keyClick(designer.focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(itemOf(designer, 0, 0)["frame"].toBool());
    typeAt(designer, Qt::Key_C, "price > 100");
    EXPECT_EQ(designer.layout()["detail"][0]["when"].toString(), "price > 100");
    picture(designer, "designer-items.png");

    QTest::keyClick(&designer, Qt::Key_S, Qt::ControlModifier);
    designer.close();
    EXPECT_EQ(designer.result(), QDialog::Rejected);

    const test::PdfPrinter printer;
    job.layout = "card";
    job.rows = {billOf("K1", 1234), billOf("K2", 20)};
    EXPECT_EQ(xReport2({Output::Printer}, job), 1);
    EXPECT_THAT(printer.text(), AllOf(HasSubstr("K1"), HasSubstr("1,234"), Not(HasSubstr("K2"))));
    // Right in its 40 mm from 50 mm, and 12 mm down, inside the margins of 12 mm.
    const auto amount = test::wordBox(printer.path(), "1,234");
    ASSERT_TRUE(amount);
    EXPECT_NEAR(amount->right(), (12 + 50 + 40) * 72 / 25.4, 4);
    EXPECT_NEAR(amount->top(), (12 + 12) * 72 / 25.4, 6);
}

TEST_F(Printing, TheBlockFormTurnsABlockIntoAnotherKindAndKeepsAPlainParagraphPlain) {
    folder.write("rpt/card.json", R"({"letterhead": false, "detail": ["{ctmno}", {"space": 3}]})");
    LayoutDesigner designer("card");
    designer.show();
    QApplication::setActiveWindow(&designer);
    QTest::keyClick(&designer, Qt::Key_4, Qt::AltModifier);
    auto& blocks = *designer.findChild<QListWidget*>("blocks");
    ASSERT_EQ(blocks.count(), 2);
    EXPECT_FALSE(designer.findChild<QGroupBox*>("itembox")->isVisible()) << "a paragraph has no items";

    typeAt(designer, Qt::Key_V, "客戶 {ctmno}");
    EXPECT_EQ(designer.layout()["detail"][0], QJsonValue("客戶 {ctmno}"));
    pressKey(designer, Qt::Key_B); // 先換頁
    EXPECT_EQ(designer.layout()["detail"][0].toObject(), (QJsonObject{{"text", "客戶 {ctmno}"}, {"newPage", true}}));

    blocks.setCurrentRow(1);
    typeAt(designer, Qt::Key_H, "7");
    EXPECT_EQ(designer.layout()["detail"][1].toObject(), (QJsonObject{{"space", 7}}));

    // Turned into free items, the block starts with one item that shows what the paragraph said.
    blocks.setCurrentRow(0);
    auto& kind = *designer.findChild<QComboBox*>("blockkind");
    kind.setCurrentIndex(kind.findText("自由項目"));
    EXPECT_EQ(designer.layout()["detail"][0].toObject(),
              (QJsonObject{{"newPage", true},
                           {"items", QJsonArray{QJsonObject{{"text", "客戶 {ctmno}"}, {"x", 0}, {"y", 0}}}}}));
    EXPECT_TRUE(designer.findChild<QGroupBox*>("itembox")->isVisible());
    // Each kind of item, in turn, is a layout that the checker takes.
    auto& itemKind = *designer.findChild<QComboBox*>("itemkind");
    for (const char* each : {"線", "框", "圖片", "欄位或運算式", "文字"}) {
        itemKind.setCurrentIndex(itemKind.findText(each));
        EXPECT_EQ(designer.problem(), QString()) << each;
    }
    EXPECT_EQ(itemOf(designer, 0, 0)["text"].toString(), "{''}") << "the picture's expression is kept as a text";

    // The block's own words, as the advanced fallback: a fault is told and leaves the block as it was.
    blocks.setCurrentRow(1);
    auto& raw = *designer.findChild<QLineEdit*>("blockjson");
    EXPECT_FALSE(raw.isVisible()) << "the words of a block are the advanced way, shown when asked";
    pressKey(designer, Qt::Key_9);
    ASSERT_TRUE(raw.isVisible());
    typeInto(raw, "{\"space\": ");
    EXPECT_THAT(designer.findChild<QLabel*>("problem")->text().toStdString(), HasSubstr("detail[2]"));
    EXPECT_EQ(designer.layout()["detail"][1].toObject(), (QJsonObject{{"space", 7}}));
    typeInto(raw, "{\"space\": 4, \"when\": \"ctmno\"}");
    EXPECT_EQ(designer.layout()["detail"][1].toObject(), (QJsonObject{{"space", 4}, {"when", "ctmno"}}));

    pressKey(designer, Qt::Key_K);
    pressKey(designer, Qt::Key_K);
    EXPECT_FALSE(designer.layout().contains("detail")) << "an empty band prints the table's rows again";
    EXPECT_EQ(blocks.count(), 0);
    EXPECT_FALSE(designer.findChild<QGroupBox*>("blockbox")->isEnabled());
    pressKey(designer, Qt::Key_W);
    EXPECT_EQ(designer.layout()["detail"].toArray(), (QJsonArray{QJsonObject{{"text", "文字"}}}));
}

TEST_F(Printing, ALabelLayoutOpensInTheDesignerWithItsLabelsAcrossAndItsItems) {
    LayoutDesigner designer("lplabelc");
    designer.show();
    QApplication::setActiveWindow(&designer);
    EXPECT_EQ(designer.problem(), QString());
    EXPECT_GE(designer.pageCount(), 1);
    auto& labels = *designer.findChild<QGroupBox*>("labels");
    EXPECT_TRUE(labels.isChecked());
    EXPECT_EQ(labels.findChildren<QDoubleSpinBox*>().first()->value(), 2);
    EXPECT_EQ(designer.findChild<QDoubleSpinBox*>("margin0")->value(), 5);

    QTest::keyClick(&designer, Qt::Key_4, Qt::AltModifier);
    auto& items = *designer.findChild<QListWidget*>("items");
    ASSERT_EQ(items.count(), 4);
    items.setCurrentRow(2);
    EXPECT_EQ(designer.findChild<QLineEdit*>("itemcontent")->text(), "ctmname");
    EXPECT_EQ(designer.findChild<QDoubleSpinBox*>("itemsize")->value(), 14);
    EXPECT_TRUE(designer.findChild<QCheckBox*>("itembold")->isChecked());
    typeAt(designer, Qt::Key_G, "10");
    EXPECT_EQ(designer.layout()["detail"][0]["items"][2]["x"].toDouble(), 10);
    EXPECT_EQ(designer.problem(), QString());
    picture(designer, "designer-labels.png");

    // Saved, the site's copy prints two labels across; the shipped one stays as it was.
    QTest::keyClick(&designer, Qt::Key_S, Qt::ControlModifier);
    const QByteArray saved = os::readFile(programPath("rpt/lplabelc.json"));
    EXPECT_TRUE(saved.contains("\"x\": 10"));
    designer.close();
}

TEST_F(Printing, AColumnsAlignmentAndMaskAreChosenFromTheirListsInTheTable) {
    LayoutDesigner designer("bills");
    designer.show();
    QApplication::setActiveWindow(&designer);
    QTest::keyClick(&designer, Qt::Key_2, Qt::AltModifier);
    auto& columns = *designer.findChild<QTableWidget*>("columns");
    const auto choose = [&](int column, const std::function<void(QWidget&)>& keys) {
        columns.setFocus();
        columns.setCurrentCell(2, column);
        QTest::keyClick(&columns, Qt::Key_F2);
        ASSERT_TRUE(qobject_cast<QComboBox*>(QApplication::focusWidget()));
        keys(*QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    };
    choose(4, [](QWidget& combo) { QTest::keyClick(&combo, Qt::Key_End); });
    EXPECT_EQ(designer.layout()["columns"][2]["align"].toString(), "right");
    choose(3, [](QWidget& combo) {
        QTest::keyClick(&combo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&combo, "#,##0.00");
    });
    EXPECT_EQ(designer.layout()["columns"][2]["mask"].toString(), "#,##0.00");
    EXPECT_EQ(designer.problem(), QString());
}

// The bound on a layout's parts holds for the designer as for a print: such a layout would take gigabytes to show.
TEST_F(Printing, TheDesignerRefusesALayoutOfMoreBlocksThanALayoutMayHold) {
    QJsonArray blocks;
    for (int block = 0; block < 130'000; ++block)
        blocks.append("");
    folder.write("rpt/big.json", report::layoutText({{"title", "大"}, {"head", blocks}}));
    EXPECT_THAT([] { LayoutDesigner designer("big"); },
                ThrowsMessage<Error>(AllOf(HasSubstr("big.json"), HasSubstr("區塊太多"))));
}

// A long layout keeps only its pages in memory, in the designer and when it prints, never a picture of each.
TEST_F(Printing, ALongLayoutOpensInTheDesignerAndPrintsInLittleMemory) {
    QJsonArray paragraphs;
    for (int number = 1; number <= 10'000; ++number)
        paragraphs.append(QString("第 %1 段").arg(number));
    folder.write("rpt/long.json", report::layoutText({{"title", "長"}, {"head", paragraphs}}));
    constexpr double most = 300; // megabytes, beside some 40 that they take; a picture of each page took 590
    const double before = residentMegabytes();
    {
        LayoutDesigner designer("long");
        designer.resize(1000, 700);
        designer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
        EXPECT_EQ(designer.problem(), QString());
        EXPECT_GT(designer.pageCount(), 150);
        EXPECT_LT(residentMegabytes() - before, most) << "with the designer open";
    }
    const test::PdfPrinter printer;
    job.layout = "long";
    const double printing = residentMegabytes();
    EXPECT_GT(xReport2({Output::Printer}, job), 150);
    EXPECT_LT(residentMegabytes() - printing, most) << "after printing";
    EXPECT_TRUE(printer.printed());
}

// With no data, the designer shows the pages that a print of blank rows gives: what a condition leaves out of the
// print, such as the page head of later pages or an empty remark, is not there either, and every line, shade and
// caption stands where it prints. Only the names that stand in place of the values are the designer's own.
TEST_F(Printing, TheDesignerShowsThePagesThatPrintWithNamesInPlaceOfTheValues) {
    for (const QString name : {"rpquot", "rpcont1", "rpdebt", "rpquotitot", "lplabelc"}) {
        SCOPED_TRACE(name.toStdString());
        LayoutDesigner designer(name);
        designer.show();
        ASSERT_EQ(designer.problem(), QString());
        const report::Document& shown = designer.pages().document();

        const report::Layout layout = report::Layout::read(readLayout(name), layoutPath(name));
        rt::ReportJob blank{.layout = name,
                            .rows = db::Rows(layout.labels ? 2 * layout.labels->across : 3, db::Row(nothing))};
        const report::Variables known = sourceOf({}).variables;
        for (const QString& read : namesOf(layout))
            if (!known.contains(read) && !QStringList{"page", "pages", "ntotpage", "rowno", "groupno"}.contains(read))
                blank.variables[read] = QString();
        const test::PdfPrinter printer;
        ASSERT_EQ(xReport2({Output::Printer}, blank), designer.pageCount());
        EXPECT_EQ(printer.pages(), designer.pageCount());
        const report::Document printed = rt::layOut(blank);

        int names = 0;
        for (int page = 0; page < shown.pageCount(); ++page) {
            const report::Page& theirs = printed.pages[page];
            const report::Page& ours = shown.pages[page];
            ASSERT_EQ(ours.size(), theirs.size()) << "page " << page + 1;
            for (size_t index = 0; index < ours.size(); ++index) {
                const report::Box& box = ours[index];
                const report::Box& print = theirs[index];
                const auto said = [&] {
                    return QString("page %1, box %2: %3 / %4")
                        .arg(page + 1)
                        .arg(index)
                        .arg(box.text(), print.text())
                        .toStdString();
                };
                EXPECT_EQ(box.rect, print.rect) << said();
                EXPECT_EQ(box.edges, print.edges) << said();
                EXPECT_EQ(box.shaded, print.shaded) << said();
                EXPECT_EQ(box.pen, print.pen) << said();
                EXPECT_EQ(box.picture.isNull(), print.picture.isNull()) << said();
                EXPECT_EQ(print.standIn, 0U) << said();
                if (box.standIn > 0) {
                    ++names;
                    continue;
                }
                EXPECT_EQ(box.lines, print.lines) << said();
                EXPECT_EQ(box.font, print.font) << said();
            }
        }
        EXPECT_GT(names, 5) << "the values are shown by their names";
    }
}

// A group's head and foot have the block form of every band, whether they were given as blocks or as a text.
TEST_F(Printing, AGroupsHeadAndFootAreEditedInTheBlockForm) {
    folder.write("rpt/groups.json", R"({"title": "帳單", "columns": [{"field": "ctmno"},
        {"field": "price", "mask": "amount", "total": true}],
        "groups": [{"by": "ctmno", "head": ["客戶 {ctmno}", {"space": 2}], "foot": "小計"}]})");
    LayoutDesigner designer("groups");
    designer.show();
    QApplication::setActiveWindow(&designer);
    QTest::keyClick(&designer, Qt::Key_3, Qt::AltModifier);
    designer.findChild<QTableWidget*>("groups")->setCurrentCell(0, 0);
    pressKey(designer, Qt::Key_H);
    EXPECT_EQ(designer.findChild<QComboBox*>("band")->currentText(), "群組 1 頭 (ctmno)");
    auto& blocks = *designer.findChild<QListWidget*>("blocks");
    ASSERT_TRUE(blocks.isVisible());
    ASSERT_EQ(blocks.count(), 2);
    blocks.setCurrentRow(0);
    typeAt(designer, Qt::Key_V, "客戶：{ctmno}");
    EXPECT_EQ(designer.layout()["groups"][0]["head"],
              (QJsonValue(QJsonArray{"客戶：{ctmno}", QJsonObject{{"space", 2}}})));
    picture(designer, "designer-group-head.png");

    // The foot's text is the one block that prints it, and stays a text while it is no more.
    QTest::keyClick(&designer, Qt::Key_3, Qt::AltModifier);
    picture(designer, "designer-groups.png");
    pressKey(designer, Qt::Key_F);
    ASSERT_EQ(blocks.count(), 1);
    EXPECT_EQ(designer.findChild<QComboBox*>("blockkind")->currentText(), "小計列");
    typeAt(designer, Qt::Key_V, "合計");
    EXPECT_EQ(designer.layout()["groups"][0]["foot"], QJsonValue("合計"));
    designer.findChild<QDoubleSpinBox*>("blocksize")->setValue(9);
    EXPECT_EQ(designer.layout()["groups"][0]["foot"],
              (QJsonValue(QJsonArray{QJsonObject{{"sums", "合計"}, {"size", 9}}})));
    EXPECT_EQ(designer.problem(), QString());
    QTest::keyClick(&blocks, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(designer.layout()["groups"][0]["foot"], QJsonValue("合計"));
    EXPECT_EQ(designer.findChild<QComboBox*>("band")->currentText(), "群組 1 尾 (ctmno)") << "an undo keeps the band";
    pressKey(designer, Qt::Key_K);
    EXPECT_EQ(designer.layout()["groups"][0]["foot"], QJsonValue(false)) << "no blocks, no totals";
    QTest::keyClick(&blocks, Qt::Key_Z, Qt::ControlModifier);

    // A new group has neither head nor foot, and its cells say nothing.
    QTest::keyClick(&designer, Qt::Key_3, Qt::AltModifier);
    pressKey(designer, Qt::Key_A);
    const auto& groups = *designer.findChild<QTableWidget*>("groups");
    ASSERT_EQ(groups.rowCount(), 2);
    const int added = groups.item(0, 0)->text() == "''" ? 0 : 1;
    EXPECT_EQ(std::pair(groups.item(added, 1)->text(), groups.item(added, 2)->text()), std::pair(QString(), QString()));
    QTest::keyClick(&designer, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(groups.rowCount(), 1);

    QTest::keyClick(&designer, Qt::Key_S, Qt::ControlModifier);
    designer.close();
    const test::PdfPrinter printer;
    job.layout = "groups";
    xReport2({Output::Printer}, job);
    EXPECT_THAT(printer.lines(), AllOf(Contains("客戶：K1"), Contains("合計 1,235"), Contains("客戶：K3")));
}
