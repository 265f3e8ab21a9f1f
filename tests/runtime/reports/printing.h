// A running program with a layout of the site's own, a desktop that notes what it is asked to open, and a clerk for
// modal windows.
#pragma once

#include "runtime/reports/runner.h"
#include "support/desktop/desktop.h"
#include "support/folder/folder.h"
#include "support/print/print.h"

#include <QAbstractButton>
#include <QTest>
#include <QTimer>

struct Bill : db::Table {
    Bill() : Table("bill") {}
    db::Text ctmno{this, "ctmno", 10};
    db::Date due{this, "due"};
    db::Number price{this, "price", 13, 4};
};
inline const Bill bill;

inline db::Row billOf(const QString& ctmno, Decimal price) {
    return db::Row(bill).set(bill.ctmno, ctmno).set(bill.due, QDate(2024, 5, 15)).set(bill.price, price);
}

struct Printing : testing::Test {
    /// Three pages, one for each customer.
    Printing() {
        folder.write("rpt/bills.json", R"({"title": "帳單", "pageFoot": ["總頁數 {nTotpage}"], "total": false,
            "columns": [{"field": "ctmno"}, {"field": "due"}, {"field": "price", "mask": "amount"}],
            "groups": [{"by": "ctmno", "newPage": true}]})");
    }

    /// Works in the modal window that opens next, and closes it afterwards.
    static void whenOpen(std::function<void(QDialog&)> clerk) {
        QTimer::singleShot(0, [clerk = std::move(clerk)] {
            auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(window);
            clerk(*window);
            if (window->isVisible())
                window->close();
        });
    }

    static void press(const QWidget& window, const QString& caption) {
        for (auto* button : window.findChildren<QAbstractButton*>())
            if (button->text().startsWith(caption) || button->toolTip() == caption)
                return button->click();
        ADD_FAILURE() << "no button " << caption.toStdString();
    }

    static void type(const QWidget& window, const char* box, const char* text) {
        auto* edit = window.findChild<QLineEdit*>(box);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    test::ProgramFolder folder;
    test::Desktop desktop;
    rt::ReportJob job{.layout = "bills", .rows = {billOf("K1", 1234.5_d), billOf("K2", 20), billOf("K3", 30)}};
};
