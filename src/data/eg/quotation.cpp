/*
 * Defines the quotation tables and their views, from header through work lines to materials,
 * linked by quotno and then pkno.
 */
#include "data/eg/quotation.h"

#include "data/early.h"

namespace eg {

MADE_EARLY const Quot quot;
// Has no filter, so it covers every quotation.
MADE_EARLY const db::View quot_v{
    .name = "quot_v",
    .table = quot,
    .order = {quot.quotno},
    .keys = {quot.quotno},
};
MADE_EARLY const db::View quot_sv{
    .name = "quot_sv",
    .table = quot,
    .filter = db::startingAt(quot.quotno),
    .order = {quot.quotno},
};

MADE_EARLY const Qitem qitem;
MADE_EARLY const db::View qitem_v{
    .name = "qitem_v",
    .table = qitem,
    .filter = db::belongingTo(qitem.quotno),
    .order = {qitem.quotno, qitem.sortno},
    .keys = {qitem.quotno, qitem.pkno},
    .lineNumber = &qitem.sortno,
};

MADE_EARLY const Qitemi qitemi;
MADE_EARLY const db::View qitemi_v{
    .name = "qitemi_v",
    .table = qitemi,
    .filter = db::belongingTo(qitemi.quotno),
    .order = {qitemi.quotno, qitemi.pkno, qitemi.line_no},
    .keys = {qitemi.quotno, qitemi.pkno, qitemi.line_no},
    .lineNumber = &qitemi.line_no,
    .lineGroup = &qitemi.pkno,
};

} // namespace eg
