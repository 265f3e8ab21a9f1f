// The firm's bank accounts, the country's banks, and bank transactions.
#pragma once

#include "platform/db/view.h"

namespace ck {

/// A bank account of the firm (銀行帳戶).
struct Account : db::Table {
    Account() : Table("account") {}

    db::Text accno{this, "accno", 10};            // code (帳戶代號)
    db::Text accname{this, "accname", 30};        // the bank's full name (銀行名稱)
    db::Text itemno{this, "itemno", 8};           // accounting subject
    db::Text kindno{this, "kindno", 5};           // category
    db::Text bkaccno{this, "bkaccno", 25};        // account number
    db::Text baabbr{this, "baabbr", 20};          // the bank's short name
    db::Number safecash{this, "safecash", 14, 4}; // minimum balance
    db::Number cash{this, "cash", 14, 4};         // balance, as typed
    db::Text contact{this, "contact", 20};        // contact person at the bank
    db::Text tel{this, "tel", 20};                // telephone
    db::Text address{this, "address", 60};        // the bank's address
    db::Memo remark{this, "remark"};              // remark
    db::Text curtype{this, "curtype", 3};         // unused
    db::Number exrate{this, "exrate", 10, 4};     // unused
    db::Text accuser{this, "accuser", 60};        // account holder
    db::Text bankno{this, "bankno", 8};           // bank code

    db::Tag accountn{this, "accountn", {accno}};
    db::Tag accn{this, "accn", {accno}};
};
extern const Account account;
extern const db::View account_v;
extern const db::View account_sv;

/// A bank, from which the paying bank (付款銀行) of a cheque is chosen. No screen writes this list.
struct Tbank : db::Table {
    Tbank() : Table("tbank") {}

    db::Text bankno{this, "bankno", 20};     // number
    db::Text bankname{this, "bankname", 60}; // name
    db::Text tel{this, "tel", 20};           // telephone
    db::Text fax{this, "fax", 20};           // fax
    db::Text addresss{this, "addresss", 80}; // address
    db::Memo rem{this, "rem"};               // unused

    db::Tag tbankn{this, "tbankn", {bankno}};
};
extern const Tbank tbank;
extern const db::View tbank_sv;

/// The header of a bank transaction. No screen reads or writes it.
struct Bankio : db::Table {
    Bankio() : Table("bankio") {}

    db::Text tradeno{this, "tradeno", 10}; // number
    db::Text accno{this, "accno", 10};     // as in account
    db::Text bkaccno{this, "bkaccno", 25}; // as in account
    db::Text baabbr{this, "baabbr", 10};   // as in account, but narrower
    db::Memo rem{this, "rem"};             // remark
    db::Date tradedate{this, "tradedate"}; // date

    db::Tag bankion{this, "bankion", {tradeno}};
};
extern const Bankio bankio;
extern const db::View bankio_v;
extern const db::View bankio_sv;

/// A line of a bank transaction. No screen reads or writes it.
struct Bkioitem : db::Table {
    Bkioitem() : Table("bkioitem") {}

    db::Text tradeno{this, "tradeno", 10};     // the transaction
    db::Text accno{this, "accno", 10};         // as in account
    db::Number line_no{this, "line_no", 5, 1}; // place among the lines
    db::Date datadate{this, "datadate"};       // date
    db::Text bkmemo{this, "bkmemo", 40};       // no fixed meaning
    db::Number pricea{this, "pricea", 14, 4};  // no fixed meaning
    db::Number priceb{this, "priceb", 14, 4};  // no fixed meaning
    db::Text checkno{this, "checkno", 10};     // cheque number

    db::Tag bkioitemn{this, "bkioitemn", {tradeno}};
    db::Tag byTradenoLineno{this, "by_tradeno_line_no", db::Private, {tradeno, line_no}};
};
extern const Bkioitem bkioitem;
/// Argument: the transaction's number.
extern const db::View bkioitem_v;

} // namespace ck
