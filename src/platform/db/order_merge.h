// How two saves from one reading agree on the order of a document's lines.
//
// A line is known by its identity, never by its number: its number only tells its place. The entry knows what its
// clerk did to the order: a line that the clerk added, moved with a tool or gave a number by hand is *placed*; a
// renumbering places nothing, and nothing else is taken for a placing. Of the stored side, the lines that the other
// workstation moved are read from the stored order against the reading: the fewest that explain it, and of those the
// ones whose numbers changed.
//
// One rule merges the two orders:
// - lines that neither side moved or deleted keep the order in which they were read (the skeleton);
// - a placed line stays between the nearest lines of the skeleton before and after it in its side's order, and the
//   lines that one side placed stand in that side's order;
// - two lines that both sides have in the same order stay in that order;
// - a line that only this side placed and one that only the other placed, between the same two lines of the skeleton
//   and with nothing of the above to order them, go the stored one first after the last line of the skeleton, and
//   clash anywhere else;
// - where these cannot all hold, the orders clash.
//
//     base   11 12 13 14            theirs  11 21 22 12 13 14
//     mine   11 12 13 31 14    →    merged  11 21 22 12 13 31 14
#pragma once

#include <cstdint>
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
    /// base that is not here, one deleted here.
    std::vector<LineKey> lines;
    /// The lines of the base that the clerk placed. Added lines are placed anyway.
    std::unordered_set<LineKey> placed;
};

/// The stored side: the order as stored now. `numbers`, where known, gives each line of the base its number as read
/// and as stored, so that of two readings that move equally few lines the one that moves the renumbered ones is taken.
struct TheirOrder {
    std::vector<LineKey> lines;
    std::unordered_map<LineKey, std::pair<Decimal, Decimal>> numbers;
};

/// The merged order of the lines, or nothing where the two orders clash. Where the stored order can be read in two
/// ways that move equally few lines, as a swap of two neighbours, either reading is as right as the other, and the
/// one with which the orders merge is taken.
std::optional<std::vector<LineKey>> mergeOrder(const std::vector<LineKey>& base, const MyOrder& mine,
                                               const TheirOrder& theirs);

/// The order of this entry laid onto the stored one after a clash, the clerk's way: the merged order where the two
/// hold together; otherwise the stored order without the lines deleted here, and with each line placed here right
/// after the nearest line before it in this entry's order that it did not place (at the top where there is none), in
/// this entry's order. Either way the lines that this entry did not place stand in the stored order.
std::vector<LineKey> rebasedOrder(const std::vector<LineKey>& base, const MyOrder& mine, const TheirOrder& theirs);

} // namespace db
