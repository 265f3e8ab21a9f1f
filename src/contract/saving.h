// The transactions that store and delete a contract. They open no window.
//
// Of two workstations that save one contract the later wins, whole, so that its totals are always those of its lines.
// Only what bills and receipts keep on it stays as it is stored: they may have moved it while the contract was edited.
#pragma once

#include "contract/contract.h"
#include "runtime/outcome.h"

namespace contract {

/// Tidies the contract up, draws the number of a new one, and writes it with its project record and, where the
/// settings link them, its case. When it is done, the buffers hold what is stored.
[[nodiscard]] rt::Outcome save(Contract& contract);

/// With its lines, sub-lines, instalments and project record. Its case, bills and receipts stay.
[[nodiscard]] rt::Outcome erase(const db::Row& header);

} // namespace contract
