// The codes of new customers and goods: drawn from a counter, typed, or numbered within a group.
#pragma once

#include "platform/db/schema.h"
#include "runtime/settings.h"

namespace masterdata {

struct CodeNumbering {
    rt::Setting mode;        ///< '0' serial (流水號), '2' by group (群組輸入), else typed (自行輸入)
    rt::Setting prefix;      ///< the first character of a serial code
    rt::Setting groupDigits; ///< the length of the serial behind a group's head
    const db::Text& key;
    const db::Text& counter;
    const db::Text& groupHead;
    const db::Text& groupSerial;

    bool isSerial() const { return mode.is('0'); }
    /// What the counter would give next; the save may give a later code.
    QString peek() const;
    /// The code under which a new record is saved: the next serial one, the next of group AB for a typed "?AB", or
    /// else the typed one. A drawn code is never one that is stored. Throws Error, and then no counter has moved.
    QString take(const QString& typed) const;
};

extern const CodeNumbering customerCodes;
extern const CodeNumbering goodsCodes;

} // namespace masterdata
