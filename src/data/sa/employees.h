// Employees (員工). Their codes are a list of their own, not those of the salespersons in eg::egsales.
#pragma once

#include "platform/db/view.h"

namespace sa {

/// An employee.
struct Sales : db::Table {
    Sales() : Table("sales") {}

    db::Text salesno{this, "salesno", 10};       // code (員工代號)
    db::Text salesname{this, "salesname", 10};   // name (員工名稱)
    db::Text tel{this, "tel", 20};               // telephone (電話)
    db::Text mobtel{this, "mobtel", 20};         // mobile (手機)
    db::Text saddr{this, "saddr", 60};           // address (地址)
    db::Date startdate{this, "startdate"};       // date of joining (到職日期)
    db::Text emptype{this, "emptype", 30};       // kind of employment (聘用方式)
    db::Memo rem{this, "rem"};                   // job description (職務說明)
    db::Date leftdate{this, "leftdate"};         // date of leaving (離職日期)
    db::Text photopath{this, "photopath", 40};   // path of the picture
    db::Integer noshow{this, "noshow"};          // 1 when 不顯示 is ticked; it hides nothing
    db::Text skindno{this, "skindno", 10};       // unused
    db::Text esalesname{this, "esalesname", 40}; // English name (英文名稱)
    db::Text idno{this, "idno", 10};             // national identity number (身分證號)

    db::Tag salesn{this, "salesn", {salesno}};
};
extern const Sales sales;
extern const db::View sales_sv;

} // namespace sa
