// The vocabularies of engineering documents. Work lines store these names as text, headers store codes.
#pragma once

#include "platform/db/view.h"

namespace eg {

/// A department (工程部門). Documents pick theirs from ga::dept, which is filled from here.
struct Egdept : db::Table {
    Egdept() : Table("egdept") {}

    db::Text deptno{this, "deptno", 2};       // code (部門代號)
    db::Text deptname{this, "deptname", 14};  // name (部門名稱)
    db::Number deptleve{this, "deptleve", 2}; // level; unused
    db::Text charger{this, "charger", 20};    // person in charge; unused
    db::Text remark{this, "remark", 30};      // unused
    db::Number wkhs{this, "wkhs", 5, 2};      // hours; unused

    db::Tag deptn{this, "deptn", {deptno}};
};
extern const Egdept egdept;
extern const db::View egdept_v;
extern const db::View egdept_sv;

/// A document category (單據類別).
struct Egtkind : db::Table {
    Egtkind() : Table("egtkind") {}

    db::Text tkindno{this, "tkindno", 20};     // code (類別代號)
    db::Text tkindname{this, "tkindname", 20}; // name (類別名稱)
    db::Number delmark{this, "delmark", 1};    // unused
    db::Date deldate{this, "deldate"};         // unused
    db::Text psalesni{this, "psalesni", 10};   // unused

    db::Tag egtkindn{this, "egtkindn", {tkindno}};
};
extern const Egtkind egtkind;
extern const db::View egtkind_v;
extern const db::View egtkind_sv;

/// An engineering type (工程種類).
struct Engtype : db::Table {
    Engtype() : Table("engtype") {}

    db::Number no{this, "no", 5, 1};     // place in the list (項次)
    db::Text etname{this, "etname", 24}; // name

    db::Tag engtypen{this, "engtypen", {no}};
    db::Tag engtypem{this, "engtypem", {etname}};
};
extern const Engtype engtype;
extern const db::View engtype_v;
extern const db::View etype_sv;

/// A detail (工程細目): a catalogue line of one engineering type.
struct Engdeti : db::Table {
    Engdeti() : Table("engdeti") {}

    db::Number no{this, "no", 5, 1};          // place in the list (項次)
    db::Text etname{this, "etname", 12};      // the type's name, cut to this width
    db::Text edname{this, "edname", 120};     // text
    db::Number wkrate{this, "wkrate", 10, 2}; // coefficient (係數)
    db::Integer schk1{this, "schk1"};         // 1 with a handling fee (處理費)
    db::Integer schk2{this, "schk2"};         // 1 with a management fee (管理費)
    db::Integer schk3{this, "schk3"};         // 1 with a purchase fee (進貨費)

    db::Tag detin{this, "detin", {no}};
    db::Tag detit{this, "detit", {etname}};
    db::Tag detid{this, "detid", {edname}};
    db::Tag byEtnameEdname{this, "by_etname_edname", db::Private, {etname, edname}};
    db::Tag byEtnameNo{this, "by_etname_no", db::Private, {etname, no}};
};
extern const Engdeti engdeti;
extern const db::View engdeti_v;
extern const db::View edeti_sv;
/// The details of one type. Arguments: the starting text, then the type's whole name.
extern const db::View edeti1_sv;

/// A major item (工程大項).
struct Engkind : db::Table {
    Engkind() : Table("engkind") {}

    db::Number no{this, "no", 5, 1};     // place in the list (項次)
    db::Text ekname{this, "ekname", 24}; // name

    db::Tag engkindn{this, "engkindn", {no}};
    db::Tag engkindm{this, "engkindm", {ekname}};
};
extern const Engkind engkind;
extern const db::View engkind_v;
extern const db::View ekind_sv;

/// A unit of a work line (單位項目).
struct Engunit : db::Table {
    Engunit() : Table("engunit") {}

    db::Number no{this, "no", 5, 1};        // place in the list (項次)
    db::Text unitname{this, "unitname", 2}; // one Chinese character or two letters

    db::Tag unitm{this, "unitm", {unitname}};
    db::Tag unitn{this, "unitn", {no}};
};
extern const Engunit engunit;
extern const db::View engunit_v;
/// Starts at a unit's name, but lists by place.
extern const db::View unit_sv;

/// An engineering salesperson (工程業務).
struct Egsales : db::Table {
    Egsales() : Table("egsales") {}

    db::Text salesno{this, "salesno", 10};     // code (業務代號)
    db::Text salesname{this, "salesname", 10}; // name (業務名稱)

    db::Tag salesn{this, "salesn", {salesno}};
};
extern const Egsales egsales;
extern const db::View egsales_v;
extern const db::View egsales_sv;

/// A category of goods (料件類別), with the quantity formula that its materials start with.
struct GkindEg : db::Table {
    GkindEg() : Table("gkind_eg") {}

    db::Text kindno{this, "kindno", 25};       // name (類別名稱), by which goods refer to it
    db::Number line_no{this, "line_no", 5, 1}; // place in the list (項次)
    db::Text cname1{this, "cname1", 20};       // unused
    db::Text cname2{this, "cname2", 20};       // unused
    db::Text cname3{this, "cname3", 20};       // unused
    db::Text cname4{this, "cname4", 20};       // unused
    db::Text cname5{this, "cname5", 20};       // unused
    db::Text cname6{this, "cname6", 20};       // unused
    db::Text cname7{this, "cname7", 20};       // unused
    db::Text cname8{this, "cname8", 20};       // unused
    db::Text cname9{this, "cname9", 20};       // unused
    db::Text cname10{this, "cname10", 20};     // unused
    db::Text cname11{this, "cname11", 20};     // unused
    db::Text cname12{this, "cname12", 20};     // unused
    db::Text cname13{this, "cname13", 20};     // unused
    db::Text cname14{this, "cname14", 20};     // unused
    db::Text cname15{this, "cname15", 20};     // unused
    db::Text cfun1{this, "cfun1", 150};        // unused
    db::Text cfun2{this, "cfun2", 150};        // unused
    db::Text cfun3{this, "cfun3", 150};        // unused
    db::Text cfun4{this, "cfun4", 150};        // unused
    db::Text cfun5{this, "cfun5", 150};        // unused
    db::Text cfun6{this, "cfun6", 150};        // unused
    db::Text cfun7{this, "cfun7", 150};        // unused
    db::Text cfun8{this, "cfun8", 150};        // unused
    db::Text cfun9{this, "cfun9", 150};        // unused
    db::Text cfun10{this, "cfun10", 150};      // unused
    db::Text cfun11{this, "cfun11", 150};      // unused
    db::Text cfun12{this, "cfun12", 150};      // unused
    db::Text cfun13{this, "cfun13", 150};      // unused
    db::Text cfun14{this, "cfun14", 150};      // unused
    db::Text cfun15{this, "cfun15", 150};      // unused
    db::Text calfun{this, "calfun", 100};      // formula over nA to nE (計算公式)
    db::Text aname{this, "aname", 10};         // caption of nA
    db::Text bname{this, "bname", 10};         // caption of nB
    db::Text cname{this, "cname", 10};         // caption of nC
    db::Text dname{this, "dname", 10};         // caption of nD
    db::Text ename{this, "ename", 10};         // caption of nE

    db::Tag gkindk{this, "gkindk", {kindno}};
    db::Tag gkindn{this, "gkindn", {line_no}};
    db::Tag byKindnoLineno{this, "by_kindno_line_no", db::Private, {kindno, line_no}};
};
extern const GkindEg gkind_eg;
extern const db::View gkind_eg_v;

} // namespace eg
