// Purchases (進貨單) and the payments that write them off (應付沖帳). Amounts are in the document's currency. The
// codes of `taxmark` differ from those of quotations and contracts.
#pragma once

#include "platform/db/view.h"

namespace st {

/// The header of a purchase. Its balance is tamount - moneypay - discount.
struct Inp : db::Table {
    Inp() : Table("inp") {}

    db::Text tradeno{this, "tradeno", 10};        // number (進貨單號)
    db::Text pono{this, "pono", 10};              // unused
    db::Text supno{this, "supno", 10};            // supplier (廠商代號), in sup
    db::Date tradedate{this, "tradedate"};        // date (進貨日期)
    db::Text recpno{this, "recpno", 10};          // the supplier's invoice (發票號碼)
    db::Text addresss{this, "addresss", 50};      // delivery address (交貨地址)
    db::Number taxmark{this, "taxmark", 1};       // 1 tax added (外加), 2 tax included (內含), 3 exempt (免稅)
    db::Number amount{this, "amount", 14, 4};     // sum of the lines (進貨小計)
    db::Number tax{this, "tax", 10, 3};           // tax added (加值稅)
    db::Text salesno{this, "salesno", 10};        // employee (業務代號), in sa::sales; no screen sets it
    db::Text stno{this, "stno", 10};              // receiving warehouse (進貨庫別), in stock
    db::Number moneypay{this, "moneypay", 14, 4}; // paid so far; write-offs keep it
    db::Number discount{this, "discount", 14, 4}; // discount so far; write-offs keep it
    db::Number tpay{this, "tpay", 14, 4};         // unused
    db::Number tdis{this, "tdis", 14, 4};         // unused
    db::Text clsmark{this, "clsmark", 1};         // "Y" settled, "N" not, as of the last write-off; blank before
    db::Number tamount{this, "tamount", 14, 4};   // amount + tax (總計金額)
    db::Number unpay{this, "unpay", 14, 4};       // the balance as of the last write-off; never read
    db::Text remark{this, "remark", 50};          // remark
    db::Text monthsec{this, "monthsec", 10};      // accounting month, yyyymm (帳款月份)
    db::Text sendtype{this, "sendtype", 12};      // delivery method (送貨方式)
    db::Number exrate{this, "exrate", 10, 4};     // rate to the home currency; 0 counts as 1
    db::Text curtype{this, "curtype", 3};         // currency
    db::Text accno{this, "accno", 10};            // unused
    db::Number carcost{this, "carcost", 12, 2};   // unused
    db::Number toolcost{this, "toolcost", 12, 2}; // unused
    db::Number elsecost{this, "elsecost", 12, 2}; // unused
    db::Number payamo{this, "payamo", 14, 4};     // unused
    db::Text payment{this, "payment", 60};        // terms (付款方式)
    db::Text invono{this, "invono", 10};          // unused
    db::Number discrate{this, "discrate", 10, 4}; // unused
    db::Number postage{this, "postage", 10, 2};   // unused
    db::Number commission{this, "commission", 14, 4}; // unused
    db::Number profit{this, "profit", 14, 4};         // unused
    db::Text sgateno{this, "sgateno", 10};            // unused
    db::Text billno{this, "billno", 15};              // unused
    db::Text ctmno{this, "ctmno", 10};                // customer, in ctm; no screen sets it
    db::Number taxrate{this, "taxrate", 10, 4};       // tax in percent
    db::Number tax2{this, "tax2", 14, 4};             // the tax within a total that includes it
    db::Text deptno{this, "deptno", 10};              // unused
    db::Text tkindno{this, "tkindno", 20};            // category (單據類別), in eg::egtkind
    db::Text engeno{this, "engeno", 10};              // project (工程代號), in eg::cont1

    db::Tag inpd{this, "inpd", {tradedate}};
    db::Tag inpn{this, "inpn", {tradeno}};
    db::Tag bySupnoTradeno{this, "by_supno_tradeno", db::Private, {supno, tradeno}};
    db::Tag byEngeno{this, "by_engeno", db::Private, {engeno}};
};
extern const Inp inp;
extern const db::View inp_v;
/// Its rows also answer to sup.supname.
extern const db::View inp_sv;

/// A line of a purchase.
struct Ipitem : db::Table {
    Ipitem() : Table("ipitem") {}

    db::Text tradeno{this, "tradeno", 10};            // the purchase
    db::Text supno{this, "supno", 10};                // the header's supplier
    db::Number line_no{this, "line_no", 5, 1};        // place among the lines (項次)
    db::Date tradedate{this, "tradedate"};            // the header's date
    db::Text goodno{this, "goodno", 20};              // item (貨品代號), in goods
    db::Date shipdate{this, "shipdate"};              // unused
    db::Number saleprice{this, "saleprice", 14, 4};   // price of a base unit (單價)
    db::Number tradeqty{this, "tradeqty", 13, 3};     // quantity in base units (進貨數量)
    db::Number shipqty{this, "shipqty", 13, 3};       // unused
    db::Text pono{this, "pono", 10};                  // purchase order (採購單號); no screen sets it
    db::Number pquan1{this, "pquan1", 10, 4};         // base units in a large unit
    db::Number pquan2{this, "pquan2", 10, 4};         // base units in a middle unit
    db::Number pqty1{this, "pqty1", 13, 3};           // unused
    db::Number pqty2{this, "pqty2", 13, 3};           // unused
    db::Number pqty4{this, "pqty4", 13, 3};           // unused
    db::Text punit1{this, "punit1", 4};               // large unit
    db::Text punit2{this, "punit2", 4};               // middle unit
    db::Text unit{this, "unit", 4};                   // base unit
    db::Text sgateno{this, "sgateno", 10};            // unused
    db::Text gmark{this, "gmark", 1};                 // unused
    db::Text curtype{this, "curtype", 3};             // the header's currency
    db::Number exrate{this, "exrate", 10, 4};         // the header's exchange rate
    db::Text recpno{this, "recpno", 10};              // unused
    db::Text rem{this, "rem", 60};                    // remark (備註)
    db::Number taxrate{this, "taxrate", 10, 4};       // the header's tax rate
    db::Text gtaxmark{this, "gtaxmark", 10};          // unused
    db::Number taxamt{this, "taxamt", 14, 4};         // the line's share of the tax
    db::Number wtradeqty{this, "wtradeqty", 13, 3};   // weighed quantity (入庫數量); no screen sets it
    db::Text ttradeqty{this, "ttradeqty", 20};        // quantity as catties.taels (斤兩); no screen sets it
    db::Number wsaleprice{this, "wsaleprice", 14, 4}; // unit cost (單位成本); no screen sets it
    db::Text ounit{this, "ounit", 4};                 // order unit; no screen sets it

    db::Tag ipitemn{this, "ipitemn", {tradeno}};
    db::Tag ipitemng{this, "ipitemng", {tradeno, line_no}};
    db::Tag byGoodnoTradedate{this, "by_goodno_tradedate", db::Private, {goodno, tradedate}};
    db::Tag byTradedate{this, "by_tradedate", db::Private, {tradedate}};
};
extern const Ipitem ipitem;
/// Argument: the purchase's number.
extern const db::View ipitem_v;

/// A payable write-off: one payment to one supplier.
struct Cashout : db::Table {
    Cashout() : Table("cashout") {}

    db::Text cashino{this, "cashino", 10};        // number (沖帳序號)
    db::Date datadate{this, "datadate"};          // date (沖帳日期)
    db::Text supno{this, "supno", 10};            // supplier (廠商代號), in sup
    db::Text monthsec{this, "monthsec", 10};      // accounting month paid, yyyymm (帳款月份)
    db::Number cashpay{this, "cashpay", 14, 4};   // cash (本次付現)
    db::Number checkpay{this, "checkpay", 14, 4}; // cheque (期票金額)
    db::Number dispay{this, "dispay", 14, 4};     // discount (折讓金額)
    db::Number totpay{this, "totpay", 14, 4};     // cashpay + checkpay + dispay + prepay + backpay (沖帳總計)
    db::Text curtype{this, "curtype", 3};         // currency
    db::Number prepay{this, "prepay", 14, 4};     // prepayment applied (預付金額)
    db::Number backpay{this, "backpay", 14, 4};   // returns credited (退貨金額)
    db::Memo remark{this, "remark"};              // remark
    db::Text accno{this, "accno", 10};            // unused
    db::Number exrate{this, "exrate", 10, 4};     // rate to the home currency
    db::Text checkno{this, "checkno", 10};        // cheque number (票據號碼), in ck::checkout; blank for none
    db::Number amount{this, "amount", 14, 4};     // unused
    db::Date cashdate{this, "cashdate"};          // the cheque's due date (兌現日期)
    db::Text paybank{this, "paybank", 40};        // paying bank (付款銀行)
    db::Date paydate{this, "paydate"};            // date the cheque is handed over (付票日期)
    db::Logical outplace{this, "outplace"};       // a cheque from out of town (外地)
    db::Number cashday{this, "cashday", 3};       // estimated days to clear (預計兌現天數)
    db::Date pcashdate{this, "pcashdate"};        // cashdate + cashday (預估兌現日期)
    db::Text engeno{this, "engeno", 10};          // project (工程代號), in eg::cont1

    db::Tag cashoutd{this, "cashoutd", {datadate}};
    db::Tag cashoutn{this, "cashoutn", {cashino}};
    db::Tag bySupnoDatadate{this, "by_supno_datadate", db::Private, {supno, datadate}};
    db::Tag byEngeno{this, "by_engeno", db::Private, {engeno}};
};
extern const Cashout cashout;
extern const db::View cashout_v;
/// Its rows also answer to sup.supname.
extern const db::View cashout_sv;

/// What a payable write-off settles of one purchase.
struct Cashotra : db::Table {
    Cashotra() : Table("cashotra") {}

    db::Text cashino{this, "cashino", 10}; // the write-off
    db::Text tradeno{this, "tradeno", 10}; // the purchase (進貨單號)
    db::Number tdis{this, "tdis", 14, 4};  // discount (本筆折讓金額)
    db::Number tpay{this, "tpay", 14, 4};  // amount settled, the discount included (沖帳總額)

    db::Tag cashotran{this, "cashotran", {cashino}};
    db::Tag byCashinoTradeno{this, "by_cashino_tradeno", db::Private, {cashino, tradeno}};
    db::Tag byTradeno{this, "by_tradeno", db::Private, {tradeno}};
};
extern const Cashotra cashotra;
/// Argument: the write-off's number.
extern const db::View cashotra_v;

} // namespace st
