// Rows to print, and pages read back as text.
#pragma once

#include "platform/report/grid.h"
#include "platform/report/pass.h"
#include "support/testing.h"

struct Line : db::Table {
    Line() : Table("line") {}
    db::Text area{this, "area", 10};
    db::Text owner{this, "owner", 10};
    db::Memo work{this, "work"};
    db::Number price{this, "price", 15, 2};
};
// Rows are filled and read through the fields of this one object, so the tests share it instead of
// making tables of their own.
inline const Line line;

inline db::Row lineOf(const QString& owner, const QString& work, Decimal price = 0, const QString& area = {}) {
    return db::Row(line).set(line.area, area).set(line.owner, owner).set(line.work, work).set(line.price, price);
}

/// `more` is spliced into a list of owner, work and a summed price.
inline QByteArray listWith(const QByteArray& more = {}) {
    // The comma is added only together with `more`, since a trailing one would make the JSON
    // invalid.
    return R"({"title": "明細表", "columns": [{"caption": "業主", "field": "owner", "width": 30},
               {"caption": "工作", "field": "work"},
               {"caption": "金額", "field": "price", "width": 30, "mask": "#,##0.00", "total": true}])" +
           (more.isEmpty() ? more : ',' + more) + '}';
}

inline report::Document pagesOf(const QByteArray& json, const db::Rows& rows, report::Variables variables = {}) {
    variables.insert({{"xTitle", "大安水電"}, {"xAddress", ""}, {"xTel", ""}, {"xFax", ""}, {"xUser", ""}});
    // A fixed day keeps the printed foot the same whenever the tests run: 2024 less 1911 gives
    // 113.05.15.
    variables.insert({"xToday", QDate(2024, 5, 15)});
    // `shape` tells which fields exist even when `rows` is empty.
    return report::layOut(report::Layout::read(json, "list.json"),
                          {.rows = rows, .shape = &line, .variables = variables, .dateFormat = DateFormat::Roc});
}

/// Each row of the page, with "|" between its cells.
inline QStringList rowsOf(const report::Page& page) {
    QStringList rows;
    for (const report::GridRow& row : report::gridOf(page)) {
        QStringList cells;
        // An empty cell still gets its bar, so the number of bars tells the number of cells.
        for (const report::Box& box : row.cells)
            cells << box.text();
        rows << cells.join('|');
    }
    return rows;
}

// Catches Error alone; another exception goes through and fails the test. Work that succeeds gives
// "no failure", which then misses the expected text.
template <class Work>
std::string failureOf(Work work) {
    try {
        work();
    } catch (const Error& error) {
        return error.what();
    }
    return "no failure";
}
