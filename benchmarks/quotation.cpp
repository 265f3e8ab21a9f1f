// The quotation screen: what it adds to bare statements, and whether its cost grows with the firm or with the lines.
// Links: test_office quotation Qt6::Sql
#include "harness/harness.h"

#include "framework/form/look.h"
#include "platform/db/engine/statements.h"
#include "quotation/quotation.h"
#include "shell/screens.h"
#include "support/office/office.h"

#include <QTemporaryDir>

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

Screen show(const QString& name, db::Arguments arguments = {}) {
    Screen screen(&ui::FormSet::launch(ui::create({.name = name, .arguments = std::move(arguments)})));
    QCoreApplication::processEvents();
    return screen;
}

void closeAll() {
    while (!ui::openScreens().empty())
        ui::openScreens().back()->release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// A program folder, on SQLite. A process runs in one at a time, so a trial starts the run of its own firm first.
class Firm {
public:
    Firm(int quotations, int lines) {
        visit([&] {
            db::Transaction transaction(rt::database());
            for (int serial = 0; serial < quotations; ++serial) {
                transaction.insert(headerOf(storedNumber(serial), lines));
                for (const db::Row& line : linesOf(storedNumber(serial), lines))
                    transaction.insert(line);
            }
            transaction.commit();
            return bench::Seconds();
        });
    }

    /// The work is done twice, and the second time counts: a clerk's program has long been running.
    bench::Trial trial(bench::Trial work) const {
        return [this, work = std::move(work)] { return visit([&] { return work(), closeAll(), work(); }); };
    }

private:
    bench::Seconds visit(const bench::Trial& work) const {
        rt::init(rt::Load::StartUp, {.folder = m_folder.path()});
        const bench::Seconds time = work();
        closeAll();
        rt::init(rt::Load::Shutdown);
        return time;
    }

    QTemporaryDir m_folder;
};

bench::Seconds saveNew(int lines) {
    Screen screen = show("quot").press("新增");
    screen.form().bufferOf(qitem)->append(linesOf({}, lines));
    QCoreApplication::processEvents();
    return bench::timeOf([&] { screen.key(Qt::Key_F3); });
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

bench::Trial pressing(const QString& button) {
    return [button] {
        Screen screen = show("quot");
        return bench::timeOf([&] { screen.press(button); });
    };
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

    const Firm small(1'000, 10);
    compare("quotation_save_200_lines_to_bare", 2, small.trial([] { return saveNew(200); }),
            small.trial([] { return saveBare(200); }));
    const Firm manyLines(1, 2'000);
    const Firm fewLines(1, 20);
    compare("quotation_quantity_2000_lines_to_20", 2, manyLines.trial(changeQuantity), fewLines.trial(changeQuantity));

    const Firm large(100'000, 10);
    const std::pair<std::string, Trial> works[] = {
        {"open", timed([] { show("quot"); })},
        {"next", pressing("下筆")},
        {"last", pressing("尾筆")},
        {"picker", timed([] { show("seekquot", {storedNumber(500)}); })},
        {"save", [] { return saveNew(10); }},
    };
    for (const auto& [name, work] : works)
        compare("quotation_" + name + "_100000_to_1000", 1.5, large.trial(work), small.trial(work), 11);
}
