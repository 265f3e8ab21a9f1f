// Exact decimal numbers for money and quantities.
#pragma once

#include "platform/core/error.h"

#include <compare>
#include <concepts>
#include <optional>

/// A result too large to hold, or a division by zero.
struct ArithmeticError : Error {
    using Error::Error;
};

/// Sums and products are exact up to `maxScale` decimals and 36 digits; a quotient is carried to `maxScale` decimals.
/// Nothing else rounds unless asked, and all rounding takes halves away from zero. There is no way in from `double`.
class Decimal {
public:
    static constexpr int maxScale = 18;

    constexpr Decimal() = default;
    template <std::integral Whole>
    requires(!std::same_as<Whole, bool>) constexpr Decimal(Whole whole) : m_units(whole) {}

    /// `units` × 10^-`scale`: fromUnits(12345, 2) is 123.45.
    static Decimal fromUnits(qint64 units, int scale);
    /// An optional sign, digits and a point, with blanks around them. Anything else gives nothing.
    static std::optional<Decimal> parse(QStringView text);
    /// The same, but nothing for text with a digit finer than `maxScale` decimals, which `parse` drops.
    static std::optional<Decimal> parseExactly(QStringView text);
    /// The number that `text` begins with, 0 when there is none: "12.5kg" is 12.5.
    static Decimal leading(QStringView text);

    [[nodiscard]] Decimal rounded(int decimals = 0) const;
    /// Towards zero.
    [[nodiscard]] Decimal truncated(int decimals = 0) const;
    [[nodiscard]] Decimal abs() const { return m_units < 0 ? -*this : *this; }
    bool isZero() const { return m_units == 0; }
    /// The decimals needed to write the number: 1 for 2.50.
    int decimals() const { return m_scale; }
    /// The digits before the point: 0 for 0.5.
    int wholeDigits() const;

    /// The number × 10^`scale`, rounded.
    qint64 toUnits(int scale) const;
    /// The whole part.
    int toInt() const;
    /// For geometry and spreadsheet cells; never for arithmetic on money.
    double toDouble() const;
    /// The shortest exact text: "2.5".
    QString toString() const { return toString(m_scale); }
    /// Rounded or filled to `decimals`: "2.50".
    QString toString(int decimals) const;
    /// The same with thousands separated: "1,234.50".
    QString toGrouped(int decimals) const;

    Decimal operator-() const { return {-m_units, m_scale}; }
    friend Decimal operator+(Decimal a, Decimal b);
    friend Decimal operator-(Decimal a, Decimal b) { return a + -b; }
    friend Decimal operator*(Decimal a, Decimal b);
    friend Decimal operator/(Decimal a, Decimal b);
    Decimal& operator+=(Decimal other) { return *this = *this + other; }
    Decimal& operator-=(Decimal other) { return *this = *this - other; }
    Decimal& operator*=(Decimal other) { return *this = *this * other; }
    Decimal& operator/=(Decimal other) { return *this = *this / other; }

    friend bool operator==(const Decimal&, const Decimal&) = default;
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

private:
    using Units = __int128;
    Decimal(Units units, int scale);

    Units m_units = 0; // never ends in 0 while m_scale is above 0, so equal numbers are equal members
    int m_scale = 0;
};

/// 0.05_d
Decimal operator""_d(const char* digits);
