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
/// What the saves that the engine committed met of others' saves, by table of the header. Each counts saves of which
/// another's was committed since their clerks first read the document, and, of a save again after a refusal, since
/// the first try's reading.
struct Merged {
    std::map<QString, int> laidOnto;
    std::map<QString, int> lines;     ///< where both added or took away lines of one table
    std::map<QString, int> orders;    ///< where both placed, added or took away lines of one numbered table
    std::map<QString, int> materials; ///< where both added, changed or took away sub-lines of one line
    std::map<QString, int> deletes;   ///< lines taken away that the other had changed; of these, lines, not saves
    std::map<QString, int> again;     ///< saves again after a refusal, whether or not another's came in
};
Merged merged(db::Database& database, const Diary& diaries);

} // namespace stress
