// The departments that quotations, contracts, bills and receipts pick from.
#pragma once

#include "platform/db/view.h"

namespace ga {

/// A department. The department screen copies these from eg::egdept.
struct Dept : db::Table {
    Dept() : Table("dept") {}

    db::Text deptno{this, "deptno", 2};      // code (部門代號)
    db::Text deptname{this, "deptname", 14}; // name (部門名稱)

    db::Tag deptn{this, "deptn", {deptno}};
};
extern const Dept dept;
extern const db::View dept_v;
extern const db::View dept_sv;

} // namespace ga
