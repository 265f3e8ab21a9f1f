/*
 * Gathers the tables and views of the engineering database into one catalogue, built on the first
 * call and shared by later ones.
 */
#include "data/eg/catalog.h"

#include "data/eg/billing.h"
#include "data/eg/codes.h"
#include "data/eg/contract.h"
#include "data/eg/counters.h"
#include "data/eg/project.h"
#include "data/eg/quotation.h"
#include "data/eg/receipts.h"
#include "data/eg/users.h"
#include "data/eg/workorders.h"

namespace eg {

const db::Catalog& catalog() {
    // A local static is constructed once, even if several threads make the first call together, so
    // callers get a reference to the same object. It holds the addresses of objects defined in
    // other files, not copies; a new table or view joins this catalogue only when its address is
    // added here.
    static const db::Catalog all{
        .name = "eg",
        .tables = {&egdept, &egtkind,  &engtype,  &engdeti,  &engkind, &engunit,   &egsales,  &quot,
                   &qitem,  &qitemi,   &cont1,    &citem,    &citemip, &citemi,    &paysec,   &enge,
                   &debt,   &egseqno,  &gkind_eg, &egcashin, &chitem,  &egcheckin, &debtitem, &egwk,
                   &egwki,  &useritem, &usermark, &egqseqno, &cseqno},
        .views = {&gkind_eg_v, &egdept_v, &egtkind_v, &engtype_v,   &engdeti_v, &engkind_v,  &engunit_v,
                  &egsales_v,  &quot_v,   &qitem_v,   &qitemi_v,    &cont1_v,   &citem_v,    &citemi_v,
                  &citemip_v,  &quot_sv,  &cont1_sv,  &cont1_sv2,   &etype_sv,  &egsales_sv, &egtkind_sv,
                  &ekind_sv,   &edeti_sv, &unit_sv,   &egdept_sv,   &edeti1_sv, &egcashin_v, &egcashin_sv,
                  &debt_sv,    &debt_v,   &chitem_v,  &egcheckin_v, &enge_sv,   &paysec_v,   &paysec_sv,
                  &debtitem_v, &egwki_v,  &egwk_sv,   &egwk_v,      &conta_sv,  &usermark_v, &usermark_sv,
                  &useritem_v},
    };
    return all;
}

} // namespace eg
