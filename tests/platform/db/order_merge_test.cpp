#include "platform/db/order_merge.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

using namespace db;

namespace {

std::vector<LineKey> keys(const QString& lines) {
    std::vector<LineKey> keys;
    for (const QString& line : lines.split(u' ', Qt::SkipEmptyParts))
        keys.push_back(line.toLongLong());
    return keys;
}

QString merged(const QString& base, const QString& mine, const QString& theirs) {
    const std::optional<std::vector<LineKey>> order = mergeOrder(keys(base), keys(mine), keys(theirs));
    if (!order)
        return "clash";
    QStringList lines;
    for (const LineKey key : *order)
        lines << QString::number(key);
    return lines.join(u' ');
}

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
    {"both delete one line", "11 12 13", "11 13", "11 13", "11 13"},
    {"both add at the end", "11 12", "11 12 31", "11 12 21 22", "11 12 21 22 31"},
    {"both add at the end after deleting", "11 12 13", "11 31", "11 12 13 21", "11 21 31"},
    {"a line moved last, another changed", "11 12 13 14", "12 13 14 11", "11 12 13 14", "12 13 14 11"},
    {"a line moved last there", "11 12 13 14", "11 12 13 14", "12 13 14 11", "12 13 14 11"},
    {"two lines moved apart", "11 12 13 14", "12 11 13 14", "11 12 14 13", "12 11 14 13"},
    {"a line moved here, another added there", "11 12 13 14", "11 14 12 13", "11 12 13 21 14", "11 14 12 13 21"},
    {"both moved one line to one place", "11 12 13 14", "12 13 14 11", "12 13 14 11", "12 13 14 11"},
    {"a line moved here and deleted there", "11 12 13", "12 13 11", "12 13", "12 13"},
    {"both moved one line to two places", "11 12 13 14", "12 13 14 11", "12 13 11 14", "clash"},
    {"a swap there, a move here that agrees with it", "11 12 13 14", "12 13 14 11", "12 11 13 14", "12 13 14 11"},
    {"both insert between the same lines", "11 12 13", "11 31 12 13", "11 21 12 13", "clash"},
    {"both insert before the first line", "11 12", "31 11 12", "21 11 12", "clash"},
    {"one inserts first, the other last", "11 12", "31 11 12", "11 12 21", "31 11 12 21"},
    {"a moved line and an insert in one gap", "11 12 13 14", "11 14 12 13", "11 21 12 13 14", "clash"},
    {"all deleted there, one added here", "11 12", "11 12 31", "", "31"},
    {"nothing read", "", "31 32", "21", "21 31 32"},
};

} // namespace

TEST(OrderMerge, KeepsTheNeighboursThatEachSideGaveItsLinesAndRefusesWhatCannotBothHold) {
    for (const Case& c : cases)
        EXPECT_EQ(merged(c.base, c.mine, c.theirs), c.merged) << c.what;
}

TEST(OrderMerge, GivesTheSameOrderWhicheverSideSavedFirstWhereOnlyOneChangedIt) {
    for (const Case& c : cases) {
        const QString base = c.base;
        if (QString(c.mine) == base || QString(c.theirs) == base)
            EXPECT_EQ(merged(c.base, c.theirs, c.mine), c.merged) << c.what;
    }
}
