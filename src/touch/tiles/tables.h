// The shop's goods, customers and paired promotions, and the open sale, as the sales tiles read and write them.
//
// None of these tables lies in the firm's six databases: a point of sale brings its own data, in which the goods and
// customer masters carry the fields the tiles need (weighing, tax, dealer prices, dated prices). Each master exists
// under its local name and its server name, and a host in server mode reads the server twin with the same selection.
#pragma once

#include "touch/ordering/tables.h"

namespace touch::tiles {

/// The goods master of the shop: `goods`, or `st_goods` on the server.
struct Goods : db::Table {
    explicit Goods(const char* name) : Table(name) {}
    db::Text goodno{this, "goodno", 20};
    db::Text goodname{this, "goodname", 40};
    db::Text spec{this, "spec", 40};
    db::Text unit{this, "unit", 4};
    db::Text kindno{this, "kindno", 10};
    db::Number quantity{this, "quantity", 13, 3}; // stock on hand
    db::Number safeqty{this, "safeqty", 13, 3};
    db::Number listprice{this, "listprice", 14, 4};
    db::Number listprice1{this, "listprice1", 14, 4}; // dealer prices by level
    db::Number listprice2{this, "listprice2", 14, 4};
    db::Number listprice3{this, "listprice3", 14, 4};
    db::Number listprice4{this, "listprice4", 14, 4};
    db::Number listprice5{this, "listprice5", 14, 4};
    db::Number listprice6{this, "listprice6", 14, 4};
    db::Number listprice7{this, "listprice7", 14, 4};
    db::Number listprice8{this, "listprice8", 14, 4};
    db::Number listprice9{this, "listprice9", 14, 4};
    db::Number limitprice{this, "limitprice", 14, 4};
    db::Number cost{this, "cost", 14, 4};
    db::Number scost{this, "scost", 14, 4};
    db::Number discrate{this, "discrate", 10, 4}; // percent; 0 = none
    db::Number gw{this, "gw", 8, 3};              // weight, or the tare of its container
    db::Number wgw{this, "wgw", 8, 3};            // tare taken off a reading
    db::Text gbarcode{this, "gbarcode", 25};
    db::Text photopath{this, "photopath", 50};
    db::Integer stopmark{this, "stopmark"}; // 1 = not on sale
    db::Text pgoodno{this, "pgoodno", 20};  // the base goods of a pack
    db::Number pqty{this, "pqty", 13, 3};   // base units in one; 0 counts as 1
    db::Integer notaxmk{this, "notaxmk"};
    db::Integer staxmk{this, "staxmk"};
    db::Number stax{this, "stax", 14, 4}; // special tax per unit
    db::Integer shmark{this, "shmark"};   // 0 = the special tax lies outside the taxable amount
    db::Integer zmark{this, "zmark"};     // zero-rated
    db::Integer bommark{this, "bommark"}; // set goods
    db::Date bpdate{this, "bpdate"};      // dated promotion price `promprice`
    db::Date epdate{this, "epdate"};
    db::Number promprice{this, "promprice", 14, 4};
    db::Date probdate{this, "probdate"}; // dated price `proprice` of the weighing counter
    db::Date proedate{this, "proedate"};
    db::Number proprice{this, "proprice", 14, 4};
    db::Integer weightmk{this, "weightmk"}; // sold by weight
    db::Integer taremk{this, "taremk"};     // ask the tare at each weighing
    db::Integer nodismk{this, "nodismk"};   // may not be discounted
    db::Text wunit{this, "wunit", 4};
    db::Number wgprice{this, "wgprice", 14, 4}; // price per weighing unit
    db::Integer effdays{this, "effdays"};       // days the goods stay valid
    db::Number gdrate1{this, "gdrate1", 10, 4}; // commission rates
    db::Number gdrate2{this, "gdrate2", 10, 4};
    db::Number gdrate3{this, "gdrate3", 10, 4};
    db::Number gdrate4{this, "gdrate4", 10, 4};
    db::Number gdrate5{this, "gdrate5", 10, 4};
    db::Integer peoplemk{this, "peoplemk"};       // a ticket that asks a people count
    db::Number tunitqty{this, "tunitqty", 13, 3}; // minutes in one unit of timed goods
    db::Integer pointtype{this, "pointtype"};     // 1 none, 2 earns, 3 redeems
    db::Number pointqty{this, "pointqty", 13, 3};
    db::Integer repeat{this, "repeat"}; // warn when bought again the same day
    db::Integer cobmk{this, "cobmk"};   // a set made of components, expanded on the sale
    db::Integer pgmark{this, "pgmark"}; // marked goods: the host's own action follows
    db::Integer prmark{this, "prmark"}; // process goods
    db::Text unitp{this, "unitp", 10};  // rental unit
    // Quantity price tiers: up to `maxqty<n>` the unit price is `mprice<n>`.
    db::Number maxqty1{this, "maxqty1", 13, 3};
    db::Number maxqty2{this, "maxqty2", 13, 3};
    db::Number maxqty3{this, "maxqty3", 13, 3};
    db::Number maxqty4{this, "maxqty4", 13, 3};
    db::Number maxqty5{this, "maxqty5", 13, 3};
    db::Number maxqty6{this, "maxqty6", 13, 3};
    db::Number maxqty7{this, "maxqty7", 13, 3};
    db::Number maxqty8{this, "maxqty8", 13, 3};
    db::Number maxqty9{this, "maxqty9", 13, 3};
    db::Number maxqty10{this, "maxqty10", 13, 3};
    db::Number mprice1{this, "mprice1", 14, 4};
    db::Number mprice2{this, "mprice2", 14, 4};
    db::Number mprice3{this, "mprice3", 14, 4};
    db::Number mprice4{this, "mprice4", 14, 4};
    db::Number mprice5{this, "mprice5", 14, 4};
    db::Number mprice6{this, "mprice6", 14, 4};
    db::Number mprice7{this, "mprice7", 14, 4};
    db::Number mprice8{this, "mprice8", 14, 4};
    db::Number mprice9{this, "mprice9", 14, 4};
    db::Number mprice10{this, "mprice10", 14, 4};
};

/// Customers: `ctm`, or `st_ctm` on the server. `outside` is the dealer level.
struct Customers : db::Table {
    explicit Customers(const char* name) : Table(name) {}
    db::Text ctmno{this, "ctmno", 10};
    db::Text ctmname{this, "ctmname", 50};
    db::Integer outside{this, "outside"};
    db::Number discrate{this, "discrate", 10, 4};
    db::Text attention{this, "attention", 30};
    db::Text mobtel{this, "mobtel", 20};
    db::Date enddate{this, "enddate"};
    db::Number prepay{this, "prepay", 14, 4};
    db::Text photo01{this, "photo01", 50};
    db::Text vipno{this, "vipno", 20};
};

/// A stop of sale from `besdate` to `eesdate`, unless `gmark` 1 has put the goods back on sale.
struct StopSales : db::Table {
    explicit StopSales(const char* name) : Table(name) {}
    db::Text goodno{this, "goodno", 20};
    db::Integer gmark{this, "gmark"};
    db::Date besdate{this, "besdate"};
    db::Date eesdate{this, "eesdate"};
};

/// A customer's own price of a goods, valid to `edate` (blank: no end).
struct CustomerPrices : db::Table {
    explicit CustomerPrices(const char* name) : Table(name) {}
    db::Text goodno{this, "goodno", 20};
    db::Text ctmno{this, "ctmno", 10};
    db::Number saleprice{this, "saleprice", 14, 4};
    db::Date edate{this, "edate"};
};

/// The saved sales lines, for the latest price a customer paid and the same-day check.
struct SavedLines : db::Table {
    explicit SavedLines(const char* name) : Table(name) {}
    db::Text goodno{this, "goodno", 20};
    db::Text ctmno{this, "ctmno", 10};
    db::Date tradedate{this, "tradedate"};
    db::Number saleprice{this, "saleprice", 14, 4};
};

/// Sets (`bom`, by the set's goods code) and their components (`bitem`).
struct SetHeads : db::Table {
    explicit SetHeads(const char* name) : Table(name) {}
    db::Text prodno{this, "prodno", 20};
};
struct SetComponents : db::Table {
    explicit SetComponents(const char* name) : Table(name) {}
    db::Text prodno{this, "prodno", 20};
    db::Number line_no{this, "line_no", 5, 1};
    db::Text goodno{this, "goodno", 20};
    db::Number bomqty{this, "bomqty", 13, 3};
};

/// The process steps of a process goods (`prbitem`) and the processes by code (`makei`).
struct ProcessSteps : db::Table {
    explicit ProcessSteps(const char* name = "prbitem") : Table(name) {}
    db::Text goodno{this, "goodno", 20};
    db::Integer pkno{this, "pkno"};
    db::Text mkno{this, "mkno", 10};
    db::Text mkspec{this, "mkspec", 250};
};
struct Processes : db::Table {
    Processes() : Table("makei") {}
    db::Text mkno{this, "mkno", 10};
    db::Text mkname{this, "mkname", 40};
};
/// Paired promotions, and a goods' timed (`promotion1`) and quantity promotions (`promotion2`: `tradeqty2` of
/// `goodno2` for every `tradeqty` bought), as the host keeps them.
using host::PairedPromotion;
using GoodsPromotion = host::Promotion;
/// The open sale.
using host::opitem_v;
using host::outp_v;

namespace shop {
extern const Twin<SetHeads> bom;
extern const Twin<GoodsPromotion> promotion1;
extern const Twin<GoodsPromotion> promotion2;
/// The server's quantity price tiers, by goods code: the tier fields of `st_goods` in a table of their own.
extern const Goods tiers;
extern const Twin<SetComponents> bitem;
extern const Twin<Goods> goods;
extern const Twin<Customers> ctm;
extern const Twin<StopSales> endsales;
extern const Twin<CustomerPrices> cgitem;
extern const Twin<SavedLines> opitem;
extern const PairedPromotion promo;
extern const ProcessSteps prbitem;
extern const Processes makei;
/// Every table above, local and server.
std::vector<const db::Table*> all();
} // namespace shop

/// The step form's work table: the steps of one goods with their process names, and what the form marks.
struct StepChoice : ProcessSteps {
    StepChoice() : ProcessSteps("stepchoice") {}
    db::Text mkname{this, "mkname", 40};
    db::Integer chomk{this, "chomk"}; // 1 = chosen
    db::Number saleprice{this, "saleprice", 14, 4};
    db::Text mkspec2{this, "mkspec2", 250};
    db::Text pklist2{this, "pklist2", 250};
    db::Text pklist3{this, "pklist3", 250};
};
extern const StepChoice stepChoice;

} // namespace touch::tiles
