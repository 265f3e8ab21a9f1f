// Engineering inquiries (工程詢價). No catalogue lists these tables: a window that reads one makes it when it is
// missing.
#pragma once

#include "platform/db/view.h"

namespace eg {

/// The header of an inquiry.
struct Egsquot : db::Table {
    Egsquot() : Table("egsquot") {}

    db::Text tradeno{this, "tradeno", 10}; // number (詢價單號)
    db::Date datadate{this, "datadate"};   // date filed (建檔日期)
    db::Date rcdate{this, "rcdate"};       // last day for quotes (收件止日)
    db::Text engeno{this, "engeno", 10};   // the project, in cont1

    db::Tag egsquotn{this, "egsquotn", {tradeno}};
};
extern const Egsquot egsquot;
extern const db::View egsquot_sv;

} // namespace eg
