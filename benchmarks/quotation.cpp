// The quotation screen: what it adds to bare statements, and whether its cost grows with the firm or with the lines.
// Links: test_office test_data quotation Qt6::Sql
#include "harness/firm.h"

#include "platform/db/engine/statements.h"
#include "platform/files/sheet.h"
#include "quotation/quotation.h"

using bench::show;
using eg::qitem;
using eg::quot;
using test::Screen;

namespace {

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
            .set(qitem.edname, "配管工程")
            .set(qitem.tradeqty, 2.5_d)
            .set(qitem.saleprice, 333);
    return lines;
}

bench::Firm firmWith(int quotations, int lines) {
    return bench::Firm([=](db::Transaction& transaction) {
        for (int serial = 0; serial < quotations; ++serial) {
            transaction.insert(headerOf(bench::codeOf('A', serial), lines));
            for (const db::Row& line : linesOf(bench::codeOf('A', serial), lines))
                transaction.insert(line);
        }
    });
}

/// From the press of Save until the screen has read the quotation back; painting it again is not counted.
bench::Seconds saveNew(int lines) {
    Screen screen = show("quot").press("新增");
    screen.form().bufferOf(qitem)->append(linesOf({}, lines));
    QCoreApplication::processEvents();
    auto& save = dynamic_cast<ui::Button&>(screen.control("存檔"));
    const bench::Seconds time = bench::timeOf([&] { save.press(); });
    if (screen.mode() != ui::Mode::Browse)
        throw Error("The quotation was not saved");
    return time;
}

/// The counter in a transaction of its own, then the header and its lines.
bench::Seconds saveBare(int lines) {
    static int serial = 0;
    const QString number = QString("B%1").arg(++serial);
    db::Connection& connection = rt::database().connection();
    std::vector<db::Sql> statements;
    db::Rows rows = linesOf(number, lines);
    rows.insert(rows.begin(), headerOf(number, lines));
    for (const db::Row& row : rows)
        statements.push_back(db::insertStatement(connection.dialect(), {&row, 1}, db::Identity::New));
    return bench::timeOf([&] {
        connection.begin();
        connection.change({"UPDATE egseqno SET tradeno = ?", {number}});
        connection.commit();
        connection.begin();
        for (const db::Sql& statement : statements)
            connection.insert(statement);
        connection.commit();
    });
}

bench::Seconds changeQuantity() {
    Screen screen = show("quot").press("修改").clickCell(10, "數量");
    return bench::timeOf([&] { screen.type("7\n"); });
}

} // namespace

void bench::measure() {
    prepareScreens("存檔完畢!是否繼續");
    const Firm saving = firmWith(1'000, 10);
    compare("quotation_save_200_lines_to_bare", 2, saving.trial([] { return saveNew(200); }),
            saving.trial([] { return saveBare(200); }));
    const Firm manyLines = firmWith(1, 2'000);
    const Firm fewLines = firmWith(1, 20);
    compare("quotation_quantity_2000_lines_to_20", 2, manyLines.trial(changeQuantity), fewLines.trial(changeQuantity));
    const Firm mostLines = firmWith(1, files::mostRows); // as many as an import may bring
    compare("quotation_quantity_10000_lines_to_20", 2, mostLines.trial(changeQuantity), fewLines.trial(changeQuantity));

    const Growth quotations([](int count) { return firmWith(count, 10); });
    quotations.compare("quotation_open", timed([] { show("quot"); }));
    quotations.compare("quotation_next", pressing("quot", "下筆"));
    quotations.compare("quotation_last", pressing("quot", "尾筆"));
    quotations.compare("quotation_picker", timed([] { show("seekquot", {codeOf('A', 500)}); }));
    quotations.compare("quotation_save", [] { return saveNew(10); });
}
