// Suppliers (廠商).
#pragma once

#include "platform/db/view.h"

namespace st {

/// A supplier.
struct Sup : db::Table {
    Sup() : Table("sup") {}

    db::Text supno{this, "supno", 10};            // code (廠商代號)
    db::Text supname{this, "supname", 50};        // name (廠商名稱)
    db::Text shortname{this, "shortname", 10};    // short name (簡稱)
    db::Text tel1{this, "tel1", 20};              // telephone (電話)
    db::Text tel2{this, "tel2", 20};              // second telephone
    db::Text fax1{this, "fax1", 20};              // fax (傳真)
    db::Text fax2{this, "fax2", 20};              // second fax
    db::Text mobtel{this, "mobtel", 20};          // mobile (行動)
    db::Text email{this, "email", 50};            // e-mail
    db::Text addresss{this, "addresss", 50};      // factory address (工廠地址)
    db::Text addressc{this, "addressc", 50};      // company address (公司地址)
    db::Text addressr{this, "addressr", 50};      // invoice address (發票地址)
    db::Text attention{this, "attention", 20};    // contact person (聯絡人)
    db::Text attention2{this, "attention2", 20};  // unused
    db::Text attention3{this, "attention3", 20};  // unused
    db::Text attention4{this, "attention4", 20};  // unused
    db::Text president{this, "president", 20};    // responsible person (負責人)
    db::Text payment{this, "payment", 40};        // unused
    db::Text idno{this, "idno", 8};               // unified business number (統一編號)
    db::Number credit{this, "credit", 10};        // credit limit (信用額度)
    db::Number debt{this, "debt", 14, 3};         // unused
    db::Memo rem{this, "rem"};                    // remarks (備註)
    db::Number initdebt{this, "initdebt", 14, 3}; // unused
    db::Text areano{this, "areano", 10};          // postal code (郵遞區號)
    db::Text salesno{this, "salesno", 10};        // unused
    db::Number paytype{this, "paytype", 1};       // 1 on delivery (貨到), otherwise monthly (月結)
    db::Number payday{this, "payday", 3};         // days of the payment note (天期票)
    db::Number debtday{this, "debtday", 2};       // monthly closing day (結帳日)
    db::Text sterm{this, "sterm", 60};            // unused
    db::Text shipment{this, "shipment", 60};      // unused
    db::Text lcbank{this, "lcbank", 200};         // unused
    db::Text ttbank{this, "ttbank", 200};         // unused
    db::Text mainprd{this, "mainprd", 250};       // unused
    db::Text countryno{this, "countryno", 10};    // country (國家別)
    db::Text for1{this, "for1", 200};             // unused
    db::Text esupname{this, "esupname", 50};      // unused
    db::Text abbrname{this, "abbrname", 10};      // unused
    db::Text addr1{this, "addr1", 30};            // unused
    db::Text addr2{this, "addr2", 30};            // unused
    db::Text addr3{this, "addr3", 30};            // unused
    db::Text addr4{this, "addr4", 30};            // unused
    db::Text curtype{this, "curtype", 3};         // currency (幣別)
    db::Date datadate{this, "datadate"};          // date filed (建檔日期)
    db::Text dts{this, "dts", 12};                // unused
    db::Text rem1{this, "rem1", 50};              // unused
    db::Text rem2{this, "rem2", 50};              // unused
    db::Number prepay{this, "prepay", 14, 4};     // unused
    db::Number discrate{this, "discrate", 10, 4}; // unused
    db::Text udcname1{this, "udcname1", 20};      // unused
    db::Text udcname2{this, "udcname2", 20};      // unused
    db::Text udcname3{this, "udcname3", 20};      // unused
    db::Text udcname4{this, "udcname4", 20};      // unused
    db::Text udcname5{this, "udcname5", 20};      // unused
    db::Number taxmark{this, "taxmark", 1};       // unused
    db::Memo tellist{this, "tellist"};            // further numbers, each with a comma after it; no screen sets it

    db::Tag supn{this, "supn", {supno}};
    db::Tag supid{this, "supid", {idno}};
    db::Tag bySupname{this, "by_supname", db::Private, {supname}};
    db::Tag byTel1{this, "by_tel1", db::Private, {tel1}};
};
extern const Sup sup;
extern const db::View sup_sv;

} // namespace st
