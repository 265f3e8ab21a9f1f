#include "platform/db/order_merge.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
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

/// A line of one side's order that stood in the base, with its place there, what keeping it in place is worth and its
/// place in that side's order.
struct Candidate {
    LineKey key;
    size_t place;
    int worth;
    size_t at;
};

/// A stretch of the stored order from one place to another, both included; -1 and the order's size stand for its two
/// ends.
struct Stretch {
    ptrdiff_t from;
    ptrdiff_t to;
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

/// Of each candidate, in their side's order, the length and worth of the best run whose places rise that ends with it.
std::vector<std::pair<size_t, long>> bestRunsEndingAt(const std::vector<Candidate>& lines, size_t places) {
    std::vector<std::pair<size_t, long>> tree(places + 1, {0, 0});
    std::vector<std::pair<size_t, long>> best(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        std::pair<size_t, long> below{0, 0};
        for (size_t at = lines[i].place; at > 0; at -= at & -at)
            below = std::max(below, tree[at]);
        best[i] = {below.first + 1, below.second + lines[i].worth};
        for (size_t at = lines[i].place + 1; at <= places; at += at & -at)
            tree[at] = std::max(tree[at], best[i]);
    }
    return best;
}

/// The readings of the other side's order that move equally few lines, and of those equally few that kept their
/// number: every best run of the candidates, as `keptInPlace` finds one. A run takes one line at each of its steps,
/// and a line can stand at one step only: the length of the best run that ends with it. Where every line of one step
/// goes with every line of the next, the runs on either side of them are chosen apart; so the steps fall into blocks,
/// each with runs of its own, and a reading takes one run of each block. A swap of two neighbours is a block of one
/// step with two runs. Of a block that can be run through in very many ways, the first few are kept.
class Readings {
public:
    static constexpr size_t mostRuns = 64;

    Readings(const std::vector<Candidate>& lines, size_t places, const KeySet& first, const KeySet& other);

    size_t blocks() const { return m_blocks.size(); }
    size_t runs(size_t block) const { return m_blocks[block].size(); }
    /// The lines that a reading keeps in place: of each block the run that `choice` names, the first being that of
    /// the reading `first` given, the second that of `other` where it differs.
    KeySet kept(const std::vector<size_t>& choice) const;
    /// The first and last block with a line in the stretch of the other's order, where a block between them, or one
    /// of them, can be run through in more than one way.
    std::optional<std::pair<size_t, size_t>> blocksIn(Stretch stretch) const;

private:
    static constexpr size_t none = std::numeric_limits<size_t>::max();
    std::vector<Candidate> m_lines;
    std::vector<size_t> m_blockOf; // of each line that stands in a best run, its block; `none` for the others
    std::vector<std::vector<std::vector<size_t>>> m_blocks; // of each block its runs, as places in m_lines
};

Readings::Readings(const std::vector<Candidate>& lines, size_t places, const KeySet& first, const KeySet& other)
    : m_lines(lines), m_blockOf(lines.size(), none) {
    const std::vector<std::pair<size_t, long>> ending = bestRunsEndingAt(lines, places);
    std::vector<Candidate> mirrored(lines.rbegin(), lines.rend());
    for (Candidate& line : mirrored)
        line.place = places - 1 - line.place;
    std::vector<std::pair<size_t, long>> starting = bestRunsEndingAt(mirrored, places);
    std::ranges::reverse(starting);
    std::pair<size_t, long> best{0, 0};
    for (const auto& run : ending)
        best = std::max(best, run);

    std::vector<std::vector<size_t>> steps(best.first); // of each step, its lines in their side's order
    for (size_t i = 0; i < lines.size(); ++i)
        if (ending[i].first + starting[i].first - 1 == best.first &&
            ending[i].second + starting[i].second - lines[i].worth == best.second)
            steps[ending[i].first - 1].push_back(i);
    const auto together = [&](size_t a, size_t b) {
        return a < b && lines[a].place < lines[b].place && ending[a].second + starting[b].second == best.second;
    };
    const auto apart = [&](const std::vector<size_t>& before, const std::vector<size_t>& after) {
        const auto place = [&](size_t line) { return lines[line].place; };
        const auto worthBefore = [&](size_t line) { return ending[line].second; };
        const auto worthAfter = [&](size_t line) { return starting[line].second; };
        const auto same = [](const std::vector<size_t>& step, const auto& worth) {
            const auto [least, most] = std::ranges::minmax(step, {}, worth);
            return worth(least) == worth(most);
        };
        return before.back() < after.front() &&
               place(std::ranges::max(before, {}, place)) < place(std::ranges::min(after, {}, place)) &&
               same(before, worthBefore) && same(after, worthAfter);
    };

    for (size_t from = 0; from < steps.size();) {
        size_t to = from + 1;
        while (to < steps.size() && !apart(steps[to - 1], steps[to]))
            ++to;
        std::vector<std::vector<size_t>>& runs = m_blocks.emplace_back();
        for (const KeySet* reading : {&first, &other}) {
            std::vector<size_t> run;
            for (size_t step = from; step < to; ++step)
                for (const size_t line : steps[step])
                    if (reading->contains(lines[line].key))
                        run.push_back(line);
            if (run.size() == to - from && std::ranges::find(runs, run) == runs.end())
                runs.push_back(std::move(run));
        }
        // Then the others, step by step: each line of a step with a best run through it goes on with one at the next.
        std::vector<size_t> next(to - from, 0); // of each step taken, the place in it of the line taken
        std::vector<size_t> run;
        size_t step = from;
        while (runs.size() < mostRuns) {
            const size_t depth = step - from;
            if (step == to) {
                if (std::ranges::find(runs, run) == runs.end())
                    runs.push_back(run);
                --step;
                run.pop_back();
                continue;
            }
            while (next[depth] < steps[step].size() && !run.empty() && !together(run.back(), steps[step][next[depth]]))
                ++next[depth];
            if (next[depth] == steps[step].size()) {
                if (step == from)
                    break;
                next[depth] = 0;
                --step;
                run.pop_back();
                continue;
            }
            run.push_back(steps[step][next[depth]++]);
            ++step;
        }
        for (size_t s = from; s < to; ++s)
            for (const size_t line : steps[s])
                m_blockOf[line] = m_blocks.size() - 1;

        from = to;
    }
}

KeySet Readings::kept(const std::vector<size_t>& choice) const {
    KeySet kept;
    for (size_t block = 0; block < m_blocks.size(); ++block)
        for (const size_t line : m_blocks[block][choice[block]])
            kept.insert(m_lines[line].key);
    return kept;
}

std::optional<std::pair<size_t, size_t>> Readings::blocksIn(Stretch stretch) const {
    size_t first = none;
    size_t last = 0;
    auto line = std::ranges::lower_bound(m_lines, stretch.from, {},
                                         [](const Candidate& c) { return static_cast<ptrdiff_t>(c.at); });
    for (; line != m_lines.end() && static_cast<ptrdiff_t>(line->at) <= stretch.to; ++line)
        if (const size_t block = m_blockOf[static_cast<size_t>(line - m_lines.begin())]; block != none)
            first = std::min(first, block), last = std::max(last, block);
    if (first == none)
        return std::nullopt;
    for (size_t block = first; block <= last; ++block)
        if (m_blocks[block].size() > 1)
            return std::pair(first, last);
    return std::nullopt;
}

/// A line that both sides placed in one gap, among the lines there that one side alone placed.
struct Both {
    LineKey key;
    ptrdiff_t lastHere, lastThere;   // the last line of each side alone that comes before it
    ptrdiff_t firstHere, firstThere; // the first that comes after it
    size_t slot;                     // its place among the lines of the two sides
    size_t mine, theirs;             // its places in the two orders
};

/// Whether `a` comes before `b`: it stands before it in both orders, or before a line of one side that `b` comes after.
bool comesBefore(const Both& a, const Both& b) {
    return (a.mine < b.mine && a.theirs < b.theirs) || a.firstHere <= b.lastHere || a.firstThere <= b.lastThere;
}

/// Whether a line of `lines` comes after one that it comes before. Walked in their order, with the latest line of each
/// side that the lines so far come after, and a tree of the greatest stored place of the lines so far by their place
/// here, from the last.
bool againstWhatOrders(const std::vector<Both>& lines) {
    std::vector<size_t> ranks;
    ranks.reserve(lines.size());
    for (const Both& line : lines)
        ranks.push_back(line.mine);
    std::ranges::sort(ranks);
    std::vector<ptrdiff_t> tree(ranks.size() + 1, -1);
    ptrdiff_t lastHere = -1;
    ptrdiff_t lastThere = -1;
    for (const Both& line : lines) {
        if (line.firstHere <= lastHere || line.firstThere <= lastThere)
            return true;
        const size_t fromLast = ranks.end() - std::ranges::lower_bound(ranks, line.mine);
        ptrdiff_t greatest = -1; // of the lines so far that stand after this one here
        for (size_t at = fromLast - 1; at > 0; at -= at & -at)
            greatest = std::max(greatest, tree[at]);
        if (greatest > static_cast<ptrdiff_t>(line.theirs))
            return true;
        for (size_t at = fromLast; at < tree.size(); at += at & -at)
            tree[at] = std::max(tree[at], static_cast<ptrdiff_t>(line.theirs));
        lastHere = std::max(lastHere, line.lastHere);
        lastThere = std::max(lastThere, line.lastThere);
    }
    return false;
}

/// Whether two lines of `lines` that stand right after the same line of each side, as every line that both placed
/// does in a gap but the last, stand in two orders on the two sides; lines that do not so are ordered by the lines of
/// one side between them.
bool unorderedBetweenTheSame(const std::vector<Both>& lines) {
    std::map<std::pair<ptrdiff_t, ptrdiff_t>, const Both*> latest;
    for (const Both& line : lines) {
        const auto [found, first] = latest.try_emplace({line.lastHere, line.lastThere}, &line);
        if (first)
            continue;
        if (found->second->mine > line.mine || found->second->theirs > line.theirs)
            return true;
        found->second = &line;
    }
    return false;
}

/// Whether a line of `lines` comes before a later one that stands before it in the stored order, and nothing orders the
/// two: no line of one side comes after the first and before the second. By halves, the lines of the earlier half
/// against those of the later one, each walked from the last in the stored order, with a tree of the latest first line
/// there that comes after the lines of the earlier half, by the first line here that does; `hereLines` is the number
/// of lines here.
bool storedAgainst(const std::vector<Both>& lines, size_t hereLines) {
    if (std::ranges::is_sorted(lines, {}, &Both::theirs))
        return false;
    constexpr ptrdiff_t nothing = std::numeric_limits<ptrdiff_t>::min();
    std::vector<ptrdiff_t> tree(hereLines + 2, nothing);
    const auto slotOf = [&](const Both& line) { return hereLines + 1 - static_cast<size_t>(line.firstHere); };
    std::vector<size_t> order(lines.size()); // within each half done, by the stored order from the last
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::vector<size_t> sorted(lines.size());
    const auto later = [&](size_t a, size_t b) { return lines[a].theirs > lines[b].theirs; };
    const std::function<bool(size_t, size_t)> across = [&](size_t from, size_t to) {
        if (to - from < 2)
            return false;
        const size_t middle = from + (to - from) / 2;
        if (across(from, middle) || across(middle, to))
            return true;
        size_t taken = from;
        bool found = false;
        for (size_t i = middle; i < to && !found; ++i) {
            const Both& second = lines[order[i]];
            for (; taken < middle && lines[order[taken]].theirs > second.theirs; ++taken)
                for (size_t at = slotOf(lines[order[taken]]); at < tree.size(); at += at & -at)
                    tree[at] = std::max(tree[at], lines[order[taken]].firstThere);
            ptrdiff_t latest = nothing; // of the earlier lines with a first line here after the last before `second`
            for (auto at = static_cast<size_t>(static_cast<ptrdiff_t>(hereLines) - second.lastHere); at > 0;
                 at -= at & -at)
                latest = std::max(latest, tree[at]);
            found = latest > second.lastThere;
        }
        for (size_t i = from; i < taken; ++i)
            for (size_t at = slotOf(lines[order[i]]); at < tree.size(); at += at & -at)
                tree[at] = nothing;
        if (found)
            return true;
        std::merge(order.begin() + from, order.begin() + middle, order.begin() + middle, order.begin() + to,
                   sorted.begin() + from, later);
        std::copy(sorted.begin() + from, sorted.begin() + to, order.begin() + from);
        return false;
    };
    return across(0, lines.size());
}

class Merge {
public:
    Merge(const Keys& base, const MyOrder& mine, const TheirOrder& theirs)
        : m_base(base), m_mine(mine), m_theirs(theirs), m_inBase(placesIn(base)), m_inMine(placesIn(mine.lines)),
          m_inTheirs(placesIn(theirs.lines)) {}

    KeySet placedHere() const;
    /// The lines of the other side's order that stood in the base, as `keptInPlace` takes them.
    std::vector<Candidate> candidates() const;
    /// What the other side placed where it kept `kept` in place: every other line of its order.
    KeySet placedThere(const KeySet& kept) const;
    /// The merge of the two orders where the other side placed `there`. Where it clashes and `clashed` is given, every
    /// clash is told there, by the stretch of the stored order that it lies in; else the first ends the run.
    std::optional<Keys> run(const KeySet& here, const KeySet& there, std::vector<Stretch>* clashed = nullptr);
    /// Where the reading `first` of the stored order clashes, as `clashed` tells, a merge by another reading that
    /// moves equally few lines, if one merges.
    std::optional<Keys> readAnotherWay(const KeySet& here, const KeySet& first, const std::vector<Stretch>& clashed);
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
    /// Of two lines that both sides have in one order and that stand the other way round in `merged`, the places in
    /// the stored order.
    std::optional<Stretch> againstBoth(const Keys& merged) const;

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

std::vector<Candidate> Merge::candidates() const {
    std::vector<Candidate> lines;
    for (size_t at = 0; at < m_theirs.lines.size(); ++at) {
        const LineKey key = m_theirs.lines[at];
        if (!inBase(key))
            continue;
        const auto numbers = m_theirs.numbers.find(key);
        const bool renumbered = numbers != m_theirs.numbers.end() && numbers->second.first != numbers->second.second;
        lines.push_back({key, m_inBase.at(key), renumbered ? 0 : 1, at});
    }
    return lines;
}

KeySet Merge::placedThere(const KeySet& kept) const {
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
    std::vector<Both> lines;
    for (size_t b = 0; b < both.size(); ++b) {
        Both line{both[b],
                  std::max(hereBefore[b], lastBefore(afterHere, thereBefore[b])),
                  std::max(thereBefore[b], lastBefore(afterThere, hereBefore[b])),
                  std::min(hereAfter[b], thereAfter[b] < sizeOf(theirs) ? afterThere[thereAfter[b]] : sizeOf(mine)),
                  std::min(thereAfter[b], hereAfter[b] < sizeOf(mine) ? afterHere[hereAfter[b]] : sizeOf(theirs)),
                  0,
                  m_inMine.at(both[b]),
                  m_inTheirs.at(both[b])};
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
    // By the slots that they take, and within one, each before the lines that it comes before and, where nothing
    // orders two, the stored first. Where the lines can be ordered at all, this is the one order; it is checked below.
    std::ranges::sort(lines, {}, [](const Both& line) { return std::pair(line.slot, line.theirs); });
    for (auto from = lines.begin(); from != lines.end();) {
        const auto to = std::find_if(from, lines.end(), [&](const Both& line) { return line.slot != from->slot; });
        std::stable_sort(from, to, [](const Both& a, const Both& b) {
            return comesBefore(a, b) || (!comesBefore(b, a) && a.theirs < b.theirs);
        });
        from = to;
    }
    if (againstWhatOrders(lines) || (last ? storedAgainst(lines, mine.size()) : unorderedBetweenTheSame(lines)))
        return std::nullopt;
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
std::optional<Stretch> Merge::againstBoth(const Keys& merged) const {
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
        if (highest > i + 1) {
            const auto [first, last] = std::minmax(there, lines[highest - 1].second);
            return Stretch{static_cast<ptrdiff_t>(first), static_cast<ptrdiff_t>(last)};
        }
        for (size_t at = there + 1; at <= places; at += at & -at)
            latest[at] = std::max(latest[at], i + 1);
    }
    return std::nullopt;
}

std::optional<Keys> Merge::run(const KeySet& here, const KeySet& there, std::vector<Stretch>* clashed) {
    m_inSkeleton.clear();
    m_clashing.clear();
    Keys skeleton;
    for (const LineKey key : m_base) {
        if (!deletedHere(key) && !deletedThere(key) && !here.contains(key) && !there.contains(key)) {
            m_inSkeleton.emplace(key, skeleton.size());
            skeleton.push_back(key);
        }
    }
    // A gap by the stored places of the lines of the skeleton on either side of it.
    const auto stretchOf = [&](size_t gap) {
        return Stretch{
            gap == 0 ? -1 : static_cast<ptrdiff_t>(m_inTheirs.at(skeleton[gap - 1])),
            static_cast<ptrdiff_t>(gap == skeleton.size() ? m_theirs.lines.size() : m_inTheirs.at(skeleton[gap]))};
    };
    const std::unordered_map<LineKey, size_t> myGaps = gapsIn(m_mine.lines, here);
    const std::unordered_map<LineKey, size_t> theirGaps = gapsIn(m_theirs.lines, there);
    bool apart = false;
    for (const LineKey key : m_mine.lines)
        if (const auto gap = myGaps.find(key); gap != myGaps.end())
            if (const auto theirGap = theirGaps.find(key);
                theirGap != theirGaps.end() && theirGap->second != gap->second) {
                apart = true, m_clashing.push_back(key); // both placed one line, in different places
                if (clashed)
                    clashed->push_back(stretchOf(gap->second)), clashed->push_back(stretchOf(theirGap->second));
            }
    if (apart && !clashed)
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
    bool clashes = apart;
    for (size_t gap = 0; gap <= skeleton.size(); ++gap) {
        const std::optional<Keys> lines = inOneGap(myRuns[gap], theirRuns[gap], bothRuns[gap], gap == skeleton.size());
        if (!lines) {
            if (!clashes)
                m_clashing = bothRuns[gap];
            if (!clashed)
                return std::nullopt;
            clashes = true;
            clashed->push_back(stretchOf(gap));
            continue;
        }
        merged.insert(merged.end(), lines->begin(), lines->end());
        if (gap < skeleton.size())
            merged.push_back(skeleton[gap]);
    }
    if (clashes)
        return std::nullopt;
    if (const std::optional<Stretch> against = againstBoth(merged)) {
        if (clashed)
            clashed->push_back(*against);
        return std::nullopt;
    }
    return merged;
}

std::optional<Keys> Merge::readAnotherWay(const KeySet& here, const KeySet& first,
                                          const std::vector<Stretch>& clashed) {
    const std::vector<Candidate> lines = candidates();
    const Readings readings(lines, m_base.size(), first, keptInPlace(lines, m_base.size(), true));
    const size_t blocks = readings.blocks();
    const auto merged = [&](const std::vector<size_t>& choice, std::vector<Stretch>* clashes = nullptr) {
        return run(here, placedThere(readings.kept(choice)), clashes);
    };
    // Each clash lies within the blocks that have a line in its stretch, and so it is laid to the runs that they
    // took: to a block's run where it lies in one block, else to the runs of each two neighbours that it spans.
    constexpr size_t tried = 4; // of each block, the runs that are tried with its neighbours'
    const auto triedIn = [&](size_t block) { return std::min(readings.runs(block), tried); };
    std::vector<std::vector<char>> alone(blocks);
    std::vector<std::vector<char>> withNext(blocks); // by the run of the block and that of the next
    for (size_t block = 0; block < blocks; ++block) {
        alone[block].assign(tried, 0);
        withNext[block].assign(tried * tried, 0);
    }
    bool everyWay = false; // a clash that no choice of a run moves
    const auto lay = [&](const std::vector<size_t>& choice, std::vector<Stretch> clashes) {
        // Each stretch once: the gaps that clash do not overlap, and each is walked once.
        std::ranges::sort(clashes, {}, [](const Stretch& s) { return std::pair(s.from, s.to); });
        const auto same = [](const Stretch& a, const Stretch& b) { return a.from == b.from && a.to == b.to; };
        clashes.erase(std::unique(clashes.begin(), clashes.end(), same), clashes.end());
        for (const Stretch stretch : clashes) {
            const std::optional<std::pair<size_t, size_t>> spanned = readings.blocksIn(stretch);
            if (!spanned)
                everyWay = true;
            else if (spanned->first == spanned->second)
                alone[spanned->first][choice[spanned->first]] = 1;
            else
                for (size_t block = spanned->first; block < spanned->second; ++block)
                    withNext[block][choice[block] * tried + choice[block + 1]] = 1;
        }
    };
    std::vector<size_t> choice(blocks, 0);
    lay(choice, clashed);
    // Every pair of runs of each two neighbours, by taking one run in the even blocks and one in the odd.
    size_t most = 0;
    for (size_t block = 0; block < blocks; ++block)
        most = std::max(most, triedIn(block));
    for (size_t even = 0; even < most && !everyWay; ++even)
        for (size_t odd = 0; odd < most && !everyWay; ++odd) {
            if (even == 0 && odd == 0)
                continue;
            for (size_t block = 0; block < blocks; ++block)
                choice[block] = (block % 2 == 0 ? even : odd) < triedIn(block) ? (block % 2 == 0 ? even : odd) : 0;
            std::vector<Stretch> clashes;
            if (std::optional<Keys> order = merged(choice, &clashes))
                return order;
            lay(choice, clashes);
        }
    // Then a run of each block that clashes neither alone nor with the run taken before it.
    if (!everyWay && blocks > 0) {
        std::vector<std::vector<ptrdiff_t>> after(blocks, std::vector<ptrdiff_t>(tried, -2)); // the run before, or -1
        for (size_t block = 0; block < blocks; ++block)
            for (size_t run = 0; run < triedIn(block); ++run) {
                if (alone[block][run])
                    continue;
                if (block == 0) {
                    after[block][run] = -1;
                    continue;
                }
                for (size_t before = 0; before < triedIn(block - 1); ++before)
                    if (after[block - 1][before] != -2 && !withNext[block - 1][before * tried + run]) {
                        after[block][run] = static_cast<ptrdiff_t>(before);
                        break;
                    }
            }
        const auto last = std::ranges::find_if(after.back(), [](ptrdiff_t before) { return before != -2; });
        if (last != after.back().end()) {
            auto run = static_cast<ptrdiff_t>(last - after.back().begin());
            for (size_t block = blocks; block-- > 0;) {
                choice[block] = static_cast<size_t>(run);
                run = after[block][choice[block]];
            }
            if (std::optional<Keys> order = merged(choice))
                return order;
        }
    }
    // A document that reads in few ways is tried in each.
    size_t ways = 1;
    for (size_t block = 0; block < blocks && ways <= Readings::mostRuns; ++block)
        ways *= readings.runs(block);
    if (ways > Readings::mostRuns)
        return std::nullopt;
    std::ranges::fill(choice, 0);
    for (size_t way = 1; way < ways; ++way) {
        for (size_t block = 0; block < blocks && ++choice[block] == readings.runs(block); ++block)
            choice[block] = 0;
        if (std::optional<Keys> order = merged(choice))
            return order;
    }
    return std::nullopt;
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
    const std::vector<Candidate> lines = merge.candidates();
    const KeySet kept = keptInPlace(lines, base.size(), false);
    const KeySet there = merge.placedThere(kept);
    std::vector<Stretch> clashed;
    if (std::optional<Keys> merged = merge.run(here, there, &clashed))
        return merged;
    if (placedByBoth)
        *placedByBoth = merge.clashing();
    if (const KeySet otherReading = merge.placedThere(keptInPlace(lines, base.size(), true)); otherReading != there)
        if (std::optional<Keys> merged = merge.run(here, otherReading))
            return merged;

    return merge.readAnotherWay(here, kept, clashed);
}

Keys rebasedOrder(const Keys& base, const MyOrder& mine, const TheirOrder& theirs) {
    if (std::optional<Keys> merged = mergeOrder(base, mine, theirs))
        return std::move(*merged);
    Merge merge(base, mine, theirs);
    return merge.rebased(merge.placedHere());
}

} // namespace db
