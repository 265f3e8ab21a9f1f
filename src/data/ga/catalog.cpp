/*
 * Gathers the tables and views of one database into a single catalog, built on the first call and
 * shared by later ones.
 */
#include "data/ga/catalog.h"

#include "data/ga/cases.h"
#include "data/ga/departments.h"

namespace ga {

const db::Catalog& catalog() {
    static const db::Catalog all{
        .name = "ga",
        .tables = {&dept, &case_},
        .views = {&dept_v, &dept_sv},
    };
    return all;
}

} // namespace ga
