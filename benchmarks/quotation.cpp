// The quotation screen: what it adds to bare statements, and whether its cost grows with the firm or with the lines.
// Links: bench_bare test_office test_data test_print quotation Qt6::Sql
#include "harness/bare.h"
#include "harness/drawing.h"
#include "harness/firm.h"

#include "platform/db/engine/statements.h"
#include "platform/files/sheet.h"
#include "quotation/printout.h"
#include "quotation/quotation.h"
#include "runtime/workstation.h"
#include "support/print/print.h"

#include <memory>
#include <optional>

using bench::show;
using eg::qitem;
using eg::qitemi;
using eg::quot;
using test::Screen;

namespace {

constexpr int linesShown = 200;

db::Row headerOf(const QString& number, int lines) {
    return db::Row(quot).set(quot.quotno, number).set(quot.tradedate, rt::today()).set(quot.imaxno, lines);
}

db::Rows linesOf(const QString& number, int count) {
    db::Rows lines;
    for (int key = 1; key <= count; ++key)
        lines.emplace_back(qitem)
            .set(qitem.quotno, number)
            .set(qitem.pkno, key)
            .set(qitem.sortno, key)
            .set(qitem.edname, QString("配管工程第%1區").arg(key)) // lines say different things, as a firm's do
            .set(qitem.tradeqty, Decimal::fromUnits(250 + key % 7 * 25, 2))
            .set(qitem.saleprice, 300 + key);
    return lines;
}

/// Quotations A0000000, A0000001 and so on, with as many lines as `linesOf` says for each.
bench::Firm firmOf(int quotations, const std::function<int(int serial)>& linesOfEach) {
    return bench::Firm([=](db::Transaction& transaction) {
        for (int serial = 0; serial < quotations; ++serial) {
            const int lines = linesOfEach(serial);
            transaction.insert(headerOf(bench::codeOf('A', serial), lines));
            for (const db::Row& line : linesOf(bench::codeOf('A', serial), lines))
                transaction.insert(line);
        }
    });
}

bench::Firm firmWith(int quotations, int lines) {
    return firmOf(quotations, [=](int) { return lines; });
}

/// Quotation A0000000 with `lines` lines, and two materials under each.
bench::Firm firmWithMaterials(int lines) {
    return bench::Firm([=](db::Transaction& transaction) {
        const QString number = bench::codeOf('A', 0);
        transaction.insert(headerOf(number, lines));
        for (db::Row& line : linesOf(number, lines)) {
            transaction.insert(line.set(qitem.iqty, 2));
            for (int material = 1; material <= 2; ++material)
                transaction.insert(db::Row(qitemi)
                                       .set(qitemi.quotno, number)
                                       .set(qitemi.pkno, line[qitem.pkno])
                                       .set(qitemi.line_no, material)
                                       .set(qitemi.goodname, QString("鍍鋅管%1").arg(material))
                                       .set(qitemi.tradeqty, material)
                                       .set(qitemi.saleprice, 120));
        }
    });
}

void expectQuotationStored(db::Database& database, const QString& number, int lines) {
    bench::expectStored(database, db::from(quot).where(quot.quotno == number), 1, "the quotation " + number);
    bench::expectStored(database, db::from(qitem).where(qitem.quotno == number), lines, "the lines of " + number);
}

/// From the press of Save until the screen has read the quotation back; painting it again is not counted. Gives the
/// time and the quotation's number.
std::pair<bench::Seconds, QString> savedNew(int lines) {
    Screen screen = show("quot").press("新增");
    screen.form().bufferOf(qitem)->append(linesOf({}, lines));
    QCoreApplication::processEvents();
    auto& save = dynamic_cast<ui::Button&>(screen.control("存檔"));
    const bench::Seconds time = bench::timeOf([&] { save.press(); });
    if (screen.mode() != ui::Mode::Browse)
        throw Error("The quotation was not saved");
    const QString number = screen.text("估價單號");
    return {time, number};
}

bench::Seconds saveNew(int lines) {
    const auto [time, number] = savedNew(lines);
    expectQuotationStored(rt::database(), number, lines);
    return time;
}

/// The clerk changes the quantity of one line of the stored quotation A0000000, with materials under each of its
/// lines; from the press of Save until it is stored and read back. `edits` gives each save a quantity of its own.
bench::Seconds saveEdited(int lines, int& edits) {
    Screen screen = show("quot").press("修改").clickCell(10, "數量").type(QString::number(7 + ++edits % 5) + "\n");
    auto& save = dynamic_cast<ui::Button&>(screen.control("存檔"));
    const bench::Seconds time = bench::timeOf([&] { save.press(); });
    if (screen.mode() != ui::Mode::Browse)
        throw Error("The quotation was not saved");
    const QString number = bench::codeOf('A', 0);
    expectQuotationStored(rt::database(), number, lines);
    bench::expectStored(rt::database(), db::from(qitemi).where(qitemi.quotno == number), 2 * lines,
                        "the materials of " + number);
    return time;
}

/// The statements of the same save, sent again through the engine's own library.
bench::Seconds saveBare(int lines) {
    QString number;
    return bench::replayedSave(
        rt::database(), [&] { number = savedNew(lines).second; },
        [&](db::Database& data) { expectQuotationStored(data, number, lines); });
}

/// The window itself: built, filled with the first quotation and painted, as a clerk sees it when it opens.
bench::Seconds windowPainted() {
    return bench::timeOf([] { show("quot"); });
}

/// The screen is open and shows the first quotation; the clerk goes on to the stored one of 200 lines, and the clock
/// stops when it is painted.
bench::Seconds callUpPainted() {
    Screen screen = show("quot");
    ui::Control& next = screen.control("下筆"); // found as a clerk sees it, before the press
    const bench::Seconds time = bench::timeOf([&] { screen.press(next); });
    if (screen.text("估價單號") != bench::codeOf('A', 1) || screen.rowCount() < linesShown)
        throw Error("The stored quotation was not shown");
    return time;
}

/// Reading what the screen shows through the engine's own library: the header of quotation `serial`, found as the
/// first from its number on, its lines and their parts; `after` is timed with it.
bench::Seconds readBare(int serial, const std::function<void()>& after = {}) {
    const db::Dialect& dialect = rt::database().connection().dialect();
    bench::BareConnection bare(rt::database().connection().location());
    const QString number = bench::codeOf('A', serial);
    std::vector<std::pair<int, bench::BareValues>> statements;
    for (const db::Query& query : {eg::quot_v.query().where(quot.quotno >= number).limit(1),
                                   eg::qitem_v.query({number}), eg::qitemi_v.query({number})}) {
        for (const db::Sql& sql : db::selectStatements(dialect, query))
            statements.emplace_back(bare.prepare(sql.text), bare.values(sql.values));
    }
    int rows = 0;
    const bench::Seconds time = bench::timeOf([&] {
        for (const auto& [statement, values] : statements)
            rows += bare.run(statement, values);
        if (after)
            after();
    });
    if (rows < 1 + linesShown)
        throw Error("The bare reading found too few rows");
    return time;
}

/// The call-up at its floor: what the screen reads, read as `readBare` does, and then the texts that its grid shows of
/// the quotation, drawn into a picture of the grid that was painted before the reading, as the window's was.
bench::Seconds callUpBare(std::optional<bench::ShownGrid>& shown) {
    if (!shown) {
        Screen screen = show("quot");
        screen.press("下筆");
        shown = bench::ShownGrid::of(screen.form());
        bench::closeAll();
        if (shown->texts.empty())
            throw Error("The grid showed nothing of the quotation");
    }
    QImage picture(shown->size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    return readBare(1, [&] { bench::drawBare(*shown, picture); });
}

/// From the press of the print screen's button until the PDF file is written.
bench::Seconds printPdf() {
    const test::PdfPrinter printer;
    test::Screen(ui::findOpen("quot")).press("列印");
    test::Screen print(ui::findOpen("pquot"));
    const bench::Seconds time = bench::timeOf([&] { print.press("印表列印"); });
    if (!printer.printed())
        throw Error("The quotation was not printed");
    return time;
}

/// The same pages' texts, drawn into a PDF file and nothing more.
bench::Seconds drawPdf() {
    db::Database& data = rt::database();
    const QString number = bench::codeOf('A', 0);
    const std::optional<db::Row> header = data.find(quot.quotno, number);
    const report::Document document = rt::layOut(quotation::printout(data, worklines::PrintForm::Standard, *header,
                                                                     data.rows(eg::qitem_v.query({number})),
                                                                     data.rows(eg::qitemi_v.query({number}))));
    return bench::timeOf([&] { bench::drawBare(document); });
}

bench::Seconds changeQuantity() {
    Screen screen = show("quot").press("修改").clickCell(10, "數量");
    return bench::timeOf([&] { screen.type("7\n"); });
}

} // namespace

void bench::measure() {
    prepareScreens("存檔完畢!是否繼續");
    const Firm saving = firmWith(1'000, 10);
    // Only SQLite shows the statements that the program sends.
    if (!test::onPostgres()) {
        compare("quotation_save_200_lines_to_bare", 3, saving.trial([] { return saveNew(200); }),
                saving.trial([] { return saveBare(200); }));
    }
    const Firm shown = firmWith(1, linesShown);
    compare("quotation_window_200_lines_to_bare", 30, shown.trial(windowPainted),
            shown.trial([] { return readBare(0); }));
    const Firm calledUp = firmOf(2, [](int serial) { return serial == 0 ? 20 : linesShown; });
    // A press takes a few milliseconds, and a single pair of them swings with whatever else the machine does. Its floor
    // draws what the grid shows as well: that drawing alone takes longer than the reading.
    auto shownGrid = std::make_shared<std::optional<bench::ShownGrid>>();
    compare("quotation_open_200_lines_to_bare", 2, calledUp.trial(callUpPainted),
            calledUp.trial([=] { return callUpBare(*shownGrid); }), 81);
    compare("quotation_pdf_200_lines_to_bare_drawing", 2, shown.trial([] { return show("quot"), printPdf(); }),
            shown.trial(drawPdf));

    const Firm manyLines = firmWith(1, 2'000);
    const Firm fewLines = firmWith(1, 20);
    compare("quotation_quantity_2000_lines_to_20", 2, manyLines.trial(changeQuantity), fewLines.trial(changeQuantity));
    // A save lays the entry onto the quotation as stored, materials and all: its cost follows the lines.
    const Firm manyMaterials = firmWithMaterials(2'000);
    const Firm fewMaterials = firmWithMaterials(200);
    auto edits = std::make_shared<int>();
    compare("quotation_edit_2000_lines_4000_materials_to_200", 12,
            manyMaterials.trial([=] { return saveEdited(2'000, *edits); }),
            fewMaterials.trial([=] { return saveEdited(200, *edits); }), 7);
    const Firm mostLines = firmWith(1, files::mostRows); // as many as an import may bring
    compare("quotation_quantity_10000_lines_to_20", 2, mostLines.trial(changeQuantity), fewLines.trial(changeQuantity));

    const Growth quotations([](int count) { return firmWith(count, 10); });
    quotations.compareFirst("quotation_open", timed([] { show("quot"); }));
    quotations.compare("quotation_next", pressing("quot", "下筆"));
    quotations.compare("quotation_last", pressing("quot", "尾筆"));
    quotations.compare("quotation_picker", timed([] { show("seekquot", {codeOf('A', 500)}); }));
    quotations.compare("quotation_save", [] { return saveNew(10); });
}
