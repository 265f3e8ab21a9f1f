#include "platform/db/order_merge.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace db {
namespace {

using Keys = std::vector<LineKey>;
using Places = std::unordered_map<LineKey, size_t>;
using KeySet = std::unordered_set<LineKey>;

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

class Merge {
public:
    Merge(const Keys& base, const MyOrder& mine, const TheirOrder& theirs)
        : m_base(base), m_mine(mine), m_theirs(theirs), m_inBase(placesIn(base)), m_inMine(placesIn(mine.lines)),
          m_inTheirs(placesIn(theirs.lines)) {}

    KeySet placedHere() const;
    KeySet placedThere(bool fromEnd) const;
    std::optional<Keys> run(const KeySet& here, const KeySet& there);
    Keys rebased(const KeySet& here) const;
    /// Where the last run clashed, the lines that both sides placed there.
    const Keys& clashing() const { return m_clashing; }

private:
    bool inBase(LineKey key) const { return m_inBase.contains(key); }
    bool inBoth(LineKey key) const { return m_inMine.contains(key) && m_inTheirs.contains(key); }
    bool deletedHere(LineKey key) const { return inBase(key) && !m_inMine.contains(key); }
    bool deletedThere(LineKey key) const { return inBase(key) && !m_inTheirs.contains(key); }
    /// Of the placed lines of `order` that stay, the gap of the skeleton in which each stands: the number of lines of
    /// the skeleton before it.
    std::unordered_map<LineKey, size_t> gapsIn(const Keys& order, const KeySet& placed) const;
    std::vector<ptrdiff_t> nearestInBoth(const Keys& lines, const Keys& queries, bool after) const;
    std::optional<Keys> inOneGap(const Keys& mine, const Keys& theirs, const Keys& both, bool last) const;
    bool againstBoth(const Keys& merged) const;

    const Keys& m_base;
    const MyOrder& m_mine;
    const TheirOrder& m_theirs;
    Places m_inBase;
    Places m_inMine;
    Places m_inTheirs;
    Places m_inSkeleton;
    Keys m_clashing;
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

/// Of each line of `queries`, the greatest index in `lines` of a line that stands before it in both orders, or -1;
/// `after`, of a line that stands after it in both orders, the least index, or `lines.size()`. Lines that one order
/// lacks stand before or after nothing. By a walk in this side's order, with a tree of the greatest index so far by
/// the place in the stored order.
std::vector<ptrdiff_t> Merge::nearestInBoth(const Keys& lines, const Keys& queries, bool after) const {
    struct Point {
        size_t mine;
        size_t theirs;
        ptrdiff_t index; // in `lines`, or -1 - the place in `queries`
    };
    const auto n = static_cast<ptrdiff_t>(lines.size());
    const auto mirrored = [&](size_t place, size_t size) { return after ? size - 1 - place : place; };
    std::vector<Point> points;
    const auto add = [&](LineKey key, ptrdiff_t index) {
        if (inBoth(key))
            points.push_back({mirrored(m_inMine.at(key), m_mine.lines.size()),
                              mirrored(m_inTheirs.at(key), m_theirs.lines.size()), index});
    };
    for (size_t i = 0; i < lines.size(); ++i)
        add(lines[i], after ? n - 1 - static_cast<ptrdiff_t>(i) : static_cast<ptrdiff_t>(i));
    for (size_t q = 0; q < queries.size(); ++q)
        add(queries[q], -1 - static_cast<ptrdiff_t>(q));
    std::vector<size_t> ranks;
    for (const Point& point : points)
        ranks.push_back(point.theirs);
    std::ranges::sort(ranks);
    std::ranges::sort(points, {}, &Point::mine);
    std::vector<ptrdiff_t> tree(ranks.size() + 1, -1);
    std::vector<ptrdiff_t> found(queries.size(), -1);
    for (const Point& point : points) {
        const auto rank = static_cast<size_t>(std::ranges::lower_bound(ranks, point.theirs) - ranks.begin());
        if (point.index < 0) {
            ptrdiff_t best = -1;
            for (size_t at = rank; at > 0; at -= at & -at)
                best = std::max(best, tree[at]);
            found[static_cast<size_t>(-1 - point.index)] = best;
        } else {
            for (size_t at = rank + 1; at < tree.size(); at += at & -at)
                tree[at] = std::max(tree[at], point.index);
        }
    }
    if (after)
        for (ptrdiff_t& index : found)
            index = n - 1 - index;
    return found;
}

/// The lines placed in one gap: those that only this side placed and those that only the other placed, each in the
/// order of its side, and those that both placed. The clauses order two of them where one side alone placed both, or
/// where both sides have them in one order, and through such pairs; the lines that both placed take no other order.
/// What nothing orders goes, in the last gap, the stored lines first (the lines that the other side placed, both
/// sides' included) in the stored order, then this side's; and clashes elsewhere.
///
/// A line that both placed links no line of one side to one of the other that both orders did not link already, so
/// the lines of the two sides are laid beside each other first: a line here comes before one there where some line at
/// or after it here stands before both there and here at or before the other. Each line that both placed then goes
/// between the lines that come before it and those that come after it; and the lines that both placed, among
/// themselves, as they are ordered, else in the stored order.
std::optional<Keys> Merge::inOneGap(const Keys& mine, const Keys& theirs, const Keys& both, bool last) const {
    // Of each line here, the first line there that comes after it; of each line there, the first line here.
    const auto firstAfter = [&](const Keys& lines, const Keys& other) {
        std::vector<ptrdiff_t> first = nearestInBoth(other, lines, true);
        for (size_t i = lines.size(); i-- > 1;)
            first[i - 1] = std::min(first[i - 1], first[i]);
        return first;
    };
    const std::vector<ptrdiff_t> afterHere = firstAfter(mine, theirs);
    const std::vector<ptrdiff_t> afterThere = firstAfter(theirs, mine);
    const auto sizeOf = [](const Keys& lines) { return static_cast<ptrdiff_t>(lines.size()); };

    Keys merged;
    std::vector<size_t> atHere(mine.size()), atThere(theirs.size()); // places in `merged`
    ptrdiff_t here = 0;
    ptrdiff_t there = 0;
    const auto take = [&](bool fromHere) {
        if (fromHere)
            atHere[static_cast<size_t>(here)] = merged.size(), merged.push_back(mine[static_cast<size_t>(here++)]);
        else
            atThere[static_cast<size_t>(there)] = merged.size(), merged.push_back(theirs[static_cast<size_t>(there++)]);
    };
    while (here < sizeOf(mine) && there < sizeOf(theirs)) {
        const bool mineFirst = afterHere[static_cast<size_t>(here)] <= there;
        const bool theirsFirst = afterThere[static_cast<size_t>(there)] <= here;
        if (mineFirst && theirsFirst)
            return std::nullopt;
        if (!mineFirst && !theirsFirst && !last)
            return std::nullopt; // nothing orders the two
        take(mineFirst);
    }
    while (here < sizeOf(mine))
        take(true);
    while (there < sizeOf(theirs))
        take(false);
    if (both.empty())
        return merged;

    // Of each line that both placed, the last line of each side before it and the first after it.
    const std::vector<ptrdiff_t> hereBefore = nearestInBoth(mine, both, false);
    const std::vector<ptrdiff_t> thereBefore = nearestInBoth(theirs, both, false);
    const std::vector<ptrdiff_t> hereAfter = nearestInBoth(mine, both, true);
    const std::vector<ptrdiff_t> thereAfter = nearestInBoth(theirs, both, true);
    // The last line of one side that comes before the given line of the other, by the first lines after.
    const auto lastBefore = [](const std::vector<ptrdiff_t>& firstAfter, ptrdiff_t line) {
        return line < 0 ? -1 : std::ranges::upper_bound(firstAfter, line) - firstAfter.begin() - 1;
    };
    struct Both {
        LineKey key;
        ptrdiff_t lastHere, lastThere;   // the last line of each side that comes before it
        ptrdiff_t firstHere, firstThere; // the first that comes after it
        size_t slot;                     // its place among the lines of the two sides
    };
    std::vector<Both> lines;
    for (size_t b = 0; b < both.size(); ++b) {
        Both line{both[b],
                  std::max(hereBefore[b], lastBefore(afterHere, thereBefore[b])),
                  std::max(thereBefore[b], lastBefore(afterThere, hereBefore[b])),
                  std::min(hereAfter[b], thereAfter[b] < sizeOf(theirs) ? afterThere[thereAfter[b]] : sizeOf(mine)),
                  std::min(thereAfter[b], hereAfter[b] < sizeOf(mine) ? afterHere[hereAfter[b]] : sizeOf(theirs)),
                  0};
        if (line.firstHere <= line.lastHere || line.firstThere <= line.lastThere)
            return std::nullopt; // before and after one line
        ptrdiff_t beforeHere = line.lastHere, beforeThere = line.lastThere;
        if (last) {
            // Of the lines there that nothing orders with it, those before it in the stored order go before it.
            const auto stored = [&](LineKey key) { return m_inTheirs.at(key); };
            const ptrdiff_t earlier = std::ranges::lower_bound(theirs, stored(line.key), {}, stored) - theirs.begin();
            beforeThere = std::max(beforeThere, std::min(earlier, line.firstThere) - 1);
        } else if (line.firstHere != line.lastHere + 1 || line.firstThere != line.lastThere + 1) {
            return std::nullopt; // nothing orders it with a line of one side
        }
        const size_t from =
            std::max(beforeHere < 0 ? 0 : atHere[beforeHere] + 1, beforeThere < 0 ? 0 : atThere[beforeThere] + 1);
        const size_t to = std::min(beforeHere + 1 < sizeOf(mine) ? atHere[beforeHere + 1] : merged.size(),
                                   beforeThere + 1 < sizeOf(theirs) ? atThere[beforeThere + 1] : merged.size());
        if (from > to)
            return std::nullopt;
        line.slot = from;
        lines.push_back(line);
    }
    const auto before = [&](const Both& a, const Both& b) {
        return (m_inMine.at(a.key) < m_inMine.at(b.key) && m_inTheirs.at(a.key) < m_inTheirs.at(b.key)) ||
               a.firstHere <= b.lastHere || a.firstThere <= b.lastThere;
    };
    // In the stored order, each after every line that both placed and comes before it: as far as they are ordered
    // and in the slots that they take, this is the one order; it is checked pair by pair below.
    std::ranges::sort(lines, {}, [&](const Both& line) { return std::pair(line.slot, m_inTheirs.at(line.key)); });
    for (size_t a = 0; a < lines.size(); ++a)
        for (size_t b = a + 1; b < lines.size(); ++b)
            if (lines[a].slot == lines[b].slot && before(lines[b], lines[a]))
                std::rotate(lines.begin() + static_cast<ptrdiff_t>(a), lines.begin() + static_cast<ptrdiff_t>(b),
                            lines.begin() + static_cast<ptrdiff_t>(b) + 1);
    for (size_t a = 0; a < lines.size(); ++a)
        for (size_t b = a + 1; b < lines.size(); ++b) {
            if (before(lines[b], lines[a]))
                return std::nullopt;
            if (!before(lines[a], lines[b]) && (!last || m_inTheirs.at(lines[a].key) > m_inTheirs.at(lines[b].key)))
                return std::nullopt; // nothing orders the two, or they go against the stored order
        }
    Keys order;
    order.reserve(merged.size() + lines.size());
    size_t next = 0;
    for (size_t place = 0; place <= merged.size(); ++place) {
        for (; next < lines.size() && lines[next].slot == place; ++next)
            order.push_back(lines[next].key);
        if (place < merged.size())
            order.push_back(merged[place]);
    }
    return order;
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
    m_clashing.clear();
    Keys skeleton;
    for (const LineKey key : m_base) {
        if (!deletedHere(key) && !deletedThere(key) && !here.contains(key) && !there.contains(key)) {
            m_inSkeleton.emplace(key, skeleton.size());
            skeleton.push_back(key);
        }
    }
    const std::unordered_map<LineKey, size_t> myGaps = gapsIn(m_mine.lines, here);
    const std::unordered_map<LineKey, size_t> theirGaps = gapsIn(m_theirs.lines, there);
    bool apart = false;
    for (const LineKey key : m_mine.lines)
        if (const auto gap = myGaps.find(key); gap != myGaps.end())
            if (const auto theirGap = theirGaps.find(key);
                theirGap != theirGaps.end() && theirGap->second != gap->second)
                apart = true, m_clashing.push_back(key); // both placed one line, in different places
    if (apart)
        return std::nullopt;

    // In each gap, the lines that only this side placed, those that only the other placed, and those that both placed.
    std::vector<Keys> myRuns(skeleton.size() + 1);
    std::vector<Keys> theirRuns(skeleton.size() + 1);
    std::vector<Keys> bothRuns(skeleton.size() + 1);
    for (const LineKey key : m_mine.lines)
        if (const auto gap = myGaps.find(key); gap != myGaps.end())
            (theirGaps.contains(key) ? bothRuns : myRuns)[gap->second].push_back(key);
    for (const LineKey key : m_theirs.lines)
        if (const auto gap = theirGaps.find(key); gap != theirGaps.end() && !myGaps.contains(key))
            theirRuns[gap->second].push_back(key);

    Keys merged;
    merged.reserve(m_mine.lines.size() + m_theirs.lines.size());
    for (size_t gap = 0; gap <= skeleton.size(); ++gap) {
        const std::optional<Keys> lines = inOneGap(myRuns[gap], theirRuns[gap], bothRuns[gap], gap == skeleton.size());
        if (!lines) {
            m_clashing = bothRuns[gap];
            return std::nullopt;
        }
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

std::optional<Keys> mergeOrder(const Keys& base, const MyOrder& mine, const TheirOrder& theirs, Keys* placedByBoth) {
    Merge merge(base, mine, theirs);
    const KeySet here = merge.placedHere();
    const KeySet there = merge.placedThere(false);
    if (std::optional<Keys> merged = merge.run(here, there))
        return merged;
    if (placedByBoth)
        *placedByBoth = merge.clashing();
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
