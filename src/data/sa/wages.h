// Sheets of piece work and day wages (計件), and the work items that they pay for.
#pragma once

#include "platform/db/view.h"

namespace sa {

/// A work item (工作項目).
struct Worktype : db::Table {
    Worktype() : Table("worktype") {}

    db::Text qitemno{this, "qitemno", 10};     // code (加工代號)
    db::Text qitemname{this, "qitemname", 10}; // name (工作名稱)
    db::Text unit{this, "unit", 6};            // unit (單位); no screen sets it

    db::Tag worktypen{this, "worktypen", {qitemno}};
};
extern const Worktype worktype;
extern const db::View worktype_v;
extern const db::View worktype_sv;

/// The header of a wage sheet.
struct Qty : db::Table {
    Qty() : Table("qty") {}

    db::Text tradeno{this, "tradeno", 10};    // number (計件單號)
    db::Date tradedate{this, "tradedate"};    // date (日期)
    db::Number givetype{this, "givetype", 1}; // 1 paid with the salary (合併薪資), otherwise apart; no screen sets it

    db::Tag qtyn{this, "qtyn", {tradeno}};
    db::Tag byTradedate{this, "by_tradedate", db::Private, {tradedate}};
};
extern const Qty qty;
extern const db::View qty_v;
extern const db::View qty_sv;

/// A line of a wage sheet. Its income (所得額) is quantity × price, rounded; its net (淨額) is that less the tax.
struct Qtitem : db::Table {
    Qtitem() : Table("qtitem") {}

    db::Text tradeno{this, "tradeno", 10};          // the sheet
    db::Date tradedate{this, "tradedate"};          // the sheet's date
    db::Text salesno{this, "salesno", 10};          // employee (員工代號), in sales
    db::Text qitemno{this, "qitemno", 10};          // work item (加工代號), in worktype
    db::Number tradeqty{this, "tradeqty", 14, 4};   // quantity (數量)
    db::Text caseno{this, "caseno", 10};            // unused
    db::Text remark{this, "remark", 60};            // description (說明)
    db::Number saleprice{this, "saleprice", 14, 4}; // unit price (單價)
    db::Number tax{this, "tax", 14, 4};             // tax withheld (稅額)
    db::Text fmt{this, "fmt", 4};                   // income format (所得格式); always "50", salary
    db::Text engeno{this, "engeno", 10};            // project (工程代號), in eg::cont1
    db::Text wkgroup{this, "wkgroup", 20};          // unused
    db::Text rem1{this, "rem1", 100};               // unused
    db::Text rem2{this, "rem2", 100};               // unused

    db::Tag qtitemn{this, "qtitemn", {tradeno}};
    db::Tag qtitems{this, "qtitems", {tradeno, salesno, qitemno}};
    db::Tag byTradedate{this, "by_tradedate", db::Private, {tradedate}};
    db::Tag byEngeno{this, "by_engeno", db::Private, {engeno}};
};
extern const Qtitem qtitem;
/// Argument: the sheet's number.
extern const db::View qtitem_v;
extern const db::View qtitem_sv;

} // namespace sa
