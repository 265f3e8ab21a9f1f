// Who may log in, and what each of them may do while rights control is on.
#pragma once

#include "platform/db/view.h"

namespace eg {

/// What is typed or stored beyond these widths does not count at the login.
constexpr int loginCodeWidth = 10;
constexpr int passwordWidth = 15;

/// A user.
struct Usermark : db::Table {
    Usermark() : Table("usermark") {}

    db::Text logno{this, "logno", 20};        // code (使用識別碼); the login reads its first 10 characters
    db::Text logname{this, "logname", 20};    // name (名稱)
    db::Text logid{this, "logid", 128};       // Argon2id digest of the password; blank for no password
    db::Text deptno{this, "deptno", 10};      // department (部門), free text
    db::Text logname2{this, "logname2", 20};  // a further name; only printed
    db::Text logname3{this, "logname3", 20};  // a further name; only printed
    db::Text logname4{this, "logname4", 20};  // a further name; only printed
    db::Text logname5{this, "logname5", 20};  // a further name; only printed
    db::Text rem{this, "rem", 120};           // remarks (備註)
    db::Text address{this, "address", 40};    // address (地址)
    db::Text tel{this, "tel", 15};            // telephone (連絡電話)
    db::Text flono{this, "flono", 2};         // unused
    db::Number costmark{this, "costmark", 1}; // 1 when the user may see costs (顯示成本)
    db::Number umark1{this, "umark1", 1};     // unused
    db::Number umark2{this, "umark2", 1};     // unused
    db::Number umark3{this, "umark3", 1};     // unused
    db::Text telidno{this, "telidno", 10};    // telephone extension (分機號碼)

    db::Tag byLogno{this, "by_logno", db::Private, {logno}};
};
extern const Usermark usermark;
extern const db::View usermark_v;
extern const db::View usermark_sv;

/// The rights of one user to one menu function.
struct Useritem : db::Table {
    Useritem() : Table("useritem") {}

    db::Text logno{this, "logno", 20};      // the user
    db::Text logid{this, "logid", 128};     // left blank
    db::Text funno{this, "funno", 5};       // the function's menu column and row: "07-03"
    db::Text funname{this, "funname", 30};  // the function's name
    db::Logical ok0{this, "ok0"};           // may open (可用)
    db::Logical ok1{this, "ok1"};           // may add (新增); on a print screen, print
    db::Logical ok2{this, "ok2"};           // may search (查詢); on a print screen, preview
    db::Logical ok3{this, "ok3"};           // may edit (修改); on a print screen, write a file
    db::Logical ok4{this, "ok4"};           // may delete (刪除); on a print screen, set up the printer
    db::Logical ok5{this, "ok5"};           // may print (列印); on a print screen, export data
    db::Logical ok6{this, "ok6"};           // may adjust (調整)
    db::Logical ok7{this, "ok7"};           // spare (預1)
    db::Logical ok8{this, "ok8"};           // spare (預2)
    db::Logical ok9{this, "ok9"};           // spare (預3)
    db::Text usright{this, "usright", 10};  // ok0 to ok9 as a string of '1' and '0'
    db::Number menucol{this, "menucol", 2}; // menu column; never read
    db::Number menurow{this, "menurow", 2}; // menu row; never read
    db::Text rem{this, "rem", 25};          // remark (特別說明)

    db::Tag byLognoFunno{this, "by_logno_funno", db::Private, {logno, funno}};
};
extern const Useritem useritem;
/// Argument: the user's code.
extern const db::View useritem_v;

} // namespace eg
