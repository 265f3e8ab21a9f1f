/*
 * Checks exact decimal arithmetic from literals to text: sums and products, rounding, division,
 * the reduced form a value is held in, and what parsing accepts or refuses.
 */
#include "support/testing.h"

TEST(Decimal, SumsAndProductsAreExact) {
    EXPECT_EQ(0.1_d + 0.2_d, 0.3_d);
    EXPECT_EQ(99999999999.9999_d * 99999999999.9999_d, 9999999999999980000000.00000001_d);
    EXPECT_EQ(2.5_d * 333 - 0.5_d, 832);
    EXPECT_LT(-1.5_d, -1.25_d);
    EXPECT_LT(-0.5_d, 0.25_d);
}

// A half goes away from zero whatever the sign, so 832.5 gives 833 and -832.5 gives -833. The long
// operands sit around the 64-bit limit: 92233720368547758.05 is 9223372036854775805 units of 0.01,
// which a qint64 still holds, while a third decimal would not fit.
TEST(Decimal, RoundsHalvesAwayFromZero) {
    EXPECT_EQ((832.5_d).rounded(), 833);
    EXPECT_EQ((-832.5_d).rounded(), -833);
    EXPECT_EQ((1.005_d).rounded(2), 1.01_d);
    EXPECT_EQ((1.00499_d).rounded(2), 1);
    // on either side of what 64 bits hold
    EXPECT_EQ((92233720368547758.05_d).rounded(1), 92233720368547758.1_d);
    EXPECT_EQ((-92233720368547758.049_d).rounded(2), -92233720368547758.05_d);
    EXPECT_EQ((922337203685477580.75_d).rounded(1), 922337203685477580.8_d);
    EXPECT_EQ((-9223372036854775807.5_d).rounded(), -9223372036854775808_d);
    EXPECT_EQ((18446744073709551615.5_d).rounded(), 18446744073709551616_d);
    EXPECT_EQ((-99999999999999999999.95_d).rounded(1), -100000000000000000000_d);
    EXPECT_EQ((0.0000000000000000000005_d).rounded(20), 0);
    EXPECT_EQ((1.5000000000000000000_d).rounded(), 2);
    EXPECT_EQ((-1.99_d).truncated(1), -1.9_d);
}

TEST(Decimal, Divides) {
    EXPECT_EQ(1050 / 1.05_d, 1000);
    EXPECT_EQ(-2_d / 3, -0.666666666666666667_d);
    // Neither quotient is exact, yet their product, 100000000/21 = 4761904.76190..., must be right
    // to four decimals.
    EXPECT_EQ((10000_d / 3 * (10000_d / 7)).rounded(4), 4761904.7619_d);
    EXPECT_THROW(1_d / 0, ArithmeticError);
    EXPECT_THROW(100000000000000000000_d * 100000000000000000000_d, ArithmeticError);
}

TEST(Decimal, HoldsNoTrailingZeros) {
    const std::tuple<Decimal, Decimal, int> cases[] = {
        {Decimal::fromUnits(0, 4), 0, 0},
        {Decimal::fromUnits(1200, 2), 12, 0},
        {Decimal::fromUnits(-1250, 3), -1.25_d, 2},
        {Decimal::fromUnits(std::numeric_limits<qint64>::min(), 0), -9223372036854775808_d, 0},
        {100000000000000000000.000_d, 100000000000000000000_d, 0},
        {123456789012345678901.2300_d * 10, 1234567890123456789012.3_d, 1},
    };
    for (const auto& [number, expected, decimals] : cases) {
        EXPECT_EQ(number, expected);
        // The count shows that the zeros are gone: 1200 units at two decimals must report 0, and
        // -1250 at three must report 2.
        EXPECT_EQ(number.decimals(), decimals) << number.toString().toStdString();
    }
}

TEST(Decimal, ReadsAndWritesText) {
    for (const char* bad : {"", "-", ".", "1e5", "1.2.3", "1,000", "9999999999999999999999999999999999999"})
        EXPECT_FALSE(Decimal::parse(QString(bad))) << bad;
    EXPECT_EQ(Decimal::parse(u" -.50 "), -0.5_d);
    EXPECT_EQ(Decimal::leading(u"12.5kg"), 12.5_d);
    // A negative value that rounds to zero loses its minus sign.
    EXPECT_EQ((-0.004_d).toString(2), "0.00");
    EXPECT_EQ((0.05_d).toString(), "0.05");
    EXPECT_EQ((-123456.5_d).toGrouped(2), "-123,456.50");
    // Rounding comes before grouping: 999.5 becomes 1000, and the carried digit needs a separator.
    EXPECT_EQ((999.5_d).toGrouped(0), "1,000");
}
