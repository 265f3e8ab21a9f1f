// Customers (客戶), who are also the owners (業主) of quotations and contracts, and their categories.
#pragma once

#include "platform/db/view.h"

namespace st {

/// A customer.
struct Ctm : db::Table {
    Ctm() : Table("ctm") {}

    db::Text ctmno{this, "ctmno", 10};            // code (客戶代號)
    db::Text ctmname{this, "ctmname", 50};        // name (客戶名稱)
    db::Text shortname{this, "shortname", 10};    // short name (簡稱)
    db::Text tel1{this, "tel1", 20};              // telephone (電話)
    db::Text tel2{this, "tel2", 20};              // second telephone
    db::Text fax1{this, "fax1", 20};              // fax (傳真)
    db::Text fax2{this, "fax2", 20};              // second fax
    db::Text mobtel{this, "mobtel", 20};          // mobile (行動)
    db::Text email{this, "email", 50};            // e-mail
    db::Text addresss{this, "addresss", 60};      // delivery address 1 (送貨地址)
    db::Text addresss2{this, "addresss2", 60};    // delivery address 2 (送貨地址)
    db::Text addresss3{this, "addresss3", 60};    // delivery address 3 (送貨地址)
    db::Text addressc{this, "addressc", 60};      // company address (公司地址)
    db::Text addressr{this, "addressr", 60};      // invoice address (發票地址)
    db::Text attention{this, "attention", 30};    // main contact person (聯絡人)
    db::Text attention2{this, "attention2", 30};  // contact person 2
    db::Text attention3{this, "attention3", 30};  // contact person 3
    db::Text attention4{this, "attention4", 30};  // contact person 4
    db::Text attention5{this, "attention5", 30};  // contact person 5
    db::Text attention6{this, "attention6", 30};  // contact person 6
    db::Text attention7{this, "attention7", 30};  // contact person 7
    db::Text attention8{this, "attention8", 30};  // contact person 8
    db::Text attention9{this, "attention9", 30};  // contact person 9
    db::Text attention1{this, "attention1", 30};  // unused
    db::Text president{this, "president", 30};    // responsible person (負責人)
    db::Text payment{this, "payment", 40};        // unused
    db::Number paytype{this, "paytype", 1};       // 1 on delivery (貨到), otherwise monthly (月結)
    db::Number payday{this, "payday", 3};         // days of the payment term (天)
    db::Text idno{this, "idno", 8};               // unified business number (統一編號)
    db::Number debtday{this, "debtday", 2};       // monthly closing day (結帳日)
    db::Number credit{this, "credit", 10};        // credit limit (信用額度)
    db::Number usecredit{this, "usecredit", 10};  // credit in use (使用額度); sales and write-offs keep it
    db::Number debt{this, "debt", 14, 3};         // unused
    db::Memo rem{this, "rem"};                    // remarks (備註)
    db::Number initdebt{this, "initdebt", 14, 3}; // unused
    db::Number discrate{this, "discrate", 10, 4}; // discount in percent (折數)
    db::Text areano{this, "areano", 10};          // postal code (郵遞區號)
    db::Text salesno{this, "salesno", 10};        // salesperson of sales, in eg::egsales; no screen sets it
    db::Number outside{this, "outside", 1};       // dealer level, 0 to 5 (盤商等級)
    db::Text placeno{this, "placeno", 10};        // region (區域別)
    db::Date datadate{this, "datadate"};          // date filed (建檔日期)
    db::Text kindno{this, "kindno", 10};          // unused
    db::Number ctmkindno{this, "ctmkindno", 1};   // unused
    db::Text ectmname{this, "ectmname", 50};      // English name (英文名稱)
    db::Text abbrname{this, "abbrname", 10};      // English short name (英文簡稱)
    db::Text contact1{this, "contact1", 20};      // unused
    db::Text contact2{this, "contact2", 20};      // unused
    db::Text contact3{this, "contact3", 20};      // unused
    db::Text sendtel1{this, "sendtel1", 20};      // unused
    db::Text sendtel2{this, "sendtel2", 20};      // unused
    db::Text sendtel3{this, "sendtel3", 20};      // unused
    db::Text addr1{this, "addr1", 30};            // English address, line 1 (英文地址)
    db::Text addr2{this, "addr2", 30};            // English address, line 2 (英文地址)
    db::Text addr3{this, "addr3", 30};            // English address, line 3 (英文地址)
    db::Text addr4{this, "addr4", 30};            // English address, line 4 (英文地址)
    db::Number basevalue{this, "basevalue", 10};  // unused
    db::Date startdate{this, "startdate"};        // unused
    db::Text curtype{this, "curtype", 3};         // currency (幣別)
    db::Memo tbkname{this, "tbkname"};            // banking information
    db::Text taccount{this, "taccount", 20};      // bank account (帳號)
    db::Text cur_p{this, "cur_p", 3};             // unused
    db::Number prepay{this, "prepay", 14, 4};     // unused
    db::Text dts{this, "dts", 12};                // source (資料來源); only shown
    db::Text website{this, "website", 50};        // web site
    db::Text gradeno{this, "gradeno", 10};        // unused
    db::Text markno{this, "markno", 10};          // unused
    db::Text comeinno{this, "comeinno", 10};      // unused
    db::Number okrate{this, "okrate", 14, 4};     // unused
    db::Text countryno{this, "countryno", 10};    // country (國家別)
    db::Text seqno{this, "seqno", 4};             // unused
    db::Text atel2{this, "atel2", 20};            // telephone of contact 2
    db::Text atel3{this, "atel3", 20};            // telephone of contact 3
    db::Text atel4{this, "atel4", 20};            // telephone of contact 4
    db::Text atel5{this, "atel5", 20};            // telephone of contact 5
    db::Text atel6{this, "atel6", 20};            // telephone of contact 6
    db::Text atel7{this, "atel7", 20};            // telephone of contact 7
    db::Text atel8{this, "atel8", 20};            // telephone of contact 8
    db::Text atel9{this, "atel9", 20};            // telephone of contact 9
    db::Text atel10{this, "atel10", 20};          // unused
    db::Text aemail2{this, "aemail2", 50};        // e-mail of contact 2
    db::Text aemail3{this, "aemail3", 50};        // e-mail of contact 3
    db::Text aemail4{this, "aemail4", 50};        // e-mail of contact 4
    db::Text aemail5{this, "aemail5", 50};        // e-mail of contact 5
    db::Text aemail6{this, "aemail6", 50};        // e-mail of contact 6
    db::Text aemail7{this, "aemail7", 50};        // e-mail of contact 7
    db::Text aemail8{this, "aemail8", 50};        // e-mail of contact 8
    db::Text aemail9{this, "aemail9", 50};        // e-mail of contact 9
    db::Text aemail10{this, "aemail10", 50};      // unused
    db::Number taxmark{this, "taxmark", 1};       // invoice: 1 triplicate (三聯), 2 duplicate (二聯), 3 zero rate
    db::Number ctmtype{this, "ctmtype", 1};       // unused
    db::Date birthdate{this, "birthdate"};        // unused
    db::Number sex{this, "sex", 1};               // unused
    db::Date enddate{this, "enddate"};            // unused
    db::Number smark{this, "smark", 1};           // unused
    db::Text srem{this, "srem", 40};              // unused
    db::Text cidno{this, "cidno", 10};            // unused
    db::Number tax{this, "tax", 10};              // unused
    db::Text ctmkname{this, "ctmkname", 20};      // category (類別): a name from ctmkind
    db::Text udcname1{this, "udcname1", 20};      // user field 1 (自定欄位)
    db::Text udcname2{this, "udcname2", 20};      // user field 2 (自定欄位)
    db::Text udcname3{this, "udcname3", 20};      // user field 3 (自定欄位)
    db::Text udcname4{this, "udcname4", 20};      // user field 4 (自定欄位)
    db::Text udcname5{this, "udcname5", 20};      // user field 5 (自定欄位)
    db::Text photo01{this, "photo01", 50};        // path of picture 1 (照片檔名)
    db::Text photo02{this, "photo02", 50};        // path of picture 2 (照片檔名)
    db::Text photo03{this, "photo03", 50};        // path of picture 3 (照片檔名)
    db::Text photo04{this, "photo04", 50};        // path of picture 4 (照片檔名)
    db::Text ctmnote{this, "ctmnote", 50};        // unused
    db::Text ctmnamer{this, "ctmnamer", 80};      // name on invoices (發票抬頭)
    db::Text ctmnamer2{this, "ctmnamer2", 80};    // unused
    db::Text ctmnamer3{this, "ctmnamer3", 80};    // unused
    db::Text ctmidno{this, "ctmidno", 10};        // business number on invoices (發票統編)
    db::Text ctmidno2{this, "ctmidno2", 10};      // unused
    db::Text ctmidno3{this, "ctmidno3", 10};      // unused
    db::Text sender{this, "sender", 10};          // unused
    db::Text deptno{this, "deptno", 10};          // unused
    db::Number paymday{this, "paymday", 5};       // days to collection (收款天數)
    db::Integer tax3in{this, "tax3in"};           // 1 when 三聯稅內含 is ticked
    db::Text paytrem{this, "paytrem", 20};        // kind of payment (付款種類); blank means 期票
    db::Text salesno2{this, "salesno2", 10};      // salesperson (工程業務), in eg::egsales
    db::Text deptno2{this, "deptno2", 10};        // department (工程部門), in eg::egdept
    db::Date atvdate{this, "atvdate"};            // unused
    db::Memo tellist{this, "tellist"};            // further numbers, each with a comma after it (電話群組)

    db::Tag ctmm{this, "ctmm", {ctmname}};
    db::Tag ctmt{this, "ctmt", {tel1}};
    db::Tag ctmid{this, "ctmid", {idno}};
    db::Tag ctmad{this, "ctmad", {addressc}};
    db::Tag ctmn{this, "ctmn", {ctmno}};
};
extern const Ctm ctm;
extern const db::View ctm_sv;

/// A category of customers (客戶類別). Customers store the name, so renaming it does not reach them.
struct Ctmkind : db::Table {
    Ctmkind() : Table("ctmkind") {}

    db::Number line_no{this, "line_no", 5, 1}; // place in the list (項次)
    db::Text ctmkname{this, "ctmkname", 20};   // name (客戶類別名稱)

    db::Tag ctmkindn{this, "ctmkindn", {line_no}};
};
extern const Ctmkind ctmkind;
extern const db::View ctmkind_v;

} // namespace st
