/*
 * Defines the reference lists and their views, each table ahead of the views whose initializers
 * use its fields.
 */
#include "data/st/references.h"

#include "data/early.h"

namespace st {

MADE_EARLY const Tkind tkind;
MADE_EARLY const db::View tkind_v{
    .name = "tkind_v",
    .table = tkind,
    .order = {tkind.tkindno},
    .keys = {tkind.tkindno},
};

MADE_EARLY const Phmst phmst;
MADE_EARLY const db::View phmst_v{
    .name = "phmst_v",
    .table = phmst,
    .order = {phmst.phmstno},
    .keys = {phmst.phmstno},
};

MADE_EARLY const Phrase phrase;
// Sorted by text but keyed by serial, since two phrases may share a text. Serials are counted per
// group, so pkno 3 can occur in several groups and phmstno must accompany it.
MADE_EARLY const db::View phrase_v{
    .name = "phrase_v",
    .table = phrase,
    .filter = db::belongingTo(phrase.phmstno),
    .order = {phrase.phrasename},
    .keys = {phrase.phmstno, phrase.pkno},
};
MADE_EARLY const db::View phrase_sv{
    .name = "phrase_sv",
    .table = phrase,
    .order = {phrase.phrasename},
};

MADE_EARLY const Addr addr;
MADE_EARLY const db::View addr_sv{
    .name = "addr_sv",
    .table = addr,
    .order = {addr.serno},
};

} // namespace st
