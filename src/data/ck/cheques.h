// The registers of cheques received and issued. Receipts and write-offs keep their own rows in them.
#pragma once

#include "platform/db/view.h"

namespace ck {

/// A cheque received.
struct Checkin : db::Table {
    Checkin() : Table("checkin") {}

    db::Text cashino{this, "cashino", 10};     // number of the project receipt or the receivable write-off
    db::Text checkno{this, "checkno", 10};     // cheque number (票據號碼)
    db::Number amount{this, "amount", 14, 4};  // face amount (票面金額)
    db::Date cashdate{this, "cashdate"};       // date from which it can be cashed (兌現日期)
    db::Text paybank{this, "paybank", 20};     // paying bank (付款銀行)
    db::Text accno{this, "accno", 10};         // collecting account (託收銀行); project receipts only
    db::Number outchk{this, "outchk", 1};      // status: 1 when recorded; a project receipt leaves higher ones alone
    db::Text ctmno{this, "ctmno", 10};         // customer, in st::ctm
    db::Date datadate{this, "datadate"};       // the receipt's date
    db::Memo rem{this, "rem"};                 // "工程轉入" from a project receipt
    db::Text wbank{this, "wbank", 10};         // unused
    db::Date wdatadate{this, "wdatadate"};     // unused
    db::Logical outplace{this, "outplace"};    // from out of town (外地)
    db::Text gaaccno{this, "gaaccno", 10};     // unused
    db::Date bkdate{this, "bkdate"};           // unused
    db::Number bkmark{this, "bkmark", 1};      // unused
    db::Number cashday{this, "cashday", 3};    // estimated days to clear; project receipts only
    db::Date pcashdate{this, "pcashdate"};     // unused
    db::Text titleno{this, "titleno", 10};     // unused
    db::Text bkaccno{this, "bkaccno", 25};     // unused
    db::Text bktradeno{this, "bktradeno", 10}; // unused

    db::Tag checkinn{this, "checkinn", {cashino}};
    db::Tag checkind{this, "checkind", {cashdate}};
    db::Tag checkindd{this, "checkindd", {datadate}};
    db::Tag checkino{this, "checkino", {checkno}};
};
extern const Checkin checkin;
/// Starts at a receipt's number, but lists by cheque number.
extern const db::View checkin_sv;
/// Argument: the receipt's number.
extern const db::View checkisv_v;

/// A cheque issued to a supplier.
struct Checkout : db::Table {
    Checkout() : Table("checkout") {}

    db::Text cashino{this, "cashino", 10};     // number of the payable write-off
    db::Text checkno{this, "checkno", 10};     // cheque number (票據號碼)
    db::Number amount{this, "amount", 14, 4};  // face amount (票面金額)
    db::Date cashdate{this, "cashdate"};       // date from which it can be cashed (兌現日期)
    db::Text paybank{this, "paybank", 20};     // paying bank (付款銀行)
    db::Text accno{this, "accno", 10};         // unused
    db::Number outchk{this, "outchk", 1};      // status: 1 when recorded
    db::Text supno{this, "supno", 10};         // supplier, in st::sup
    db::Date datadate{this, "datadate"};       // the write-off's date when the row was made
    db::Text chksname{this, "chksname", 40};   // payee: the supplier's name when the row was made
    db::Date indate{this, "indate"};           // unused
    db::Number ckcond{this, "ckcond", 1};      // unused
    db::Memo remark{this, "remark"};           // unused
    db::Logical outplace{this, "outplace"};    // from out of town (外地)
    db::Text gaaccno{this, "gaaccno", 10};     // unused
    db::Date bkdate{this, "bkdate"};           // unused
    db::Number bkmark{this, "bkmark", 1};      // unused
    db::Number cashday{this, "cashday", 3};    // unused
    db::Date pcashdate{this, "pcashdate"};     // unused
    db::Text titleno{this, "titleno", 10};     // unused
    db::Text bktradeno{this, "bktradeno", 10}; // unused

    db::Tag checkoutn{this, "checkoutn", {cashino}};
    db::Tag checkoutd{this, "checkoutd", {cashdate}};
    db::Tag checkoutdd{this, "checkoutdd", {datadate}};
    db::Tag checkouto{this, "checkouto", {checkno}};
    db::Tag byCashinoCheckno{this, "by_cashino_checkno", db::Private, {cashino, checkno}};
};
extern const Checkout checkout;
extern const db::View checkout_sv;
/// Argument: the write-off's number.
extern const db::View checkout_v;

} // namespace ck
