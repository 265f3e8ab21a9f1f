/*
 * Defines the department table and its two views, both ordered by code.
 */
#include "data/ga/departments.h"

#include "data/early.h"

namespace ga {

MADE_EARLY const Dept dept;
MADE_EARLY const db::View dept_v{
    .name = "dept_v",
    .table = dept,
    .order = {dept.deptno},
    .keys = {dept.deptno},
};
// Takes a starting code as its filter and, unlike dept_v, names no keys.
MADE_EARLY const db::View dept_sv{
    .name = "dept_sv",
    .table = dept,
    .filter = db::startingAt(dept.deptno),
    .order = {dept.deptno},
};

} // namespace ga
