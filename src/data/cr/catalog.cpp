/*
 * Lists the tables and views of the `cr` database in one catalog, made on the first call and then
 * shared.
 */
#include "data/cr/catalog.h"

#include "data/cr/counters.h"
#include "data/cr/messages.h"
#include "data/cr/todos.h"

namespace cr {

const db::Catalog& catalog() {
    static const db::Catalog all{
        .name = "cr",
        .tables = {&wkmsg, &crwkseqno, &cr_pubmsg, &crseqno, &svevent, &sveseqno},
        .views = {&wkmsg_sv, &wkmsg_tv, &pubmsg_v, &svevent_tv, &svevent_sv},
    };
    return all;
}

} // namespace cr
