/*
 * Defines billing items, bills and bill lines with their views, which list a whole table, start at
 * a given code or stay within one bill.
 */
#include "data/eg/billing.h"

#include "data/early.h"

namespace eg {

MADE_EARLY const Paysec paysec;
MADE_EARLY const db::View paysec_v{
    .name = "paysec_v",
    .table = paysec,
    .order = {paysec.payno},
    .keys = {paysec.payno},
};
MADE_EARLY const db::View paysec_sv{
    .name = "paysec_sv",
    .table = paysec,
    .filter = db::startingAt(paysec.payno),
    .order = {paysec.payno},
};

MADE_EARLY const Debt debt;
MADE_EARLY const db::View debt_v{
    .name = "debt_v",
    .table = debt,
    .order = {debt.debtno},
    .keys = {debt.debtno},
};
MADE_EARLY const db::View debt_sv{
    .name = "debt_sv",
    .table = debt,
    .filter = db::startingAt(debt.debtno),
    .order = {debt.debtno},
};

MADE_EARLY const Debtitem debtitem;
MADE_EARLY const db::View debtitem_v{
    .name = "debtitem_v",
    .table = debtitem,
    .filter = db::belongingTo(debtitem.debtno),
    .order = {debtitem.pkno},
    .keys = {debtitem.debtno, debtitem.pkno},
};

} // namespace eg
