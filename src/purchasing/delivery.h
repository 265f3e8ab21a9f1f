// The delivery places of customers (指送地點), to which a purchase's goods may go straight. No screen keeps them yet:
// the table is made, empty, where it is missing.
#pragma once

#include "platform/db/schema.h"

namespace purchasing {

/// A customer's delivery place.
struct Ctmaddri : db::Table {
    Ctmaddri() : Table("ctmaddri") {}
    db::Text ctmno{this, "ctmno", 10};
    db::Text addrno{this, "addrno", 10};
    db::Text addresss{this, "addresss", 50};
    db::Text rctmname{this, "rctmname", 40};
    db::Text attention{this, "attention", 20};
    db::Text tel1{this, "tel1", 20};
    db::Text fax1{this, "fax1", 20};
};
extern const Ctmaddri ctmaddri;

} // namespace purchasing
