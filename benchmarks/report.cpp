// The report engine: what it adds to bare drawing, and whether its cost follows the rows and the pages in view.
// Links: runtime
#include "harness/drawing.h"
#include "harness/harness.h"

#include "platform/os/files.h"

#include "platform/report/outputs.h"
#include "platform/report/pass.h"
#include "runtime/reports/designer.h"
#include "runtime/reports/layouts.h"
#include "runtime/reports/page_view.h"
#include "runtime/reports/runner.h"

#include <QBuffer>
#include <QJsonArray>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <malloc.h>

namespace {

// Compares the report engine's time with that of bare drawing, and its time for many rows with its
// time for few. Made-up bills are laid out into a document by a built-in list layout, and that
// document is written to PDF, drawn bare or shown in a page view. A second table of forty figures
// serves the designer's trial, which reads its layout from a file in a temporary folder. The
// allocator is set before any rows are built, so that all the trials run under the same memory
// settings.
struct Bill : db::Table {
    Bill() : Table("bill") {}
    db::Text debtno{this, "debtno", 10};
    db::Date tradedate{this, "tradedate"};
    db::Text engename{this, "engename", 50};
    db::Number price{this, "price", 13, 4};
    db::Number unpaid{this, "unpaid", 13, 4};
};
const Bill bill;

// Each "field" must name a column of the bill table. Only the two amounts carry a total, and
// engename alone has no width of its own.
constexpr auto list = R"({"title": "應收帳款明細表", "columns": [
    {"caption": "請款單號", "field": "debtno", "width": 24},
    {"caption": "日期", "field": "tradedate", "width": 22},
    {"caption": "工程名稱", "field": "engename"},
    {"caption": "請款金額", "field": "price", "width": 26, "mask": "#,##0", "total": true},
    {"caption": "未收金額", "field": "unpaid", "width": 26, "mask": "#,##0", "total": true}]})";

// Values follow from the serial, so each run gets the same rows: serial 400 gives D400, a date 35
// days after 1 January 2024, price 54800 and unpaid 12400.
db::Rows bills(int count) {
    db::Rows rows;
    for (int serial = 0; serial < count; ++serial)
        rows.push_back(db::Row(bill)
                           .set(bill.debtno, QString("D%1").arg(serial))
                           .set(bill.tradedate, QDate(2024, 1, 1).addDays(serial % 365))
                           .set(bill.engename, QString("信義區第%1號集合住宅水電配管工程").arg(serial))
                           .set(bill.price, serial * 137)
                           .set(bill.unpaid, serial * 31));
    return rows;
}

// The layout text is read anew on each call, so a trial that calls this times the reading as well
// as the laying out.
report::Document pagesOf(const db::Rows& rows) {
    return report::layOut(report::Layout::read(list, "list"), {.rows = rows,
                                                               .variables = {{"xTitle", "大安水電工程有限公司"},
                                                                             {"xAddress", "台北市和平東路100號"},
                                                                             {"xTel", "02-2700-1234"},
                                                                             {"xFax", ""},
                                                                             {"xUser", ""},
                                                                             {"xToday", QDate(2024, 5, 15)}}});
}

// Only the grab is timed. The trial shares ownership of the view, which therefore outlives this
// function, and the middle page is shown whatever the length of the document.
bench::Trial repainting(const report::Document& document) {
    const auto view = std::make_shared<rt::PageView>();
    view->resize(1366, 700);
    view->setDocument(document);
    view->goToPage(document.pageCount() / 2);
    return bench::timed([view] { view->grab(); });
}

/// A landscape list of forty figures, as wide as a layout is made.
struct Wide : db::Table {
    static constexpr int count = 40;
    Wide() : Table("wide") {
        // Static, so the name pointers handed to the fields outlive the constructor. When the
        // vector grows, the byte arrays move but their characters stay where they are.
        static std::vector<QByteArray> names;
        for (int column = 1; column <= count; ++column) {
            names.push_back("f" + QByteArray::number(column));
            fields.push_back(std::make_unique<db::Number>(this, names.back().constData(), 9));
        }
    }
    std::vector<std::unique_ptr<db::Number>> fields;
};

// The fields f1 to f40 must match the names that Wide gives its columns.
QByteArray wideLayout() {
    QJsonArray columns;
    for (int column = 1; column <= Wide::count; ++column)
        columns.append(QJsonObject{{"caption", QString("欄%1").arg(column)}, {"field", QString("f%1").arg(column)}});
    return report::layoutText({{"title", "四十欄"}, {"landscape", true}, {"size", 6}, {"columns", columns}});
}

/// What the designer does for one change: check the layout, lay out its page with names for values and draw it.
/// The yardstick is printing the same page: laying it out with rows and drawing it into a PDF file.
void designing() {
    QTemporaryDir folder;
    const QString file = folder.filePath("wide.json");
    os::writeFile(file, wideLayout());
    const Wide wide;
    const db::Rows rows(3, db::Row(wide));

    rt::LayoutDesigner designer(file);
    designer.resize(1366, 768);
    designer.show();
    QJsonObject changed = designer.layout();
    bool wider = false;
    // Flips the first column's width between 12 and 8, beginning with 12, so no change repeats the
    // one before. JSON values are copies, hence the column and then the array are put back.
    const auto change = [&] {
        QJsonArray columns = changed["columns"].toArray();
        QJsonObject first = columns[0].toObject();
        first["width"] = (wider = !wider) ? 12 : 8;
        columns[0] = first;
        changed["columns"] = columns;
        return changed;
    };
    const rt::ReportJob printing{.layout = file, .rows = rows, .shape = &wide};
    bench::compare(
        "designer_preview_40_columns_to_printing_the_page", 1.5,
        [&] {
            // Built before the clock starts, so only the designer's own work is timed.
            const QJsonObject next = change();
            return bench::timeOf([&] { designer.change(next); });
        },
        bench::timed([&] { report::toPdf(rt::layOut(printing)); }));
}

} // namespace

void bench::measure() {
    // Left alone, the allocator hands each page's memory back to the system, which slows the bare drawing most and
    // flatters the engine.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // Blocks below 32 MiB now come from the heap instead of mappings of their own, which would go
    // back to the system at each free.
    mallopt(M_MMAP_THRESHOLD, 1 << 25);
    const db::Rows few = bills(1'000), many = bills(10'000);
    const report::Document document = pagesOf(many);
    // Holds the rows by reference, so they must outlive the trial, as few and many do.
    const auto toPdf = [](const db::Rows& rows) { return timed([&rows] { report::toPdf(pagesOf(rows)); }); };
    // The document was laid out beforehand: the bare side times drawing alone, the engine's side
    // reading the layout, laying out and writing.
    compare("report_pdf_10000_to_bare_drawing", 2, toPdf(many), timed([&] { drawBare(document); }), 9);
    compare("report_pdf_10000_to_1000", 12, toPdf(many), toPdf(few), 9);
    compare("preview_repaint_10000_to_200", 1.5, repainting(document), repainting(pagesOf(bills(200))));
    designing();
}
