/*
 * Defines the user and rights tables; the views over users run by code, and the one over rights is
 * confined to a single user.
 */
#include "data/eg/users.h"

#include "data/early.h"

namespace eg {

MADE_EARLY const Usermark usermark;
MADE_EARLY const db::View usermark_v{
    .name = "usermark_v",
    .table = usermark,
    .order = {usermark.logno},
    .keys = {usermark.logno},
};
MADE_EARLY const db::View usermark_sv{
    .name = "usermark_sv",
    .table = usermark,
    .filter = db::startingAt(usermark.logno),
    .order = {usermark.logno},
};

MADE_EARLY const Useritem useritem;
// funno is text with zero-padded numbers, so "07-03" sorts before "10-01": by menu column, then by
// row.
MADE_EARLY const db::View useritem_v{
    .name = "useritem_v",
    .table = useritem,
    .filter = db::belongingTo(useritem.logno),
    .order = {useritem.logno, useritem.funno},
    .keys = {useritem.logno, useritem.funno},
};

} // namespace eg
