// Rows of quotations, contracts, purchases, sales, wages and bills as the analysis reports read them, stored
// through the data layer.
#pragma once

#include "analysis/amounts.h"
#include "data/eg/billing.h"
#include "data/eg/codes.h"
#include "data/eg/contract.h"
#include "data/eg/project.h"
#include "data/eg/quotation.h"
#include "data/sa/employees.h"
#include "data/sa/wages.h"
#include "data/st/customers.h"
#include "data/st/purchases.h"
#include "data/st/references.h"
#include "data/st/sales.h"
#include "data/st/suppliers.h"
#include "runtime/reports/runner.h"
#include "support/office/office.h"

namespace test {

using namespace eg;
using st::inp;
using st::ipitem;
using st::opitem;
using st::outp;

// Gives no amounts and no name. Since set returns the row, a test chains the fields it is about
// onto the result, and setting a field again replaces the value given here.
inline db::Row contract(const QString& project, const QString& owner = "K1", int taxOption = 2) {
    return db::Row(cont1)
        .set(cont1.engeno, project)
        .set(cont1.ctmno, owner)
        .set(cont1.taxmark, taxOption)
        .set(cont1.pauseflag, 1)
        .set(cont1.tradedate, QDate(2024, 5, 1));
}

/// Each has a key of its own.
inline db::Row workLine(const QString& project, const QString& type, Decimal quantity, Decimal price) {
    // Counts on for as long as the program runs, so the keys depend on which tests ran before. A
    // test that hangs materials on a work line has to set pkno itself, as material refers to the
    // line by that key.
    static int key = 0;
    return db::Row(citem)
        .set(citem.engeno, project)
        .set(citem.pkno, ++key)
        .set(citem.etname, type)
        .set(citem.tradeqty, quantity)
        .set(citem.saleprice, price);
}

inline db::Row material(const QString& project, int workLine, const QString& goods, Decimal quantity, Decimal price) {
    return db::Row(citemi)
        .set(citemi.engeno, project)
        .set(citemi.pkno, workLine)
        .set(citemi.goodno, goods)
        .set(citemi.tradeqty, quantity)
        .set(citemi.saleprice, price);
}

inline db::Row quotation(const QString& number, int taxOption = 2) {
    return db::Row(quot)
        .set(quot.quotno, number)
        .set(quot.taxmark, taxOption)
        .set(quot.egflag, 1)
        .set(quot.tradedate, QDate(2024, 5, 1));
}

// The key serves as the sort number too. A test that wants another order sets sortno afterwards,
// and the materials stay attached through pkno.
inline db::Row quotationLine(const QString& number, int key, const QString& type, Decimal quantity, Decimal price) {
    return db::Row(qitem)
        .set(qitem.quotno, number)
        .set(qitem.pkno, key)
        .set(qitem.sortno, key)
        .set(qitem.etname, type)
        .set(qitem.tradeqty, quantity)
        .set(qitem.saleprice, price);
}

/// A purchase slip of a project, with its total as the purchase screen would have stored it.
inline db::Row purchase(const QString& number, const QString& supplier, const QString& project, Decimal amount,
                        Decimal tax = 0) {
    // The total is worked out once, here: 100,000 and 5,000 give 105,000. Setting amount or tax on
    // the result later does not change it. The amount is not checked against the slip's lines, and
    // tests that read just the lines pass 0.
    return db::Row(inp)
        .set(inp.tradeno, number)
        .set(inp.supno, supplier)
        .set(inp.engeno, project)
        .set(inp.tradedate, QDate(2024, 6, 1))
        .set(inp.taxmark, 1)
        .set(inp.amount, amount)
        .set(inp.tax, tax)
        .set(inp.tamount, amount + tax);
}

/// A line of that slip, with its number, supplier and date.
inline db::Row purchaseLine(const db::Row& slip, const QString& goods, Decimal quantity, Decimal price) {
    // Copies the slip as it is at the time of the call, so changes to its number, supplier or date
    // must come first. Project and category are not on the line; a report has to find them through
    // the slip.
    return db::Row(ipitem)
        .set(ipitem.tradeno, slip[inp.tradeno])
        .set(ipitem.supno, slip[inp.supno])
        .set(ipitem.tradedate, slip[inp.tradedate])
        .set(ipitem.goodno, goods)
        .set(ipitem.tradeqty, quantity)
        .set(ipitem.saleprice, price);
}

inline db::Row wageLine(const QString& employee, const QString& project, Decimal quantity, Decimal price) {
    return db::Row(sa::qtitem)
        .set(sa::qtitem.tradeno, "W1")
        .set(sa::qtitem.salesno, employee)
        .set(sa::qtitem.engeno, project)
        .set(sa::qtitem.tradeqty, quantity)
        .set(sa::qtitem.saleprice, price);
}

inline db::Row bill(const QString& number, const QString& project, Decimal price, Decimal received,
                    Decimal discount = 0) {
    // The unpaid rest may be a fraction or negative: 1,000 less 899.6 and an allowance of 100
    // leaves 0.4, and 2,000 less 2,000.5 leaves -0.5.
    return db::Row(debt)
        .set(debt.debtno, number)
        .set(debt.engeno, project)
        .set(debt.tradedate, QDate(2024, 6, 30))
        .set(debt.price, price)
        .set(debt.moneypay, received)
        .set(debt.discount, discount)
        .set(debt.unpay1, price - received - discount);
}

/// Each row of the report as the texts of those fields, with single blanks between them.
inline QStringList fieldsOf(const rt::ReportJob& job, const std::vector<const char*>& names) {
    db::Columns columns;
    // The column found is used without a check, so each name must be one of the report's columns.
    for (const char* name : names)
        columns.push_back(*job.shape->findColumn(QString(name)));
    QStringList rows = listed(job.rows, columns);
    // An empty field leaves no trace once the blanks are joined: a line without project and
    // category reads "P4 G1". The expected texts therefore cannot tell which of several fields was
    // empty.
    for (QString& row : rows)
        row = row.simplified();
    return rows;
}

/// Amounts with two decimals, counted without tax.
inline void setDecimals(int amount = 2, int price = 2, int quantity = 2) {
    rt::setting::amountDecimals.set(QString::number(amount));
    rt::setting::priceDecimals.set(QString::number(price));
    rt::setting::quantityDecimals.set(QString::number(quantity));
    analysis::statisticsWithTax.set("0");
}

} // namespace test
