/*
 * Lists the tables and views of the `ck` database in a single catalog, which is made on the first
 * call and shared afterwards.
 */
#include "data/ck/catalog.h"

#include "data/ck/banks.h"
#include "data/ck/cheques.h"

namespace ck {

const db::Catalog& catalog() {
    static const db::Catalog all{
        .name = "ck",
        .tables = {&checkout, &bankio, &bkioitem, &account, &tbank, &checkin},
        .views = {&account_sv, &account_v, &checkin_sv, &checkout_sv, &bankio_sv, &bankio_v, &bkioitem_v, &checkisv_v,
                  &tbank_sv, &checkout_v},
    };
    return all;
}

} // namespace ck
