// The two rows that follow a contract's header: the project record `enge`, which the rest of the system reads, and the
// case of the accounting side. Each is made when it is missing, and keeps the fields that are not the contract's.
#pragma once

#include "platform/db/database.h"

namespace contract {

/// Whether the contract's total fits the record's narrower fields.
bool projectRecordHolds(const db::Row& header);
void writeProjectRecord(db::Transaction& transaction, const db::Row& header);
void removeProjectRecord(db::Transaction& transaction, const db::Row& header);

/// Does nothing unless the settings link contracts to cases.
void writeCase(db::Transaction& transaction, const db::Row& header);

} // namespace contract
