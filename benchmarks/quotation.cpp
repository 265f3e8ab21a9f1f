// The quotation screen: what it adds to bare statements, and whether its cost grows with the firm or with the lines.
// Links: test_office test_data quotation Qt6::Sql
#include "harness/firm.h"

#include "framework/form/look.h"
#include "platform/db/engine/statements.h"
#include "quotation/quotation.h"
#include "shell/screens.h"

using bench::show;
using eg::qitem;
using eg::quot;
using test::Screen;

namespace {

QString storedNumber(int serial) {
    return QString("A%1").arg(serial, 7, 10, QChar(u'0'));
}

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
            transaction.insert(headerOf(storedNumber(serial), lines));
            for (const db::Row& line : linesOf(storedNumber(serial), lines))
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
    ui::applyLook();
    shell::registerScreens();
    rt::setMessageHandler([](const rt::Message& message) {
        if (!message.isNote() && message.text != "存檔完畢!是否繼續")
            qFatal("%s", qUtf8Printable(message.text));
        return rt::Answer::No;
    });

    const Firm saving = firmWith(1'000, 10);
    compare("quotation_save_200_lines_to_bare", 2, saving.trial([] { return saveNew(200); }),
            saving.trial([] { return saveBare(200); }));
    const Firm manyLines = firmWith(1, 2'000);
    const Firm fewLines = firmWith(1, 20);
    compare("quotation_quantity_2000_lines_to_20", 2, manyLines.trial(changeQuantity), fewLines.trial(changeQuantity));

    const Firm small = firmWith(1'000, 10);
    const Firm large = firmWith(100'000, 10);
    const std::pair<std::string, Trial> works[] = {
        {"open", timed([] { show("quot"); })}, {"next", pressing("quot", "下筆")},
        {"last", pressing("quot", "尾筆")},    {"picker", timed([] { show("seekquot", {storedNumber(500)}); })},
        {"save", [] { return saveNew(10); }},
    };
    for (const auto& [name, work] : works)
        compare("quotation_" + name + "_100000_to_1000", 1.5, large.trial(work), small.trial(work), 11);
}
