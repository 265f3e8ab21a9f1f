// The tables that a host of the touch classes keeps for its open sale and its promotions. None lies in the six
// databases: the host screen holds the sale, and the bench host makes the promotions in its scratch database. The
// ordering buttons and the sales tiles both read these declarations, each the fields that it needs.
#pragma once

#include "platform/db/view.h"

namespace host {

/// The open sale's header (`outp_v`). `imaxno` is the last line key drawn and `bmaxno` the last group or batch key.
struct SaleHeader : db::Table {
    SaleHeader() : Table("outp_v") {}
    db::Text tradeno{this, "tradeno", 10};
    db::Text ctmno{this, "ctmno", 10};
    db::Date tradedate{this, "tradedate"};
    db::Text tradetime{this, "tradetime", 5};
    db::Number taxrate{this, "taxrate", 10, 4};
    db::Number taxmark{this, "taxmark", 1};  // 1 = tax added
    db::Text sendtype{this, "sendtype", 12}; // 內用, 外帶 or 外送
    db::Integer imaxno{this, "imaxno"};
    db::Integer bmaxno{this, "bmaxno"};
    db::Number taxamount{this, "taxamount", 14, 4};   // taxable amount
    db::Number taxamount0{this, "taxamount0", 14, 4}; // zero-rated amount
    db::Text curtype{this, "curtype", 3};
    db::Number exrate{this, "exrate", 10, 4}; // 0 counts as 1
    db::Integer recptype{this, "recptype"};
};
extern const SaleHeader outp_v;

/// A line of the open sale (`opitem_v`). `pkno` is its key and `bpkno` the group of the lines that one touch made, or
/// the batch of a process goods' main line and its step lines; `line_no` is only the order shown, may have a decimal
/// and may repeat. `okind` is blank for a plain line, "附" for an attached, part or content line, "促" for a promoted
/// one, "折" a discount and "刪" a voided line. The choice memos keep their blanks: their entries are fixed-width keys.
struct SaleLine : db::Table {
    SaleLine() : Table("opitem_v") {}
    db::Number line_no{this, "line_no", 5, 1};
    db::Integer pkno{this, "pkno"};
    db::Integer bpkno{this, "bpkno"};
    db::Text goodno{this, "goodno", 20};
    db::Text goodno2{this, "goodno2", 20}; // the base goods
    db::Text goodname2{this, "goodname2", 60};
    db::Number tradeqty{this, "tradeqty", 13, 3};
    db::Number tradeqty2{this, "tradeqty2", 13, 3};
    db::Number wtradeqty{this, "wtradeqty", 13, 3};   // in base units
    db::Number saleprice2{this, "saleprice2", 14, 4}; // base unit price
    db::Number saleprice{this, "saleprice", 14, 4};   // unit price charged
    db::Number listprice{this, "listprice", 14, 4};
    db::Number discrate{this, "discrate", 10, 4};
    db::Number cost{this, "cost", 14, 4};
    db::Number stax{this, "stax", 14, 4};
    db::Text okind{this, "okind", 6};
    db::Text prodno{this, "prodno", 20}; // on an attached line, the set that it belongs to
    db::Memo smemo{this, "smemo"};
    db::Memo sizerem{this, "sizerem"};
    db::Memo omemo{this, "omemo"};
    db::Memo orem{this, "orem"};
    db::Number oaddpri{this, "oaddpri", 14, 4};
    db::Memo pmemo{this, "pmemo"};
    db::Memo pgrem{this, "pgrem"};
    db::Number paddpri{this, "paddpri", 14, 4};
    db::Text rem{this, "rem", 60};
    db::Text tsmno{this, "tsmno", 10};
    db::Integer tskno{this, "tskno"};
    db::Integer tsgno{this, "tsgno"};
    db::Integer notdis{this, "notdis"};
    db::Integer nosmark{this, "nosmark"};
    db::Text gnote15{this, "gnote15", 13}; // "Y" once a quantity promotion used the line; a set's quantity per set
    db::Text gnote2{this, "gnote2", 40};
    db::Number gamount{this, "gamount", 14, 4};
    db::Number rate1{this, "rate1", 10, 4};
    db::Number rate2{this, "rate2", 10, 4};
    db::Number rate3{this, "rate3", 10, 4};
    db::Number rate4{this, "rate4", 10, 4};
    db::Number rate5{this, "rate5", 10, 4};
    db::Number peopleqty{this, "peopleqty", 8, 0};
    db::Number tunitqty{this, "tunitqty", 13, 3};
    db::Integer prtmark{this, "prtmark"};
    db::Number amount{this, "amount", 14, 4};
    db::Number oprice{this, "oprice", 14, 4};
    db::Number oamount{this, "oamount", 14, 4};
    db::Number pointqty{this, "pointqty", 13, 3};
    db::Number rentqty{this, "rentqty", 13, 3}; // rental lines
    db::Text unitp{this, "unitp", 10};
    db::Text mkdname{this, "mkdname", 40};
    db::Integer datakind{this, "datakind"};
    db::Text discname{this, "discname", 40};
    db::Text pklist1{this, "pklist1", 250}; // the chosen steps' keys, each followed by a comma
    db::Text pklist2{this, "pklist2", 250};
    db::Text pklist3{this, "pklist3", 250};
};
extern const SaleLine opitem_v;

/// Paired promotions (`promo`): a second goods at a special price `mprice` (`promt2` 1) or at its price less `mdis`
/// a unit. The menu buttons name the goods by menu and key (`tsmno`, `pkno`; `mtsmno`, `mpkno`), the sales tiles
/// by goods code (`goodno`, `goodno2`).
struct PairedPromotion : db::Table {
    explicit PairedPromotion(const char* name) : Table(name) {}
    db::Text promono{this, "promono", 10};
    db::Text promname{this, "promname", 40};
    db::Integer promtype{this, "promtype"};
    db::Text tsmno{this, "tsmno", 10};
    db::Integer pkno{this, "pkno"};
    db::Text goodno{this, "goodno", 20};
    db::Text goodno2{this, "goodno2", 20};
    db::Date pbdate{this, "pbdate"};
    db::Date pedate{this, "pedate"};
    db::Text pbtime{this, "pbtime", 5};
    db::Text petime{this, "petime", 5};
    db::Integer forhere{this, "forhere"};
    db::Integer togo{this, "togo"};
    db::Integer delivery{this, "delivery"};
    db::Text mtsmno{this, "mtsmno", 10};
    db::Integer mpkno{this, "mpkno"};
    db::Integer promt2{this, "promt2"};
    db::Number mprice{this, "mprice", 14, 4};
    db::Number mdis{this, "mdis", 14, 4};
};

/// The promotions of a goods (`promotion1` to `promotion5`): 1 timed promotion, 2 quantity, 3 timed sale, 4 amount,
/// 5 combination. Every kind has every field here; each reads its own. The menu buttons name the goods by menu and
/// key (`tsmno`, `gpkno`), the sales tiles by goods code (`goodno`; `goodno2` the goods given with a quantity).
struct Promotion : db::Table {
    explicit Promotion(const char* name) : Table(name) {}
    db::Text tsmno{this, "tsmno", 10};
    db::Integer gpkno{this, "gpkno"};
    db::Text goodno{this, "goodno", 20};
    db::Text goodno2{this, "goodno2", 20};
    db::Date begdate{this, "begdate"};
    db::Date enddate{this, "enddate"};
    db::Integer beghour{this, "beghour"};
    db::Integer begmin{this, "begmin"};
    db::Integer endhour{this, "endhour"};
    db::Integer endmin{this, "endmin"};
    db::Number promprice{this, "promprice", 14, 4};
    db::Number promdis{this, "promdis", 10, 4};
    db::Text gsize{this, "gsize", 40};
    db::Text tsmno2{this, "tsmno2", 10};
    db::Integer gpkno2{this, "gpkno2"};
    db::Number tradeqty{this, "tradeqty", 13, 3};
    db::Number tradeqty2{this, "tradeqty2", 13, 3};
    db::Integer dstype{this, "dstype"};
    db::Number setamo{this, "setamo", 14, 4};
    db::Text promno{this, "promno", 10};
    db::Number line_no{this, "line_no", 5, 1};
    db::Integer day1{this, "day1"}; // Monday
    db::Integer day2{this, "day2"};
    db::Integer day3{this, "day3"};
    db::Integer day4{this, "day4"};
    db::Integer day5{this, "day5"};
    db::Integer day6{this, "day6"};
    db::Integer day7{this, "day7"};
    db::Integer day8{this, "day8"};   // not on holidays; wins over the rest
    db::Integer day9{this, "day9"};   // timed promotion: also on holidays
    db::Integer day10{this, "day10"}; // refuse the goods when the day rule fails
};

} // namespace host
