#include "platform/db/order_merge.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace db {
namespace {

using Keys = std::vector<LineKey>;
using Places = std::unordered_map<LineKey, size_t>;
using KeySet = std::unordered_set<LineKey>;

constexpr size_t none = std::numeric_limits<size_t>::max();

Places placesIn(const Keys& order) {
    Places places(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        places.emplace(order[i], i);
    return places;
}

/// A line of one side's order that stood in the base, with its place there and what keeping it in place is worth.
struct Candidate {
    LineKey key;
    size_t place;
    int worth;
};

/// Of the candidates, in their side's order, the longest run whose places rise, and of the longest the worthiest:
/// the lines that kept their place. The others were moved. By a tree of the best run that ends at each place.
KeySet keptInPlace(std::vector<Candidate> lines, size_t places, bool fromEnd) {
    // From the end, ties fall the other way: where two readings move equally few lines, the other one.
    if (fromEnd) {
        std::ranges::reverse(lines);
        for (Candidate& line : lines)
            line.place = places - 1 - line.place;
    }
    struct Best {
        size_t length = 0;
        long worth = 0;
        ptrdiff_t line = -1;
        bool operator<(const Best& other) const {
            return std::tie(length, worth) < std::tie(other.length, other.worth);
        }
    };
    std::vector<Best> tree(places + 1);
    std::vector<ptrdiff_t> before(lines.size(), -1);
    Best overall;
    for (size_t i = 0; i < lines.size(); ++i) {
        Best best; // the best run that ends below this line's place
        for (size_t at = lines[i].place; at > 0; at -= at & -at)
            best = std::max(best, tree[at]);
        before[i] = best.line;
        const Best mine{best.length + 1, best.worth + lines[i].worth, static_cast<ptrdiff_t>(i)};
        for (size_t at = lines[i].place + 1; at <= places; at += at & -at)
            tree[at] = std::max(tree[at], mine);
        overall = std::max(overall, mine);
    }
    KeySet kept;
    for (ptrdiff_t i = overall.line; i >= 0; i = before[i])
        kept.insert(lines[i].key);
    return kept;
}

/// A tree over places 0..size-1 that answers the least value stored at a place above a given one.
class LeastAbove {
public:
    explicit LeastAbove(size_t size) : m_tree(size + 1, none) {}
    void put(size_t place, size_t value) {
        for (size_t at = m_tree.size() - 1 - place; at < m_tree.size(); at += at & -at)
            m_tree[at] = std::min(m_tree[at], value);
    }
    size_t above(size_t place) const {
        size_t least = none;
        for (size_t at = m_tree.size() - 2 - place; at > 0; at -= at & -at)
            least = std::min(least, m_tree[at]);
        return least;
    }

private:
    std::vector<size_t> m_tree;
};

class Merge {
public:
    Merge(const Keys& base, const MyOrder& mine, const TheirOrder& theirs)
        : m_base(base), m_mine(mine), m_theirs(theirs), m_inBase(placesIn(base)), m_inMine(placesIn(mine.lines)),
          m_inTheirs(placesIn(theirs.lines)) {}

    KeySet placedHere() const;
    KeySet placedThere(bool fromEnd) const;
    std::optional<Keys> run(const KeySet& here, const KeySet& there);
    Keys rebased(const KeySet& here) const;

private:
    bool inBase(LineKey key) const { return m_inBase.contains(key); }
    bool inBoth(LineKey key) const { return m_inMine.contains(key) && m_inTheirs.contains(key); }
    bool deletedHere(LineKey key) const { return inBase(key) && !m_inMine.contains(key); }
    bool deletedThere(LineKey key) const { return inBase(key) && !m_inTheirs.contains(key); }
    /// Of the placed lines of `order` that stay, the gap of the skeleton in which each stands: the number of lines of
    /// the skeleton before it.
    std::unordered_map<LineKey, size_t> gapsIn(const Keys& order, const KeySet& placed) const;
    std::optional<Keys> inOneGap(const Keys& mine, const Keys& theirs, bool last) const;
    bool interleave(const Keys& mine, const Keys& theirs, bool last, Keys& merged) const;
    bool againstBoth(const Keys& merged) const;

    const Keys& m_base;
    const MyOrder& m_mine;
    const TheirOrder& m_theirs;
    Places m_inBase;
    Places m_inMine;
    Places m_inTheirs;
    Places m_inSkeleton;
};

KeySet Merge::placedHere() const {
    KeySet placed;
    for (const LineKey key : m_mine.lines)
        if (!inBase(key) || m_mine.placed.contains(key))
            placed.insert(key);
    return placed;
}

KeySet Merge::placedThere(bool fromEnd) const {
    std::vector<Candidate> lines;
    for (const LineKey key : m_theirs.lines) {
        if (!inBase(key))
            continue;
        const auto numbers = m_theirs.numbers.find(key);
        const bool renumbered = numbers != m_theirs.numbers.end() && numbers->second.first != numbers->second.second;
        lines.push_back({key, m_inBase.at(key), renumbered ? 0 : 1});
    }
    const KeySet kept = keptInPlace(std::move(lines), m_base.size(), fromEnd);
    KeySet placed;
    for (const LineKey key : m_theirs.lines)
        if (!kept.contains(key))
            placed.insert(key);
    return placed;
}

std::unordered_map<LineKey, size_t> Merge::gapsIn(const Keys& order, const KeySet& placed) const {
    std::unordered_map<LineKey, size_t> gaps;
    size_t gap = 0;
    for (const LineKey key : order) {
        if (const auto found = m_inSkeleton.find(key); found != m_inSkeleton.end())
            gap = found->second + 1;
        else if (placed.contains(key) && !deletedHere(key) && !deletedThere(key))
            gaps.emplace(key, gap);
    }
    return gaps;
}

/// Lays a run of lines that only this side placed beside one that only the other placed, both in the order of their
/// side. Two of them are ordered where both sides have them in one order, and so are two that such pairs order through
/// the runs: a line of this run comes before one of the other where some line at or after it here stands before
/// both there and here at or before the other. Lines that nothing orders go the stored first in the last gap, and
/// clash elsewhere.
bool Merge::interleave(const Keys& mine, const Keys& theirs, bool last, Keys& merged) const {
    // Of each line here, the first line there that both sides put after it; of each line there, the first line here.
    std::vector<size_t> firstAfterHere(mine.size(), none);
    std::vector<size_t> firstAfterThere(theirs.size(), none);
    struct Line {
        size_t inMine;
        size_t inTheirs;
        bool here;
        size_t index;
    };
    std::vector<Line> lines;
    for (size_t i = 0; i < mine.size(); ++i)
        if (inBoth(mine[i]))
            lines.push_back({m_inMine.at(mine[i]), m_inTheirs.at(mine[i]), true, i});
    for (size_t j = 0; j < theirs.size(); ++j)
        if (inBoth(theirs[j]))
            lines.push_back({m_inMine.at(theirs[j]), m_inTheirs.at(theirs[j]), false, j});
    if (!lines.empty()) {
        std::ranges::sort(lines, std::greater{}, &Line::inMine);
        std::vector<size_t> places;
        for (const Line& line : lines)
            places.push_back(line.inTheirs);
        std::ranges::sort(places);
        const auto rank = [&](size_t place) { return std::ranges::lower_bound(places, place) - places.begin(); };
        LeastAbove theirsAbove(places.size());
        LeastAbove mineAbove(places.size());
        for (const Line& line : lines) {
            const auto at = static_cast<size_t>(rank(line.inTheirs));
            if (line.here) {
                firstAfterHere[line.index] = theirsAbove.above(at);
                mineAbove.put(at, line.index);
            } else {
                firstAfterThere[line.index] = mineAbove.above(at);
                theirsAbove.put(at, line.index);
            }
        }
        for (size_t i = mine.size(); i-- > 1;)
            firstAfterHere[i - 1] = std::min(firstAfterHere[i - 1], firstAfterHere[i]);
        for (size_t j = theirs.size(); j-- > 1;)
            firstAfterThere[j - 1] = std::min(firstAfterThere[j - 1], firstAfterThere[j]);
    }
    size_t here = 0;
    size_t there = 0;
    while (here < mine.size() && there < theirs.size()) {
        const bool mineFirst = firstAfterHere[here] <= there;
        const bool theirsFirst = firstAfterThere[there] <= here;
        if (mineFirst && theirsFirst)
            return false;
        if (!mineFirst && !theirsFirst && !last)
            return false; // nothing orders the two
        merged.push_back(mineFirst ? mine[here++] : theirs[there++]);
    }
    merged.insert(merged.end(), mine.begin() + static_cast<ptrdiff_t>(here), mine.end());
    merged.insert(merged.end(), theirs.begin() + static_cast<ptrdiff_t>(there), theirs.end());
    return true;
}

/// The lines placed in one gap, in the order of each side. The lines that both placed there must stand in one order
/// on both sides; between two of them, the lines that only one side placed are laid beside each other.
std::optional<Keys> Merge::inOneGap(const Keys& mine, const Keys& theirs, bool last) const {
    const KeySet inTheirs(theirs.begin(), theirs.end());
    KeySet common;
    for (const LineKey key : mine)
        if (inTheirs.contains(key))
            common.insert(key);
    Keys merged;
    size_t here = 0;
    size_t there = 0;
    while (here < mine.size() || there < theirs.size()) {
        Keys mineStretch;
        Keys theirStretch;
        while (here < mine.size() && !common.contains(mine[here]))
            mineStretch.push_back(mine[here++]);
        while (there < theirs.size() && !common.contains(theirs[there]))
            theirStretch.push_back(theirs[there++]);
        if (!interleave(mineStretch, theirStretch, last, merged))
            return std::nullopt;
        if (here == mine.size() && there == theirs.size())
            break;
        if (here == mine.size() || there == theirs.size() || mine[here] != theirs[there])
            return std::nullopt; // both placed two lines here, in orders of their own
        merged.push_back(mine[here]);
        ++here, ++there;
    }
    return merged;
}

/// Whether two lines that both sides have in one order stand the other way round in `merged`. Walked in this side's
/// order, a tree keeps the latest merged place of the lines seen so far, by their place in the stored order.
bool Merge::againstBoth(const Keys& merged) const {
    std::vector<std::pair<size_t, size_t>> lines; // place here, place there; in the merged order
    for (const LineKey key : merged)
        if (inBoth(key))
            lines.emplace_back(m_inMine.at(key), m_inTheirs.at(key));
    std::vector<size_t> order(lines.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::ranges::sort(order, {}, [&](size_t i) { return lines[i].first; });
    const size_t places = m_theirs.lines.size();
    std::vector<size_t> latest(places + 1, 0);
    for (const size_t i : order) {
        const size_t there = lines[i].second;
        size_t highest = 0; // one past the latest merged place of a line before this one on both sides
        for (size_t at = there; at > 0; at -= at & -at)
            highest = std::max(highest, latest[at]);
        if (highest > i + 1)
            return true;
        for (size_t at = there + 1; at <= places; at += at & -at)
            latest[at] = std::max(latest[at], i + 1);
    }
    return false;
}

std::optional<Keys> Merge::run(const KeySet& here, const KeySet& there) {
    m_inSkeleton.clear();
    Keys skeleton;
    for (const LineKey key : m_base) {
        if (!deletedHere(key) && !deletedThere(key) && !here.contains(key) && !there.contains(key)) {
            m_inSkeleton.emplace(key, skeleton.size());
            skeleton.push_back(key);
        }
    }
    const std::unordered_map<LineKey, size_t> myGaps = gapsIn(m_mine.lines, here);
    const std::unordered_map<LineKey, size_t> theirGaps = gapsIn(m_theirs.lines, there);
    for (const auto& [key, gap] : myGaps)
        if (const auto theirGap = theirGaps.find(key); theirGap != theirGaps.end() && theirGap->second != gap)
            return std::nullopt; // both moved one line, to different places

    std::vector<Keys> myRuns(skeleton.size() + 1);
    std::vector<Keys> theirRuns(skeleton.size() + 1);
    for (const LineKey key : m_mine.lines)
        if (const auto gap = myGaps.find(key); gap != myGaps.end())
            myRuns[gap->second].push_back(key);
    for (const LineKey key : m_theirs.lines)
        if (const auto gap = theirGaps.find(key); gap != theirGaps.end())
            theirRuns[gap->second].push_back(key);

    Keys merged;
    merged.reserve(m_mine.lines.size() + m_theirs.lines.size());
    for (size_t gap = 0; gap <= skeleton.size(); ++gap) {
        const std::optional<Keys> lines = inOneGap(myRuns[gap], theirRuns[gap], gap == skeleton.size());
        if (!lines)
            return std::nullopt;
        merged.insert(merged.end(), lines->begin(), lines->end());
        if (gap < skeleton.size())
            merged.push_back(skeleton[gap]);
    }
    if (againstBoth(merged))
        return std::nullopt;
    return merged;
}

Keys Merge::rebased(const KeySet& here) const {
    // Each run of lines placed here follows the nearest line before it here that it did not place.
    std::unordered_map<LineKey, Keys> following;
    Keys atTop;
    LineKey anchor = 0;
    bool anchored = false;
    for (const LineKey key : m_mine.lines) {
        if (!here.contains(key)) {
            if (m_inTheirs.contains(key))
                anchor = key, anchored = true;
            continue;
        }
        if (deletedThere(key))
            continue;
        (anchored ? following[anchor] : atTop).push_back(key);
    }
    Keys order = atTop;
    for (const LineKey key : m_theirs.lines) {
        if (!here.contains(key) && !deletedHere(key))
            order.push_back(key);
        if (const auto placed = following.find(key); placed != following.end())
            order.insert(order.end(), placed->second.begin(), placed->second.end());
    }
    return order;
}

} // namespace

std::optional<Keys> mergeOrder(const Keys& base, const MyOrder& mine, const TheirOrder& theirs) {
    Merge merge(base, mine, theirs);
    const KeySet here = merge.placedHere();
    const KeySet there = merge.placedThere(false);
    if (std::optional<Keys> merged = merge.run(here, there))
        return merged;
    const KeySet otherReading = merge.placedThere(true);
    if (otherReading == there)
        return std::nullopt;
    return merge.run(here, otherReading);
}

Keys rebasedOrder(const Keys& base, const MyOrder& mine, const TheirOrder& theirs) {
    if (std::optional<Keys> merged = mergeOrder(base, mine, theirs))
        return std::move(*merged);
    Merge merge(base, mine, theirs);
    return merge.rebased(merge.placedHere());
}

} // namespace db
