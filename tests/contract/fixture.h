// A small firm, and contracts to store in it.
#pragma once

#include "contract/contract.h"
#include "data/eg/codes.h"
#include "data/eg/project.h"
#include "data/st/customers.h"
#include "support/office/office.h"

using eg::citem;
using eg::citemi;
using eg::citemip;
using eg::cont1;
using eg::enge;
using test::Screen;
using test::stored;
using ui::Mode;
using Texts = QStringList;

inline const Said savedQuestion{"存檔完成,是否繼續"};
inline const QDate signingDay{2024, 5, 15};

// lastKey is the highest line key given out so far; a line added later takes the next one, so it
// must not be below the keys stored with the header.
inline db::Row headerRow(const QString& number, int lastKey = 0) {
    return db::Row(cont1).set(cont1.engeno, number).set(cont1.imaxno, lastKey).set(cont1.tradedate, signingDay);
}

/// Its item number is its key.
inline db::Row lineRow(const QString& number, int key, const QString& detail, Decimal quantity = 1, Decimal price = 0) {
    db::Row line(citem);
    line.set(citem.engeno, number).set(citem.pkno, key).set(citem.sortno, key).set(citem.tradedate, signingDay);
    return line.set(citem.edname, detail).set(citem.tradeqty, quantity).set(citem.saleprice, price);
}

// The key is that of the line it belongs to, not one of its own. line_no is fixed at 1, which
// suits one sub-line per line.
inline db::Row subLineRow(const QString& number, int key, const QString& name, Decimal price = 0) {
    db::Row subLine(citemi);
    subLine.set(citemi.engeno, number).set(citemi.pkno, key).set(citemi.line_no, 1).set(citemi.tradedate, signingDay);
    return subLine.set(citemi.goodname, name).set(citemi.tradeqty, 1).set(citemi.saleprice, price);
}

// The place serves both as line_no and as the phase number; a test that needs another phase sets
// secno afterwards.
inline db::Row instalmentRow(const QString& number, int place, Decimal rate, Decimal amount) {
    db::Row row = db::Row(citemip).set(citemip.engeno, number).set(citemip.line_no, place);
    return row.set(citemip.secno, QString::number(place)).set(citemip.payrate, rate).set(citemip.payamt, amount);
}

// The base constructor runs first, so a derived fixture adds its rows to a firm that already has
// its date, customer and salesman.
struct ContractTest : testing::Test {
    ContractTest() {
        using st::ctm;
        office.setToday(signingDay);
        office.store({db::Row(ctm).set(ctm.ctmno, "K001").set(ctm.ctmname, "大同建設").set(ctm.tel1, "02-2700"),
                      db::Row(eg::egsales).set(eg::egsales.salesno, "S1").set(eg::egsales.salesname, "林業務")});
    }

    /// C1, worth 1,000: the lines 配管 and 配線, the second with a sub-line, and two instalments.
    void storeContract() {
        // 10 × 60 + 4 × 100 gives the 1,000, and 30% and 70% of it the instalments. The key 2
        // matches the second line. The 77 is no figure of the contract, which lets a test see that
        // saving leaves it alone.
        office.store({headerRow("C1", 2).set(cont1.taxmark, 2).set(cont1.amount, 1000).set(cont1.tamount, 1000),
                      lineRow("C1", 1, "配管", 10, 60), lineRow("C1", 2, "配線", 4, 100).set(citem.iqty, 1),
                      subLineRow("C1", 2, "電線"), instalmentRow("C1", 1, 30, 300), instalmentRow("C1", 2, 70, 700),
                      db::Row(enge).set(enge.engeno, "C1").set(enge.tprofit, 77)});
    }
    Screen editContract() {
        storeContract();
        return office.open("cont1").press("修改");
    }

    test::Office office;
};
