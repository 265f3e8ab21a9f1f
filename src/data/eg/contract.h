// A contract (工程合約): its header, work lines, materials and payment schedule. Its number is the project code
// that bills, receipts, purchases, sales and wages carry.
#pragma once

#include "platform/db/view.h"

namespace eg {

/// The header of a contract. What is outstanding is tamount - preamount - moneypay - discount.
struct Cont1 : db::Table {
    Cont1() : Table("cont1") {}

    db::Text quotno{this, "quotno", 10};            // the quotation that it came from (估價單號)
    db::Text tradeno{this, "tradeno", 10};          // unused
    db::Date tradedate{this, "tradedate"};          // signing date (簽約日期)
    db::Text engeno{this, "engeno", 10};            // number and project code (工程代號)
    db::Text engename{this, "engename", 50};        // project name (工程名稱)
    db::Text address{this, "address", 50};          // site address (工程地址)
    db::Text contact{this, "contact", 10};          // main contact person (聯絡人)
    db::Text tel1{this, "tel1", 20};                // telephone (電話)
    db::Text fax1{this, "fax1", 20};                // fax (傳真)
    db::Number amount{this, "amount", 13, 4};       // sum of the lines (合約小計)
    db::Number taxmark{this, "taxmark", 1};         // 1 tax added (外加), 2 no tax (零稅), 3 tax included (內含)
    db::Number tax{this, "tax", 13, 4};             // tax added (外加稅金)
    db::Number tamount{this, "tamount", 13, 4};     // amount + tax (合約總計)
    db::Memo rem{this, "rem"};                      // remarks (備註)
    db::Number dmark{this, "dmark", 1};             // 0 or 1 open, 2 settled; no screen sets it
    db::Text ctmno{this, "ctmno", 10};              // owner (客戶業主), in st::ctm
    db::Text salesno{this, "salesno", 10};          // salesperson (業務代號), in egsales
    db::Integer pauseflag{this, "pauseflag"};       // state (合約狀態): 1 concluded, 2 cancelled, 3 suspended
    db::Integer clsmark{this, "clsmark"};           // 1 when closed (已結案)
    db::Integer imaxno{this, "imaxno"};             // highest line key given out
    db::Integer contype{this, "contype"};           // 0 main, 1 added to `mengeno` (追加); no screen sets it
    db::Text mengeno{this, "mengeno", 10};          // the main contract of an added one (母工程代號)
    db::Text tkindno{this, "tkindno", 20};          // category (單據類別), in egtkind
    db::Number moneypay{this, "moneypay", 14, 4};   // cash and cheques received; receipts keep it
    db::Number discount{this, "discount", 14, 4};   // discount allowed; receipts keep it
    db::Number preamount{this, "preamount", 14, 4}; // advance received (目前預收); no screen sets it
    db::Number saveamt{this, "saveamt", 14, 4};     // retention (保留款額)
    db::Date savedate{this, "savedate"};            // end of the retention (保留止日)
    db::Number debtday{this, "debtday", 2};         // monthly closing day (結帳日)
    db::Date devdate{this, "devdate"};              // release date (解列日期)
    db::Number sarate{this, "sarate", 10, 2};       // retention in percent (保留款%)
    db::Number prerate{this, "prerate", 10, 2};     // advance in percent (預收款%)
    db::Text buwno{this, "buwno", 20};              // building permit (建字號)
    db::Date pfdate{this, "pfdate"};                // planned completion (預計完工)
    db::Number preamo{this, "preamo", 14, 4};       // advance payment (預收款金額)
    db::Number ckproamo{this, "ckproamo", 14, 4};   // guarantee note (保證票金額)
    db::Number proamo{this, "proamo", 14, 4};       // certificate fee (證明費金額)
    db::Text deptno{this, "deptno", 10};            // department (部門代號), in ga::dept
    db::Text attention{this, "attention", 30};      // further contact 1 (聯絡人)
    db::Text attention2{this, "attention2", 30};    // further contact 2 (聯絡人)
    db::Text attention3{this, "attention3", 30};    // further contact 3 (聯絡人)
    db::Text attention4{this, "attention4", 30};    // further contact 4 (聯絡人)
    db::Text attention5{this, "attention5", 30};    // further contact 5 (聯絡人)
    db::Text attention6{this, "attention6", 30};    // further contact 6 (聯絡人)
    db::Text attention7{this, "attention7", 30};    // further contact 7 (聯絡人)
    db::Text attention8{this, "attention8", 30};    // further contact 8 (聯絡人)
    db::Text attention9{this, "attention9", 30};    // further contact 9 (聯絡人)
    db::Text atel{this, "atel", 20};                // telephone of contact 1
    db::Text atel2{this, "atel2", 20};              // telephone of contact 2
    db::Text atel3{this, "atel3", 20};              // telephone of contact 3
    db::Text atel4{this, "atel4", 20};              // telephone of contact 4
    db::Text atel5{this, "atel5", 20};              // telephone of contact 5
    db::Text atel6{this, "atel6", 20};              // telephone of contact 6
    db::Text atel7{this, "atel7", 20};              // telephone of contact 7
    db::Text atel8{this, "atel8", 20};              // telephone of contact 8
    db::Text atel9{this, "atel9", 20};              // telephone of contact 9
    db::Text ataddr{this, "ataddr", 60};            // address of contact 1
    db::Text ataddr2{this, "ataddr2", 60};          // address of contact 2
    db::Text ataddr3{this, "ataddr3", 60};          // address of contact 3
    db::Text ataddr4{this, "ataddr4", 60};          // address of contact 4
    db::Text ataddr5{this, "ataddr5", 60};          // address of contact 5
    db::Text ataddr6{this, "ataddr6", 60};          // address of contact 6
    db::Text ataddr7{this, "ataddr7", 60};          // address of contact 7
    db::Text ataddr8{this, "ataddr8", 60};          // address of contact 8
    db::Text ataddr9{this, "ataddr9", 60};          // address of contact 9
    db::Text wsupno{this, "wsupno", 10};            // supplier of the handling fee (處理費廠商), in st::sup
    db::Text ssupno{this, "ssupno", 10};            // supplier of the certificate fee (證明費廠商)
    db::Text supno{this, "supno", 10};              // supplier of purchases (進貨廠商)

    db::Tag contd{this, "contd", {tradedate}};
    db::Tag contem{this, "contem", {engename}};
    db::Tag contq{this, "contq", {quotno}};
    db::Tag contn{this, "contn", db::Unique, {engeno}};
    db::Tag byCtmnoTradedate{this, "by_ctmno_tradedate", db::Private, {ctmno, tradedate}};
    db::Tag byMengeno{this, "by_mengeno", db::Private, {mengeno}};
};
extern const Cont1 cont1;
/// Main contracts that are not settled.
extern const db::View cont1_v;
/// Main contracts that are not settled, from a number on.
extern const db::View cont1_sv;
/// Main and added contracts whose `dmark` is 0, from a number on.
extern const db::View cont1_sv2;
/// All contracts, from a number on.
extern const db::View conta_sv;

/// A work line of a contract. Its amount is not stored: it is quantity × price, rounded.
struct Citem : db::Table {
    Citem() : Table("citem") {}

    db::Text quotno{this, "quotno", 10};            // the quotation that the line was copied from
    db::Text engeno{this, "engeno", 10};            // the contract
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
    db::Integer pkno{this, "pkno"};                 // line key (合約序), drawn from cont1.imaxno and never reused
    db::Text atrem1{this, "atrem1", 60};            // description of attachment 1
    db::Text atrem2{this, "atrem2", 60};            // description of attachment 2
    db::Text atrem3{this, "atrem3", 60};            // description of attachment 3
    db::Text atrem4{this, "atrem4", 60};            // description of attachment 4
    db::Text atrem5{this, "atrem5", 60};            // description of attachment 5
    db::Text atrem6{this, "atrem6", 60};            // description of attachment 6
    db::Text atfname1{this, "atfname1", 40};        // path of attachment 1
    db::Text atfname2{this, "atfname2", 40};        // path of attachment 2
    db::Text atfname3{this, "atfname3", 40};        // path of attachment 3
    db::Text atfname4{this, "atfname4", 40};        // path of attachment 4
    db::Text atfname5{this, "atfname5", 40};        // path of attachment 5
    db::Text atfname6{this, "atfname6", 40};        // path of attachment 6
    db::Integer itemtype{this, "itemtype"};         // unused
    db::Number iqty{this, "iqty", 5};               // number of materials (細項)
    db::Text ctmno{this, "ctmno", 10};              // the header's owner
    db::Date tradedate{this, "tradedate"};          // the header's signing date
    db::Number shipqty{this, "shipqty", 13, 4};     // quantity billed so far (已請數); bills keep it
    db::Number debtamt{this, "debtamt", 14, 4};     // amount billed so far; bills keep it

    db::Tag citems{this, "citems", {sortno}};
    db::Tag citemn{this, "citemn", {engeno}};
    db::Tag citemm{this, "citemm", {etname}};
    db::Tag quotno_{this, "quotno", {quotno}};
    db::Tag citempk{this, "citempk", db::Unique, {engeno, pkno}};
    db::Tag byEngenoSortnoPkno{this, "by_engeno_sortno_pkno", db::Private, {engeno, sortno, pkno}};
    db::Tag byTradedate{this, "by_tradedate", db::Private, {tradedate}};
};
extern const Citem citem;
/// Argument: the contract's number.
extern const db::View citem_v;

/// A material (細項) of a contract's work line.
struct Citemi : db::Table {
    Citemi() : Table("citemi") {}

    db::Text engeno{this, "engeno", 10};            // the contract
    db::Number line_no{this, "line_no", 5, 1};      // number within the work line (項次)
    db::Text goodno{this, "goodno", 20};            // material (材料編號), in st::goods
    db::Text goodname{this, "goodname", 40};        // name (材料名稱)
    db::Text spec{this, "spec", 40};                // size or grade (規格)
    db::Number tradeqty{this, "tradeqty", 13, 4};   // quantity (數量), typed or from the formula
    db::Text unit{this, "unit", 4};                 // unit (單位)
    db::Number saleprice{this, "saleprice", 13, 4}; // unit price (單價)
    db::Text ddesc{this, "ddesc", 50};              // remark (備註)
    db::Integer pkno{this, "pkno"};                 // key of the work line
    db::Text ctmno{this, "ctmno", 10};              // the header's owner
    db::Date tradedate{this, "tradedate"};          // the header's signing date
    db::Integer itemtype{this, "itemtype"};         // unused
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

    db::Tag citemin{this, "citemin", {engeno, pkno, line_no}};
    db::Tag byEngenoLineno{this, "by_engeno_line_no", db::Private, {engeno, line_no}};
    db::Tag byTradedate{this, "by_tradedate", db::Private, {tradedate}};
};
extern const Citemi citemi;
/// The materials of all lines. Argument: the contract's number.
extern const db::View citemi_v;

/// An instalment of a contract's payment schedule (付款明細).
struct Citemip : db::Table {
    Citemip() : Table("citemip") {}

    db::Text engeno{this, "engeno", 10};        // the contract
    db::Integer contype{this, "contype"};       // unused
    db::Text mengeno{this, "mengeno", 10};      // unused
    db::Text ctmno{this, "ctmno", 10};          // the header's owner
    db::Number line_no{this, "line_no", 5, 1};  // place in the schedule (項次)
    db::Text secno{this, "secno", 10};          // phase code (期別代號)
    db::Text sename{this, "sename", 100};       // phase name (期別名稱)
    db::Text payno{this, "payno", 10};          // billing item (項目代號), in paysec
    db::Number payrate{this, "payrate", 10, 4}; // percent of the contract's amount (比率%)
    db::Text rem{this, "rem", 10};              // note (說明)
    db::Text debtno{this, "debtno", 10};        // the bill that billed it (請款單號); bills keep it
    db::Number payamt{this, "payamt", 13, 4};   // amount before tax (未稅金額)
    db::Number paytax{this, "paytax", 13, 4};   // tax (稅金)
    db::Date ppaydate{this, "ppaydate"};        // planned billing date (預計請款日)
    db::Date tradedate{this, "tradedate"};      // the header's signing date

    db::Tag citemipn{this, "citemipn", {engeno, line_no, secno}};
    db::Tag citemips{this, "citemips", {engeno, secno, payno}};
    db::Tag byDebtno{this, "by_debtno", db::Private, {debtno}};
    db::Tag byPpaydate{this, "by_ppaydate", db::Private, {ppaydate}};
};
extern const Citemip citemip;
/// Argument: the contract's number.
extern const db::View citemip_v;

} // namespace eg
