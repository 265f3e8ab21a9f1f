// Engineering inquiries (工程詢價). No catalogue lists these tables: a window that reads one makes it when it is
// missing.
#pragma once

#include "platform/db/view.h"

namespace eg {

/// The header of an inquiry.
struct Egsquot : db::Table {
    Egsquot() : Table("egsquot") {}

    db::Text tradeno{this, "tradeno", 10}; // number (詢價單號)
    db::Date datadate{this, "datadate"};   // date filed (建檔日期)
    db::Date rcdate{this, "rcdate"};       // last day for quotes (收件止日)
    db::Text engeno{this, "engeno", 10};   // the project, in cont1

    db::Tag egsquotn{this, "egsquotn", {tradeno}};
};
extern const Egsquot egsquot;
extern const db::View egsquot_sv;

/// A work item that is to be given out, with a supplier's price for it.
struct InquiryLine : db::Table {
    explicit InquiryLine(const char* name) : Table(name) {}

    db::Text tradeno{this, "tradeno", 10};          // the inquiry
    db::Number sortno{this, "sortno", 5, 1};        // item number
    db::Integer pkno{this, "pkno"};                 // line key, which its sub-lines carry
    db::Text etname{this, "etname", 24};            // engineering type (工程種類)
    db::Text ekname{this, "ekname", 24};            // major item (大項)
    db::Text edname{this, "edname", 120};           // detail (細目)
    db::Text goodname{this, "goodname", 40};        // what is given out (發包項目)
    db::Number tradeqty{this, "tradeqty", 13, 4};   // quantity (詢價數量)
    db::Text unitname{this, "unitname", 2};         // unit (單位)
    db::Number saleprice{this, "saleprice", 13, 4}; // the supplier's unit price (單價)
    db::Text supno{this, "supno", 10};              // supplier, in st::sup
    db::Date tradedate{this, "tradedate"};          // date of the supplier's quote (報價日期)
    db::Text ddesc{this, "ddesc", 50};              // remark (備註)
    db::Date datadate{this, "datadate"};            // date filed (建檔日期)
    db::Text engeno{this, "engeno", 10};            // the project, in cont1

    db::Tag egsqitempk{this, "egsqitempk", {tradeno, pkno}};
};
extern const InquiryLine egsqitem;

/// A material of such a line.
struct InquirySubLine : db::Table {
    explicit InquirySubLine(const char* name) : Table(name) {}

    db::Text tradeno{this, "tradeno", 10};          // the inquiry
    db::Integer pkno{this, "pkno"};                 // key of the line
    db::Number line_no{this, "line_no", 5, 1};      // number within the line
    db::Text goodno{this, "goodno", 20};            // material, in st::goods
    db::Text goodname{this, "goodname", 40};        // name
    db::Text spec{this, "spec", 40};                // size or grade
    db::Number tradeqty{this, "tradeqty", 13, 4};   // quantity
    db::Text unit{this, "unit", 4};                 // unit
    db::Number saleprice{this, "saleprice", 13, 4}; // unit price
    db::Text ddesc{this, "ddesc", 50};              // remark

    db::Tag byLine{this, "by_line", db::Private, {tradeno, pkno, line_no}};
};
extern const InquirySubLine egsqitmi;

/// An outsourcing order (發包單), as far as the inquiry picker fills its buffers. Nothing stores one.
struct Egowork : db::Table {
    Egowork() : Table("egowork") {}

    db::Integer imaxno{this, "imaxno"}; // highest line key given out
};
extern const Egowork egowork;
extern const InquiryLine egowitem;
extern const InquirySubLine egowitmi;

} // namespace eg
