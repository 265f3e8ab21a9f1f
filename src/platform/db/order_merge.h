// How two saves from one reading agree on the order of a document's lines.
//
// A line is known by its identity, never by its number: its number only tells its place. Two entries that read the
// same lines and each inserted, deleted or moved some of them are merged as a three-way merge of sequences: each
// entry's inserted and moved lines keep the neighbours that the entry gave them, a line deleted by either is gone, and
// the lines that neither moved keep their order. The orders clash only where they cannot both hold: both moved one
// line to different places, or both put lines between the same two lines, where their order among themselves would
// be left open. Lines that both added after the last line are no clash: the stored entry's come first, unless the
// caller tells otherwise, as by the numbers that a clerk typed.
//
//     base   11 12 13 14            theirs  11 21 22 12 13 14
//     mine   11 12 13 31 14    →    merged  11 21 22 12 13 31 14
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace db {

/// Stands for a line in the sequences that are merged: a stored line by its identity, a line that is not stored yet by
/// a key of its own that no other line has.
using LineKey = std::int64_t;

/// The merged order of the lines, or nothing where the two orders clash. `base` is the order as read, `mine` the
/// order that this entry gives, `theirs` the order as stored now. A key of `mine` or `theirs` that `base` lacks is a
/// line that that side added; a key of `base` that a side lacks, one that it deleted. Of lines that both sides added
/// at the end, this side's go first where `mineFirst`, asked of the first of each side's, says so.
std::optional<std::vector<LineKey>> mergeOrder(const std::vector<LineKey>& base, const std::vector<LineKey>& mine,
                                               const std::vector<LineKey>& theirs,
                                               const std::function<bool(LineKey mine, LineKey theirs)>& mineFirst = {});

} // namespace db
