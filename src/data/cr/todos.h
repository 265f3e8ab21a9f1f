// To-do items (待辦事項). Staff are named by their codes in sa::sales; times are text, HH:MM:SS.
#pragma once

#include "platform/db/view.h"

namespace cr {

/// A to-do item.
struct Wkmsg : db::Table {
    Wkmsg() : Table("wkmsg") {}

    db::Text tradeno{this, "tradeno", 20};     // number (待辦單號)
    db::Text kindno{this, "kindno", 30};       // category, free text (待辦類別)
    db::Date tradedate{this, "tradedate"};     // date filed (建檔日期)
    db::Text tradetime{this, "tradetime", 15}; // time filed (建檔時間)
    db::Text wksub{this, "wksub", 120};        // subject (待辦主旨)
    db::Memo wkmemo{this, "wkmemo"};           // content (待辦內容)
    db::Memo ntflister{this, "ntflister"};     // whom to notify, free text (通知人員)
    db::Memo keepmemo{this, "keepmemo"};       // handling notes (處理說明)
    db::Memo okmemo{this, "okmemo"};           // closing notes (結案說明)
    db::Text tsalesno{this, "tsalesno", 10};   // who filed it (建檔人員)
    db::Text salesno{this, "salesno", 10};     // who handles it (處理人員)
    db::Text chsalesno{this, "chsalesno", 10}; // to whom it was passed (轉交人員)
    db::Date pshipdate{this, "pshipdate"};     // planned date (預計完成)
    db::Text pshiptime{this, "pshiptime", 15}; // planned time (預計時間)
    db::Integer impmark{this, "impmark"};      // urgency, 0 to 9 (急迫度)
    db::Date rcdate{this, "rcdate"};           // date taken on (接單日期)
    db::Text rctime{this, "rctime", 15};       // time taken on (接單時間)
    db::Text msgtype{this, "msgtype", 30};     // state, free text (處理狀況)
    db::Integer okmark{this, "okmark"};        // 1 when closed (已結案)
    db::Date okdate{this, "okdate"};           // date closed (結案日期)
    db::Text oktime{this, "oktime", 15};       // time closed (結案時間)
    db::Number wkhour{this, "wkhour", 10, 2};  // minutes spent (處理時數)

    db::Tag wkmsgn{this, "wkmsgn", db::Unique, {tradeno}};
    db::Tag wkmsgd{this, "wkmsgd", {tradedate}};
    db::Tag byOkmark{this, "by_okmark", db::Private, {okmark}};
    db::Tag byTsalesno{this, "by_tsalesno", db::Private, {tsalesno}};
};
extern const Wkmsg wkmsg;
extern const db::View wkmsg_sv;
/// The open items, newest first.
extern const db::View wkmsg_tv;

} // namespace cr
