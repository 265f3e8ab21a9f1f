#include "platform/db/order_merge.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace db {
namespace {

using Keys = std::vector<LineKey>;
using Places = std::unordered_map<LineKey, size_t>;
using KeySet = std::unordered_set<LineKey>;

/// Of the lines of `base` that stand in `side`, those that keep their place: the longest run of them that stands in
/// the order of `base`, so that the fewest count as moved. The others were moved by that side.
KeySet keptInPlace(const Places& inBase, const Keys& side) {
    Keys lines;
    std::vector<size_t> places;
    for (const LineKey key : side) {
        if (const auto found = inBase.find(key); found != inBase.end()) {
            lines.push_back(key);
            places.push_back(found->second);
        }
    }
    // The longest increasing run of places, by patience: `ends[k]` is the line that ends the best run of k + 1 so far.
    std::vector<size_t> ends;
    std::vector<ptrdiff_t> before(places.size(), -1);
    for (size_t i = 0; i < places.size(); ++i) {
        const auto pile = std::ranges::lower_bound(ends, places[i], {}, [&](size_t line) { return places[line]; });
        if (pile != ends.begin())
            before[i] = static_cast<ptrdiff_t>(*std::prev(pile));
        if (pile == ends.end())
            ends.push_back(i);
        else
            *pile = i;
    }
    KeySet kept;
    for (ptrdiff_t i = ends.empty() ? -1 : static_cast<ptrdiff_t>(ends.back()); i >= 0; i = before[i])
        kept.insert(lines[i]);
    return kept;
}

/// Lines that one side put between two of the lines that it kept in place. `after` and `before` are the places of
/// those two, counted from 1 in `base`: `after` is 0 where the run opens the document, and `before` one more than the
/// size of `base` where it ends it.
struct Run {
    size_t after;
    size_t before;
    Keys lines;
};

struct Side {
    const Keys& order;
    KeySet has;
    KeySet kept;
};

Side sideOf(const Places& inBase, const Keys& order) {
    return {order, KeySet(order.begin(), order.end()), keptInPlace(inBase, order)};
}

bool moved(const Places& inBase, const Side& side, LineKey key) {
    return inBase.contains(key) && side.has.contains(key) && !side.kept.contains(key);
}

/// The lines next to `key` in `order`, with a key that no line has at either end.
std::pair<LineKey, LineKey> neighbours(const Keys& order, LineKey key) {
    constexpr LineKey none = std::numeric_limits<LineKey>::min();
    const auto at = std::ranges::find(order, key);
    return {at == order.begin() ? none : *std::prev(at), std::next(at) == order.end() ? none : *std::next(at)};
}

/// The runs that `side` placed, in its order: the lines that it added, and those that it moved and `other` kept.
/// `leftOut` are lines that the other side places.
std::vector<Run> runsOf(const Places& inBase, size_t end, const Side& side, const Side& other, const KeySet& leftOut) {
    std::vector<Run> runs;
    size_t after = 0;
    bool open = false;
    for (const LineKey key : side.order) {
        const bool stored = inBase.contains(key);
        if (stored && side.kept.contains(key)) {
            if (open)
                runs.back().before = inBase.at(key) + 1;
            open = false;
            after = inBase.at(key) + 1;
            continue;
        }
        if (stored && (!other.has.contains(key) || leftOut.contains(key)))
            continue; // deleted by the other side, or placed by it
        if (!open)
            runs.push_back({after, end, {}});
        open = true;
        runs.back().lines.push_back(key);
    }
    return runs;
}

/// Whether `first` must stand before `second`, where both lie in one gap between two lines that stay.
bool precedes(const Run& first, const Run& second) {
    return first.before <= second.after;
}

} // namespace

std::optional<Keys> mergeOrder(const Keys& base, const Keys& mine, const Keys& theirs,
                               const std::function<bool(LineKey, LineKey)>& mineFirst) {
    Places inBase;
    for (size_t i = 0; i < base.size(); ++i)
        inBase.emplace(base[i], i);
    const size_t end = base.size() + 1;
    const Side my = sideOf(inBase, mine);
    const Side their = sideOf(inBase, theirs);

    // A line that both moved stays where both put it; elsewhere the orders clash.
    KeySet placedByThem;
    for (const LineKey key : mine) {
        if (moved(inBase, my, key) && moved(inBase, their, key)) {
            if (neighbours(mine, key) != neighbours(theirs, key))
                return std::nullopt;
            placedByThem.insert(key);
        }
    }
    const std::vector<Run> myRuns = runsOf(inBase, end, my, their, placedByThem);
    const std::vector<Run> theirRuns = runsOf(inBase, end, their, my, {});

    // The lines that neither moved nor deleted, in their order; the gap of a run is the number of them before it.
    Keys staying;
    for (const LineKey key : base)
        if (my.kept.contains(key) && their.kept.contains(key))
            staying.push_back(key);
    const auto gapOf = [&](const Run& run) {
        return static_cast<size_t>(
            std::ranges::upper_bound(staying, run.after, {}, [&](LineKey key) { return inBase.at(key) + 1; }) -
            staying.begin());
    };

    Keys merged;
    merged.reserve(mine.size() + theirs.size());
    auto myRun = myRuns.begin();
    auto theirRun = theirRuns.begin();
    const auto take = [&merged](auto& run) {
        merged.insert(merged.end(), run->lines.begin(), run->lines.end()), ++run;
    };
    for (size_t gap = 0; gap <= staying.size(); ++gap) {
        const auto inGap = [&](auto run, const std::vector<Run>& runs) {
            return run != runs.end() && gapOf(*run) == gap;
        };
        while (inGap(myRun, myRuns) && inGap(theirRun, theirRuns)) {
            const bool bothAtEnd = myRun->before == end && theirRun->before == end;
            if (precedes(*myRun, *theirRun) ||
                (bothAtEnd && mineFirst && mineFirst(myRun->lines.front(), theirRun->lines.front())))
                take(myRun);
            else if (precedes(*theirRun, *myRun) || bothAtEnd)
                take(theirRun); // lines that both added at the end: the stored ones first
            else
                return std::nullopt;
        }
        while (inGap(myRun, myRuns))
            take(myRun);
        while (inGap(theirRun, theirRuns))
            take(theirRun);
        if (gap < staying.size())
            merged.push_back(staying[gap]);
    }
    return merged;
}

} // namespace db
