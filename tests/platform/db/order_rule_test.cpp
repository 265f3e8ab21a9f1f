// Two clerks' saves of one numbered document against a direct, slow reading of the rule by which their orders merge:
// every order of the lines that stay is tried against each clause; the one order that meets them all is the merge, and
// where none does the later save is refused.
#include "shop.h"

#include <QStringList>

#include <algorithm>
#include <iostream>
#include <map>
#include <random>
#include <set>

using namespace db;

namespace {

/// A document's lines, each known to the test by its label and placed by its number.
const struct Numbered : Table {
    Numbered() : Table("numbered") {}
    Number no{this, "no", 9, 2};
    Integer label{this, "label"};
} numbered;
const View numberedView{.name = "byNumberv", .table = numbered, .order = {numbered.no}, .lineNumber = &numbered.no};

using Labels = std::vector<int>;

QString shown(const Labels& labels) {
    QStringList texts;
    for (const int label : labels)
        texts << QString::number(label);
    return texts.join(u' ');
}

/// What a clerk does on a slip's grid. A line is named by its label.
struct Step {
    enum What {
        Add,         ///< a line past the last, then its number typed
        Delete,      ///< as the grid's delete tool, which renumbers nothing
        Type,        ///< a number typed on a line
        InsertAfter, ///< the insert tool below `after`, which numbers every line by its place
    } what;
    int line;
    QString number; ///< for Add and Type
    int after = 0;  ///< for InsertAfter

    /// "+7=2.5" adds 7 with 2.5 typed, "-3" deletes 3, "3=99" types 99 on 3, "+5>3" inserts 5 below 3.
    QString text() const {
        switch (what) {
        case Add:
            return QString("+%1=%2").arg(line).arg(number);
        case Delete:
            return QString("-%1").arg(line);
        case Type:
            return QString("%1=%2").arg(line).arg(number);
        default:
            return QString("+%1>%2").arg(line).arg(after);
        }
    }

    static Step parsed(QString text) {
        const bool adds = text.startsWith(u'+');
        if (adds || text.startsWith(u'-'))
            text.remove(0, 1);
        if (!adds && !text.contains(u'='))
            return {Delete, text.toInt()};
        if (text.contains(u'>'))
            return {InsertAfter, text.section(u'>', 0, 0).toInt(), {}, text.section(u'>', 1).toInt()};
        return {adds ? Add : Type, text.section(u'=', 0, 0).toInt(), text.section(u'=', 1)};
    }
};

using Steps = std::vector<Step>;

QString shown(const Steps& steps) {
    QStringList texts;
    for (const Step& step : steps)
        texts << step.text();
    return steps.empty() ? QString("nothing") : texts.join(u' ');
}

Steps parsed(const QString& script) {
    Steps steps;
    for (const QString& text : script.split(u' ', Qt::SkipEmptyParts))
        steps.push_back(Step::parsed(text));
    return steps;
}

Rows baseOf(int lines) {
    Rows base;
    for (int label = 1; label <= lines; ++label) {
        base.push_back(Row(numbered).set(numbered.no, label).set(numbered.label, label));
        base.back().setId(label);
    }
    return base;
}

/// One workstation's entry of the document, edited as its grid edits it. What the clerk placed is kept apart from the
/// buffer, as the clerk's own doing: the lines added and the lines given a number that they did not hold.
struct Clerk {
    Clerk(Database& database, const Rows& base) : lines(database, numberedView) { lines.loadForEditing(base); }

    int indexOf(int label) const {
        for (int i = 0; i < lines.size(); ++i)
            if (lines.at(i)[numbered.label] == label)
                return i;
        throw std::logic_error("no such line");
    }

    Labels shownLines() const {
        Labels shown;
        for (const Row& row : lines)
            shown.push_back(row[numbered.label]);
        return shown;
    }

    void type(int index, const QString& text) {
        const Decimal number = Decimal::parse(text).value();
        if (lines.at(index)[numbered.no] == number)
            return;
        lines.set(index, numbered.no, number);
        lines.markPlaced(index);
        placed.insert(lines.at(index)[numbered.label]);
    }

    void take(const Step& step) {
        switch (step.what) {
        case Step::Add:
            lines.append(Row(numbered).set(numbered.label, step.line));
            placed.insert(step.line);
            type(lines.size() - 1, step.number);
            break;
        case Step::Delete:
            lines.remove(indexOf(step.line));
            placed.erase(step.line);
            break;
        case Step::Type:
            type(indexOf(step.line), step.number);
            break;
        case Step::InsertAfter: {
            lines.insert(indexOf(step.after) + 1, Row(numbered).set(numbered.label, step.line));
            placed.insert(step.line);
            int place = 0;
            lines.editAll([&](Row& row) { row.set(numbered.no, ++place); });
            break;
        }
        }
        steps.push_back(step);
    }

    /// The lines by their numbers as typed; a line without a number stays behind the line above it.
    Labels order() const {
        std::vector<std::pair<Decimal, int>> byNumber;
        Decimal above;
        for (const Row& row : lines) {
            const Decimal own = row[numbered.no];
            byNumber.emplace_back(own.isZero() ? above : own, row[numbered.label]);
            above = byNumber.back().first;
        }
        std::ranges::stable_sort(byNumber, {}, &std::pair<Decimal, int>::first);
        Labels order;
        for (const auto& [number, label] : byNumber)
            order.push_back(label);
        return order;
    }

    Buffer lines;
    std::set<int> placed;
    Steps steps;
};

/// What the save of the clerk who saved first stores: its buffer laid onto the lines as read, in the order of their
/// numbers and numbered 1 to n as a slip's save numbers them, the new ones inserted with identities that rise.
Rows savedFirst(const Clerk& clerk, const Rows& base) {
    const std::optional<Rows> laid = clerk.lines.laidOnto(base);
    if (!laid)
        throw std::logic_error("a save onto the lines as read was refused");
    Rows stored;
    for (const size_t place : inNumberOrder(*laid, numbered.no))
        stored.push_back((*laid)[place]);
    RowId next = 100;
    int number = 0;
    for (Row& row : stored) {
        row.set(numbered.no, ++number);
        if (row.id() == 0)
            row.setId(next++);
    }
    return stored;
}

Labels labelsOf(const Rows& rows) {
    Labels labels;
    for (const Row& row : rows)
        labels.push_back(row[numbered.label]);
    return labels;
}

/// The merge that the rule gives, or nothing where it refuses the save. `undetermined` where more than one order
/// meets every clause, which the rule should never leave.
struct Verdict {
    std::optional<Labels> order;
    bool undetermined = false;
    bool operator==(const Verdict&) const = default;

    QString text() const { return undetermined ? "undetermined" : order ? shown(*order) : "refused"; }
};

/// The two sides as the rule sees them. `theirs` is the stored order; the lines that the other moved are a reading of
/// it, given apart.
struct Sides {
    Labels base;
    Labels mine;
    std::set<int> minePlaced;
    Labels theirs;
};

bool contains(const auto& range, const auto& item) {
    return std::ranges::find(range, item) != std::ranges::end(range);
}

/// Every order of `lines` in which each pair of `before` stands in its order.
std::vector<Labels> ordersKeeping(const Labels& lines, const std::set<std::pair<int, int>>& before) {
    std::vector<Labels> found;
    Labels order;
    std::set<int> left(lines.begin(), lines.end());
    const std::function<void()> extend = [&] {
        if (left.empty())
            return found.push_back(order);
        for (const int next : Labels(left.begin(), left.end())) {
            const bool free = std::ranges::none_of(
                before, [&](const auto& pair) { return pair.second == next && left.contains(pair.first); });
            if (!free)
                continue;
            left.erase(next);
            order.push_back(next);
            extend();
            order.pop_back();
            left.insert(next);
        }
    };
    extend();
    return found;
}

bool stands(const Labels& order, int first, int second) {
    return std::ranges::find(order, first) < std::ranges::find(order, second);
}

Verdict ruled(const Sides& sides, const std::set<int>& theirMoves) {
    // The lines: those read that neither deleted, and those that each added.
    Labels lines;
    for (const int label : sides.base)
        if (contains(sides.mine, label) && contains(sides.theirs, label))
            lines.push_back(label);
    const auto added = [&](const Labels& order) {
        Labels labels;
        for (const int label : order)
            if (!contains(sides.base, label))
                labels.push_back(label);
        return labels;
    };
    const Labels mineAdded = added(sides.mine), theirsAdded = added(sides.theirs);
    lines.insert(lines.end(), mineAdded.begin(), mineAdded.end());
    lines.insert(lines.end(), theirsAdded.begin(), theirsAdded.end());
    const auto kept = [&](const Labels& order) {
        Labels labels;
        for (const int label : order)
            if (contains(lines, label))
                labels.push_back(label);
        return labels;
    };
    const Labels mine = kept(sides.mine), theirs = kept(sides.theirs);
    std::set<int> minePlaced, theirsPlaced;
    for (const int label : lines) {
        if (sides.minePlaced.contains(label))
            minePlaced.insert(label);
        if (theirMoves.contains(label) || contains(theirsAdded, label))
            theirsPlaced.insert(label);
    }
    Labels skeleton;
    for (const int label : sides.base)
        if (contains(lines, label) && !minePlaced.contains(label) && !theirsPlaced.contains(label))
            skeleton.push_back(label);

    std::set<std::pair<int, int>> before;
    // C1: the skeleton keeps the base order.
    for (size_t a = 0; a < skeleton.size(); ++a)
        for (size_t b = a + 1; b < skeleton.size(); ++b)
            before.emplace(skeleton[a], skeleton[b]);
    // C2: a placed line stays between the nearest skeleton lines around it in its clerk's order. The gap it is in is
    // named by the skeleton line after it, 0 for the last.
    std::map<int, int> mineGap, theirsGap;
    const auto between = [&](const Labels& order, const std::set<int>& placed, std::map<int, int>& gaps) {
        for (size_t at = 0; at < order.size(); ++at) {
            if (!placed.contains(order[at]))
                continue;
            gaps[order[at]] = 0;
            for (size_t up = at; up-- > 0;)
                if (contains(skeleton, order[up])) {
                    before.emplace(order[up], order[at]);
                    break;
                }
            for (size_t down = at + 1; down < order.size(); ++down)
                if (contains(skeleton, order[down])) {
                    before.emplace(order[at], order[down]);
                    gaps[order[at]] = order[down];
                    break;
                }
        }
    };
    between(mine, minePlaced, mineGap);
    between(theirs, theirsPlaced, theirsGap);
    // C3: the lines that one clerk placed stand in that clerk's order.
    for (const auto& [order, placed] : {std::pair(&mine, &minePlaced), std::pair(&theirs, &theirsPlaced)})
        for (size_t a = 0; a < order->size(); ++a)
            for (size_t b = a + 1; b < order->size(); ++b)
                if (placed->contains((*order)[a]) && placed->contains((*order)[b]))
                    before.emplace((*order)[a], (*order)[b]);
    // C4: two lines that both orders have alike stay so.
    for (const int first : lines)
        for (const int second : lines)
            if (first != second && contains(mine, first) && contains(mine, second) && contains(theirs, first) &&
                contains(theirs, second) && stands(mine, first, second) && stands(theirs, first, second))
                before.emplace(first, second);
    std::vector<Labels> orders = ordersKeeping(lines, before);

    // C5: a line of this clerk's only and one of the other's only that no order meeting the clauses above puts one
    // way only go the stored one first in the last gap, and refuse the save in any other.
    std::vector<std::pair<int, int>> storedFirst;
    for (const int here : minePlaced) {
        for (const int there : theirsPlaced) {
            if (theirsPlaced.contains(here) || minePlaced.contains(there))
                continue;
            const bool hereFirst = std::ranges::any_of(orders, [&](const Labels& o) { return stands(o, here, there); });
            const bool thereFirst =
                std::ranges::any_of(orders, [&](const Labels& o) { return stands(o, there, here); });
            if (!hereFirst || !thereFirst)
                continue;
            if (mineGap.at(here) != 0 || theirsGap.at(there) != 0)
                return {};
            storedFirst.emplace_back(there, here);
        }
    }
    for (const auto& [there, here] : storedFirst)
        std::erase_if(orders, [&](const Labels& o) { return stands(o, here, there); });
    if (orders.size() > 1)
        return {.undetermined = true};
    return orders.empty() ? Verdict{} : Verdict{orders.front()};
}

/// The readings of the stored order: for each fewest set of lines read whose removal leaves the rest in the base
/// order, those lines.
std::vector<std::set<int>> movesReadIn(const Labels& base, const Labels& stored) {
    Labels read;
    for (const int label : stored)
        if (contains(base, label))
            read.push_back(label);
    std::vector<std::set<int>> readings;
    size_t fewest = read.size() + 1;
    for (unsigned kept = 0; kept < 1U << read.size(); ++kept) {
        Labels staying;
        std::set<int> moved;
        for (size_t i = 0; i < read.size(); ++i) {
            if ((kept >> i & 1U) != 0)
                staying.push_back(read[i]);
            else
                moved.insert(read[i]);
        }
        const auto place = [&](int label) { return std::ranges::find(base, label) - base.begin(); };
        if (!std::ranges::is_sorted(staying, {}, place) || moved.size() > fewest)
            continue;
        if (moved.size() < fewest)
            readings.clear(), fewest = moved.size();
        readings.push_back(moved);
    }
    return readings;
}

/// One two-clerk edit: what each did, what the save gave and what the rule gives on each reading of the stored order.
struct Tried {
    int lines;
    Steps theirs;
    Steps mine;
    Labels stored;
    Verdict saved;
    std::vector<Verdict> ruled; ///< one for each reading, the same ones once
    bool open() const { return ruled.size() > 1; }
    bool agrees() const {
        if (std::ranges::any_of(ruled, &Verdict::undetermined))
            return false;
        return open() ? !saved.order || contains(ruled, saved) : saved == ruled.front();
    }
    size_t size() const { return lines + theirs.size() + mine.size(); }

    std::string text() const {
        return QString("read 1..%1; there %2, stored %3; here %4; saved %5, the rule %6")
            .arg(lines)
            .arg(shown(theirs), shown(stored), shown(mine), saved.text(), ruledText())
            .toStdString();
    }
    /// What the rule gives on each reading, where they differ.
    QString ruledText() const {
        QStringList verdicts;
        for (const Verdict& verdict : ruled)
            verdicts << verdict.text();
        return verdicts.join(" or ");
    }
};

struct OrderRule : shop::Fixture {
    /// The other clerk saves first, then this one, both having read the same lines.
    Tried tried(int lines, const std::function<void(Clerk&)>& there, const std::function<void(Clerk&)>& here) {
        const Rows base = baseOf(lines);
        Clerk other(database, base), clerk(database, base);
        there(other);
        here(clerk);
        const Rows stored = savedFirst(other, base);
        const std::optional<Rows> saved = clerk.lines.laidOnto(stored);
        Tried tried{lines, other.steps, clerk.steps, labelsOf(stored), saved ? Verdict{labelsOf(*saved)} : Verdict{}};
        const Sides sides{labelsOf(base), clerk.order(), clerk.placed, tried.stored};
        for (const std::set<int>& moves : movesReadIn(sides.base, sides.theirs))
            if (const Verdict verdict = ruled(sides, moves); !contains(tried.ruled, verdict))
                tried.ruled.push_back(verdict);
        return tried;
    }

    Tried tried(int lines, const QString& there, const QString& here) {
        const auto doing = [](const QString& script) {
            return [steps = parsed(script)](Clerk& clerk) {
                for (const Step& step : steps)
                    clerk.take(step);
            };
        };
        return tried(lines, doing(there), doing(here));
    }
};

/// 0 to 3 of what a clerk does on the grid, picked at random among the lines shown; new lines take labels from `next`.
void editAtRandom(Clerk& clerk, std::mt19937& random, int& next) {
    const auto below = [&](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
    const auto typed = [&] {
        const int lines = clerk.lines.size();
        if (below(6) == 0)
            return QString("99");
        return Decimal::fromUnits(25 * (1 + below(4 * (lines + 1))), 2).toString(); // 0.25 to one past the last
    };
    for (int steps = below(4); steps > 0; --steps) {
        const Labels shown = clerk.shownLines();
        const auto any = [&] { return shown[below(static_cast<int>(shown.size()))]; };
        const int what = below(4);
        if (what == Step::Add)
            clerk.take({Step::Add, next++, typed()});
        else if (shown.empty())
            continue;
        else if (what == Step::Delete)
            clerk.take({Step::Delete, any()});
        else if (what == Step::Type)
            clerk.take({Step::Type, any(), typed()});
        else
            clerk.take({Step::InsertAfter, next++, {}, any()});
    }
}

struct Named {
    const char* what;
    int lines;
    const char* there;
    const char* here;
    const char* merged;
};

// Scripts as Step::text writes them; the lines read are 1 to `lines`.
const Named named[] = {
    {"a line moved there to the end, one typed here above it and one inserted below it", 4, "3=99", "+5>3 4=2.5",
     "1 2 4 3 5"},
    {"both insert below the first line and type 0.5 on the second", 4, "+5>1 2=0.5", "+7>1 2=0.5", "refused"},
    {"a line moved there, and two typed here into the order that they had", 4, "3=1.5", "1=2.5 2=2.75", "refused"},
    {"both add at the end, this one typing a number past the last", 4, "+5>4", "-1 +7>4 7=4.5", "2 3 4 5 7"},
    {"inserts in two gaps", 4, "+5>1 +6>5", "+7>3", "1 5 6 2 3 7 4"},
    {"a line moved there, another changed here", 4, "1=99", "2=2", "2 3 4 1"},
    {"both insert below the same line", 3, "+4>2", "+5>2", "refused"},
    {"a line moved there, and a line added here in its gap", 4, "4=1.5", "+5=1.75", "refused"},
};

} // namespace

TEST_F(OrderRule, TheRuleAndTheSaveMergeTheNamedOrdersAlike) {
    for (const Named& c : named) {
        const Tried result = tried(c.lines, c.there, c.here);
        EXPECT_EQ(result.ruledText(), QString(c.merged)) << c.what << ": the rule, " << result.text();
        EXPECT_EQ(result.saved.text(), QString(c.merged)) << c.what << ": the save, " << result.text();
    }
}

// A hundred thousand edits in ten parts that run side by side; QUENTREL_ORDER_CASES asks for more. The merge is worked
// out in memory, the same whatever the engine, and so runs on SQLite only.
struct RandomEdits : OrderRule, testing::WithParamInterface<int> {
    static constexpr int parts = 10;
};

TEST_P(RandomEdits, EachMergeIsTheOneOrderThatTheRuleAllows) {
    if (test::onPostgres())
        GTEST_SKIP() << "no engine takes part";
    const int cases = std::max(100'000, qEnvironmentVariableIntValue("QUENTREL_ORDER_CASES")) / parts;
    std::mt19937 random(20261230 + GetParam());
    // The disagreements by kind: merged in another order than the rule's, merged where it refuses, refused where it
    // merges.
    const char* const kinds[] = {"merged against the rule", "merged where it refuses", "refused where it merges"};
    std::vector<Tried> disagreeing[std::size(kinds)];
    int refused = 0, open = 0, openRefused = 0, merged = 0;
    for (int round = 0; round < cases; ++round) {
        const int lines = std::uniform_int_distribution<int>(3, 5)(random);
        int next = lines + 1;
        Tried result = tried(
            lines, [&](Clerk& other) { editAtRandom(other, random, next); },
            [&](Clerk& clerk) { editAtRandom(clerk, random, next); });
        refused += !result.open() && !result.ruled.front().order;
        open += result.open();
        openRefused += result.open() && !result.saved.order;
        merged += result.saved.order.has_value();
        if (result.agrees())
            continue;
        const bool ruledOut = std::ranges::none_of(result.ruled, [](const Verdict& v) { return v.order.has_value(); });
        disagreeing[!result.saved.order ? 2 : ruledOut ? 1 : 0].push_back(std::move(result));
    }
    std::string figures, smallest;
    size_t disagreements = 0;
    for (size_t kind = 0; kind < std::size(kinds); ++kind) {
        std::vector<Tried>& found = disagreeing[kind];
        disagreements += found.size();
        figures += QString(", %1 %2").arg(found.size()).arg(kinds[kind]).toStdString();
        std::ranges::stable_sort(found, {}, &Tried::size);
        for (size_t i = 0; i < std::min<size_t>(found.size(), 3); ++i)
            smallest += std::string("\n  ") + kinds[kind] + ": " + found[i].text();
    }
    std::cout << cases << " two-clerk edits" << figures << "; " << refused << " refused by the rule, " << open
              << " with the stored order read more than one way (" << openRefused
              << " of them refused by the save); the save merged " << merged << '\n';
    EXPECT_EQ(disagreements, 0U) << "of " << cases << "; the smallest:" << smallest;
    EXPECT_GT(refused, cases / 50) << "the edits try refusals too";
    EXPECT_GT(open, cases / 100) << "and stored orders read more than one way";
    EXPECT_GT(merged, cases / 2);
}

INSTANTIATE_TEST_SUITE_P(Parts, RandomEdits, testing::Range(0, RandomEdits::parts));
