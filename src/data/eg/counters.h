// The counters from which quotations, contracts, bills and receipts draw their numbers.
#pragma once

#include "platform/db/view.h"

namespace eg {

/// One row, with the last continuous number of each kind: a first character and five digits.
struct Egseqno : db::Table {
    Egseqno() : Table("egseqno") {}

    db::Text tradeno{this, "tradeno", 10};       // unused
    db::Text mworkno{this, "mworkno", 10};       // unused
    db::Text inputno{this, "inputno", 10};       // unused
    db::Text prepayno{this, "prepayno", 10};     // unused
    db::Text presalno{this, "presalno", 10};     // unused
    db::Text getdno{this, "getdno", 10};         // bills (請款單號)
    db::Text cashinno{this, "cashinno", 10};     // receipts (沖帳單號)
    db::Text quotno{this, "quotno", 10};         // quotations (估價單號)
    db::Text cont1no{this, "cont1no", 10};       // contracts (合約工程)
    db::Text egbudgetno{this, "egbudgetno", 10}; // unused
    db::Text egsquotno{this, "egsquotno", 10};   // unused
    db::Text egoworkno{this, "egoworkno", 10};   // unused
    db::Text egokchkno{this, "egokchkno", 10};   // unused
    db::Text egcashout{this, "egcashout", 10};   // unused
    db::Text eginpaccno{this, "eginpaccno", 10}; // unused
    db::Text egecashono{this, "egecashono", 10}; // unused
    db::Text egprepno{this, "egprepno", 10};     // unused
    db::Text egcashino{this, "egcashino", 10};   // unused
    db::Text egdebtacno{this, "egdebtacno", 10}; // unused
    db::Text egcashoano{this, "egcashoano", 10}; // unused
    db::Text diaryseqno{this, "diaryseqno", 10}; // unused
    db::Text egcostno{this, "egcostno", 10};     // unused
    db::Text egwkno{this, "egwkno", 10};         // unused
    db::Text smopseqno{this, "smopseqno", 10};   // unused
    db::Text instockno{this, "instockno", 10};   // unused
    db::Text ppseqno{this, "ppseqno", 10};       // unused
    db::Text poseqno{this, "poseqno", 10};       // unused
    db::Text inpseqno{this, "inpseqno", 10};     // unused
    db::Text icashseqno{this, "icashseqno", 10}; // unused
};
extern const Egseqno egseqno;

/// One row for each day or month in which a quotation was numbered by its date.
struct Egqseqno : db::Table {
    Egqseqno() : Table("egqseqno") {}

    db::Text seqno{this, "seqno", 10}; // the period, then its last serial

    db::Tag bySeqno{this, "by_seqno", db::Private, {seqno}};
};
extern const Egqseqno egqseqno;

/// One row for each day or month in which a contract was numbered by its date.
struct Cseqno : db::Table {
    Cseqno() : Table("cseqno") {}

    db::Text seqno{this, "seqno", 10}; // the period, then its last serial

    db::Tag bySeqno{this, "by_seqno", db::Private, {seqno}};
};
extern const Cseqno cseqno;

} // namespace eg
