// Progress bills (請款單), their lines, and the billing items that bills and instalments name.
#pragma once

#include "platform/db/view.h"

namespace eg {

/// A billing item (請款項目): a named kind of progress payment.
struct Paysec : db::Table {
    Paysec() : Table("paysec") {}

    db::Text payno{this, "payno", 10};          // code (請款項目代號)
    db::Text payname{this, "payname", 60};      // name (項目名稱)
    db::Number payrate{this, "payrate", 10, 4}; // default percent of the contract's amount (比率)
    db::Text paynote{this, "paynote", 100};     // explanation (說明)

    db::Tag paysecn{this, "paysecn", {payno}};
};
extern const Paysec paysec;
extern const db::View paysec_v;
extern const db::View paysec_sv;

/// A progress bill to the owner of one contract.
struct Debt : db::Table {
    Debt() : Table("debt") {}

    db::Text debtno{this, "debtno", 10};          // number (請款單號)
    db::Date tradedate{this, "tradedate"};        // date (請款日期)
    db::Text engeno{this, "engeno", 10};          // the contract (工程代號)
    db::Number price{this, "price", 10};          // payamt + tax, in whole units (請款合計)
    db::Text payment{this, "payment", 30};        // terms (付款方式)
    db::Number moneypay{this, "moneypay", 13, 4}; // received (本單已收); receipts keep it
    db::Number discount{this, "discount", 13, 4}; // discount allowed (本單折讓); receipts keep it
    db::Number tdis{this, "tdis", 13, 4};         // unused
    db::Number tpay{this, "tpay", 13, 4};         // unused
    db::Text clsmark{this, "clsmark", 1};         // unused
    db::Text payno{this, "payno", 10};            // billing item (請款項目), in paysec
    db::Text ctmno{this, "ctmno", 10};            // owner (客戶業主), in st::ctm
    db::Text ctmname{this, "ctmname", 60};        // the owner's name (客戶名稱)
    db::Number unpay1{this, "unpay1", 13, 4};     // price - moneypay - discount (本單未收)
    db::Memo rem{this, "rem"};                    // summary (摘要說明)
    db::Text recpno{this, "recpno", 10};          // invoice number (發票號碼)
    db::Date rcpdate{this, "rcpdate"};            // invoice date (發票日期)
    db::Text accno{this, "accno", 10};            // account to pay into (帳戶代號), in ck::account
    db::Date expdate{this, "expdate"};            // due date (請款期限)
    db::Text secno{this, "secno", 10};            // phase of the instalment billed (請款期別)
    db::Text sename{this, "sename", 100};         // phase name (期別名稱)
    db::Integer taxmark{this, "taxmark"};         // 1 tax added (外加), 2 no tax (零稅), 3 tax included (內含)
    db::Number payamt{this, "payamt", 14, 4};     // satamo - saprice (本次請款)
    db::Number tax{this, "tax", 14, 4};           // tax added (外加稅金)
    db::Text payrem{this, "payrem", 60};          // write-off note (沖帳註記)
    db::Integer imaxno{this, "imaxno"};           // highest line key in use
    db::Text docfile{this, "docfile", 90};        // unused
    db::Number satamo{this, "satamo", 14, 4};     // amount due (應請金額)
    db::Number saprice{this, "saprice", 14, 4};   // retention held back (保留款額)
    db::Text monthsec{this, "monthsec", 10};      // accounting month, yyyymm (帳款月份)
    db::Text deptno{this, "deptno", 10};          // department (部門代號), in ga::dept

    db::Tag debte{this, "debte", {engeno}};
    db::Tag debtd{this, "debtd", {tradedate}};
    db::Tag debtn{this, "debtn", {debtno}};
    db::Tag byCtmnoTradedate{this, "by_ctmno_tradedate", db::Private, {ctmno, tradedate}};
};
extern const Debt debt;
extern const db::View debt_v;
extern const db::View debt_sv;

/// A line of a bill (請款明細). From `etname` to `atfname6` it is a copy of the work line that it bills.
struct Debtitem : db::Table {
    Debtitem() : Table("debtitem") {}

    db::Text debtno{this, "debtno", 10};            // the bill
    db::Text engeno{this, "engeno", 10};            // the bill's contract
    db::Integer cpkno{this, "cpkno"};               // citem.pkno of the work line billed (合約序)
    db::Number shipqty{this, "shipqty", 13, 4};     // quantity billed here (本次請款數)
    db::Number debtamt{this, "debtamt", 14, 4};     // amount billed here (本次請款額)
    db::Integer pkno{this, "pkno"};                 // line key within the bill
    db::Text etname{this, "etname", 24};            // engineering type (工程種類)
    db::Text ekname{this, "ekname", 24};            // major item (大項)
    db::Text edname{this, "edname", 120};           // detail (細目)
    db::Text unitname{this, "unitname", 2};         // unit (單位)
    db::Number tradeqty{this, "tradeqty", 13, 4};   // contract quantity (合約數量)
    db::Number saleprice{this, "saleprice", 13, 4}; // contract unit price (合約單價)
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
    db::Integer wpkno{this, "wpkno"};               // unused
    db::Text otradeno{this, "otradeno", 10};        // unused

    db::Tag debtitemn{this, "debtitemn", {debtno}};
    db::Tag debtitempk{this, "debtitempk", {debtno, pkno}};
    db::Tag byEngenoCpkno{this, "by_engeno_cpkno", db::Private, {engeno, cpkno}};
};
extern const Debtitem debtitem;
/// Argument: the bill's number.
extern const db::View debtitem_v;

} // namespace eg
