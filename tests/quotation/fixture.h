// A small firm with its code tables, and quotations to store in it.
#pragma once

#include "data/eg/codes.h"
#include "data/st/customers.h"
#include "quotation/quotation.h"
#include "support/office/office.h"

using eg::qitem;
using eg::qitemi;
using eg::quot;
using test::Screen;
using ui::Mode;
using Texts = QStringList;

inline const Said savedQuestion{"存檔完畢!是否繼續"};

inline db::Row headerRow(const QString& number, int lastKey = 0) {
    return db::Row(quot).set(quot.quotno, number).set(quot.imaxno, lastKey).set(quot.tradedate, {2024, 5, 15});
}

/// Its item number is its key.
inline db::Row lineRow(const QString& number, int key, const QString& detail, Decimal quantity = 1, Decimal price = 0) {
    db::Row line(qitem);
    line.set(qitem.quotno, number).set(qitem.pkno, key).set(qitem.sortno, key).set(qitem.edname, detail);
    return line.set(qitem.tradeqty, quantity).set(qitem.saleprice, price);
}

inline db::Row subLineRow(const QString& number, int key, int place, const QString& name, Decimal price = 0) {
    db::Row subLine(qitemi);
    subLine.set(qitemi.quotno, number).set(qitemi.pkno, key).set(qitemi.line_no, place).set(qitemi.goodname, name);
    return subLine.set(qitemi.tradeqty, 1).set(qitemi.saleprice, price);
}

struct QuotationTest : testing::Test {
    QuotationTest() {
        using st::ctm;
        office.setToday({2024, 5, 15});
        office.store({db::Row(ctm)
                          .set(ctm.ctmno, "K001")
                          .set(ctm.ctmname, "大同建設")
                          .set(ctm.attention, "歐陽大明先生")
                          .set(ctm.tel1, "02-2700")
                          .set(ctm.fax1, "02-2701"),
                      db::Row(eg::egsales).set(eg::egsales.salesno, "S1").set(eg::egsales.salesname, "林業務"),
                      db::Row(eg::engunit).set(eg::engunit.unitname, "式")});
    }

    /// The screen, editing a stored Q1 with the lines 配管, 配線 and 燈具, of which the second has two sub-lines.
    Screen editThreeLines() {
        office.store({headerRow("Q1", 3), lineRow("Q1", 1, "配管", 2, 100), lineRow("Q1", 2, "配線").set(qitem.iqty, 2),
                      lineRow("Q1", 3, "燈具"), subLineRow("Q1", 2, 1, "電線"), subLineRow("Q1", 2, 2, "端子")});
        return office.open("quot").press("修改");
    }

    void save(Screen& screen) {
        screen.key(Qt::Key_F3);
        EXPECT_EQ(office.messages(), savedQuestion);
    }

    /// The stored rows of a quotation in a line view, each as those fields with blanks between.
    Texts stored(const db::View& view, const QString& number, const db::Columns& fields) {
        return test::listed(office.stored(view.query({number})), fields, test::Ends::Kept);
    }
    /// Item number, key and detail.
    Texts storedLines(const QString& number) {
        return stored(eg::qitem_v, number, {qitem.sortno, qitem.pkno, qitem.edname});
    }
    /// Key, item number and name.
    Texts storedSubLines(const QString& number) {
        return stored(eg::qitemi_v, number, {qitemi.pkno, qitemi.line_no, qitemi.goodname});
    }

    test::Office office;
};
