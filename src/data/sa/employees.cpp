/*
 * Defines the employee table ahead of the view whose filter and order use its code column.
 */
#include "data/sa/employees.h"

#include "data/early.h"

namespace sa {

MADE_EARLY const Sales sales;
MADE_EARLY const db::View sales_sv{
    .name = "sales_sv",
    .table = sales,
    .filter = db::startingAt(sales.salesno),
    .order = {sales.salesno},
};

} // namespace sa
