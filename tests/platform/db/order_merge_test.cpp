/*
 * Checks how two edits of one list of lines are merged into one order, or refused as a clash. The
 * tests with fixed examples write the orders as short strings, which one helper turns into the
 * arguments of mergeOrder or rebasedOrder and whose result it turns back into a string. A table of
 * cases covers single situations, and a generated document covers many ambiguous swaps at once.
 * The final test makes random edits, records what each side did, and checks rules that hold for
 * any merge instead of exact results.
 */
#include "platform/db/order_merge.h"

#include <gtest/gtest.h>

#include <QString>

#include <QStringList>
#include <random>
#include <set>

using namespace db;

namespace {

// Reads the bare keys and drops the marks: "*11" gives 11 and "13=3.5" gives 13. Each line is
// taken as a copy because remove changes it. An empty string gives no keys.
std::vector<LineKey> keys(const QString& lines) {
    std::vector<LineKey> keys;
    for (QString line : lines.split(u' ', Qt::SkipEmptyParts))
        keys.push_back(line.remove(u'*').section(u'=', 0, 0).toLongLong());
    return keys;
}

/// `mine` marks a line that the clerk placed with a star; `theirs` may give a line its stored number after an equals
/// sign, and then every other line read keeps the number that it was read with, its place counted from 1.
QString merged(const QString& base, const QString& mine, const QString& theirs, bool asHere = false) {
    // The keys lose their stars here, so the loop below goes through the string again to collect
    // the placed ones.
    MyOrder my{keys(mine)};
    for (const QString& line : mine.split(u' ', Qt::SkipEmptyParts))
        if (line.startsWith(u'*'))
            my.placed.insert(line.mid(1).toLongLong());
    TheirOrder their{keys(theirs)};
    // Without any equals sign the numbers stay empty, and the merge has just the order of the
    // lines to go by.
    if (theirs.contains(u'=')) {
        const std::vector<LineKey> read = keys(base);
        for (const QString& line : theirs.split(u' ', Qt::SkipEmptyParts)) {
            const LineKey key = line.section(u'=', 0, 0).toLongLong();
            const auto at = std::ranges::find(read, key);
            // A line that was not read, such as 21, has no number from the reading and is left out
            // of the numbers.
            if (at == read.end())
                continue;
            const Decimal number(static_cast<int>(at - read.begin() + 1));
            // Holds the number as read, then as stored. With base "11 12 13 14", the entry
            // "11=2.5" gives 1 and 2.5, while a plain 12 gives 2 and 2.
            their.numbers[key] = {number, line.contains(u'=') ? Decimal::parse(line.section(u'=', 1)).value() : number};
        }
    }
    const std::optional<std::vector<LineKey>> order =
        asHere ? rebasedOrder(keys(base), my, their) : mergeOrder(keys(base), my, their);
    // No order at all is the clash. An order without lines is a valid result and gives an empty
    // string.
    if (!order)
        return "clash";
    QStringList lines;
    for (const LineKey key : *order)
        lines << QString::number(key);
    return lines.join(u' ');
}

// One example in the notation of merged, with the expected order or "clash" last. Two inserts in
// different gaps both stay: 31 before 14 here and 21 22 after 11 there give "11 21 22 12 13 31
// 14". Two inserts in the same gap between read lines clash, but at the end of the list both are
// taken, the stored ones first: "11 12 31" and "11 12 21 22" give "11 12 21 22 31".
struct Case {
    const char* what;
    const char* base;
    const char* mine;
    const char* theirs;
    const char* merged;
};

// Lines 1x were read by both; 2x were added by the save stored first, 3x by this one.
const Case cases[] = {
    {"nobody changed the order", "11 12 13", "11 12 13", "11 12 13", "11 12 13"},
    {"inserts in two gaps", "11 12 13 14", "11 12 13 31 14", "11 21 22 12 13 14", "11 21 22 12 13 31 14"},
    {"an insert beside a delete", "11 12 13 14", "12 13 14", "11 12 21 13 14", "12 21 13 14"},
    {"the line an insert follows is deleted", "11 12 13", "12 13", "11 21 12 13", "21 12 13"},
    {"an insert after a line deleted there", "11 12 13 14", "11 12 31 13 14", "11 12 14", "11 12 31 14"},
    {"both delete one line", "11 12 13", "11 13", "11 13", "11 13"},
    {"both add at the end", "11 12", "11 12 31", "11 12 21 22", "11 12 21 22 31"},
    {"both add at the end after deleting", "11 12 13", "11 31", "11 12 13 21", "11 21 31"},
    {"three inserted below the first, one added at the end there", "11 12 13", "11 31 32 33 12 13", "11 12 13 21",
     "11 31 32 33 12 13 21"},
    {"a line moved last, another changed", "11 12 13 14", "12 13 14 *11", "11 12 13 14", "12 13 14 11"},
    {"a line moved last there", "11 12 13 14", "11 12 13 14", "12 13 14 11", "12 13 14 11"},
    {"two lines moved apart", "11 12 13 14", "12 *11 13 14", "11 12 14 13=3.5", "12 11 14 13"},
    {"a line moved here, another added there", "11 12 13 14", "11 *14 12 13", "11 12 13 21 14", "11 14 12 13 21"},
    {"both moved one line to one place", "11 12 13 14", "12 13 14 *11", "12 13 14 11", "12 13 14 11"},
    {"both moved one line to two places", "11 12 13 14", "12 13 14 *11", "12 11=2.5 13 14", "clash"},
    {"a line moved here and deleted there", "11 12 13", "12 13 *11", "12 13", "12 13"},
    {"a swap there read as either line moved", "11 12 13 14", "12 13 14 *11", "12 11 13 14", "12 13 14 11"},
    {"two swaps there, one added here between them", "11 12 13 14", "11 12 31 13 14", "12 11 14 13", "12 11 31 14 13"},
    {"two swaps there, one added here at the top", "11 12 13 14", "31 11 12 13 14", "12 11 14 13", "31 12 11 14 13"},
    {"two swaps there, one added here before the last", "11 12 13 14", "11 12 13 31 14", "12 11 14 13",
     "12 11 14 13 31"},
    {"two moved there and every line renumbered, which reads three ways, each clashing with one moved and one added "
     "here",
     "11 12 13 15", "*12 11 13 14 15", "13=1 11=2 15=3 12=4", "clash"},
    {"two swaps there, the third moved to the top here", "11 12 13 14", "*13 11 12 14", "12 11 14 13", "13 12 11 14"},
    {"one moved below the second there, the third to the top here", "11 12 13 14", "*13 11 12 14", "12 11=2.5 13 14",
     "13 12 11 14"},
    {"one moved below the third there, the fourth above it here", "11 12 13 14", "11 12 *14 13", "12 13 11=3.5 14",
     "clash"},
    {"one moved to the end there, the fourth to the top here", "11 12 13 14", "*14 11 12 13", "12 13 14 11",
     "14 12 13 11"},
    {"both moved one to the end, one added here before it", "11 12 13 14", "12 13 14 31 *11", "12 13 14 11",
     "12 13 14 11 31"},
    {"inserts there after the first and the last, one added at the end here", "11 12 13 14", "11 12 13 14 31",
     "11 21 12 13 14 22", "11 21 12 13 14 22 31"},
    {"a renumbering here places nothing", "11 12 13 14", "11 12 31 13 14", "11 12 14", "11 12 31 14"},
    {"a line out of its order here that nothing placed keeps its place", "11 12 13", "12 13 11", "11 12 13 21",
     "11 12 13 21"},
    {"a line moved here beside one that both order alike, another added there", "11 12 13 14", "11 12 *14 31 13",
     "11 12 13 21 14", "11 12 14 31 13 21"},
    {"a line typed to the end there, another typed up here and one inserted below the first", "11 12 13 14",
     "11 12 *14 13 31", "11 12 14 13=99", "11 12 14 13 31"},
    {"one deleted and one added at the end here, one added at the end there", "11 12 13 14", "12 13 14 *31",
     "11 12 13 14 21", "12 13 14 21 31"},
    {"lines placed apart by both, the stored first only after the last line", "11 12 13 14", "11 *13 12 14 31",
     "11 12 13 14 21", "11 13 12 14 21 31"},
    {"both typed one line to one place, then each inserted after the first", "11 12 13 14", "*12 11 31 13 14",
     "12 11 21 13 14", "clash"},
    {"a move there undone by two typed here that keep the order", "11 12 13 14", "*11 *12 13 14", "11 13 12 14",
     "clash"},
    {"both insert between the same lines", "11 12 13", "11 31 12 13", "11 21 12 13", "clash"},
    {"both insert before the first line", "11 12", "31 11 12", "21 11 12", "clash"},
    {"one inserts first, the other last", "11 12", "31 11 12", "11 12 21", "31 11 12 21"},
    {"a moved line and an insert in one gap", "11 12 13 14", "11 *14 12 13", "11 21 12 13 14", "clash"},
    {"all deleted there, one added here", "11 12", "11 12 31", "", "31"},
    {"nothing read", "", "31 32", "21", "21 31 32"},
};

} // namespace

// Runs the whole table with this clerk's edit as mine and the stored one as theirs; the
// description in each case tells which one failed.
TEST(OrderMerge, KeepsTheNeighboursThatEachSideGaveItsLinesAndRefusesWhatCannotBothHold) {
    for (const Case& c : cases)
        EXPECT_EQ(merged(c.base, c.mine, c.theirs), c.merged) << c.what;
}

TEST(OrderMerge, GivesTheSameOrderWhicheverSideSavedFirstWhereOnlyOneChangedIt) {
    for (const Case& c : cases) {
        QString mine = c.mine;
        // Picks the cases where the stored order is the one that was read, and swaps the sides. So
        // "12 13 14 *11" against an unchanged list and the unchanged list against "12 13 14 11"
        // must both give "12 13 14 11".
        if (QString(c.theirs) == c.base)
            EXPECT_EQ(merged(c.base, c.theirs, mine.remove(u'*')), c.merged) << c.what;
    }
}

// Laid onto the stored order after a clash, the clerk's placed lines follow the clerk's neighbours, and every line
// that the clerk did not place keeps the place that the stored order gives it.
TEST(OrderMerge, LaysTheClerksPlacedLinesOntoTheStoredOrderWhereTheTwoClash) {
    // The same input is a clash in the table above. Here the clerk's 11 goes behind 14, its
    // neighbour in the clerk's order, and the stored place between 12 and 13 is given up.
    EXPECT_EQ(merged("11 12 13 14", "12 13 14 *11", "12 11=2.5 13 14", true), "12 13 14 11");
    // Both sides filled the gap after 11. The clerk's 31 stays directly behind 11, and the stored
    // 21 follows it.
    EXPECT_EQ(merged("11 12 13", "11 31 12 13", "11 21 12 13", true), "11 31 21 12 13");
    // Just 14 was placed by the clerk, so it follows 12 as it does there, while 12, 13 and 11 keep
    // their stored sequence.
    EXPECT_EQ(merged("11 12 13 14", "11 12 *14 13", "12 13 11=3.5 14", true), "12 14 13 11");
    EXPECT_EQ(merged("11 12 13 14", "11 31 12 13 14", "14 11 12 13", true), "14 11 31 12 13")
        << "what merges is merged";
}

// Of four lines, the other swapped the first two and the last two, and this clerk added a line in the middle: only
// the reading "the second moved up, the third down" merges. A document of many such fours reads in four ways each.
TEST(OrderMerge, TakesTheReadingWithWhichTheOrdersMergeHoweverManySwapsThereAre) {
    // With four readings for each four, 25 of them have 4 to the power of 25 combinations, about
    // 10 to the power of 15, so a merge that tried them all would never finish.
    for (const int fours : {1, 3, 25}) {
        QStringList base, mine, theirs, expected;
        for (int four = 0; four < fours; ++four) {
            QStringList lines;
            // The first four gets 1000 to 1003 and the last of 25 gets 1096 to 1099, well below
            // the added lines, which start at 5000.
            for (int line = 0; line < 4; ++line)
                lines << QString::number(1000 + 4 * four + line);
            const QString added = QString::number(5000 + four);
            base << lines;
            mine << lines[0] << lines[1] << added << lines[2] << lines[3];
            theirs << lines[1] << lines[0] << lines[3] << lines[2];
            // For the first four this is 1001 1000 5000 1003 1002. When 1001 and 1002 count as the
            // moved lines, 1000 and 1003 stood still, and the added line fits between them.
            expected << lines[1] << lines[0] << added << lines[3] << lines[2];
        }
        EXPECT_EQ(merged(base.join(u' '), mine.join(u' '), theirs.join(u' ')), expected.join(u' ')) << fours;
    }
}

namespace {

/// One side's random edit of the lines: deletes, inserts of new lines and moves, as a clerk makes them.
struct Edited {
    // Holds the edited lines and the placed keys, in the form that mergeOrder takes for this
    // clerk's side.
    MyOrder order;
    // New lines that are still present at the end; one that was added and deleted again is not
    // kept here.
    std::set<LineKey> added;
    // Lines of the base that this side removed. New lines never enter this set.
    std::set<LineKey> deleted;
    // Lines of the base that were moved and not deleted later. The placed keys in the order differ
    // from this set in that a later delete does not take a key out of them.
    std::set<LineKey> moved;
};

// Starts from the base and applies up to three random steps, keeping the three sets in line with
// the order as it goes. New keys are firstNew plus the step, so a caller has to pass a start whose
// next three numbers are used neither by the base nor by the other side.
Edited edit(const std::vector<LineKey>& base, std::mt19937& random, LineKey firstNew) {
    Edited side{{base}};
    // The size must not be 0, since size - 1 would wrap around to a huge number. The callers see
    // to that by testing the list first or by adding 1 for the place behind the last line.
    const auto pick = [&](size_t size) { return std::uniform_int_distribution<size_t>(0, size - 1)(random); };
    // No steps at all is a wanted outcome, because it gives rounds in which just one side, or
    // neither, changed the order.
    const int steps = std::uniform_int_distribution<int>(0, 3)(random);
    for (int step = 0; step < steps; ++step) {
        std::vector<LineKey>& lines = side.order.lines;
        switch (std::uniform_int_distribution<int>(0, 2)(random)) {
        case 0:
            if (!lines.empty()) {
                const size_t at = pick(lines.size());
                // A successful erase means that the line was this side's own addition, which then
                // leaves no trace; otherwise the line came from the base and counts as deleted.
                if (!side.added.erase(lines[at]))
                    side.deleted.insert(lines[at]);
                side.moved.erase(lines[at]);
                lines.erase(lines.begin() + static_cast<ptrdiff_t>(at));
            }
            break;
        case 1: {
            const LineKey key = firstNew + step;
            lines.insert(lines.begin() + static_cast<ptrdiff_t>(pick(lines.size() + 1)), key);
            side.added.insert(key);
            break;
        }
        default:
            if (lines.size() > 1) {
                // The key is copied before the erase, which shifts the list. The new place is
                // drawn from the shortened list and may be the old one again; the line counts as
                // moved even then.
                const LineKey key = lines[pick(lines.size())];
                std::erase(lines, key);
                lines.insert(lines.begin() + static_cast<ptrdiff_t>(pick(lines.size() + 1)), key);
                // A new line that is moved remains simply an added one, since the base gives it no
                // earlier place.
                if (!side.added.contains(key))
                    side.moved.insert(key), side.order.placed.insert(key);
            }
        }
    }
    return side;
}

} // namespace

// Whatever two clerks do, a merge keeps every line that neither deleted once, and the lines that neither moved in
// the order read; where only one clerk changed the order, it is that clerk's.
TEST(OrderMerge, KeepsEachLineOnceAndTheUnmovedInOrderWhateverBothDo) {
    // The fixed seed makes the generator give the same numbers on each run, so a failing round can
    // be repeated with the same standard library.
    std::mt19937 random(20261230);
    int merged = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<LineKey> base;
        // Gives 0 to 7 lines with the keys 11 to 17 in rising order, which lets the check of the
        // unmoved lines below ask simply whether they are sorted.
        for (int i = std::uniform_int_distribution<int>(0, 7)(random); i > 0; --i)
            base.push_back(11 + static_cast<LineKey>(base.size()));
        // The sides start their new keys at 300 and 200, so they meet neither each other nor the
        // base.
        const Edited mine = edit(base, random, 300);
        const Edited theirs = edit(base, random, 200);
        const std::optional<std::vector<LineKey>> order = mergeOrder(base, mine.order, {theirs.order.lines});
        const auto shown = [](const std::vector<LineKey>& lines) {
            QStringList texts;
            for (const LineKey key : lines)
                texts << QString::number(key);
            return texts.join(u' ').toStdString();
        };
        SCOPED_TRACE(::testing::Message() << "round " << round << ": base " << shown(base) << ", mine "
                                          << shown(mine.order.lines) << ", theirs " << shown(theirs.order.lines));
        // Stands before the clashes are skipped, so a clash in a round where the stored order did
        // not change fails the test as well.
        if (theirs.order.lines == base)
            ASSERT_EQ(order, mine.order.lines);
        // A clerk may move a line and move it back. The lines then equal the base, but the placed
        // key still counts as a wish, so the stored order is not demanded in that case.
        if (mine.order.lines == base && mine.order.placed.empty())
            ASSERT_EQ(order, theirs.order.lines);
        // A clash is a permitted answer when both sides changed something, and there is no order
        // left to check.
        if (!order)
            continue;
        ++merged;
        // A multiset is needed because a plain set would hide a line that the merge put in twice.
        std::multiset<LineKey> expected(mine.added.begin(), mine.added.end());
        expected.insert(theirs.added.begin(), theirs.added.end());
        // A delete by either side wins, even when the other side moved the same line.
        for (const LineKey key : base)
            if (!mine.deleted.contains(key) && !theirs.deleted.contains(key))
                expected.insert(key);
        ASSERT_EQ(std::multiset<LineKey>(order->begin(), order->end()), expected);
        std::vector<LineKey> unmoved;
        for (const LineKey key : *order)
            if (std::ranges::find(base, key) != base.end() && !mine.moved.contains(key) && !theirs.moved.contains(key))
                unmoved.push_back(key);
        ASSERT_TRUE(std::ranges::is_sorted(unmoved)) << "the lines that neither moved keep their order";
        // Gives the position in the list. It is asked just for keys that both sides have, because
        // a missing key would get the position behind the last line.
        const auto place = [](const std::vector<LineKey>& lines, LineKey key) {
            return std::ranges::find(lines, key) - lines.begin();
        };
        for (size_t a = 0; a < order->size(); ++a)
            for (size_t b = a + 1; b < order->size(); ++b) {
                const LineKey first = (*order)[a], second = (*order)[b];
                // Lines that one side added or deleted have no place in both orders, so the pair
                // check passes over them.
                const auto inBoth = [&](LineKey key) {
                    return std::ranges::count(mine.order.lines, key) && std::ranges::count(theirs.order.lines, key);
                };
                // Moved lines are included here: if both sides have the second line above the
                // first, the merge must not turn them round. A pair on which the sides disagree
                // may come out either way.
                if (inBoth(first) && inBoth(second))
                    ASSERT_FALSE(place(mine.order.lines, second) < place(mine.order.lines, first) &&
                                 place(theirs.order.lines, second) < place(theirs.order.lines, first))
                        << first << " and " << second << " stand against the order that both gave them";
            }
    }
    // More than half of the 3000 rounds have to merge; otherwise a merge that mostly answered with
    // a clash would skip the checks above and still pass.
    EXPECT_GT(merged, 1500);
}
