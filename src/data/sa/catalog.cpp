/*
 * Lists the staff database's tables and views in one catalog that callers share by reference.
 */
#include "data/sa/catalog.h"

#include "data/sa/counters.h"
#include "data/sa/employees.h"
#include "data/sa/wages.h"

namespace sa {

const db::Catalog& catalog() {
    // Initialised once, even when several threads make the first call together.
    static const db::Catalog all{
        .name = "sa",
        .tables = {&saseqno, &worktype, &qty, &qtitem, &sales},
        .views = {&worktype_sv, &worktype_v, &qty_sv, &qty_v, &qtitem_sv, &qtitem_v, &sales_sv},
    };
    return all;
}

} // namespace sa
