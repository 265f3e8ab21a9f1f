#include "platform/db/order_merge.h"

#include <algorithm>
#include <array>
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
KeySet keptInPlace(std::vector<Candidate> lines, size_t places, bool fromEnd = false) {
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

/// Whether, of lines that only one side placed and that both still have, two stand in the merged order against the
/// order that both sides give them. Walked in this side's order, a tree per side keeps the latest merged place of the
/// lines seen so far, by their place in the stored order.
bool againstBoth(const std::vector<std::array<size_t, 3>>& mineTheirsMerged, const std::vector<bool>& placedHere,
                 size_t places) {
    std::vector<size_t> order(mineTheirsMerged.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::ranges::sort(order, {}, [&](size_t i) { return mineTheirsMerged[i][0]; });
    std::array<std::vector<size_t>, 2> latest{std::vector<size_t>(places + 1), std::vector<size_t>(places + 1)};
    for (const size_t i : order) {
        const auto [mine, theirs, merged] = mineTheirsMerged[i];
        const std::vector<size_t>& other = latest[placedHere[i] ? 0 : 1];
        size_t highest = 0;
        for (size_t at = theirs; at > 0; at -= at & -at)
            highest = std::max(highest, other[at]);
        if (highest > merged + 1)
            return true;
        std::vector<size_t>& own = latest[placedHere[i] ? 1 : 0];
        for (size_t at = theirs + 1; at <= places; at += at & -at)
            own[at] = std::max(own[at], merged + 1);
    }
    return false;
}

class Merge {
public:
    Merge(const Keys& base, const MyOrder& mine, const TheirOrder& theirs, const MergeOptions& options)
        : m_base(base), m_mine(mine), m_theirs(theirs), m_options(options), m_inBase(placesIn(base)),
          m_inMine(placesIn(mine.lines)), m_inTheirs(placesIn(theirs.lines)) {}

    std::optional<Keys> run();
    std::optional<Keys> run(const KeySet& here, KeySet there);

private:
    bool inBase(LineKey key) const { return m_inBase.contains(key); }
    bool deletedHere(LineKey key) const {
        return inBase(key) && !m_inMine.contains(key) && !m_mine.unknown.contains(key);
    }
    bool deletedThere(LineKey key) const { return inBase(key) && !m_inTheirs.contains(key); }
    KeySet placedHere() const;
    KeySet placedThere(bool fromEnd) const;
    /// The gap of the skeleton in which each placed line of `order` stands: the number of skeleton lines before it.
    std::unordered_map<LineKey, size_t> gapsIn(const Keys& order, const KeySet& placed) const;
    std::optional<Keys> inOneGap(const Keys& mine, const Keys& theirs, bool atEnd) const;
    std::optional<Keys> side(Keys mine, Keys theirs, bool atEnd) const;

    const Keys& m_base;
    const MyOrder& m_mine;
    const TheirOrder& m_theirs;
    const MergeOptions& m_options;
    Places m_inBase;
    Places m_inMine;
    Places m_inTheirs;
    Places m_inSkeleton;
};

KeySet Merge::placedHere() const {
    KeySet placed;
    std::vector<Candidate> rest;
    for (const LineKey key : m_mine.lines) {
        if (!inBase(key) || m_mine.placed.contains(key))
            placed.insert(key);
        else
            rest.push_back({key, m_inBase.at(key), 0});
    }
    const KeySet kept = keptInPlace(rest, m_base.size());
    for (const Candidate& line : rest)
        if (!kept.contains(line.key))
            placed.insert(line.key); // out of the order of the lines around it, as a tool leaves it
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
        else if (placed.contains(key))
            gaps.emplace(key, gap);
    }
    return gaps;
}

/// Two runs that lie between the same lines that stay: ordered by the lines that both sides have in one order, else
/// the stored ones first at the end, else a clash.
std::optional<Keys> Merge::side(Keys mine, Keys theirs, bool atEnd) const {
    if (mine.empty() || theirs.empty()) {
        mine.insert(mine.end(), theirs.begin(), theirs.end());
        return mine;
    }
    bool mineBefore = false;
    bool theirsBefore = false;
    const auto inBoth = [&](LineKey key) { return m_inMine.contains(key) && m_inTheirs.contains(key); };
    for (const LineKey here : mine) {
        if (!inBoth(here))
            continue;
        for (const LineKey there : theirs) {
            if (!inBoth(there))
                continue;
            const bool firstHere = m_inMine.at(here) < m_inMine.at(there);
            const bool firstThere = m_inTheirs.at(here) < m_inTheirs.at(there);
            if (firstHere == firstThere)
                (firstHere ? mineBefore : theirsBefore) = true;
        }
    }
    if (mineBefore && theirsBefore && !m_options.told)
        return std::nullopt;
    bool mineFirst = mineBefore;
    if (!mineBefore && !theirsBefore) {
        if (!atEnd && !m_options.told)
            return std::nullopt;
        mineFirst = atEnd && m_options.mineFirst && m_options.mineFirst(mine.front(), theirs.front());
    }
    Keys& first = mineFirst ? mine : theirs;
    const Keys& second = mineFirst ? theirs : mine;
    first.insert(first.end(), second.begin(), second.end());
    return std::move(first);
}

/// The lines that both sides placed in one gap stand in both runs, in one order; the lines between them are merged
/// a stretch at a time.
std::optional<Keys> Merge::inOneGap(const Keys& mine, const Keys& theirs, bool atEnd) const {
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
        const bool last = here == mine.size() && there == theirs.size();
        std::optional<Keys> stretch = side(std::move(mineStretch), std::move(theirStretch), atEnd && last);
        if (!stretch)
            return std::nullopt;
        merged.insert(merged.end(), stretch->begin(), stretch->end());
        if (here < mine.size() && there < theirs.size()) {
            if (mine[here] != theirs[there])
                return std::nullopt; // both placed two lines here, in orders of their own
            merged.push_back(mine[here]);
            ++here, ++there;
        } else if (here < mine.size() || there < theirs.size()) {
            return std::nullopt;
        }
    }
    return merged;
}

// Where the stored order can be read in two ways that move equally few lines, as a swap of two neighbours, either
// reading is as right as the other: the one with which the orders merge is taken.
std::optional<Keys> Merge::run() {
    const KeySet here = placedHere();
    const KeySet there = placedThere(false);
    if (std::optional<Keys> merged = run(here, there))
        return merged;
    const KeySet otherReading = placedThere(true);
    if (otherReading == there)
        return std::nullopt;
    return run(here, otherReading);
}

std::optional<Keys> Merge::run(const KeySet& here, KeySet there) {
    m_inSkeleton.clear();
    Keys skeleton;
    for (const LineKey key : m_base) {
        if (!deletedHere(key) && !deletedThere(key) && !here.contains(key) && !there.contains(key)) {
            m_inSkeleton.emplace(key, skeleton.size());
            skeleton.push_back(key);
        }
    }
    std::unordered_map<LineKey, size_t> myGaps = gapsIn(m_mine.lines, here);
    std::unordered_map<LineKey, size_t> theirGaps = gapsIn(m_theirs.lines, there);
    std::erase_if(myGaps, [&](const auto& line) { return deletedThere(line.first); });
    std::erase_if(theirGaps, [&](const auto& line) { return deletedHere(line.first); });
    for (const auto& [key, gap] : myGaps) {
        const auto theirGap = theirGaps.find(key);
        if (theirGap == theirGaps.end())
            continue;
        if (m_options.told)
            theirGaps.erase(theirGap); // told, this entry places it
        else if (theirGap->second != gap)
            return std::nullopt; // both moved one line, to different places
    }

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
    if (m_options.told)
        return merged;

    // Two lines that each side has in one order stay in it, where only one side placed each.
    const Places inMerged = placesIn(merged);
    std::vector<std::array<size_t, 3>> lines;
    std::vector<bool> placedHereOnly;
    for (const LineKey key : merged) {
        if (!inBase(key) || !m_inMine.contains(key) || !m_inTheirs.contains(key) ||
            here.contains(key) == there.contains(key))
            continue;
        lines.push_back({m_inMine.at(key), m_inTheirs.at(key), inMerged.at(key)});
        placedHereOnly.push_back(here.contains(key));
    }
    if (againstBoth(lines, placedHereOnly, m_theirs.lines.size()))
        return std::nullopt;
    return merged;
}

} // namespace

std::optional<Keys> mergeOrder(const Keys& base, const MyOrder& mine, const TheirOrder& theirs,
                               const MergeOptions& options) {
    return Merge(base, mine, theirs, options).run();
}

} // namespace db
