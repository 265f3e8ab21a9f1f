// How two saves from one reading agree on the order of a document's lines.
//
// A line is known by its identity, never by its number: its number only tells its place. The entry knows what its
// clerk did to the order: a line that the clerk added, moved with a tool or gave a number by hand is *placed*; a
// renumbering places nothing, and nothing else is taken for a placing. Of the stored side, the lines that the other
// workstation moved are read from the stored order against the reading: the fewest that explain it, and of those the
// ones whose numbers changed.
//
// One rule merges the two orders:
// - lines that neither clerk moved keep their order (the skeleton);
// - a placed line stays between the nearest lines before and after it, in its clerk's order, that neither moved;
// - a line that both clerks placed stays only where both placements put it;
// - the lines that one clerk alone placed keep that clerk's order among themselves, and a line that both placed takes
//   no order from either clerk's other lines but what the other clauses give;
// - lines that both clerks had in one order stay so;
// - lines of both in one gap with nothing to order them go the stored first at the end, and are refused elsewhere:
//   after the last line of the skeleton, the lines that the other clerk placed (those that both placed among them)
//   in the stored order, then this clerk's;
// - where these cannot all hold, the later save is refused.
// Numbers are given once, after the merge.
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

/// The merged order of the lines, or nothing where the two orders clash. Where the stored order can be read in several
/// ways that move equally few lines, as where it holds swaps of neighbours, each is as right as another, and one with
/// which the orders merge is taken, however many swaps there are. Its time grows as the lines times their logarithm,
/// whatever the two clerks did (times that logarithm again where lines that both placed in one gap stand against the
/// stored order and are checked). On a clash, `placedByBoth`, where given, receives the lines that both sides placed
/// where the orders clash (by the first reading): a line that both placed apart, or those that both placed in the gap
/// that clashed; none where the clash lies among lines that one side alone placed.
std::optional<std::vector<LineKey>> mergeOrder(const std::vector<LineKey>& base, const MyOrder& mine,
                                               const TheirOrder& theirs, std::vector<LineKey>* placedByBoth = nullptr);

/// The order of this entry laid onto the stored one after a clash, the clerk's way: the merged order where the two
/// hold together; otherwise the stored order without the lines deleted here, and with each line placed here right
/// after the nearest line before it in this entry's order that it did not place (at the top where there is none), in
/// this entry's order. Either way the lines that this entry did not place stand in the stored order.
std::vector<LineKey> rebasedOrder(const std::vector<LineKey>& base, const MyOrder& mine, const TheirOrder& theirs);

} // namespace db
