/*
 * Builds the message and bulletin tables, then the views over them; a table must come first
 * because its views' initialisers use its columns.
 */
#include "data/cr/messages.h"

#include "data/cr/open.h"
#include "data/early.h"

namespace cr {

MADE_EARLY const Svevent svevent;
MADE_EARLY const db::View svevent_sv{
    .name = "svevent_sv",
    .table = svevent,
    .filter = db::startingAt(svevent.tradeno),
    .order = {svevent.tradeno},
};
// Times compare as text, so within a day 09:30 comes before 09:30:15.
MADE_EARLY const db::View svevent_tv{
    .name = "svevent_tv",
    .table = svevent,
    .filter = [](const db::Arguments&) { return stillOpen(svevent.clsmark); },
    .order = {svevent.tradedate, svevent.tradetime},
};

MADE_EARLY const CrPubmsg cr_pubmsg;
MADE_EARLY const db::View pubmsg_v{
    .name = "pubmsg_v",
    .table = cr_pubmsg,
    .order = {cr_pubmsg.pubdate},
    .keys = {cr_pubmsg.pkno},
};

} // namespace cr
