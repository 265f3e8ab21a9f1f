// Goods and materials (料件, 貨品), the warehouses, and what each warehouse holds.
#pragma once

#include "platform/db/view.h"

namespace st {

/// A goods item. Quantities count in its base `unit`. Purchases and sales keep `quantity`, `cost`, `lastin` and
/// `lastout`.
struct Goods : db::Table {
    Goods() : Table("goods") {}

    db::Text goodno{this, "goodno", 20};              // code (料件代號)
    db::Text goodname{this, "goodname", 40};          // name (料件名稱)
    db::Text spec{this, "spec", 40};                  // size or grade (料件規格)
    db::Number quantity{this, "quantity", 13, 3};     // stock in all warehouses (目前庫存)
    db::Number safeqty{this, "safeqty", 13, 3};       // safety stock (安全庫存)
    db::Text stocks{this, "stocks", 15};              // storage place (存放位置)
    db::Number listprice{this, "listprice", 14, 4};   // standard price (標準售價)
    db::Text cur_c{this, "cur_c", 3};                 // unused
    db::Number cost{this, "cost", 14, 4};             // moving-average cost (平均成本)
    db::Text cur_s{this, "cur_s", 3};                 // unused
    db::Text unit{this, "unit", 4};                   // base unit (計量單位)
    db::Text unitf{this, "unitf", 4};                 // the unit in English (英文單位)
    db::Text supno{this, "supno", 10};                // main supplier (主供應商), in sup
    db::Text kindno{this, "kindno", 10};              // category (類別): eg::gkind_eg.kindno, cut to this width
    db::Number initqty{this, "initqty", 13, 3};       // unused
    db::Number pquan{this, "pquan", 10, 4};           // quantity per package (包裝數量)
    db::Number pquan1{this, "pquan1", 10, 4};         // base units in a large unit (換算值)
    db::Text punit1{this, "punit1", 4};               // large unit (大單位)
    db::Number pquan2{this, "pquan2", 10, 4};         // base units in a middle unit (換算值)
    db::Text punit2{this, "punit2", 4};               // middle unit (中單位)
    db::Memo desc1{this, "desc1"};                    // description in English (英文描述)
    db::Memo desc2{this, "desc2"};                    // description (料件描述)
    db::Date lastout{this, "lastout"};                // latest sale (最近出庫); never moves back
    db::Date lastin{this, "lastin"};                  // latest purchase (最近入庫); never moves back
    db::Memo rem{this, "rem"};                        // remarks (備註)
    db::Number nw{this, "nw", 8, 3};                  // net weight (淨重)
    db::Number gw{this, "gw", 8, 3};                  // gross weight of a base unit (單位重量)
    db::Text gwunit{this, "gwunit", 4};               // unit of weight (重量單位)
    db::Number gweight{this, "gweight", 8, 3};        // unused
    db::Number meas{this, "meas", 8, 3};              // measurement (材積)
    db::Text photopath{this, "photopath", 50};        // path of the picture
    db::Number discrate{this, "discrate", 10, 4};     // discount in percent (折數)
    db::Number listprice1{this, "listprice1", 14, 4}; // dealer price of level 1 (盤商價)
    db::Number listprice2{this, "listprice2", 14, 4}; // dealer price of level 2 (盤商價)
    db::Number listprice3{this, "listprice3", 14, 4}; // dealer price of level 3 (盤商價)
    db::Number listprice4{this, "listprice4", 14, 4}; // dealer price of level 4 (盤商價)
    db::Number listprice5{this, "listprice5", 14, 4}; // dealer price of level 5 (盤商價)
    db::Text sgoodno{this, "sgoodno", 30};            // maker's part number (原廠貨號)
    db::Text gbarcode{this, "gbarcode", 25};          // barcode (條碼編號); items may share one
    db::Number poday{this, "poday", 10};              // unused
    db::Number poqty{this, "poqty", 13, 3};           // unused
    db::Number lowqty{this, "lowqty", 13, 3};         // unused
    db::Number upqty{this, "upqty", 13, 3};           // unused
    db::Number lastpri{this, "lastpri", 14, 4};       // unused
    db::Number lastcost{this, "lastcost", 14, 4};     // unused
    db::Number artcost{this, "artcost", 14, 4};       // unused
    db::Number mancost{this, "mancost", 14, 4};       // unused
    db::Number manucost{this, "manucost", 14, 4};     // unused
    db::Number oemcost{this, "oemcost", 14, 4};       // unused
    db::Number levelman{this, "levelman", 14, 4};     // unused
    db::Number levelmau{this, "levelmau", 14, 4};     // unused
    db::Number leveloem{this, "leveloem", 14, 4};     // unused
    db::Text model{this, "model", 10};                // brand (廠牌)
    db::Text size1{this, "size1", 10};                // type (型別)
    db::Text mark1{this, "mark1", 10};                // trade mark (商標)
    db::Text cur_li{this, "cur_li", 3};               // unused
    db::Text cur_lc{this, "cur_lc", 3};               // unused
    db::Number totcost{this, "totcost", 14, 4};       // unused
    db::Number totlevel{this, "totlevel", 14, 4};     // unused
    db::Number grate{this, "grate", 10, 4};           // customs duty in percent (關稅率)
    db::Text packing{this, "packing", 40};            // packing (包裝方式)
    db::Text dts{this, "dts", 12};                    // source (來源); only shown
    db::Date datadate{this, "datadate"};              // date filed (建檔日期)
    db::Number measunit{this, "measunit", 10, 4};     // cubic metres of a unit (單位材積)
    db::Number scost{this, "scost", 14, 4};           // standard cost (標準成本)
    db::Number pkqty{this, "pkqty", 13, 4};           // unused
    db::Number stopmark{this, "stopmark", 1};         // 1 when discontinued (停產)
    db::Memo desc11{this, "desc11"};                  // details in English (詳細規格)
    db::Memo desc12{this, "desc12"};                  // details (詳細規格)
    db::Text packing2{this, "packing2", 40};          // unused
    db::Number pdcost{this, "pdcost", 14, 3};         // unused
    db::Number pdcost1{this, "pdcost1", 14, 3};       // unused
    db::Text udcname1{this, "udcname1", 20};          // user field 1 (自定欄位)
    db::Text udcname2{this, "udcname2", 20};          // user field 2 (自定欄位)
    db::Text udcname3{this, "udcname3", 20};          // user field 3 (自定欄位)
    db::Text udcname4{this, "udcname4", 20};          // user field 4 (自定欄位)
    db::Text udcname5{this, "udcname5", 20};          // user field 5 (自定欄位)
    db::Text udcname6{this, "udcname6", 20};          // user field 6 (自定欄位)
    db::Text udcname7{this, "udcname7", 20};          // user field 7 (自定欄位)
    db::Text udcname8{this, "udcname8", 20};          // user field 8 (自定欄位)
    db::Text udcname9{this, "udcname9", 20};          // user field 9 (自定欄位)
    db::Text udcname10{this, "udcname10", 20};        // user field 10 (自定欄位)
    db::Text udcname11{this, "udcname11", 20};        // user field 11 (自定欄位)
    db::Text udcname12{this, "udcname12", 20};        // user field 12 (自定欄位)
    db::Text udcname13{this, "udcname13", 20};        // user field 13 (自定欄位)
    db::Text udcname14{this, "udcname14", 20};        // user field 14 (自定欄位)
    db::Text udcname15{this, "udcname15", 20};        // user field 15 (自定欄位)
    db::Number unitgw{this, "unitgw", 14, 4};         // unit gross weight (單位毛重)
    db::Text ugwexpress{this, "ugwexpress", 50};      // the formula that gave `unitgw` (計算式)
    db::Number limitprice{this, "limitprice", 14, 4}; // lowest deal price (最低成交價)
    db::Text udcname16{this, "udcname16", 20};        // user field 16
    db::Text udcname17{this, "udcname17", 20};        // user field 17
    db::Text udcname18{this, "udcname18", 20};        // user field 18
    db::Text udcname19{this, "udcname19", 20};        // user field 19
    db::Text udcname20{this, "udcname20", 20};        // user field 20
    db::Text udcname21{this, "udcname21", 20};        // user field 21
    db::Text udcname22{this, "udcname22", 20};        // user field 22
    db::Text udcname23{this, "udcname23", 20};        // user field 23
    db::Text udcname24{this, "udcname24", 20};        // user field 24
    db::Text udcname25{this, "udcname25", 20};        // user field 25
    db::Text udcname26{this, "udcname26", 20};        // user field 26
    db::Text udcname27{this, "udcname27", 20};        // user field 27
    db::Text udcname28{this, "udcname28", 20};        // user field 28
    db::Text udcname29{this, "udcname29", 20};        // user field 29
    db::Text udcname30{this, "udcname30", 20};        // user field 30
    db::Text mgoodno{this, "mgoodno", 20};            // raw material (原料代號), in goods
    db::Number scqty{this, "scqty", 13, 3};           // unused
    db::Number uniqty{this, "uniqty", 13, 3};         // unused
    db::Number mpqty{this, "mpqty", 13, 3};           // unused

    db::Tag goodn{this, "goodn", {goodno}};
    db::Tag goodna{this, "goodna", {goodname}};
    db::Tag goodbc{this, "goodbc", {gbarcode}};
    db::Tag bySpec{this, "by_spec", db::Private, {spec}};
    db::Tag bySupno{this, "by_supno", db::Private, {supno}};
    db::Tag bySgoodno{this, "by_sgoodno", db::Private, {sgoodno}};
};
extern const Goods goods;
extern const db::View goods_sv;
/// Through this a purchase or sales line creates an item on the spot.
extern const db::View goods_uv;

/// A warehouse (庫別).
struct Stock : db::Table {
    Stock() : Table("stock") {}

    db::Text stno{this, "stno", 10};     // code (庫別代號)
    db::Text stname{this, "stname", 20}; // name (庫別名稱)

    db::Tag stockn{this, "stockn", {stno}};
};
extern const Stock stock;
extern const db::View stock_v;
extern const db::View stock_sv;

/// The stock of one item in one warehouse (分倉庫存). An item's rows add up to goods.quantity.
struct Dgoods : db::Table {
    Dgoods() : Table("dgoods") {}

    db::Text stno{this, "stno", 10};              // the warehouse; blank for documents without one
    db::Text goodno{this, "goodno", 20};          // the item
    db::Number quantity{this, "quantity", 13, 3}; // may be negative

    db::Tag dgoodsg{this, "dgoodsg", {stno, goodno}};
    db::Tag dgoodsn{this, "dgoodsn", {goodno}};
};
extern const Dgoods dgoods;

/// Unused: the categories of goods are in eg::gkind_eg.
struct Kind : db::Table {
    Kind() : Table("kind") {}

    db::Text kindno{this, "kindno", 25};       // name
    db::Number line_no{this, "line_no", 5, 1}; // place in the list
    db::Text cname1{this, "cname1", 20};       // caption 1
    db::Text cname2{this, "cname2", 20};       // caption 2
    db::Text cname3{this, "cname3", 20};       // caption 3
    db::Text cname4{this, "cname4", 20};       // caption 4
    db::Text cname5{this, "cname5", 20};       // caption 5
    db::Text cname6{this, "cname6", 20};       // caption 6
    db::Text cname7{this, "cname7", 20};       // caption 7
    db::Text cname8{this, "cname8", 20};       // caption 8
    db::Text cname9{this, "cname9", 20};       // caption 9
    db::Text cname10{this, "cname10", 20};     // caption 10
    db::Text cname11{this, "cname11", 20};     // caption 11
    db::Text cname12{this, "cname12", 20};     // caption 12
    db::Text cname13{this, "cname13", 20};     // caption 13
    db::Text cname14{this, "cname14", 20};     // caption 14
    db::Text cname15{this, "cname15", 20};     // caption 15
    db::Text cfun1{this, "cfun1", 150};        // formula 1
    db::Text cfun2{this, "cfun2", 150};        // formula 2
    db::Text cfun3{this, "cfun3", 150};        // formula 3
    db::Text cfun4{this, "cfun4", 150};        // formula 4
    db::Text cfun5{this, "cfun5", 150};        // formula 5
    db::Text cfun6{this, "cfun6", 150};        // formula 6
    db::Text cfun7{this, "cfun7", 150};        // formula 7
    db::Text cfun8{this, "cfun8", 150};        // formula 8
    db::Text cfun9{this, "cfun9", 150};        // formula 9
    db::Text cfun10{this, "cfun10", 150};      // formula 10
    db::Text cfun11{this, "cfun11", 150};      // formula 11
    db::Text cfun12{this, "cfun12", 150};      // formula 12
    db::Text cfun13{this, "cfun13", 150};      // formula 13
    db::Text cfun14{this, "cfun14", 150};      // formula 14
    db::Text cfun15{this, "cfun15", 150};      // formula 15
};
extern const Kind kind;

} // namespace st
