// Every print screen prints with each of its choices, and between them they reach every shipped layout.
#include "billing/reports/bills.h"
#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "data/eg/customercases.h"
#include "data/eg/quotation.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "data/st/purchases.h"
#include "data/st/sales.h"
#include "firm.h"
#include "framework/families/entry.h"
#include "purchasing/reports/purchases.h"
#include "purchasing/settings.h"
#include "runtime/numbering.h"
#include "runtime/reports/printer.h"
#include "support/print/print.h"

#include <QPrinter>
#include <gmock/gmock.h>

namespace test {
namespace {

/// The print screens that print the record of the screen whose Print button opens them.
const std::map<QString, QString> openers{{"pquot", "quot"},         {"pcont1", "cont1"},     {"pdebt", "debt"},
                                         {"pusermark", "usermark"}, {"poutput", "output"},   {"pcashin", "stcashin"},
                                         {"pinput", "input"},       {"pcashout", "cashout"}, {"psvevent", "svevent"}};

using Printed = std::function<void(const QString& screen)>;

/// Asks for the firm's whole year, and for a contract with instalments where one is wanted.
void askWidely(Screen screen) {
    // Two date boxes are taken as the ends of a range: the first goes back to 1 January 2026 and
    // the second keeps what the screen opened with. With any other number of date boxes the dates
    // stay as they are.
    const auto boxes = controlsOf<ui::Box>(screen.form());
    const auto isDate = [](ui::Box* box) { return box->format().type == db::Type::Date; };
    if (std::ranges::count_if(boxes, isDate) == 2)
        (*std::ranges::find_if(boxes, isDate))->setValue(QDate(2026, 1, 1));
    // Where the last button of a group reads 全部 (all), that one is chosen. Options count from 1,
    // so the number of buttons is the value of the last: 3 for three buttons.
    for (ui::Options* options : controlsOf<ui::Options>(screen.form()))
        if (const auto buttons = options->findChildren<QAbstractButton*>(); buttons.last()->text() == "全部")
            options->setValue(static_cast<int>(buttons.size()));
    // The same steps run on an empty firm, so a contract number is typed only where contracts are
    // stored; the quotation and the goods below are guarded likewise.
    const bool hasContracts = rt::database().exists(db::from(eg::cont1));
    if (hasContracts &&
        QStringList{"pdebta", "pcont1ip", "pengtot", "pengtot2", "ptegio"}.contains(screen.form().name()))
        screen.type("工程代號", "C00002");
    if (screen.form().name() == "pqprofit" && rt::database().exists(db::from(eg::quot)))
        screen.type("估價單號", "Q00001");
    if (screen.form().name() == "pdebta")
        screen.type("請款日期", "");
    // The check is on purchase lines, not on the goods themselves.
    if (screen.form().name() == "pgio" && rt::database().exists(db::from(st::ipitem)))
        screen.type("貨品代號", "G00001");
}

/// Prints as the screen opens, and then once with each other option and each tick.
void printEveryChoice(Screen screen, const Printed& printed) {
    // The callback runs straight after each press, so the messages and the printer that it reads
    // belong to this one print.
    const auto print = [&] {
        screen.press("prtbtn");
        printed(screen.form().name());
    };
    // Comes before the first print because it may move a choice to 全部; the loop below then takes
    // that choice as the one already printed.
    askWidely(screen);
    print();
    for (ui::Options* options : controlsOf<ui::Options>(screen.form())) {
        const auto buttons = options->findChildren<QAbstractButton*>();
        // The choice already printed is skipped, and set again after the others, so each group
        // varies alone: groups of 3 and 2 options give 1 + 2 + 1 = 4 prints, not 6. chosen()
        // counts from 1 and the list from 0.
        QAbstractButton* first = buttons.at(options->chosen() - 1);
        for (QAbstractButton* option : buttons)
            if (option != first)
                option->click(), print();
        first->click();
    }
    // Ticks are not taken back, so the second tick prints with the first still set.
    for (ui::CheckBox* tick : controlsOf<ui::CheckBox>(screen.form()))
        tick->setValue(1), print();
    // The print screen is released here, so a caller releases only the screen that opened it.
    screen.form().release();
}

// Reaches a print screen in one of two ways: one named in `openers` through the record screen and
// its Print button, another by opening it directly. `printed` is called after each press of
// prtbtn, with the name of the screen.
void printEverything(Office& office, const Printed& printed) {
    // Set before the first screen opens, as a print window may have to be dealt with while the
    // press that opened it is still running.
    office.otherwise([&](QWidget& window) {
        Screen screen(qobject_cast<ui::FormSet*>(&window));
        if (screen.form().name() == "plabbroc")
            screen.press("surebtn");
        else
            printEveryChoice(screen, printed);
    });
    for (const QString& name : ui::registeredScreens()) {
        SCOPED_TRACE(name.toStdString());
        if (const auto opener = openers.find(name); opener != openers.end()) {
            Screen screen = office.open(opener->second);
            if (name == "pdebt") // one with lines and a receipt
                static_cast<ui::Entry&>(screen.form()).showRecord("B00003");
            if (screen.allows("prnbtn"))
                screen.press("prnbtn");
            // A print window that the handler dealt with during the press is released by now; one
            // still open is printed here.
            if (ui::findOpen(name))
                printEveryChoice(office.screen(name), printed);
            screen.form().release();
        } else if (isPrintScreen(name)) {
            // A1 is the case that addOtherRecords stores.
            printEveryChoice(office.open(name, {name == "pctmcase" ? "A1" : ""}), printed);
        }
    }
    // The handler holds `printed` by reference, so it must not outlive this call.
    office.otherwise({});
}

/// What the sample firm lacks and some print screens need.
void addOtherRecords(Office& office) {
    office.open("pctmhist").form().release(); // makes the tables of the cases
    office.store(db::Row(eg::ctmcase).set(eg::ctmcase.bookno, "A1").set(eg::ctmcase.ctmno, "K00001"));
    using st::inp, st::ipitem;
    // Booked to C00002, the contract that askWidely asks for. It is a different purchase from
    // P00001 below, which has amounts and stock.
    office.store({db::Row(inp)
                      .set(inp.tradeno, "P0001")
                      .set(inp.tradedate, QDate(2026, 3, 1))
                      .set(inp.supno, "F00001")
                      .set(inp.engeno, "C00002"),
                  db::Row(ipitem).set(ipitem.tradeno, "P0001").set(ipitem.supno, "F00001").set(ipitem.goodno, "G1")});
    office.open("usermark").press("newbtn").type("ANN\t").key(Qt::Key_F3).form().release();
    // Reading the messages takes them away, so none is left to count against the first print.
    office.messages();
    // A purchase that is partly paid, and the stock that it brought in.
    const QDate day(2026, 3, 10);
    // The rows have to agree with one another: 10 at 15 make 150, the tax of 8 brings the total to
    // 158, and the 50 paid stands alike in the purchase, the payment K00001 and its line, which
    // leaves 108 owed. Warehouse W1 holds the same 10 that the line brought in.
    office.store(
        {db::Row(st::inp)
             .set(st::inp.tradeno, "P00001")
             .set(st::inp.tradedate, day)
             .set(st::inp.supno, "F00001")
             .set(st::inp.stno, "W1")
             .set(st::inp.monthsec, rt::getdebtm(31, day))
             .set(st::inp.taxmark, 1)
             .set(st::inp.amount, 150)
             .set(st::inp.tax, 8)
             .set(st::inp.tamount, 158)
             .set(st::inp.moneypay, 50),
         db::Row(st::ipitem)
             .set(st::ipitem.tradeno, "P00001")
             .set(st::ipitem.tradedate, day)
             .set(st::ipitem.supno, "F00001")
             .set(st::ipitem.line_no, 1)
             .set(st::ipitem.goodno, "G00001")
             .set(st::ipitem.unit, "M")
             .set(st::ipitem.tradeqty, 10)
             .set(st::ipitem.saleprice, 15),
         db::Row(st::stock).set(st::stock.stno, "W1").set(st::stock.stname, "總倉"),
         db::Row(st::dgoods).set(st::dgoods.stno, "W1").set(st::dgoods.goodno, "G00001").set(st::dgoods.quantity, 10),
         db::Row(st::cashout)
             .set(st::cashout.cashino, "K00001")
             .set(st::cashout.datadate, day.addDays(5))
             .set(st::cashout.supno, "F00001")
             .set(st::cashout.cashpay, 50)
             .set(st::cashout.totpay, 50),
         db::Row(st::cashotra)
             .set(st::cashotra.cashino, "K00001")
             .set(st::cashotra.tradeno, "P00001")
             .set(st::cashotra.tpay, 50)});
}

// QDir sorts by name unless told otherwise, so the list comes in a steady order, on which the
// comparison in ReachEveryShippedLayout relies.
QStringList shippedLayouts() {
    return QDir(rt::shippedPath("rpt")).entryList({"*.json"}).replaceInStrings(".json", "");
}

// Holds each print to one of two outcomes: a page, or a message that there is nothing to print.
// Silence without a page fails, and so does a page with a message, but for the two screens named
// below.
void expectPrintsOrSaysWhyNot(Office& office) {
    const PdfPrinter printer;
    printEverything(office, [&](const QString& screen) {
        const Said said = office.messages();
        EXPECT_TRUE(std::ranges::all_of(said, saysThereIsNothing)) << said.join(u' ').toStdString();
        const bool showedEmptyList = screen == "plabelc" && !office.data().exists(db::from(st::ctm));
        const bool printsAfterSaying = screen == "pdaytkcost"; // its layout prints no rows all the same
        // Exactly one side may be true. A page without a message gives true against false and
        // passes; neither page nor message gives false against false and fails. For plabelc
        // without customers the right side is true, so it must not print; for pdaytkcost it is
        // false, so it must print even after a message.
        EXPECT_NE(printer.printed(), (!said.isEmpty() && !printsAfterSaying) || showedEmptyList);
        if (printer.printed() && qEnvironmentVariableIsSet("QUENTREL_PRINTS"))
            printer.lines(); // leaves its pictures
        // Removed so that printed() answers for the next print alone; whatever needs this print
        // has to come before.
        QFile::remove(printer.path());
    });
}

TEST(Prints, OfAnEmptyFirm) {
    Office office;
    expectPrintsOrSaysWhyNot(office);
}

TEST(Prints, OfTheSampleFirm) {
    Office office;
    loadSampleFirm(office);
    // These records name a customer, a contract and goods of the sample firm, so they go in after
    // it.
    addOtherRecords(office);
    expectPrintsOrSaysWhyNot(office);
}

TEST(Prints, TheStockListKeepsASuppliersNameOnOneLine) {
    Office office;
    loadSampleFirm(office);
    const PdfPrinter printer;
    office.open("pgqty").press("prtbtn");
    // A name broken over two lines would have a line break inside it in the text, and would not
    // match.
    EXPECT_THAT(printer.text(), testing::HasSubstr("昱泉水電材料有限公司"));
}

// Each shipped layout is overlaid with one that holds only a title, its own name, so the printer's
// document name tells which layout a print used. Names seen are struck off, and what is left was
// not reached.
TEST(Prints, ReachEveryShippedLayout) {
    Office office;
    loadSampleFirm(office);
    addOtherRecords(office);
    // The site's own layouts, which go first, bear their names as titles.
    QStringList unreached = shippedLayouts();
    for (const QString& layout : unreached)
        office.write("rpt/" + layout + ".json", QString(R"({"title": "%1"})").arg(layout).toUtf8());
    const PdfPrinter printer;
    printEverything(office, [&](const QString&) { unreached.removeAll(rt::currentPrinter().docName()); });
    office.messages();
    // The sales slip's other layouts follow a setting, and the one-customer statistics a range of one.
    EXPECT_EQ(unreached, (QStringList{"rpdebt5", "rpdebt6", "rpinpfmt300", "rpinpfmta5", "rpinpfmtc", "rpoutfmta4",
                                      "rpoutfmta5", "rpoutfmts300", "rptctmde3"}));
}

TEST(Prints, TheSalesSlipTakesTheLayoutOfTheSettingAndTheStatisticsOfOneCustomerTheirOwn) {
    Office office;
    loadSampleFirm(office);
    const PdfPrinter printer;
    for (const auto& [setting, layout] :
         std::vector<std::pair<QString, QString>>{{"1", "銷貨單"}, {"2", "銷貨單"}, {"3", "銷貨單"}}) {
        rt::Setting{'4', 31}.set(setting);
        // Set before the press below, since the print window opens while that press runs. The
        // window stays open after printing, so the handler also leaves it.
        office.when("poutput", [](Screen print) { print.press("prtbtn").press("exitbtn"); });
        office.open("output").press("prnbtn").form().release();
        const std::string printed = printer.lines().join('\n').toStdString();
        EXPECT_THAT(printed, testing::HasSubstr(layout.toStdString())) << setting.toStdString();
        EXPECT_THAT(printed, testing::HasSubstr("S00001"));
    }
    Screen statistics = office.open("ptctmde1");
    // The same customer at both ends makes the range of one.
    statistics.type("對帳月份 從", "011501").type("客戶代號 從", "K00001").type("K00001\t").press("prtbtn");
    EXPECT_THAT(printer.lines().join('\n').toStdString(), testing::HasSubstr("客戶應收帳款統計表"));
}

TEST(Prints, TheSpareBillLayoutsRunInPlaceOfTheStandardOne) {
    Office office;
    loadSampleFirm(office);
    for (const char* spare : {"rpdebt5", "rpdebt6"}) {
        // The job is built as for the standard layout and only its layout name is swapped, so this
        // shows that the spares can print the same rows.
        rt::ReportJob job = billing::billPrint(office.data(), "B00003", billing::BillFormat::WithLines);
        job.layout = spare;
        EXPECT_THAT(printedLines(job).join(u' ').toStdString(), testing::HasSubstr("不銹鋼給水管配管")) << spare;
    }
}

TEST(Prints, ThePurchaseSlipPrintsInTheLayoutThatTheSettingsChoose) {
    Office office;
    loadSampleFirm(office);
    addOtherRecords(office);
    // The dereference relies on addOtherRecords having stored P00001.
    const db::Row slip = *office.data().find(st::inp.tradeno, "P00001");
    const db::Rows lines = office.data().rows(db::from(st::ipitem).where(st::ipitem.tradeno == "P00001"));
    // With weighing at 0 the first setting alone decides; with weighing at 1, layout 1 gives
    // rpinpfmtc instead of rpinpfmta5.
    const std::vector<std::tuple<QString, QString, QString>> cases{
        {"0", "0", "rpinpfmt2"}, {"1", "0", "rpinpfmta5"}, {"2", "0", "rpinpfmt300"}, {"1", "1", "rpinpfmtc"}};
    for (const auto& [layout, weighing, expected] : cases) {
        purchasing::slipLayout.set(layout);
        purchasing::weighing.set(weighing);
        const rt::ReportJob job = purchasing::purchaseSlipPrint(office.data(), slip, lines, 0);
        EXPECT_EQ(job.layout, expected);
        // One stored line and nine filler rows make the 10.
        EXPECT_EQ(job.rows.size(), 10U) << "padded to a page";
        const std::string printed = printedLines(job).join(u' ').toStdString();
        EXPECT_THAT(printed, testing::HasSubstr("PVC 電管")) << expected.toStdString();
        EXPECT_THAT(printed, testing::HasSubstr("***以下空白***")) << expected.toStdString();
    }
}

// Takes each kind of document through three prints: as stored, after a second connection has
// changed it, and after that connection has deleted it. The print must follow the database, not
// what the screen had loaded.
TEST(Prints, ABrowsedDocumentPrintsWhatIsStoredAndNothingOnceAnotherWorkstationHasDeletedIt) {
    Office office;
    loadSampleFirm(office);
    addOtherRecords(office);
    struct Kind {
        QString screen;
        QString print;
        // A modal print window runs inside the press of the Print button; the other kind stays
        // open beside its screen.
        bool modal;
        const db::Column& number;
        const db::Column& linesNumber;
        std::array<const db::Number*, 3> figures; ///< the sum of the lines, the tax, the total
        const db::Number& quantity;
    };
    using namespace eg;
    using st::inp, st::ipitem, st::outp, st::opitem;
    const Kind kinds[] = {
        {"quot", "pquot", false, quot.quotno, qitem.quotno, {&quot.amount, &quot.tax, &quot.tamount}, qitem.tradeqty},
        {"cont1",
         "pcont1",
         false,
         cont1.engeno,
         citem.engeno,
         {&cont1.amount, &cont1.tax, &cont1.tamount},
         citem.tradeqty},
        {"output",
         "poutput",
         true,
         outp.tradeno,
         opitem.tradeno,
         {&outp.amount, &outp.tax, &outp.tamount},
         opitem.tradeqty},
        {"input", "pinput", true, inp.tradeno, ipitem.tradeno, {&inp.amount, &inp.tax, &inp.tamount}, ipitem.tradeqty},
        {"debt", "pdebt", true, debt.debtno, debtitem.debtno, {&debt.payamt, &debt.tax, &debt.price}, debtitem.shipqty},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.screen.toStdString());
        const db::Number& total = *kind.figures[2];
        // Ordered by total, so the last row has the greatest.
        const db::Row document = office.stored(db::from(total.table()).orderBy({total})).back();
        // A whole total loses nothing when written without decimals, and one other than 0 changes
        // when multiplied by 10; without both, the searches below would prove little.
        ASSERT_EQ(document[total], document[total].rounded(0));
        ASSERT_FALSE(document[total].isZero());
        const Value number = document.value(kind.number);

        Screen screen = office.open(kind.screen);
        dynamic_cast<ui::Entry&>(screen.form()).showRecord(number);
        const auto shown = [&] { return screen.form().bufferOf(total.table())->current(); };
        // What the print window prints when the clerk presses 印表列印 there.
        const auto print = [&] {
            // A new printer for each call, so that an earlier print is not taken for this one.
            const PdfPrinter printer;
            const auto press = [&](Screen window) {
                window.press("prtbtn");
                if (kind.modal && window.isOpen())
                    window.press("exitbtn");
            };
            if (kind.modal)
                office.when(kind.print, press);
            // A non-modal window left open by the first call is used again, so the second print
            // comes from a window opened before the change.
            if (kind.modal || !office.screen(kind.print).isOpen())
                screen.press("prnbtn");
            if (!kind.modal)
                press(office.screen(kind.print));
            return printer.printed() ? printer.text() : std::string();
        };
        EXPECT_THAT(print(), testing::HasSubstr(document[total].toGrouped(0).toStdString()));

        // Another workstation makes every quantity ten times as much, and the figures with it.
        db::Database other(office.data().location());
        {
            db::Transaction transaction(other);
            db::Row tenfold = document;
            // All three figures grow alike, so the document still adds up: 150 + 8 = 158 would
            // become 1500 + 80 = 1580.
            for (const db::Number* figure : kind.figures)
                tenfold.set(*figure, document[*figure] * 10);
            transaction.update(document, tenfold);
            for (const db::Row& line : other.rows(db::from(kind.quantity.table()).where(kind.linesNumber == number)))
                transaction.update(line, db::Row(line).set(kind.quantity, line[kind.quantity] * 10));
            transaction.commit();
        }
        const Decimal tenTimes = document[total] * 10;
        EXPECT_THAT(print(), testing::HasSubstr(tenTimes.toGrouped(0).toStdString())) << "what is stored";
        // Printing has to bring the screen up to date as well as the paper.
        EXPECT_EQ(shown()[total], tenTimes) << "and shown";

        {
            db::Transaction transaction(other);
            // Lines and header go in one transaction, so the deletion is committed as a whole.
            transaction.removeAll(kind.quantity.table(), kind.linesNumber == number);
            transaction.removeAll(total.table(), kind.number == number);
            transaction.commit();
        }
        EXPECT_EQ(print(), "") << "nothing is printed";
        EXPECT_EQ(office.messages(), Said{"此筆資料已被其他工作站刪除"});
        // After the one message the print window is closed, and the screen has moved off the
        // deleted document.
        EXPECT_FALSE(office.screen(kind.print).isOpen());
        EXPECT_NE(shown().value(kind.number), number);
        screen.form().release();
    }
}

} // namespace
} // namespace test
