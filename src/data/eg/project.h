// The register of projects, in which screens look a project code up. Every save of a contract rewrites its
// row.
#pragma once

#include "platform/db/view.h"

namespace eg {

/// A project. Its values are copies of the contract's header.
struct Enge : db::Table {
    Enge() : Table("enge") {}

    db::Text engeno{this, "engeno", 10};            // project code (工程代號)
    db::Text engename{this, "engename", 50};        // project name (工程名稱)
    db::Text address{this, "address", 60};          // site address
    db::Text contact{this, "contact", 10};          // contact person
    db::Text tel1{this, "tel1", 20};                // telephone
    db::Text fax1{this, "fax1", 20};                // fax
    db::Date condate{this, "condate"};              // signing date
    db::Date pcdate{this, "pcdate"};                // unused
    db::Number psuppay{this, "psuppay", 10};        // unused
    db::Number psalpay{this, "psalpay", 10};        // unused
    db::Number ptotcost{this, "ptotcost", 10};      // unused
    db::Number amount{this, "amount", 10};          // contract total with tax, in whole units
    db::Date closedate{this, "closedate"};          // unused
    db::Number fsuppay{this, "fsuppay", 10};        // unused
    db::Number fsalpay{this, "fsalpay", 10};        // unused
    db::Number ftotcost{this, "ftotcost", 10};      // unused
    db::Number prepay{this, "prepay", 10};          // unused
    db::Number getmoney{this, "getmoney", 10};      // unused
    db::Number totget{this, "totget", 10};          // unused
    db::Number unpay{this, "unpay", 10};            // the same as `amount`; receipts do not lower it
    db::Number tprofit{this, "tprofit", 10};        // unused
    db::Number discount{this, "discount", 10};      // unused
    db::Number noshow{this, "noshow", 1};           // unused
    db::Memo rem{this, "rem"};                      // remarks
    db::Number tax{this, "tax", 13, 4};             // tax added
    db::Number cprofit{this, "cprofit", 13, 4};     // unused
    db::Text mobil{this, "mobil", 20};              // unused
    db::Number taxprice{this, "taxprice", 13, 4};   // unused
    db::Integer pauseflag{this, "pauseflag"};       // 1 concluded (成交), 2 cancelled (取消), 3 suspended (暫停)
    db::Integer clsmark{this, "clsmark"};           // 1 when closed (已結案)
    db::Number uamount{this, "uamount", 14, 4};     // contract amount before tax
    db::Integer taxmark{this, "taxmark"};           // 1 tax added (外加), 2 no tax (零稅), 3 tax included (內含)
    db::Text quotno{this, "quotno", 10};            // unused
    db::Text tkindno{this, "tkindno", 10};          // category, cut to this width
    db::Memo prem{this, "prem"};                    // unused
    db::Text salesno{this, "salesno", 10};          // salesperson, in egsales
    db::Text ctmno{this, "ctmno", 10};              // owner, in st::ctm
    db::Text mengeno{this, "mengeno", 10};          // unused
    db::Date clacdate{this, "clacdate"};            // unused
    db::Number poutpay{this, "poutpay", 14, 4};     // unused
    db::Number pcostpay{this, "pcostpay", 14, 4};   // unused
    db::Number costpay{this, "costpay", 14, 4};     // unused
    db::Number foutpay{this, "foutpay", 14, 4};     // unused
    db::Number ftaxprice{this, "ftaxprice", 14, 4}; // unused
    db::Number amount2{this, "amount2", 14, 4};     // unused
    db::Number prepay2{this, "prepay2", 14, 4};     // unused
    db::Number getmoney2{this, "getmoney2", 14, 4}; // unused
    db::Number totget2{this, "totget2", 14, 4};     // unused
    db::Number unpay2{this, "unpay2", 14, 4};       // unused
    db::Number psuppay2{this, "psuppay2", 14, 4};   // unused
    db::Number taxprice2{this, "taxprice2", 14, 4}; // unused
    db::Number fsalpay2{this, "fsalpay2", 14, 4};   // unused
    db::Number costpay2{this, "costpay2", 14, 4};   // unused
    db::Number ftotcost2{this, "ftotcost2", 14, 4}; // unused
    db::Number tprofit2{this, "tprofit2", 14, 4};   // unused
    db::Number tax2{this, "tax2", 14, 4};           // unused
    db::Number cprofit2{this, "cprofit2", 14, 4};   // unused
    db::Number foutpay2{this, "foutpay2", 14, 4};   // unused
    db::Number pelsepay{this, "pelsepay", 14, 4};   // unused
    db::Number felsepay{this, "felsepay", 14, 4};   // unused
    db::Number felsepay2{this, "felsepay2", 14, 4}; // unused
    db::Number ftsuppay{this, "ftsuppay", 14, 4};   // unused
    db::Number ftoutpay{this, "ftoutpay", 14, 4};   // unused
    db::Number ftsuppay2{this, "ftsuppay2", 14, 4}; // unused
    db::Number ftoutpay2{this, "ftoutpay2", 14, 4}; // unused
    db::Number alltamt{this, "alltamt", 14, 4};     // unused
    db::Number alltget{this, "alltget", 14, 4};     // unused
    db::Number alltcost{this, "alltcost", 14, 4};   // unused
    db::Number alltpft{this, "alltpft", 14, 4};     // unused
    db::Number alltax{this, "alltax", 14, 4};       // unused
    db::Number allcpft{this, "allcpft", 14, 4};     // unused
    db::Number caserate{this, "caserate", 10, 4};   // unused
    db::Number supprate{this, "supprate", 10, 4};   // unused
    db::Number salprate{this, "salprate", 10, 4};   // unused
    db::Number outprate{this, "outprate", 10, 4};   // unused
    db::Number costprate{this, "costprate", 10, 4}; // unused
    db::Number elseprate{this, "elseprate", 10, 4}; // unused
    db::Number totprate{this, "totprate", 10, 4};   // unused
    db::Text deptno{this, "deptno", 10};            // department, in ga::dept

    db::Tag enged{this, "enged", {condate}};
    db::Tag engecd{this, "engecd", {closedate}};
    db::Tag engea{this, "engea", {address}};
    db::Tag engem{this, "engem", {engename}};
    db::Tag engen{this, "engen", {engeno}};
};
extern const Enge enge;
extern const db::View enge_sv;

} // namespace eg
