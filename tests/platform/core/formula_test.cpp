/*
 * Runs formula texts through one helper with fixed names and checks their values, the precision
 * kept across divisions, the texts refused with an Error, and that long input still computes.
 */
#include "platform/core/formula.h"

#include "support/testing.h"

namespace {

// nC is zero so that a division by a name can fail; a name outside these three, such as nF, has no
// value and is refused.
Decimal evaluated(const QString& text) {
    return formula::evaluate(text, {{"nA", 2.5_d}, {"nB", 4}, {"nC", 0}});
}

// Operators of equal rank work from the left, so 8-3-2 is 3 and not 7. A sign may follow an
// operator, and names match in either case.
TEST(Formula, FollowsTheRulesOfArithmetic) {
    const std::pair<const char*, Decimal> cases[] = {
        {"2.5*4+0.35", 10.35_d},
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"-2*3", -6},
        {"10/4", 2.5_d},
        {"8-3-2", 3},
        {"8/4/2", 1},
        {"2*-3", -6},
        {"2--3", 5},
        {"-(1+2)*+2", -6},
        {".5+5.", 5.5_d},
        {"  ( 1 + 2 ) * 3  ", 9},
        {"0.1+0.2", 0.3_d},
        {"na*NB + nC", 10},
        {"(nA+nB)*2*30/1000", 0.39_d},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(evaluated(text), value) << text;
}

// If 2.5/3 were cut short and then tripled, the result could fall just below 2.5 and round to 2
// instead of 3.
TEST(Formula, ADivisionOnTheWayDoesNotTipTheRounding) {
    EXPECT_EQ(evaluated("nA/3*3").rounded(), 3);
    EXPECT_EQ(evaluated("-nA/3*3").rounded(), -3);
    EXPECT_EQ(evaluated("1/3+1/3+1/3"), 1);
    EXPECT_EQ(evaluated("2/3").rounded(4), 0.6667_d);
    EXPECT_EQ(evaluated("0" + QString("+1234.5678/30.303").repeated(50)).rounded(4), 2037.0389_d);
}

TEST(Formula, RefusesWhatItCannotCompute) {
    // Multiplying by zero does not excuse a division by zero inside the brackets. The 100,000 open
    // brackets must end in an Error as well, not in an exhausted stack.
    const QStringList refused{"",
                              "  ",
                              "1+",
                              "*2",
                              "(1+2",
                              "1+2)",
                              "()",
                              "1 2",
                              "1.2.3",
                              ".",
                              "2nA",
                              "2(3)",
                              "2**3",
                              "1e5",
                              "nF",
                              "１+1",
                              "nA/nC",
                              "1/(1/0)",
                              "1;2",
                              "quit(1)",
                              "quot.tax",
                              "0*(1/0)",
                              QString(40, u'9'),
                              "1" + QString("*999999999").repeated(5),
                              QString(100'000, u'(')};
    for (const QString& text : refused)
        EXPECT_THROW(evaluated(text), Error) << text.left(40).toStdString();
}

TEST(Formula, LengthAloneIsNoFault) {
    // 100,001 is odd, so the signs leave -1.
    EXPECT_EQ(evaluated(QString(100'001, u'-') + "1"), -1);
    EXPECT_EQ(evaluated(QString("(1)+").repeated(1000) + "0"), 1000);
    EXPECT_EQ(evaluated(QString(49, u'(') + "1" + QString(49, u')')), 1);
}

} // namespace
