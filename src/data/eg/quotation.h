// A quotation (估價單): its header, its work lines and the materials of each line.
#pragma once

#include "platform/db/view.h"

namespace eg {

/// The header of a quotation.
struct Quot : db::Table {
    Quot() : Table("quot") {}

    db::Text quotno{this, "quotno", 10};        // number (估價單號)
    db::Text tradeno{this, "tradeno", 10};      // unused
    db::Date tradedate{this, "tradedate"};      // date (估價日期)
    db::Text engeno{this, "engeno", 10};        // unused
    db::Text engename{this, "engename", 50};    // project name (工程名稱)
    db::Text address{this, "address", 50};      // site address (工程地址)
    db::Text contact{this, "contact", 10};      // contact person (聯絡人)
    db::Text tel1{this, "tel1", 20};            // telephone (電話)
    db::Text fax1{this, "fax1", 20};            // fax (傳真)
    db::Number amount{this, "amount", 13, 4};   // sum of the lines (估價小計)
    db::Number taxmark{this, "taxmark", 1};     // 1 tax added (外加), 2 no tax (零稅), 3 tax included (內含)
    db::Number tax{this, "tax", 13, 4};         // tax added (外加稅金)
    db::Number tamount{this, "tamount", 13, 4}; // amount + tax (估價總計)
    db::Memo rem{this, "rem"};                  // remarks (備註)
    db::Text ctmno{this, "ctmno", 10};          // owner (客戶業主), in st::ctm
    db::Text salesno{this, "salesno", 10};      // salesperson (業務代號), in egsales
    db::Integer egflag{this, "egflag"};         // progress (案件進度): 1 won, 2 lost, 3 paused, 4 under negotiation
    db::Integer clsmark{this, "clsmark"};       // 1 when closed (已結案)
    db::Integer imaxno{this, "imaxno"};         // highest line key given out
    db::Text tkindno{this, "tkindno", 20};      // category (單據類別), in egtkind
    db::Memo rem2{this, "rem2"};                // detailed remarks (詳細備註)
    db::Text photofile{this, "photofile", 90};  // path of the first photo
    db::Text docfile{this, "docfile", 90};      // path of an attached document (附件檔)
    db::Text photofile2{this, "photofile2", 90}; // path of the second photo
    db::Text deptno{this, "deptno", 10};         // department (部門代號), in ga::dept

    db::Tag quoten{this, "quoten", {engeno}};
    db::Tag quotd{this, "quotd", {tradedate}};
    db::Tag quotem{this, "quotem", {engename}};
    db::Tag quotn{this, "quotn", db::Unique, {quotno}};
    db::Tag byCtmnoTradedate{this, "by_ctmno_tradedate", db::Private, {ctmno, tradedate}};
};
extern const Quot quot;
extern const db::View quot_v;
extern const db::View quot_sv;

/// A work line of a quotation. Its amount is not stored: it is quantity × price, rounded.
struct Qitem : db::Table {
    Qitem() : Table("qitem") {}

    db::Text quotno{this, "quotno", 10};            // the quotation
    db::Text tradeno{this, "tradeno", 10};          // unused
    db::Number sortno{this, "sortno", 5, 1};        // item number as shown (項次)
    db::Text etname{this, "etname", 24};            // engineering type (工程種類)
    db::Text ekname{this, "ekname", 24};            // major item (大項)
    db::Text edname{this, "edname", 120};           // detail (細目)
    db::Text unitname{this, "unitname", 2};         // unit (單位)
    db::Text delmark{this, "delmark", 4};           // unused
    db::Text ddesc{this, "ddesc", 50};              // remark (備註)
    db::Number tradeqty{this, "tradeqty", 13, 4};   // quantity (數量)
    db::Number saleprice{this, "saleprice", 13, 4}; // unit price (單價)
    db::Number tbamount{this, "tbamount", 13, 4};   // unused
    db::Integer pkno{this, "pkno"};                 // line key (識別序), drawn from quot.imaxno and never reused
    db::Text atrem1{this, "atrem1", 60};            // description of attachment 1 (說明)
    db::Text atrem2{this, "atrem2", 60};            // description of attachment 2 (說明)
    db::Text atrem3{this, "atrem3", 60};            // description of attachment 3 (說明)
    db::Text atrem4{this, "atrem4", 60};            // description of attachment 4 (說明)
    db::Text atrem5{this, "atrem5", 60};            // description of attachment 5 (說明)
    db::Text atrem6{this, "atrem6", 60};            // description of attachment 6 (說明)
    db::Text atfname1{this, "atfname1", 40};        // path of attachment 1
    db::Text atfname2{this, "atfname2", 40};        // path of attachment 2
    db::Text atfname3{this, "atfname3", 40};        // path of attachment 3
    db::Text atfname4{this, "atfname4", 40};        // path of attachment 4
    db::Text atfname5{this, "atfname5", 40};        // path of attachment 5
    db::Text atfname6{this, "atfname6", 40};        // path of attachment 6
    db::Number iqty{this, "iqty", 5};               // number of materials (細項)
    db::Text ctmno{this, "ctmno", 10};              // unused
    db::Date tradedate{this, "tradedate"};          // unused
    db::Number cost{this, "cost", 14, 4};           // unit cost (單位成本)

    db::Tag qitems{this, "qitems", {sortno}};
    db::Tag qitemn{this, "qitemn", {quotno}};
    db::Tag qitemm{this, "qitemm", {etname}};
    db::Tag qitempk{this, "qitempk", db::Unique, {quotno, pkno}};
    db::Tag byQuotnoSortno{this, "by_quotno_sortno", db::Private, {quotno, sortno}};
};
extern const Qitem qitem;
/// Argument: the quotation's number.
extern const db::View qitem_v;

/// A material (細項) of a quotation's work line.
struct Qitemi : db::Table {
    Qitemi() : Table("qitemi") {}

    db::Text quotno{this, "quotno", 10};            // the quotation
    db::Integer pkno{this, "pkno"};                 // key of the work line
    db::Number line_no{this, "line_no", 5, 1};      // number within the work line (項次)
    db::Text goodno{this, "goodno", 20};            // material (材料編號), in st::goods
    db::Text goodname{this, "goodname", 40};        // name (材料名稱)
    db::Text spec{this, "spec", 40};                // size or grade (規格)
    db::Number tradeqty{this, "tradeqty", 13, 4};   // quantity (數量), typed or from the formula
    db::Number saleprice{this, "saleprice", 13, 4}; // unit price (單價)
    db::Text unit{this, "unit", 4};                 // unit (單位)
    db::Text ddesc{this, "ddesc", 50};              // remark (備註)
    db::Date tradedate{this, "tradedate"};          // unused
    db::Text ctmno{this, "ctmno", 10};              // unused
    db::Text calfun{this, "calfun", 100};           // quantity formula over nA to nE (公式)
    db::Text aname{this, "aname", 10};              // caption of nA
    db::Text bname{this, "bname", 10};              // caption of nB
    db::Text cname{this, "cname", 10};              // caption of nC
    db::Text dname{this, "dname", 10};              // caption of nD
    db::Text ename{this, "ename", 10};              // caption of nE
    db::Number pquan1{this, "pquan1", 14, 4};       // value of nA
    db::Number pquan2{this, "pquan2", 14, 4};       // value of nB
    db::Number pquan3{this, "pquan3", 14, 4};       // value of nC
    db::Number pquan4{this, "pquan4", 14, 4};       // value of nD
    db::Number pquan5{this, "pquan5", 14, 4};       // value of nE
    db::Number cost{this, "cost", 14, 4};           // unit cost (單位成本)
    db::Text costrem{this, "costrem", 100};         // remark on the cost (成本說明)

    db::Tag qitemin{this, "qitemin", {quotno, pkno, line_no}};
};
extern const Qitemi qitemi;
/// The materials of all lines. Argument: the quotation's number.
extern const db::View qitemi_v;

} // namespace eg
