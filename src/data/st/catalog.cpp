/*
 * Gathers the addresses of the st tables and views into one catalog and hands out a reference to
 * it. The counters, dgoods and kind are listed as tables only, with no view.
 */
#include "data/st/catalog.h"

#include "data/st/counters.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "data/st/purchases.h"
#include "data/st/references.h"
#include "data/st/sales.h"
#include "data/st/suppliers.h"

namespace st {

const db::Catalog& catalog() {
    // Built once, on the first call, then shared by every caller. A new table or view stays out of
    // the catalog until its address is added here.
    static const db::Catalog all{
        .name = "st",
        .tables = {&goods,  &ctmkind, &tkind,    &sup,     &ctm,     &baseqno,  &kind,    &addr,   &phmst,
                   &phrase, &ctmkseq, &goodkseq, &stseqno, &dgoods,  &cashotra, &cashout, &iseqno, &ipitem,
                   &inp,    &stock,   &oseqno,   &cashin,  &cashtra, &opitem,   &outp},
        .views = {&ctmkind_v, &tkind_v,   &goods_sv,  &sup_sv,   &ctm_sv,    &addr_sv,    &phmst_v,  &phrase_sv,
                  &phrase_v,  &inp_v,     &inp_sv,    &ipitem_v, &cashout_v, &cashotra_v, &stock_v,  &cashout_sv,
                  &cashin_v,  &cashtra_v, &cashin_sv, &outp_v,   &opitem_v,  &outp_sv,    &stock_sv, &goods_uv},
    };
    return all;
}

} // namespace st
