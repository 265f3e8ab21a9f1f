// Work orders. No screen reads or writes them; rows brought in from elsewhere survive every copy of the data.
#pragma once

#include "platform/db/view.h"

namespace eg {

/// The header of a work order.
struct Egwk : db::Table {
    Egwk() : Table("egwk") {}

    db::Text tradeno{this, "tradeno", 10}; // number
    db::Date datadate{this, "datadate"};   // date
    db::Integer imaxno{this, "imaxno"};    // highest line key given out

    db::Tag egwkn{this, "egwkn", {tradeno}};
};
extern const Egwk egwk;
extern const db::View egwk_v;
extern const db::View egwk_sv;

/// A line of a work order.
struct Egwki : db::Table {
    Egwki() : Table("egwki") {}

    db::Text tradeno{this, "tradeno", 10};          // the work order
    db::Date datadate{this, "datadate"};            // the header's date
    db::Number line_no{this, "line_no", 5, 1};      // place among the lines
    db::Date tdate{this, "tdate"};                  // a date of the line
    db::Text engeno{this, "engeno", 10};            // project code
    db::Text sender{this, "sender", 20};            // who delivers (送貨人員)
    db::Text carno{this, "carno", 10};              // no fixed meaning
    db::Text etname{this, "etname", 24};            // engineering type
    db::Text ekname{this, "ekname", 24};            // major item
    db::Text edname{this, "edname", 120};           // detail
    db::Number bprice{this, "bprice", 14, 4};       // no fixed meaning
    db::Number bqty{this, "bqty", 13, 3};           // no fixed meaning
    db::Number tradeqty{this, "tradeqty", 13, 3};   // quantity
    db::Number saleprice{this, "saleprice", 14, 4}; // unit price
    db::Text unit{this, "unit", 4};                 // unit
    db::Text wsupno{this, "wsupno", 10};            // supplier of the handling fee (處理費廠商)
    db::Number wprice{this, "wprice", 14, 4};       // no fixed meaning
    db::Text ssupno{this, "ssupno", 10};            // supplier of the certificate fee (證明費廠商)
    db::Number sprice{this, "sprice", 14, 4};       // no fixed meaning
    db::Text supno{this, "supno", 10};              // supplier of purchases
    db::Number inprice{this, "inprice", 14, 4};     // no fixed meaning
    db::Number profit{this, "profit", 14, 4};       // no fixed meaning
    db::Text rtitle{this, "rtitle", 60};            // no fixed meaning
    db::Integer pkno{this, "pkno"};                 // line key
    db::Integer epkno{this, "epkno"};               // no fixed meaning
    db::Text rem{this, "rem", 60};                  // remark
    db::Text monthsec{this, "monthsec", 10};        // accounting month (帳款月份)
    db::Integer imark{this, "imark"};               // no fixed meaning
    db::Text edname2{this, "edname2", 120};         // a second detail
    db::Text wktno{this, "wktno", 20};              // no fixed meaning
    db::Text deptno{this, "deptno", 10};            // department
    db::Text goodno{this, "goodno", 20};            // goods, in st::goods
    db::Text engeno2{this, "engeno2", 10};          // a second project code
    db::Number tradeqty2{this, "tradeqty2", 13, 3}; // a second quantity
    db::Integer imark1{this, "imark1"};             // no fixed meaning
    db::Integer imark2{this, "imark2"};             // no fixed meaning
    db::Integer imark3{this, "imark3"};             // no fixed meaning

    db::Tag egwkin{this, "egwkin", {tradeno, line_no}};
    db::Tag egwknp{this, "egwknp", {tradeno, pkno}};
};
extern const Egwki egwki;
/// Argument: the work order's number.
extern const db::View egwki_v;

} // namespace eg
