/*
 * Defines the two cheque registers and, for each, a view that starts at a given number and one
 * that picks the cheques of a single document.
 */
#include "data/ck/cheques.h"

#include "data/early.h"

namespace ck {

MADE_EARLY const Checkin checkin;
MADE_EARLY const db::View checkin_sv{
    .name = "checkin_sv",
    .table = checkin,
    .filter = db::startingAt(checkin.cashino),
    .order = {checkin.checkno},
};
// One receipt can bring several cheques, so a row is identified by both numbers together.
MADE_EARLY const db::View checkisv_v{
    .name = "checkisv_v",
    .table = checkin,
    .filter = db::belongingTo(checkin.cashino),
    .order = {checkin.cashino},
    .keys = {checkin.cashino, checkin.checkno},
};

MADE_EARLY const Checkout checkout;
MADE_EARLY const db::View checkout_sv{
    .name = "checkout_sv",
    .table = checkout,
    .filter = db::startingAt(checkout.checkno),
    .order = {checkout.checkno},
};
MADE_EARLY const db::View checkout_v{
    .name = "checkout_v",
    .table = checkout,
    .filter = db::belongingTo(checkout.cashino),
    .order = {checkout.cashino, checkout.checkno},
    .keys = {checkout.cashino, checkout.checkno},
};

} // namespace ck
