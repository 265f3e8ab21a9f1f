// Text that means something to SQL, a pattern, markup or a layout is only text: it is stored, found, shown, printed and
// exported as it was typed.
#include "billing/reports/bills.h"
#include "billing/settings.h"
#include "contract/contract.h"
#include "data/cr/messages.h"
#include "data/cr/todos.h"
#include "data/eg/billing.h"
#include "data/sa/employees.h"
#include "firm.h"
#include "masterdata/codes.h"
#include "platform/core/big5.h"
#include "platform/files/sheet.h"
#include "platform/report/outputs.h"
#include "quotation/quotation.h"
#include "support/books/books.h"
#include "support/print/print.h"

#include <QComboBox>

namespace test {
namespace {

using testing::HasSubstr;

// The key goes into a record's own key box and into the boxes that refer to it, the text into the
// rest. The name ends up in the name of a parameterized test, so it may hold just letters, digits
// and underscores.
struct Odd {
    const char* name;
    // The checks in Typed compare whole keys, so a key listed there must fit uncut; overLong
    // breaks that limit and has a fixture of its own.
    QString key; ///< of ten places at most
    QString text;
};

// Both are raw literals: the \n is a backslash and an n, not a line feed, and the text ends in a
// lone backslash, which would escape a closing quote put after it.
const Odd sql{"Sql", R"(';"%_\--)", R"(O'N "5%_" \n');-- :a ?\)"};
// The text already holds an entity, which must come back as those five characters: unescaping once
// too often would shorten it to a bare ampersand. %1 is a place marker to QString::arg.
const Odd markup{"Markup", "<B>&{X}%1", "<b>&amp;&a {x} %1 $& ]]>"};
const Odd rare{"Rare", "堃𠀋許功蓋", "堃𠀋許功蓋 ㎡～①€ 喆"}; // in Big5, 許, 功 and 蓋 end in a backslash
/// Longer than any box: the key's tenth place falls within a character.
const Odd overLong{"OverLong", "A" + rare.key.repeated(3), rare.text.repeated(12)};

/// As it can be read back from a PDF file, where Qt draws a character beyond U+FFFF but does not say which it is.
std::string squeezed(QString text) {
    // Blanks and line feeds go too, so that a text wrapped over several printed lines still
    // matches. Expected text must pass through here as well wherever it may contain such
    // characters.
    return text.remove("𠀋").remove(u' ').remove(u'\n').toStdString();
}

// Number and date boxes would not hold the odd text, and a box that cannot be entered would fail
// the focus check in typeInto.
bool takesText(const ui::Box& box) {
    return box.format().type == db::Type::Text && box.isEnterable();
}

// Ctrl+A makes the text replace what the box held, and the commit hands it over without moving to
// another box. A failed focus ends just this helper: the caller goes on with its next step.
void typeInto(Screen& screen, ui::Control& control, const QString& text) {
    ASSERT_TRUE(screen.form().focus(control)) << control.caption().toStdString();
    screen.key(Qt::Key_A, Qt::ControlModifier).type(text).form().commit();
}

// Base of the tests below: it loads the sample firm, turns on typed keys, and offers the steps
// that enter, find and print a record under the odd key.
class Typing : public testing::Test {
protected:
    explicit Typing(const Odd& odd = rare) : key(odd.key), text(odd.text) {
        loadSampleFirm(office);
        // Customers, goods and the four documents take their keys as they are typed.
        for (const rt::Setting& numbering : typedKeys)
            numbering.set("1");
    }

    /// Adds a record with `typed` in every box that names no other record, and sees it again in a new window.
    void addRecord(const QString& name, const QString& typed, const std::function<void(Screen)>& rest = {}) {
        // Failures inside typeInto and the checks below then name the screen, as the same lines
        // run for many of them.
        SCOPED_TRACE(name.toStdString());
        Screen screen = office.open(name).press("新增");
        // Kept by control name, not by pointer, because the comparison is made on the controls of
        // another window.
        std::map<QString, QString> expected;
        for (ui::Box* box : controlsOf<ui::Box>(screen.form())) {
            // A box that picks from a list is passed over unless it holds the record's own key;
            // references to other records are left to `rest`.
            const bool isKey = box->keyRule().isRecordKey;
            if (!takesText(*box) || (box->keyRule().canPick() && !isKey))
                continue;
            typeInto(screen, *box, isKey ? key : typed);
            // The field's width counts Big5 places, and a character that would straddle the end is
            // dropped whole. In ten places, A堃𠀋許功蓋 keeps A堃𠀋許功, which is nine, since 蓋 would need
            // the tenth and eleventh.
            expected[box->objectName()] = big5::trimEnd(big5::left(isKey ? key : typed, box->format().width));
        }
        // Memos are expected back whole, with no cut to a width.
        for (ui::MemoBox* memo : controlsOf<ui::MemoBox>(screen.form())) {
            typeInto(screen, *memo, typed);
            expected[memo->objectName()] = typed;
        }
        // Runs when the boxes are filled and `expected` is settled, so it must not change a box
        // that was typed into above.
        if (rest)
            rest(screen);
        EXPECT_EQ(screen.key(Qt::Key_F3).mode(), ui::Mode::Browse);
        // The pattern has to match the whole joined string and admits no bar, so exactly one
        // message passes, and it must begin with 存檔完, whichever ending the screen uses.
        EXPECT_THAT(office.messages().join(u'|').toStdString(), testing::MatchesRegex("存檔完[^|]*"));
        screen.form().release();

        Screen again = showing(name);
        for (const auto& [control, shown] : expected)
            EXPECT_EQ(again.text(control), shown) << again.control(control).caption().toStdString();
        again.form().release();
    }

    /// The screen on the odd record, which its query window has found by the key.
    Screen showing(const QString& name) {
        // The handler is set before the button is pressed, because the query window opens during
        // that press. It relies on the window's first box being the one for the key.
        office.whenDialog([this](QWidget& window) {
            Screen query(qobject_cast<ui::FormSet*>(&window));
            typeInto(query, *controlsOf<ui::Box>(query.form()).front(), key);
            query.press("surebtn");
        });
        return office.open(name).press("查詢");
    }

    /// From the customer to the receipt, each referring to the one before by its odd key.
    void goDownTheMainRoad(const QString& typed) {
        // Shared by the quotation and the contract: one line of 2 × 500 = 1,000, the amount that
        // is billed further down.
        const auto ownerAndLine = [&](Screen screen) {
            screen.type("客戶業主", key).addLine({{"細目", typed}, {"數量", "2"}, {"單價", "500"}, {"備註", typed}});
        };
        // The order matters: a document can name its customer, contract or bill only once that
        // record is stored.
        addRecord("ctm", typed);
        addRecord("quot", typed, ownerAndLine);
        addRecord("cont1", typed, ownerAndLine);
        addRecord("debt", typed, [&](Screen bill) { bill.type("工程代號", key).type("應請金額", "1000"); });
        addRecord("cashin", typed, [&](Screen receipt) {
            receipt.type("工程代號", key).type("本次收現", "400").press("帶入資料").press("自動沖帳");
        });
        // Looked up by the key as cut to the field. The bill of 1,000 less the 400 received leaves
        // 600.
        EXPECT_EQ(office.stored(eg::debt.debtno, big5::left(key, eg::debt.debtno.width()))[eg::debt.unpay1], 600);
        EXPECT_EQ(discrepancies(office.data()), QStringList());
    }

    /// Presses a button in the print window of the odd record.
    void output(const QString& name, const QString& window, const QString& button) {
        const auto press = [&](Screen print) { print.press(button).press("exitbtn"); };
        Screen screen = showing(name);
        // A modal print window holds up the press that opens it, so its handler must be registered
        // first; another kind is simply there once the press returns, and is fetched by name.
        if (ui::create({.name = window})->isModalScreen()) {
            office.when(window, press);
            screen.press("列印");
        } else {
            screen.press("列印");
            press(office.screen(window));
        }
        screen.form().release();
    }

    const std::vector<rt::Setting> typedKeys{masterdata::customerCodes.mode,   masterdata::goodsCodes.mode,
                                             quotation::numbering.modeSetting, contract::numbering.modeSetting,
                                             billing::billNumbers.modeSetting, billing::receiptNumbers.modeSetting};
    const QString key;
    const QString text;
    Office office;
};

// Takes pointers to the constants above, which outlive the tests. The key and text are copied into
// the fixture before the test body runs.
struct Typed : Typing, testing::WithParamInterface<const Odd*> {
    Typed() : Typing(*GetParam()) {}
};
INSTANTIATE_TEST_SUITE_P(OddText, Typed, testing::Values(&sql, &markup, &rare),
                         [](const auto& run) { return run.param->name; });

// Stores the records once, then takes them through the pick lists, the prints, the script export
// and the report formats, expecting the same characters at the end of each road.
TEST_P(Typed, IsStoredFoundPickedPrintedAndExportedUnaltered) {
    goDownTheMainRoad(text);
    // The goods and supplier lists sought further down need these records.
    for (const char* name : {"goods", "sup", "account"})
        addRecord(name, text);

    // Set before the query runs, since the list opens while the query is still at work. Exactly
    // one row must appear: a percent sign read as a wildcard could bring in others.
    office.when("lookctm", [&](Screen list) {
        EXPECT_EQ(list.column("客戶名稱"), QStringList{text});
        list.press("surebtn");
    });
    EXPECT_EQ(office.run("outpcsfmt", {}, [&](Screen query) { query.type("客戶名稱", text).press("surebtn"); }), key);
    // These lists are handed the key when opened and Enter takes the row; those in the next loop
    // start without it and find it through their quick seek box.
    for (const char* name : {"seekctm", "seekquot", "seekcont", "seekdebt", "seekcash", "seekgood", "seeksup"})
        EXPECT_EQ(office.run(name, {key}, [](Screen list) { list.key(Qt::Key_Return); }), key) << name;
    for (const char* name : {"lookctmbrs", "lookquotbrs", "lookcont1brs", "lookdebtbrs", "lookgoodbrs"})
        EXPECT_EQ(office.run(name, {}, [&](Screen list) { list.type("速查", key).press("surebtn"); }), key) << name;

    // A new printer for each document, so that its lines come from that document alone. With the
    // blanks squeezed out, the caption and its text must stand side by side.
    for (const auto& [name, window] : {std::pair{"quot", "pquot"}, {"cont1", "pcont1"}, {"debt", "pdebt"}}) {
        const PdfPrinter printer;
        output(name, window, "prtbtn");
        const std::string printed = squeezed(printer.lines().join(u' '));
        EXPECT_THAT(printed, HasSubstr(squeezed("工程名稱" + text))) << name;
        EXPECT_THAT(printed, HasSubstr(squeezed(key))) << name;
    }

    // The script has to be in place before the export button is pressed. It writes quotno and then
    // edname, so [1] in the row read back is the line's description typed in ownerAndLine.
    office.write("prg/ex_pquot.js", R"(copytocsv("lines.csv", ["quotno", "edname"]))");
    output("quot", "pquot", "exportbtn");
    EXPECT_EQ(files::readCsv(office.path("lines.csv")).at(1)[1].text, text);

    const report::Document pages = rt::layOut(billing::billPrint(office.data(), key, billing::BillFormat::Sheet));
    // The rows come back with quotes doubled, so they are made single again before the comparison.
    EXPECT_THAT(workbookRows(office.write("bill.xlsx", report::toWorkbook(pages)))
                    .join(u' ')
                    .replace("\"\"", "\"")
                    .toStdString(),
                HasSubstr(text.toStdString()));
    // The page must hold the escaped form: an ampersand typed as part of an entity is itself
    // escaped once more.
    EXPECT_THAT(report::toHtml(pages).toStdString(), HasSubstr(text.toHtmlEscaped().toStdString()));
    EXPECT_EQ(report::toText(report::fromXml(report::toXml(pages))), report::toText(pages));

    // Typing a name already in use is enough to bring the message, with nothing saved; it shows
    // that the comparison of names also takes the text literally.
    Screen namesake = office.open("ctm").press("新增").type("客戶名稱", text);
    EXPECT_EQ(office.messages(), Said{"有相同之客戶名稱,客戶代號為 " + key});
}

// The leading x shifts the two-place characters by one: in a ten-place field 蓋 would fill places
// 10 and 11, so the cut falls inside it.
TEST_F(Typing, TooMuchIsCutAtTheFieldsEndBetweenCharacters) {
    goDownTheMainRoad("x" + text.repeated(12) + "x");
    const PdfPrinter printer;
    output("quot", "pquot", "prtbtn");
    // The total of 2 × 500 in words must still be printed beside the overlong texts.
    EXPECT_THAT(squeezed(printer.lines().join(u' ')), HasSubstr("壹仟圓整"));
}

TEST_F(Typing, IntoAnyConditionBreaksNothing) {
    office.otherwise(dismiss);
    const PdfPrinter printer;
    for (const QString& typed : {QString(R"('𠀋"%_\<b>&);--)"), overLong.text})
        for (const QString& name : ui::registeredScreens()) {
            const bool asks =
                name.contains("sfmt") || name.endsWith("fmt") || isPrintScreen(name); // queries and prints
            // One box is tried per opening, as pressing the button may close the window. The
            // number of boxes is known only after opening, so the loop ends at its foot; a screen
            // without text boxes is opened once and closed.
            for (size_t index = 0; asks; ++index) {
                Screen screen = office.open(name);
                std::vector<ui::Box*> boxes = controlsOf<ui::Box>(screen.form());
                std::erase_if(boxes, [](ui::Box* box) { return !takesText(*box); });
                if (index < boxes.size()) {
                    typeInto(screen, *boxes[index], typed);
                    screen.press(screen.shows("prtbtn") ? "prtbtn" : "surebtn");
                }
                if (screen.isOpen())
                    screen.form().release();
                for (const QString& message : office.messages())
                    EXPECT_TRUE(saysThereIsNothing(message)) << (name + u' ' + message).toStdString();
                // By now the boxes may be gone with their window, so just their count is used.
                // Adding to the index, rather than subtracting from the unsigned size, also ends
                // the loop when there are none.
                if (index + 1 >= boxes.size())
                    break;
            }
        }
}

// The boards of messages and to-do items and the staff search look for what is typed as it stands: a percent sign or an
// underscore is no wildcard, a quote ends nothing, and too much finds nothing rather than breaking the search.
TEST_F(Typing, IntoTheBoardsAndTheStaffSearchFindsWhatWasTypedAndNoMore) {
    using cr::svevent, cr::wkmsg, sa::sales;
    const QString name = R"(O'N 5%_ \)", number = "9%_'";
    // Each odd row has a decoy that matches if the signs act as wildcards: 5%_ would find "ON 555
    // x", 9%_ would find 9955, and N%_ would find "NOON 乙".
    office.store(
        {db::Row(svevent).set(svevent.tradeno, "M90001").set(svevent.ctmname, name).set(svevent.tel, number),
         db::Row(svevent).set(svevent.tradeno, "M90002").set(svevent.ctmname, "ON 555 x").set(svevent.tel, "9955"),
         db::Row(wkmsg).set(wkmsg.tradeno, "W90001").set(wkmsg.wksub, name).set(wkmsg.kindno, number),
         db::Row(wkmsg).set(wkmsg.tradeno, "W90002").set(wkmsg.wksub, "ON 555 x").set(wkmsg.kindno, "9955"),
         db::Row(sales).set(sales.salesno, "S901").set(sales.salesname, "N%_ 甲"),
         db::Row(sales).set(sales.salesno, "S902").set(sales.salesname, "NOON 乙")});
    struct Search {
        QString typed;
        bool findsByName, findsByNumber; // the odd row, and no other, or nothing
    };
    // The flags follow from the two odd values: the percent sign and the quote stand in both, the
    // backslash in the name alone.
    const std::vector<Search> searches{{"5%_", true, false},
                                       {"9%_", false, true},
                                       {"%", true, true},
                                       {"'", true, true},
                                       {R"(\)", true, false},
                                       {"') OR 1=1 --", false, false},
                                       {overLong.text, false, false},
                                       {sql.text, false, false}};
    struct Board {
        const char* name;
        const char* byNumber;
        const char* byName;
        const char* numbers;
        QString odd;
    };
    for (const Board& board : {Board{"registry", "電話號碼", "客戶名稱", "留言單號", "M90001"},
                               Board{"wkregistry", "待辦類別", "待辦主旨", "待辦單號", "W90001"}}) {
        office.run(board.name, {}, [&](Screen list) {
            // Keeps the numbers containing M9 or W9, so the decoy is still seen if a search finds
            // it, while other rows of the sample firm do not disturb the comparison.
            const auto found = [&] { return list.column(board.numbers).filter(board.odd.left(2)); };
            for (const Search& search : searches) {
                const std::string trace = (QString(board.name) + u' ' + search.typed).toStdString();
                // The other box is emptied before each search, or its last condition would narrow
                // this one.
                list.type(board.byNumber, "").type(board.byName, search.typed).press("查詢資料");
                EXPECT_EQ(found(), search.findsByName ? QStringList{board.odd} : QStringList()) << trace;
                list.type(board.byName, "").type(board.byNumber, search.typed).press("查詢資料");
                EXPECT_EQ(found(), search.findsByNumber ? QStringList{board.odd} : QStringList()) << trace;
            }
            list.press("結束作業");
        });
        EXPECT_EQ(office.messages(), Said{}) << board.name;
    }
    // The search gives back the number of the person found, and no value at all when nobody
    // matches.
    for (const auto& [typed, found] : std::vector<std::pair<QString, std::optional<QString>>>{
             {"N%_", "S901"}, {"%", "S901"}, {"') OR 1=1 --", std::nullopt}, {overLong.text, std::nullopt}}) {
        EXPECT_EQ(office.run("getidno", {}, [&](Screen search) { search.type("中文姓名", typed).press("surebtn"); }),
                  found)
            << typed.toStdString();
    }
    EXPECT_TRUE(office.data().exists(db::from(svevent).where(svevent.tradeno == "M90002"))) << "nothing was dropped";
}

struct TypingTooMuch : Typing {
    TypingTooMuch() : Typing(overLong) {}
};

// Each document finds the one before by the over-long key: the bill takes its owner from the contract, and the receipt
// settles the bill.
TEST_F(TypingTooMuch, IntoEveryKeyAndReferenceIsCutAsTheKeyWasStored) {
    goDownTheMainRoad(text);
    // The bill's own number and its customer were both typed overlong and cut alike, so the
    // reference still meets the stored key.
    EXPECT_EQ(office.stored(eg::debt.debtno, "A堃𠀋許功")[eg::debt.ctmno], "A堃𠀋許功");
}

TEST_F(TypingTooMuch, IntoTheQuickSeekOfEveryListInEveryOrderBreaksNothing) {
    for (const QString& name : ui::registeredScreens()) {
        if (!name.startsWith("look") || !name.endsWith("brs"))
            continue;
        Screen list = office.open(name);
        const auto* orders = qobject_cast<QComboBox*>(list.control("排序欄位").editor());
        for (int order = 0; order < orders->count(); ++order)
            for (const QString& sought : {text, sql.text}) {
                // The seek is typed anew under each order, and no button is pressed: the typing
                // alone must raise no message.
                list.choose("排序欄位", orders->itemText(order)).type("速查", sought);
                EXPECT_EQ(office.messages(), Said{}) << (name + u' ' + orders->itemText(order)).toStdString();
            }
        list.form().release();
    }
}

} // namespace
} // namespace test
