// Sales (銷貨單) and the receipts that write them off (應收沖帳). Amounts are in the document's currency. The codes
// of `taxmark` differ from those of quotations and contracts.
#pragma once

#include "platform/db/view.h"

namespace st {

/// The header of a sale. Its balance is tamount - moneypay - discount.
struct Outp : db::Table {
    Outp() : Table("outp") {}

    db::Text tradeno{this, "tradeno", 10};        // number (銷貨單號)
    db::Text salcno{this, "salcno", 10};          // unused
    db::Text ctmno{this, "ctmno", 10};            // customer (客戶代號), in ctm
    db::Date tradedate{this, "tradedate"};        // date (銷貨日期)
    db::Text recpno{this, "recpno", 10};          // invoice number (發票號碼)
    db::Text addresss{this, "addresss", 50};      // delivery address (送貨地址)
    db::Number taxmark{this, "taxmark", 1};       // 1 tax added (外加), 2 tax included (內含), 3 exempt (免稅)
    db::Number amount{this, "amount", 14, 3};     // sum of the lines (金額小計)
    db::Number tax{this, "tax", 10, 3};           // tax added (加值稅)
    db::Text salesno{this, "salesno", 10};        // salesperson (業務人員), in eg::egsales
    db::Text stno{this, "stno", 10};              // issuing warehouse (出貨庫別), in stock
    db::Number moneypay{this, "moneypay", 14, 3}; // received so far; write-offs keep it
    db::Number discount{this, "discount", 14, 3}; // discount so far; write-offs keep it
    db::Number tpay{this, "tpay", 14, 3};         // unused
    db::Number tdis{this, "tdis", 14, 3};         // unused
    db::Text clsmark{this, "clsmark", 1};         // "Y" settled, "N" not, as of the last write-off; blank before
    db::Number tamount{this, "tamount", 14, 3};   // amount + tax (銷貨總計)
    db::Number unpay{this, "unpay", 13, 3};       // the balance as of the last write-off; never read
    db::Text remark{this, "remark", 50};          // remark (備註)
    db::Text monthsec{this, "monthsec", 10};      // accounting month, yyyymm (帳款月份)
    db::Text sendtype{this, "sendtype", 12};      // delivery method (送貨方式)
    db::Text signo{this, "signo", 2};             // only printed; no screen sets it
    db::Text sender{this, "sender", 10};          // who delivers (送貨人員)
    db::Number discrate{this, "discrate", 10, 4}; // percent of the suggested prices (折數)
    db::Text accno{this, "accno", 10};            // unused
    db::Text invono{this, "invono", 10};          // unused
    db::Text curtype{this, "curtype", 3};         // currency
    db::Number exrate{this, "exrate", 10, 4};     // rate to the home currency; 0 counts as 1
    db::Number oamount{this, "oamount", 14, 4};   // unused
    db::Text payment{this, "payment", 30};        // terms (付款方式)
    db::Text rpmonth{this, "rpmonth", 6};         // unused
    db::Number costamt{this, "costamt", 14, 4};   // cost of the lines (成本總計)
    db::Text udfkey1{this, "udfkey1", 40};        // user field 1
    db::Text udfkey2{this, "udfkey2", 40};        // user field 2
    db::Text udfkey3{this, "udfkey3", 40};        // user field 3
    db::Text udfkey4{this, "udfkey4", 40};        // user field 4
    db::Text udfkey5{this, "udfkey5", 40};        // user field 5
    db::Number taxrate{this, "taxrate", 10, 4};   // tax in percent
    db::Number tax2{this, "tax2", 14, 4};         // the tax within a total that includes it
    db::Text deptno{this, "deptno", 10};          // unused
    db::Number cmrate{this, "cmrate", 10, 4};     // unused
    db::Number sdrate{this, "sdrate", 10, 4};     // unused
    db::Number outmark{this, "outmark", 1};       // unused
    db::Date inpdate{this, "inpdate"};            // unused
    db::Text engeno{this, "engeno", 10};          // project (工程代號), in eg::cont1
    db::Text tkindno{this, "tkindno", 10};        // category (單據類別): eg::egtkind.tkindno, cut to this width

    db::Tag outpd{this, "outpd", {tradedate}};
    db::Tag outpn{this, "outpn", db::Unique, {tradeno}};
    db::Tag byCtmnoTradeno{this, "by_ctmno_tradeno", db::Private, {ctmno, tradeno}};
    db::Tag byEngeno{this, "by_engeno", db::Private, {engeno}};
};
extern const Outp outp;
extern const db::View outp_v;
/// Its rows also answer to ctm.ctmname.
extern const db::View outp_sv;

/// A line of a sale.
struct Opitem : db::Table {
    Opitem() : Table("opitem") {}

    db::Text tradeno{this, "tradeno", 10};            // the sale
    db::Text salcno{this, "salcno", 10};              // sales order (訂單單號); no screen sets it
    db::Text ctmno{this, "ctmno", 10};                // the header's customer
    db::Number line_no{this, "line_no", 5, 1};        // place among the lines (項次)
    db::Date tradedate{this, "tradedate"};            // the header's date
    db::Text goodno{this, "goodno", 20};              // item (貨品代號), in goods; "Z" is a discount on the whole
    db::Number saleprice{this, "saleprice", 14, 4};   // price of a base unit (單價)
    db::Number tradeqty{this, "tradeqty", 13, 3};     // quantity in base units (銷貨數量)
    db::Number cost{this, "cost", 14, 4};             // unit cost (單位成本)
    db::Number discrate{this, "discrate", 10, 4};     // percent of the suggested price (折數)
    db::Number saleprice2{this, "saleprice2", 14, 4}; // suggested price (售價)
    db::Number pquan1{this, "pquan1", 10, 4};         // base units in a large unit
    db::Number pquan2{this, "pquan2", 10, 4};         // base units in a middle unit
    db::Number pqty1{this, "pqty1", 13, 3};           // number of large units
    db::Number pqty2{this, "pqty2", 13, 3};           // number of middle units
    db::Number pqty4{this, "pqty4", 13, 3};           // number of loose base units
    db::Text punit1{this, "punit1", 4};               // large unit
    db::Text punit2{this, "punit2", 4};               // middle unit
    db::Text unit{this, "unit", 4};                   // base unit
    db::Text rem{this, "rem", 60};                    // remark (備註)
    db::Number osaleprice{this, "osaleprice", 14, 4}; // unused
    db::Number gcost{this, "gcost", 14, 4};           // unused
    db::Number smark{this, "smark", 1};               // unused
    db::Text ctmgno{this, "ctmgno", 20};              // unused
    db::Text gmark{this, "gmark", 1};                 // unused
    db::Number exrate{this, "exrate", 10, 4};         // the header's exchange rate
    db::Text curtype{this, "curtype", 3};             // the header's currency
    db::Date shipdate{this, "shipdate"};              // unused
    db::Text recpno{this, "recpno", 10};              // unused
    db::Number taxrate{this, "taxrate", 10, 4};       // the header's tax rate
    db::Text gtaxmark{this, "gtaxmark", 10};          // unused
    db::Number taxamt{this, "taxamt", 14, 4};         // the line's share of the tax
    db::Text inote1{this, "inote1", 40};              // unused
    db::Text inote2{this, "inote2", 40};              // unused
    db::Text udfname1{this, "udfname1", 30};          // unused
    db::Text udfname2{this, "udfname2", 30};          // unused
    db::Text udfname3{this, "udfname3", 30};          // unused
    db::Text udfname4{this, "udfname4", 30};          // unused
    db::Text udfname5{this, "udfname5", 30};          // unused
    db::Text udfname6{this, "udfname6", 30};          // unused
    db::Number wtradeqty{this, "wtradeqty", 13, 3};   // unused
    db::Text ttradeqty{this, "ttradeqty", 20};        // quantity as catties.taels (斤兩); no screen sets it
    db::Number wsaleprice{this, "wsaleprice", 14, 4}; // unused
    db::Text ounit{this, "ounit", 4};                 // unused
    db::Number sdrate{this, "sdrate", 10, 4};         // the salesperson's commission in percent (貨品業務佣金率)
    db::Number gdrate{this, "gdrate", 10, 4};         // unused
    db::Number cmrate{this, "cmrate", 10, 4};         // the customer's commission in percent (貨品客戶佣金率)

    db::Tag opitemn{this, "opitemn", {tradeno, goodno}};
    db::Tag opitemng{this, "opitemng", {tradeno, line_no}};
    db::Tag byTradeno{this, "by_tradeno", db::Private, {tradeno}};
    db::Tag byGoodnoTradedate{this, "by_goodno_tradedate", db::Private, {goodno, tradedate}};
    db::Tag byTradedate{this, "by_tradedate", db::Private, {tradedate}};
};
extern const Opitem opitem;
/// By `line_no`, and lines of one number as they were stored. Argument: the sale's number.
extern const db::View opitem_v;

/// A receivable write-off: one receipt from one customer.
struct Cashin : db::Table {
    Cashin() : Table("cashin") {}

    db::Text cashino{this, "cashino", 10};        // number (沖帳序號)
    db::Date datadate{this, "datadate"};          // date (沖帳日期)
    db::Text ctmno{this, "ctmno", 10};            // customer (客戶代號), in ctm
    db::Text monthsec{this, "monthsec", 10};      // accounting month, yyyymm (帳款月份)
    db::Number cashpay{this, "cashpay", 14, 4};   // cash (本次收現)
    db::Number checkpay{this, "checkpay", 14, 4}; // cheque (期票金額)
    db::Number dispay{this, "dispay", 14, 4};     // discount (折讓金額)
    db::Number totpay{this, "totpay", 14, 4};     // cashpay + checkpay + dispay + prepay + backpay (沖帳總計)
    db::Text curtype{this, "curtype", 3};         // currency
    db::Number prepay{this, "prepay", 14, 4};     // advance applied (預收金額)
    db::Number backpay{this, "backpay", 14, 4};   // returns applied (退貨金額)
    db::Memo remark{this, "remark"};              // remark (備註)
    db::Text accno{this, "accno", 10};            // unused
    db::Number exrate{this, "exrate", 10, 4};     // rate to the home currency
    db::Text checkno{this, "checkno", 10};        // cheque number (票據號碼), in ck::checkin; blank for none
    db::Number amount{this, "amount", 14, 4};     // unused
    db::Date cashdate{this, "cashdate"};          // the cheque's due date (兌現日期)
    db::Text paybank{this, "paybank", 40};        // paying bank (付款銀行)
    db::Date paydate{this, "paydate"};            // date the cheque was received (收票日期)
    db::Logical outplace{this, "outplace"};       // a cheque from out of town (外地)
    db::Number cashday{this, "cashday", 3};       // estimated days to clear (預計兌現天數)
    db::Date pcashdate{this, "pcashdate"};        // cashdate + cashday (預估兌現日期)
    db::Text engeno{this, "engeno", 10};          // project (工程代號), in eg::cont1

    db::Tag cashind{this, "cashind", {datadate}};
    db::Tag cashinn{this, "cashinn", {cashino}};
    db::Tag byCtmnoDatadate{this, "by_ctmno_datadate", db::Private, {ctmno, datadate}};
    db::Tag byEngeno{this, "by_engeno", db::Private, {engeno}};
};
extern const Cashin cashin;
extern const db::View cashin_v;
/// Its rows also answer to ctm.ctmname.
extern const db::View cashin_sv;

/// What a receivable write-off settles of one sale.
struct Cashtra : db::Table {
    Cashtra() : Table("cashtra") {}

    db::Text cashino{this, "cashino", 10}; // the write-off
    db::Text tradeno{this, "tradeno", 10}; // the sale (銷貨單號)
    db::Number tpay{this, "tpay", 14, 4};  // amount settled, the discount included (沖帳總額)
    db::Number tdis{this, "tdis", 14, 4};  // discount (本筆折讓金額)

    db::Tag cashtran{this, "cashtran", {cashino}};
    db::Tag byCashinoTradeno{this, "by_cashino_tradeno", db::Private, {cashino, tradeno}};
    db::Tag byTradeno{this, "by_tradeno", db::Private, {tradeno}};
};
extern const Cashtra cashtra;
/// Argument: the write-off's number.
extern const db::View cashtra_v;

} // namespace st
