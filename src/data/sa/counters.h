// The counter from which wage sheets draw their numbers.
#pragma once

#include "platform/db/view.h"

namespace sa {

/// One row, with the last continuous number: a first character and five digits.
struct Saseqno : db::Table {
    Saseqno() : Table("saseqno") {}

    db::Text payseqno{this, "payseqno", 10};     // unused
    db::Text wkpayseqno{this, "wkpayseqno", 10}; // unused
    db::Text wkdayseqno{this, "wkdayseqno", 10}; // unused
    db::Text salmvseqno{this, "salmvseqno", 10}; // unused
    db::Text paymvseqno{this, "paymvseqno", 10}; // unused
    db::Text leftseqno{this, "leftseqno", 10};   // unused
    db::Text sabwseqno{this, "sabwseqno", 10};   // unused
    db::Text sabkseqno{this, "sabkseqno", 10};   // unused
    db::Text payexseqno{this, "payexseqno", 10}; // unused
    db::Text qtyseqno{this, "qtyseqno", 10};     // wage sheets (計件單號)
    db::Text intvseqno{this, "intvseqno", 10};   // unused
    db::Text taxseqno{this, "taxseqno", 10};     // unused
    db::Text chkseqno{this, "chkseqno", 10};     // unused
    db::Text twkseqno{this, "twkseqno", 10};     // unused
    db::Text trpnseqno{this, "trpnseqno", 10};   // unused
    db::Text hltseqno{this, "hltseqno", 10};     // unused
    db::Text trckseqno{this, "trckseqno", 10};   // unused
    db::Text riskinseqn{this, "riskinseqn", 10}; // unused
    db::Text jobsseqno{this, "jobsseqno", 10};   // unused
};
extern const Saseqno saseqno;

} // namespace sa
