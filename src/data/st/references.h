// The reference lists: document categories, the phrases that entry boxes offer, and the address dictionary.
#pragma once

#include "platform/db/view.h"

namespace st {

/// A document category (單據類別): the trading side's copy of eg::egtkind.
struct Tkind : db::Table {
    Tkind() : Table("tkind") {}

    db::Text tkindno{this, "tkindno", 10};     // code (類別代號), cut to this width
    db::Text tkindname{this, "tkindname", 20}; // name (類別名稱)
    db::Number delmark{this, "delmark", 1};    // unused
    db::Date deldate{this, "deldate"};         // unused
    db::Text psalesni{this, "psalesni", 10};   // unused

    db::Tag tkindno_{this, "tkindno", {tkindno}};
};
extern const Tkind tkind;
extern const db::View tkind_v;

/// A group of phrases (片語), named after the box that offers them.
struct Phmst : db::Table {
    Phmst() : Table("phmst") {}

    db::Text phmstno{this, "phmstno", 40}; // title (標題)
    db::Integer imaxno{this, "imaxno"};    // highest serial given out
    db::Date datadate{this, "datadate"};   // date filed (建檔日期)

    db::Tag phmstn{this, "phmstn", db::Unique, {phmstno}};
};
extern const Phmst phmst;
extern const db::View phmst_v;

/// A phrase.
struct Phrase : db::Table {
    Phrase() : Table("phrase") {}

    db::Text phraseno{this, "phraseno", 20};     // description or code (說明/代號)
    db::Text phrasename{this, "phrasename", 60}; // text (片語內容)
    db::Text phmstno{this, "phmstno", 40};       // the group
    db::Integer pkno{this, "pkno"};              // serial (序號), drawn from phmst.imaxno and never reused

    db::Tag phrasen{this, "phrasen", {phmstno, pkno}};
    db::Tag byPhrasename{this, "by_phrasename", db::Private, {phrasename}};
    db::Tag byPhmstnoPhrasename{this, "by_phmstno_phrasename", db::Private, {phmstno, phrasename}};
};
extern const Phrase phrase;
/// Argument: the group's title.
extern const db::View phrase_v;
/// Every phrase; it takes no starting key.
extern const db::View phrase_sv;

/// A node of the address dictionary (全省地址): a county, a township of a county, or a road of a township.
struct Addr : db::Table {
    Addr() : Table("addr") {}

    db::Text serno{this, "serno", 6};       // number (序號)
    db::Text fatherno{this, "fatherno", 6}; // the parent's number (上層代號); blank for a county
    db::Text name{this, "name", 16};        // name (名稱)
    db::Text areano{this, "areano", 5};     // postal code (區域號碼)
    db::Text type{this, "type", 4};         // "1" for a road, otherwise "0"
    db::Text scoop{this, "scoop", 100};     // the house numbers that the code covers (備註)

    db::Tag bySerno{this, "by_serno", db::Private, {serno}};
    db::Tag byFathernoSerno{this, "by_fatherno_serno", db::Private, {fatherno, serno}};
};
extern const Addr addr;
/// Every node; it takes no starting key.
extern const db::View addr_sv;

} // namespace st
