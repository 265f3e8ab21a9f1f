// Compares three accounts of the same work: the clerks' diaries, the engine's record of what was committed, and the
// stored documents.
#pragma once

#include "kinds.h"

namespace stress {

/// The words of each line; clerk/main.cpp describes them.
using Diary = std::vector<QStringList>;
int count(const Diary& diary, const QString& firstWord);

/// Has the engine itself record, by triggers, each version of a document in the order of the commits.
void installWitness(db::Database& database);

/// One line for each of these; empty when there is none:
/// - a save or delete that was acknowledged and did not happen, was refused and did, or happened twice;
/// - a save that failed, or was refused as not saved, though nobody had deleted or stored its document since its read;
/// - a number drawn twice;
/// - a stored document that is not exactly what the last save of it was given;
/// - a running total that is not the sum over its documents, or a work line billed beyond its quantity;
/// - stock, a slip's paid amount or a customer's credit in use that is not the sum over the documents that move it,
///   or a cheque of a payment or a receipt without exactly one register row.
QStringList audit(db::Database& database, const Diary& diaries);
/// How many saves the engine committed onto another's that was stored since their clerks read the document.
int savesLaidOnto(db::Database& database, const Diary& diaries);

} // namespace stress
