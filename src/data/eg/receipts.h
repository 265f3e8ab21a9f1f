// Money received from an owner (收款沖帳): the receipt, what it sets off against each bill, and its cheques.
#pragma once

#include "platform/db/view.h"

namespace eg {

/// A receipt.
struct Egcashin : db::Table {
    Egcashin() : Table("egcashin") {}

    db::Text tradeno{this, "tradeno", 10};          // number (收款單號)
    db::Date datadate{this, "datadate"};            // date (收款日期)
    db::Text engeno{this, "engeno", 10};            // the contract (工程代號); may be blank
    db::Number cashpay{this, "cashpay", 13, 4};     // cash (本次收現)
    db::Number checkpay{this, "checkpay", 13, 4};   // cheques (期票), as typed
    db::Number dispay{this, "dispay", 13, 4};       // discount (折讓)
    db::Number saleprice{this, "saleprice", 13, 4}; // cashpay + checkpay + dispay (沖抵帳款)
    db::Text rem{this, "rem", 40};                  // summary (收款摘要)
    db::Memo cashinnote{this, "cashinnote"};        // unused
    db::Text accno{this, "accno", 10};              // unused
    db::Text ctmno{this, "ctmno", 10};              // owner (客戶業主), in st::ctm
    db::Text deptno{this, "deptno", 10};            // department (部門代號), in ga::dept
    db::Integer cashtype{this, "cashtype"};         // 1 cash (現金), 2 remittance (匯款), 3 other (其它)
    db::Text cashm{this, "cashm", 60};              // further description (其他說明)

    db::Tag egcashinn{this, "egcashinn", {tradeno}};
    db::Tag egcashind{this, "egcashind", {datadate}};
    db::Tag byEngeno{this, "by_engeno", db::Private, {engeno}};
    db::Tag byCtmnoDatadate{this, "by_ctmno_datadate", db::Private, {ctmno, datadate}};
};
extern const Egcashin egcashin;
extern const db::View egcashin_v;
extern const db::View egcashin_sv;

/// What a receipt sets off against one bill.
struct Chitem : db::Table {
    Chitem() : Table("chitem") {}

    db::Text tradeno{this, "tradeno", 10}; // the receipt
    db::Text debtno{this, "debtno", 10};   // the bill (請款單號)
    db::Date tradedate{this, "tradedate"}; // unused
    db::Date datadate{this, "datadate"};   // the receipt's date
    db::Number tdis{this, "tdis", 13, 4};  // discount (折讓金額)
    db::Number tpay{this, "tpay", 13, 4};  // payment (實收金額)

    db::Tag chitemd{this, "chitemd", {debtno}};
    db::Tag chitemn{this, "chitemn", {tradeno}};
    db::Tag byTradenoDebtno{this, "by_tradeno_debtno", db::Private, {tradeno, debtno}};
};
extern const Chitem chitem;
/// Argument: the receipt's number.
extern const db::View chitem_v;

/// A cheque that came with a receipt. Every save copies it into the register ck::checkin, which has the same
/// fields.
struct Egcheckin : db::Table {
    Egcheckin() : Table("egcheckin") {}

    db::Text cashino{this, "cashino", 10};     // the receipt
    db::Text checkno{this, "checkno", 10};     // cheque number (票據號碼)
    db::Number amount{this, "amount", 14, 4};  // face amount (票面金額)
    db::Date cashdate{this, "cashdate"};       // date from which it can be cashed (兌現日期)
    db::Text paybank{this, "paybank", 20};     // paying bank (付款銀行)
    db::Text accno{this, "accno", 10};         // collecting account (託收銀行), in ck::account
    db::Number outchk{this, "outchk", 1};      // status; always 1 here
    db::Text ctmno{this, "ctmno", 10};         // owner of the receipt's contract
    db::Date datadate{this, "datadate"};       // the receipt's date
    db::Memo rem{this, "rem"};                 // always "工程"
    db::Text wbank{this, "wbank", 10};         // unused
    db::Date wdatadate{this, "wdatadate"};     // unused
    db::Logical outplace{this, "outplace"};    // from out of town (外地)
    db::Text gaaccno{this, "gaaccno", 10};     // unused
    db::Date bkdate{this, "bkdate"};           // unused
    db::Number bkmark{this, "bkmark", 1};      // unused
    db::Number cashday{this, "cashday", 3};    // estimated days to clear (預估兌現天數)
    db::Date pcashdate{this, "pcashdate"};     // cashdate + cashday (預估兌現日)
    db::Text titleno{this, "titleno", 10};     // unused
    db::Text bkaccno{this, "bkaccno", 25};     // unused
    db::Text bktradeno{this, "bktradeno", 10}; // unused

    db::Tag egcheckinn{this, "egcheckinn", {cashino}};
    db::Tag egcheckino{this, "egcheckino", {checkno}};
    db::Tag byCashinoCheckno{this, "by_cashino_checkno", db::Private, {cashino, checkno}};
    db::Tag byCashdate{this, "by_cashdate", db::Private, {cashdate}};
    db::Tag byPcashdate{this, "by_pcashdate", db::Private, {pcashdate}};
};
extern const Egcheckin egcheckin;
/// Argument: the receipt's number.
extern const db::View egcheckin_v;

} // namespace eg
