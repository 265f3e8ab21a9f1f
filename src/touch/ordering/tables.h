// The restaurant's menu, flavour and promotion tables, and the order that an ordering screen holds open.
//
// None of these tables lies in the firm's six databases: they belong to the restaurant's own data. Each is declared
// once and exists twice, under its local name and under its server name, and a host in server mode reads the server
// twin with the same selection:
//
//     const Tsmmk& kinds = menu::tsmmk(host.psqlquery);
#pragma once

#include "data/host/sale.h"
#include "platform/db/query.h"

namespace touch {

/// A table under its local name and its server name, from one declaration.
template <class T>
struct Twin {
    T local;
    T server;
    /// Further arguments go to the declaration of both.
    template <class... More>
    Twin(const char* localName, const char* serverName, More... more)
        : local(localName, more...), server(serverName, more...) {}
    const T& operator()(bool serverMode) const { return serverMode ? server : local; }
};

/// Menus (菜單). `showmk` 1 shows the menu as a tab; `tindex` orders the tabs.
struct Tsmenu : db::Table {
    explicit Tsmenu(const char* name) : Table(name) {}
    db::Text tsmno{this, "tsmno", 10};
    db::Text tsmname{this, "tsmname", 40};
    db::Integer showmk{this, "showmk"};
    db::Integer tindex{this, "tindex"};
};
/// The menus with their own colours and font. The menu grid reads them; the tabs read them only where the table
/// has them (`tsmenuShape`).
struct TsmenuLook : Tsmenu {
    using Tsmenu::Tsmenu;
    db::Integer tsmcolor{this, "tsmcolor"};   // caption colour, RGB; 0 sets none
    db::Text tsmfont{this, "tsmfont", 40};    // font string: "name,size,"
    db::Integer tsmbcolor{this, "tsmbcolor"}; // back colour
};

/// The kinds of a menu (類別). A kind whose `tstqty` is not 0 carries seasoning groups of its own.
struct Tsmmk : db::Table {
    explicit Tsmmk(const char* name) : Table(name) {}
    db::Text tsmno{this, "tsmno", 10};
    db::Integer pkno{this, "pkno"};
    db::Number line_no{this, "line_no", 5, 1};
    db::Text mkdname{this, "mkdname", 40};
    db::Integer tskcolor{this, "tskcolor"};
    db::Text tskfont{this, "tskfont", 40};
    db::Integer tskbcolor{this, "tskbcolor"};
    db::Integer tstqty{this, "tstqty"};
};

/// The goods lines of a kind (菜色). `kpkno` is the kind's `pkno`; sizes, seasonings and set-meal groups hang on
/// `pkno`. `pakmark` 1 is a set meal of `pakqty` groups; `kbmark` 1 opens the quantity keypad after the touch.
struct Tsmmg : db::Table {
    explicit Tsmmg(const char* name) : Table(name) {}
    db::Text tsmno{this, "tsmno", 10};
    db::Integer kpkno{this, "kpkno"};
    db::Integer pkno{this, "pkno"};
    db::Number line_no{this, "line_no", 5, 1};
    db::Text goodno{this, "goodno", 20};
    db::Text goodname2{this, "goodname2", 40};
    db::Text mkdname{this, "mkdname", 40};
    db::Number listprice{this, "listprice", 14, 4};
    db::Integer tsgcolor{this, "tsgcolor"};
    db::Text tsgfont{this, "tsgfont", 40};
    db::Integer tsgbcolor{this, "tsgbcolor"};
    db::Integer pakmark{this, "pakmark"};
    db::Integer tstqty{this, "tstqty"};
    db::Integer sizeqty{this, "sizeqty"};
    db::Integer pakqty{this, "pakqty"};
    db::Integer stopmark{this, "stopmark"};
    db::Integer kbmark{this, "kbmark"};
    db::Integer nosmark{this, "nosmark"}; // no service charge
    db::Number cost{this, "cost", 14, 4};
    db::Integer notdis{this, "notdis"};                      // 1 = no customer discount
    db::Tag tsmmgl{this, "tsmmgl", {tsmno, kpkno, line_no}}; // a kind's goods in their order, a page at a time
};

/// The goods of a menu tab. `goodtype` 1 may take flavour sets, 2 is a set of the contents in `tststg`.
struct Tsmenui : db::Table {
    explicit Tsmenui(const char* name) : Table(name) {}
    db::Text tsmno{this, "tsmno", 10};
    db::Integer pkno{this, "pkno"};
    db::Text goodname{this, "goodname", 40};
    db::Number saleprice{this, "saleprice", 14, 4};
    db::Integer tiindex{this, "tiindex"};
    db::Text goodno{this, "goodno", 20};
    db::Integer goodtype{this, "goodtype"};
    db::Number cost{this, "cost", 14, 4};
    db::Date probdate{this, "probdate"}; // a dated promotion price `proprice` from `probdate` to `proedate`
    db::Date proedate{this, "proedate"};
    db::Number proprice{this, "proprice", 14, 4};
    db::Integer nodismk{this, "nodismk"};
    db::Tag tsmenuil{this, "tsmenuil", {tsmno, tiindex, goodname}}; // a tab's goods in their order
};
/// The tab goods with their own colours and font, which a site's table may lack (`tsmenuiShape`).
struct TsmenuiLook : Tsmenui {
    using Tsmenui::Tsmenui;
    db::Integer tsgcolor{this, "tsgcolor"};
    db::Text tsgfont{this, "tsgfont", 40};
    db::Integer tsgbcolor{this, "tsgbcolor"};
};
/// All the fields of the tab goods; those beyond the look are read one by one where the table has them
/// (`optionalValue`).
struct TsmenuiFull : TsmenuiLook {
    using TsmenuiLook::TsmenuiLook;
    db::Integer weightmk{this, "weightmk"};           // 1 = sold by weight, on the local table
    db::Number mebprice{this, "mebprice", 14, 4};     // member price, on the server table
    db::Number olistprice{this, "olistprice", 14, 4}; // delivery price, on the local table
};

/// The sizes of a goods line (`gpkno` is the goods line's `pkno`).
struct Tsmmgs : db::Table {
    explicit Tsmmgs(const char* name) : Table(name) {}
    db::Text tsmno{this, "tsmno", 10};
    db::Integer kpkno{this, "kpkno"};
    db::Integer gpkno{this, "gpkno"};
    db::Integer pkno{this, "pkno"};
    db::Number line_no{this, "line_no", 5, 1};
    db::Text sizename{this, "sizename", 40};
    db::Number listprice{this, "listprice", 14, 4};
};

/// The seasoning groups of a goods line (`tsmmgt`) or of a kind (`tsmmkt`, whose `gpkno` is unused).
struct SeasoningGroups : db::Table {
    explicit SeasoningGroups(const char* name) : Table(name) {}
    db::Text tsmno{this, "tsmno", 10};
    db::Integer kpkno{this, "kpkno"};
    db::Integer gpkno{this, "gpkno"};
    db::Text gtstno{this, "gtstno", 20};
    db::Number line_no{this, "line_no", 5, 1};
};

/// Seasoning group names.
struct Tstst : db::Table {
    explicit Tstst(const char* name) : Table(name) {}
    db::Text gtstno{this, "gtstno", 20};
    db::Text gtstname{this, "gtstname", 40};
};

/// The items of a seasoning group (`tststm`) or the parts of a set-meal group (`tststgi`). `oneflag` above 0 allows one
/// pick in the group, `maxflag` above 0 that many; `qtyflag` 1 asks a part's quantity.
struct ChoiceItems : db::Table {
    explicit ChoiceItems(const char* name, const char* itemName) : Table(name), name(this, itemName, 60) {}
    db::Text gtstno{this, "gtstno", 20};
    db::Integer pkno{this, "pkno"};
    db::Number line_no{this, "line_no", 5, 1};
    db::Text name; // tstname or pkgoodname
    db::Text goodno{this, "goodno", 20};
    db::Number addprice{this, "addprice", 14, 4};
    db::Integer oneflag{this, "oneflag"};
    db::Integer maxflag{this, "maxflag"};
    db::Integer qtyflag{this, "qtyflag"};
    db::Integer dflag{this, "dflag"};
    db::Integer bbackcolor{this, "bbackcolor"};
    db::Text gfontname{this, "gfontname", 40};
    db::Integer gfontcolor{this, "gfontcolor"};
};
struct Tststm : ChoiceItems {
    explicit Tststm(const char* name) : ChoiceItems(name, "tstname") {}
};
struct Tststgi : ChoiceItems {
    explicit Tststgi(const char* name) : ChoiceItems(name, "pkgoodname") {}
};

/// The set-meal groups of a goods line, captioned `pkname`.
struct Tsmmgp : db::Table {
    explicit Tsmmgp(const char* name) : Table(name) {}
    db::Text tsmno{this, "tsmno", 10};
    db::Integer kpkno{this, "kpkno"};
    db::Integer gpkno{this, "gpkno"};
    db::Text gtstno{this, "gtstno", 20};
    db::Number line_no{this, "line_no", 5, 1};
    db::Text pkname{this, "pkname", 60};
};

/// A set-meal group head (`gtstno`): `addmark` not 0 counts the quantity in the add-on, `taddpri` fixes the add-on.
/// In the tab layout the same table holds the contents of a set goods, by `tsmno` and `pkno`.
struct Tststg : db::Table {
    explicit Tststg(const char* name) : Table(name) {}
    db::Text gtstno{this, "gtstno", 20};
    db::Integer addmark{this, "addmark"};
    db::Number taddpri{this, "taddpri", 14, 4};
    db::Text tsmno{this, "tsmno", 10};
    db::Integer pkno{this, "pkno"};
    db::Text goodname{this, "goodname", 40};
    db::Number saleprice{this, "saleprice", 14, 4};
};
/// The contents with the goods line each stands for in a menu, which a site's table may lack.
struct TststgLink : Tststg {
    using Tststg::Tststg;
    db::Text gtsmno{this, "gtsmno", 10}; // the content's goods line in another menu
    db::Integer igpkno{this, "igpkno"};
};

/// Tastes, with an add-on price.
struct Taste : db::Table {
    explicit Taste(const char* name) : Table(name) {}
    db::Text tasteno{this, "tasteno", 10};
    db::Text taname{this, "taname", 40};
    db::Number taprice{this, "taprice", 14, 4};
};
/// The tastes with their own colours and font, which a site's table may lack; the taste grid reads them where
/// they are (`tasteShape`).
struct TasteLook : Taste {
    using Taste::Taste;
    db::Integer tstcolor{this, "tstcolor"};
    db::Text tstfont{this, "tstfont", 40};
    db::Integer tstbcolor{this, "tstbcolor"};
};

/// Flavour sets and their limits (`flavor`), and the sets of a tab goods line (`tsfset`) with their tastes.
struct Flavor : db::Table {
    explicit Flavor(const char* name) : Table(name) {}
    db::Text fsetno{this, "fsetno", 10};
    db::Integer maxqty{this, "maxqty"};
    db::Integer minqty{this, "minqty"};
};
struct Tsfset : db::Table {
    explicit Tsfset(const char* name) : Table(name) {}
    db::Text tsmno{this, "tsmno", 10};
    db::Integer pkno{this, "pkno"};
    db::Text fsetno{this, "fsetno", 10};
    db::Text tasteno{this, "tasteno", 10}; // one row per taste that the set offers
};

/// Paired promotions of the tab layout, and the promotions of a goods line, as the host keeps them.
using Promo = host::PairedPromotion;
using Promotion = host::Promotion;
using host::opitem_v;
using host::outp_v;

/// The rows of one combination promotion as its window shows them: `chkmark` 1 is ticked, `selqty` the quantity.
struct CombinationWork : Promotion {
    CombinationWork() : Promotion("combination") {}
    db::Integer chkmark{this, "chkmark"};
    db::Number selqty{this, "selqty", 13, 4};
    db::Text goodname2{this, "goodname2", 40};
    db::Text mkdname{this, "mkdname", 40};
    db::Number saleprice{this, "saleprice", 14, 4};
};
extern const CombinationWork combination;

struct Holitem : db::Table {
    explicit Holitem(const char* name) : Table(name) {}
    db::Date holdate{this, "holdate"};
};

/// The goods master as the touch classes read it: the firm's `goods`, or `st_goods` on the server.
struct GoodsMaster : db::Table {
    explicit GoodsMaster(const char* name) : Table(name) {}
    db::Text goodno{this, "goodno", 20};
    db::Text goodname{this, "goodname", 40};
    db::Number listprice{this, "listprice", 14, 4};
    db::Number cost{this, "cost", 14, 4};
    db::Number scost{this, "scost", 14, 4};
};
/// The customers as read here: `ctm`, or `st_ctm` on the server.
struct CustomerMaster : db::Table {
    explicit CustomerMaster(const char* name) : Table(name) {}
    db::Text ctmno{this, "ctmno", 10};
    db::Number discrate{this, "discrate", 10, 4}; // percent; 0 = none
};

namespace menu {
extern const Twin<TsmenuLook> tsmenu;
extern const Twin<Tsmenu> plainTsmenu;
extern const Twin<Tsmmk> tsmmk;
extern const Twin<Tsmmg> tsmmg;
extern const Twin<TsmenuiFull> tsmenui;
extern const Twin<TsmenuiLook> tsmenuiLook;
extern const Twin<Tsmenui> plainTsmenui;
extern const Twin<Tsmmgs> tsmmgs;
extern const Twin<SeasoningGroups> tsmmgt;
extern const Twin<SeasoningGroups> tsmmkt;
extern const Twin<Tstst> tstst;
extern const Twin<Tststm> tststm;
extern const Twin<Tsmmgp> tsmmgp;
extern const Twin<TststgLink> tststg;
extern const Twin<Tststg> plainTststg;
extern const Twin<Tststgi> tststgi;
extern const Twin<TasteLook> taste;
/// The same tables without the look fields, to read a table that lacks them.
extern const Twin<Taste> plainTaste;
extern const Twin<Flavor> flavor;
extern const Twin<Tsfset> tsfset;
extern const Twin<Promo> promo;
extern const Twin<Promotion> promotion1;
extern const Twin<Promotion> promotion2;
extern const Twin<Promotion> promotion3;
extern const Twin<Promotion> promotion4;
extern const Twin<Promotion> promotion5;
extern const Twin<Holitem> holitem;
extern const Twin<GoodsMaster> goods;
extern const Twin<CustomerMaster> ctm;

/// Every table above, local and server, for a host that makes its own restaurant data.
std::vector<const db::Table*> all();
} // namespace menu

} // namespace touch
