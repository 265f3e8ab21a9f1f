// Telephone and service messages (留言), and bulletins. Staff are named by their codes in sa::sales.
#pragma once

#include "platform/db/view.h"

namespace cr {

/// A message.
struct Svevent : db::Table {
    Svevent() : Table("svevent") {}

    db::Text tradeno{this, "tradeno", 10};     // number (留言單號)
    db::Date tradedate{this, "tradedate"};     // date (留言日期)
    db::Text tradetime{this, "tradetime", 20}; // time, HH:MM or HH:MM:SS (留言時間)
    db::Text gsno{this, "gsno", 25};           // unused
    db::Text ctmno{this, "ctmno", 10};         // customer (客戶代號), in st::ctm; blank for an unknown caller
    db::Text csno{this, "csno", 10};           // unused
    db::Text goodno{this, "goodno", 20};       // unused
    db::Text ctmname{this, "ctmname", 50};     // the caller's name (來電客戶/廠商名稱)
    db::Text attention{this, "attention", 30}; // contact person
    db::Text tel{this, "tel", 20};             // calling number (來電電話)
    db::Text fax{this, "fax", 20};             // fax
    db::Text address{this, "address", 60};     // company address (公司地址)
    db::Text email{this, "email", 50};         // e-mail
    db::Memo askmemo{this, "askmemo"};         // the message (留言); begins with 未接來電 for a missed call
    db::Text whyno{this, "whyno", 10};         // unused
    db::Text kindno{this, "kindno", 10};       // unused
    db::Number svtype{this, "svtype", 1};      // unused
    db::Memo wksos{this, "wksos"};             // the reply (回覆)
    db::Number wkhour{this, "wkhour", 10};     // unused
    db::Number qsaleprice{this, "qsaleprice", 14, 4}; // unused
    db::Date qdatadate{this, "qdatadate"};            // unused
    db::Number saleprice{this, "saleprice", 14, 4};   // unused
    db::Date clsdate{this, "clsdate"};                // date closed (結案日期)
    db::Number clsmark{this, "clsmark", 1};           // 1 when closed (已結案)
    db::Text salesno{this, "salesno", 10};            // to whom it was passed (轉交人員)
    db::Text crdno{this, "crdno", 20};                // unused
    db::Number nowuse{this, "nowuse", 14, 4};         // unused
    db::Memo quottext{this, "quottext"};              // unused
    db::Text agentno{this, "agentno", 10};            // unused
    db::Date agedate{this, "agedate"};                // unused
    db::Memo agetext{this, "agetext"};                // unused
    db::Text ctmkind{this, "ctmkind", 10};            // unused
    db::Text nctmname{this, "nctmname", 50};          // unused
    db::Text natten{this, "natten", 30};              // unused
    db::Text naddr{this, "naddr", 60};                // unused
    db::Text natel{this, "natel", 20};                // unused
    db::Text nafax{this, "nafax", 20};                // unused
    db::Text nemail{this, "nemail", 50};              // unused
    db::Memo newtext{this, "newtext"};                // unused
    db::Text psalesno{this, "psalesno", 10};          // shown as 留言業務; no screen sets it
    db::Memo saletext{this, "saletext"};              // unused
    db::Date saledate{this, "saledate"};              // unused
    db::Memo remark{this, "remark"};                  // unused
    db::Text datatype{this, "datatype", 20};          // state (處理狀況); no screen sets it
    db::Text tsalesno{this, "tsalesno", 10};          // who filed it (建檔人員)
    db::Text clsdata{this, "clsdata", 40};            // closing remark
    db::Text goodname{this, "goodname", 40};          // unused
    db::Date sdatadate{this, "sdatadate"};            // unused
    db::Date rdate{this, "rdate"};                    // unused
    db::Text datatime{this, "datatime", 15};          // unused
    db::Integer impmark{this, "impmark"};             // urgency, 0 to 9; no screen sets it
    db::Text applyno{this, "applyno", 25};            // unused
    db::Date svokdate{this, "svokdate"};              // date by which to reply (預計回覆日期)
    db::Text oktime{this, "oktime", 15};              // unused
    db::Integer ck01{this, "ck01"};                   // unused
    db::Integer ck02{this, "ck02"};                   // unused
    db::Integer ck03{this, "ck03"};                   // unused
    db::Integer ck04{this, "ck04"};                   // unused
    db::Integer ck05{this, "ck05"};                   // unused
    db::Integer ck06{this, "ck06"};                   // unused
    db::Integer ck07{this, "ck07"};                   // unused
    db::Integer ck08{this, "ck08"};                   // unused
    db::Integer ck09{this, "ck09"};                   // unused
    db::Integer ck10{this, "ck10"};                   // unused
    db::Integer ck11{this, "ck11"};                   // unused
    db::Integer ck12{this, "ck12"};                   // unused
    db::Integer ck13{this, "ck13"};                   // unused
    db::Integer ck14{this, "ck14"};                   // unused
    db::Integer ck15{this, "ck15"};                   // unused
    db::Integer ck16{this, "ck16"};                   // unused
    db::Integer ck17{this, "ck17"};                   // unused
    db::Integer ck18{this, "ck18"};                   // unused
    db::Integer ck19{this, "ck19"};                   // unused
    db::Integer ck20{this, "ck20"};                   // unused
    db::Integer ck21{this, "ck21"};                   // unused
    db::Integer ck22{this, "ck22"};                   // unused
    db::Integer ck23{this, "ck23"};                   // unused
    db::Integer ck24{this, "ck24"};                   // unused
    db::Integer ck25{this, "ck25"};                   // unused
    db::Integer ck26{this, "ck26"};                   // unused
    db::Integer ck27{this, "ck27"};                   // unused
    db::Integer ck28{this, "ck28"};                   // unused
    db::Integer ck29{this, "ck29"};                   // unused
    db::Integer ck30{this, "ck30"};                   // unused
    db::Integer ck31{this, "ck31"};                   // unused
    db::Integer ck32{this, "ck32"};                   // unused
    db::Integer ck33{this, "ck33"};                   // unused
    db::Integer ck34{this, "ck34"};                   // unused
    db::Integer ck35{this, "ck35"};                   // unused
    db::Integer ck36{this, "ck36"};                   // unused
    db::Integer ck37{this, "ck37"};                   // unused
    db::Integer ck38{this, "ck38"};                   // unused
    db::Integer ck39{this, "ck39"};                   // unused
    db::Integer ck40{this, "ck40"};                   // unused
    db::Integer ck41{this, "ck41"};                   // unused
    db::Integer ck42{this, "ck42"};                   // unused
    db::Text note1{this, "note1", 30};                // unused
    db::Text note2{this, "note2", 30};                // unused
    db::Text note3{this, "note3", 30};                // unused
    db::Text note4{this, "note4", 30};                // unused
    db::Text note5{this, "note5", 150};               // unused
    db::Number fixtime{this, "fixtime", 10, 1};       // unused
    db::Text supno{this, "supno", 10};                // supplier (廠商代號), in st::sup

    db::Tag traden{this, "traden", {tradeno}};
    db::Tag gsn{this, "gsn", {gsno}};
    db::Tag ctmn{this, "ctmn", {ctmno}};
    db::Tag goodn{this, "goodn", {goodno}};
    db::Tag byClsmark{this, "by_clsmark", db::Private, {clsmark}};
    db::Tag byTradedate{this, "by_tradedate", db::Private, {tradedate}};
    db::Tag byCtmname{this, "by_ctmname", db::Private, {ctmname}};
};
extern const Svevent svevent;
extern const db::View svevent_sv;
/// The open messages, oldest first.
extern const db::View svevent_tv;

/// A bulletin. No screen reads or writes it.
struct CrPubmsg : db::Table {
    CrPubmsg() : Table("cr_pubmsg") {}

    db::Integer pkno{this, "pkno"};         // key
    db::Date pubdate{this, "pubdate"};      // date
    db::Text pubrem{this, "pubrem", 50};    // no fixed meaning
    db::Memo pubmemo{this, "pubmemo"};      // no fixed meaning
    db::Integer pubmark{this, "pubmark"};   // no fixed meaning
    db::Integer runmark{this, "runmark"};   // no fixed meaning
    db::Integer runorder{this, "runorder"}; // no fixed meaning

    db::Tag cr_pubmsgn{this, "cr_pubmsgn", {pkno}};
    db::Tag byPubdate{this, "by_pubdate", db::Private, {pubdate}};
};
extern const CrPubmsg cr_pubmsg;
extern const db::View pubmsg_v;

} // namespace cr
