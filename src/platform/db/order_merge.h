// How two saves from one reading agree on the order of a document's lines.
//
// A line is known by its identity, never by its number: its number only tells its place. The entry knows what its
// clerk did to the order: a line that the clerk added, moved with a tool or gave a number by hand is *placed*; a
// renumbering places nothing. Of the stored side, the lines that the other workstation moved are read from the stored
// order against the reading: the fewest that explain it, and of those the ones whose numbers changed.
//
// One rule merges the two orders:
// - lines that neither side moved or deleted keep the order in which they were read (the skeleton);
// - a placed line stays between the nearest lines of the skeleton before and after it in its side's order, and lines
//   that one side placed side by side stay so;
// - two lines that both sides have in the same order stay in that order;
// - lines of both sides between the same two lines with nothing to order them go the stored ones first at the end,
//   and clash anywhere else;
// - where these cannot all hold, the orders clash.
//
//     base   11 12 13 14            theirs  11 21 22 12 13 14
//     mine   11 12 13 31 14    →    merged  11 21 22 12 13 31 14
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/decimal.h"

namespace db {

/// Stands for a line in the sequences that are merged: a stored line by its identity, a line that is not stored yet by
/// a key of its own that no other line has.
using LineKey = std::int64_t;

/// This entry's side of the merge.
struct MyOrder {
    /// The lines in the order that this entry gives them. A key that the base lacks is a line added here; a key of the
    /// base that is neither here nor in `unknown`, one deleted here.
    std::vector<LineKey> lines;
    /// The lines of the base that the clerk placed. Added lines are placed anyway, and so is a line of the base that
    /// stands out of the order of the others.
    std::unordered_set<LineKey> placed;
    /// Lines of the base that this entry never read, and so neither moved nor deleted.
    std::unordered_set<LineKey> unknown;
};

/// The stored side: the order as stored now. `numbers`, where known, gives each line of the base its number as read
/// and as stored, so that of two readings that move equally few lines the one that moves the renumbered ones is taken.
struct TheirOrder {
    std::vector<LineKey> lines;
    std::unordered_map<LineKey, std::pair<Decimal, Decimal>> numbers;
};

struct MergeOptions {
    /// Of lines that both sides added at the end, this side's go first where it answers true, asked of the first of
    /// each side's.
    std::function<bool(LineKey mine, LineKey theirs)> mineFirst;
    /// The clerk has been told of the clash that these orders make: where they cannot both hold, this side's holds.
    bool told = false;
};

/// The merged order of the lines, or nothing where the two orders clash.
std::optional<std::vector<LineKey>> mergeOrder(const std::vector<LineKey>& base, const MyOrder& mine,
                                               const TheirOrder& theirs, const MergeOptions& options = {});

} // namespace db
