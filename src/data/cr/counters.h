// The counters from which messages and to-do items draw their numbers.
#pragma once

#include "platform/db/view.h"

namespace cr {

/// One row, with the last continuous number of each kind: a first character and five digits.
struct Crseqno : db::Table {
    Crseqno() : Table("crseqno") {}

    db::Text sveventno{this, "sveventno", 15}; // messages
    db::Text wkmsgno{this, "wkmsgno", 15};     // to-do items
};
extern const Crseqno crseqno;

/// One row for each day or month in which a message was numbered by its date.
struct Sveseqno : db::Table {
    Sveseqno() : Table("sveseqno") {}

    db::Text seqno{this, "seqno", 10}; // the period, then its last serial

    db::Tag bySeqno{this, "by_seqno", db::Private, {seqno}};
};
extern const Sveseqno sveseqno;

/// One row for each day or month in which a to-do item was numbered by its date.
struct Crwkseqno : db::Table {
    Crwkseqno() : Table("crwkseqno") {}

    db::Text seqno{this, "seqno", 20}; // the period, then its last serial

    db::Tag bySeqno{this, "by_seqno", db::Private, {seqno}};
};
extern const Crwkseqno crwkseqno;

} // namespace cr
