// Customer cases (客戶案件) and their progress. No catalogue lists these tables: a window that reads one makes it when
// it is missing.
#pragma once

#include "platform/db/view.h"

namespace eg {

/// A case that is being negotiated with a customer.
struct Ctmcase : db::Table {
    Ctmcase() : Table("ctmcase") {}

    db::Text bookno{this, "bookno", 10}; // code (案件代號)
    db::Text ctmno{this, "ctmno", 10};   // the customer, in st::ctm
    db::Text engeno{this, "engeno", 10}; // the project, in enge

    db::Tag ctmcasen{this, "ctmcasen", {bookno}};
};
extern const Ctmcase ctmcase;

/// A step in the progress of a case.
struct Ctmhist : db::Table {
    Ctmhist() : Table("ctmhist") {}

    db::Text bookno{this, "bookno", 10}; // the case
    db::Date recdate{this, "recdate"};   // date of the talk (洽談日期)
    db::Text ctmno{this, "ctmno", 10};   // as in the case
    db::Text engeno{this, "engeno", 10}; // as in the case
    db::Memo dmemo{this, "dmemo"};       // what was said

    db::Tag ctmhistn{this, "ctmhistn", {bookno}};
};
extern const Ctmhist ctmhist;

} // namespace eg
