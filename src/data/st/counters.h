// The counters from which customers, goods and trading documents draw their codes and numbers.
#pragma once

#include "platform/db/view.h"

namespace st {

/// One row, with the last continuous code of each kind: a first character and five digits.
struct Baseqno : db::Table {
    Baseqno() : Table("baseqno") {}

    db::Text ctmseqno{this, "ctmseqno", 10};   // customers
    db::Text supseqno{this, "supseqno", 10};   // unused
    db::Text goodseqno{this, "goodseqno", 20}; // goods
};
extern const Baseqno baseqno;

/// One row, with the last continuous number of each document: a first character and five digits.
struct Stseqno : db::Table {
    Stseqno() : Table("stseqno") {}

    db::Text inpseqno{this, "inpseqno", 10};     // purchases
    db::Text icashseqno{this, "icashseqno", 10}; // payable write-offs
    db::Text outseqno{this, "outseqno", 10};     // sales
    db::Text ocashseqno{this, "ocashseqno", 10}; // receivable write-offs
};
extern const Stseqno stseqno;

/// One row for each day or month in which a purchase was numbered by its date.
struct Iseqno : db::Table {
    Iseqno() : Table("iseqno") {}

    db::Text seqno{this, "seqno", 10}; // the period, then its last serial

    db::Tag bySeqno{this, "by_seqno", db::Private, {seqno}};
};
extern const Iseqno iseqno;

/// One row for each day or month in which a sale was numbered by its date.
struct Oseqno : db::Table {
    Oseqno() : Table("oseqno") {}

    db::Text seqno{this, "seqno", 10}; // the period, then its last serial

    db::Tag bySeqno{this, "by_seqno", db::Private, {seqno}};
};
extern const Oseqno oseqno;

/// One row for each group of customer codes.
struct Ctmkseq : db::Table {
    Ctmkseq() : Table("ctmkseq") {}

    db::Text ckno{this, "ckno", 10};   // the group's prefix
    db::Text seqno{this, "seqno", 10}; // its last serial, whose length the group keeps

    db::Tag ctmkseqn{this, "ctmkseqn", {ckno}};
};
extern const Ctmkseq ctmkseq;

/// One row for each group of goods codes.
struct Goodkseq : db::Table {
    Goodkseq() : Table("goodkseq") {}

    db::Text ckno{this, "ckno", 20};   // the group's prefix
    db::Text seqno{this, "seqno", 20}; // its last serial, whose length the group keeps

    db::Tag goodkseqn{this, "goodkseqn", {ckno}};
};
extern const Goodkseq goodkseq;

} // namespace st
