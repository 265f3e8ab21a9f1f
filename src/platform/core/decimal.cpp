/*
 * Does decimal arithmetic on a 128-bit integer of units and a power of ten. Results of parsing and
 * arithmetic pass through the private constructor, which rounds surplus decimals, strips trailing
 * zeros and enforces the digit limit. Equality relies on that single form, and the operators rely
 * on the limit for headroom in their intermediate steps.
 */
#include "platform/core/decimal.h"

#include <array>
#include <limits>

namespace {

using Units = __int128;
constexpr int maxDigits = 36;

constexpr auto powers = [] {
    std::array<Units, maxDigits + 1> table{1};
    for (size_t i = 1; i < table.size(); ++i)
        table[i] = table[i - 1] * 10;
    return table;
}();
// Units stay below 10^36 in magnitude. A 128-bit integer reaches about 1.7 × 10^38, so adding two
// such values or multiplying one by ten cannot overflow.
constexpr Units limit = powers[maxDigits];

[[noreturn]] void overflow() {
    throw ArithmeticError("數值太大,無法計算");
}

Units magnitude(Units units) {
    return units < 0 ? -units : units;
}

// Nothing means too large, and the caller decides whether to give up decimals or to throw.
std::optional<Units> product(Units a, Units b) {
    Units result = 0;
    if (__builtin_mul_overflow(a, b, &result) || result >= limit || result <= -limit)
        return std::nullopt;
    return result;
}

// Rounds on the magnitude and restores the sign afterwards, so halves go away from zero both ways:
// -125 less one digit is (125 + 5) / 10 = 13, thus -13.
Units dropDigits(Units units, int count) {
    const Units whole = magnitude(units);
    Units kept = 0;
    // The bounds leave room for adding half the divisor: at most 2^63 - 1 plus 5 × 10^17 stays
    // within 64 unsigned bits, and 10^18 fits as the divisor.
    if (count <= 18 && whole <= std::numeric_limits<quint64>::max() / 2) {
        // as most are: the division of 64 bits costs a fraction of that of 128
        const auto divisor = static_cast<quint64>(powers[count]);
        kept = (static_cast<quint64>(whole) + divisor / 2) / divisor;
    } else {
        kept = (whole + powers[count] / 2) / powers[count];
    }
    return units < 0 ? -kept : kept;
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

/// The length of the number that `text` begins with; 0 when it has no digit.
qsizetype numberLength(QStringView text) {
    // A sign or a point alone counts as no number, and a second point ends it: "1.2.3" gives 3,
    // the length of "1.2".
    qsizetype end = text.startsWith(u'-') || text.startsWith(u'+') ? 1 : 0;
    bool point = false;
    bool digits = false;
    for (; end < text.size(); ++end) {
        if (isDigit(text[end]))
            digits = true;
        else if (text[end] == u'.' && !point)
            point = true;
        else
            break;
    }
    return digits ? end : 0;
}

} // namespace

Decimal::Decimal(Units units, int scale) : m_units(units), m_scale(scale) {
    if (m_scale > maxScale) {
        m_units = dropDigits(m_units, m_scale - maxScale);
        m_scale = maxScale;
    }
    // Zero always has scale 0, so 0.00 equals 0.
    if (m_units == 0) {
        m_scale = 0;
    } else if (const auto small = static_cast<qint64>(m_units); small == m_units) {
        // as most are: the division of 64 bits costs a fraction of that of 128
        qint64 units = small;
        for (; m_scale > 0 && units % 10 == 0; --m_scale)
            units /= 10;
        m_units = units;
    } else {
        for (; m_scale > 0 && m_units % 10 == 0; --m_scale)
            m_units /= 10;
    }
    // Tested after the rounding and stripping, since either may bring a long number back within
    // the limit.
    if (magnitude(m_units) >= limit)
        overflow();
}

Decimal Decimal::fromUnits(qint64 units, int scale) {
    return {units, scale};
}

std::optional<Decimal> Decimal::parse(QStringView text) {
    text = text.trimmed();
    if (text.isEmpty() || numberLength(text) != text.size())
        return std::nullopt;
    Units units = 0;
    int scale = 0;
    bool fraction = false;
    for (const QChar c : text) {
        if (c == u'.')
            fraction = true;
        // Lets a 19th decimal in, so that the constructor can round the 18th by it; later decimals
        // are skipped.
        if (!isDigit(c) || scale > maxScale)
            continue;
        units = units * 10 + (c.unicode() - u'0');
        scale += fraction ? 1 : 0;
        if (units >= limit)
            return std::nullopt;
    }
    return Decimal(text.startsWith(u'-') ? -units : units, scale);
}

std::optional<Decimal> Decimal::parseExactly(QStringView text) {
    text = text.trimmed();
    const qsizetype point = text.indexOf(u'.');
    const QStringView decimals = point < 0 ? QStringView() : text.sliced(point + 1);
    // Zeros beyond the 18th decimal lose nothing and are allowed. Whether the rest is a number is
    // left to parse.
    if (decimals.size() > maxScale &&
        !std::ranges::all_of(decimals.sliced(maxScale), [](QChar c) { return c == u'0'; }))
        return std::nullopt;
    return parse(text);
}

// Without a leading number the length is 0 and parse refuses the empty text, which gives 0. A
// number too large for parse gives 0 as well.
Decimal Decimal::leading(QStringView text) {
    text = text.trimmed();
    return parse(text.first(numberLength(text))).value_or(0);
}

// A negative count is taken as 0, and a number with few enough decimals comes back unchanged.
// 1.005 to two decimals is 1005 units less one digit, 101, thus 1.01.
Decimal Decimal::rounded(int decimals) const {
    decimals = std::max(decimals, 0);
    return decimals >= m_scale ? *this : Decimal(dropDigits(m_units, m_scale - decimals), decimals);
}

Decimal Decimal::truncated(int decimals) const {
    decimals = std::max(decimals, 0);
    return decimals >= m_scale ? *this : Decimal(m_units / powers[m_scale - decimals], decimals);
}

// For 123.45, 12345 units at scale 2 reach 10^2, 10^3 and 10^4 but not 10^5, which gives 3. The
// limit on units stops the loop at the table's last entry at the latest.
int Decimal::wholeDigits() const {
    int digits = 0;
    while (magnitude(m_units) >= powers[m_scale + digits])
        ++digits;
    return digits;
}

qint64 Decimal::toUnits(int scale) const {
    const Decimal fitted = rounded(scale);
    // Stripped zeros must be put back: 1.5 at scale 2 holds 15 units at scale 1 and becomes 150.
    const auto units = product(fitted.m_units, powers.at(scale - fitted.m_scale));
    if (!units || magnitude(*units) > std::numeric_limits<qint64>::max())
        overflow();
    return static_cast<qint64>(*units);
}

int Decimal::toInt() const {
    // Integer division cuts towards zero, so 2.9 gives 2 and -2.9 gives -2.
    const Units whole = m_units / powers[m_scale];
    if (whole > std::numeric_limits<int>::max() || whole < std::numeric_limits<int>::min())
        overflow();
    return static_cast<int>(whole);
}

double Decimal::toDouble() const {
    return static_cast<double>(m_units) / static_cast<double>(powers[m_scale]);
}

QString Decimal::toString(int decimals) const {
    const Decimal shown = rounded(decimals);
    QString text;
    // Goes on past the last digit until one stands before the point: 5 units at scale 2 give
    // "005", and the point makes it "0.05". The sign comes from the rounded number, so -0.004 to
    // two decimals has no minus.
    for (Units rest = magnitude(shown.m_units); rest != 0 || text.size() <= shown.m_scale; rest /= 10)
        text.prepend(QChar(u'0' + static_cast<int>(rest % 10)));
    if (decimals > 0) {
        text.insert(text.size() - shown.m_scale, u'.');
        text.resize(text.size() + decimals - shown.m_scale, u'0');
    }
    return shown.m_units < 0 ? u'-' + text : text;
}

QString Decimal::toGrouped(int decimals) const {
    QString text = toString(decimals);
    const qsizetype first = text.startsWith(u'-') ? 1 : 0;
    // Works leftwards from the point, so inserted commas do not shift the places still to come.
    // Stopping at `first` keeps a comma from following the minus in "-123".
    for (qsizetype at = (decimals > 0 ? text.indexOf(u'.') : text.size()) - 3; at > first; at -= 3)
        text.insert(at, u',');
    return text;
}

Decimal operator+(Decimal a, Decimal b) {
    if (a.m_scale < b.m_scale)
        std::swap(a, b);
    // Only a sum of more than 36 digits gives up decimals.
    for (;; a = a.rounded(a.m_scale - 1)) {
        if (a.m_scale < b.m_scale)
            std::swap(a, b);
        // Brings the number with fewer decimals to the other's scale. The loop ends at the latest
        // when the scales are equal, as the factor is then 1.
        if (const auto aligned = product(b.m_units, powers[a.m_scale - b.m_scale]))
            return {a.m_units + *aligned, a.m_scale};
    }
}

Decimal operator*(Decimal a, Decimal b) {
    // Only a product of more than 36 digits gives up decimals, those of the longer fraction first.
    for (;; a = a.rounded(a.m_scale - 1)) {
        if (const auto units = product(a.m_units, b.m_units))
            return {*units, a.m_scale + b.m_scale};
        if (a.m_scale < b.m_scale)
            std::swap(a, b);
        // After the swap `a` has the longer fraction, so scale 0 means neither number has decimals
        // left to give up.
        if (a.m_scale == 0)
            overflow();
    }
}

Decimal operator/(Decimal a, Decimal b) {
    if (b.isZero())
        throw ArithmeticError("除數不可為零");
    const Units divisor = magnitude(b.m_units);
    Units quotient = magnitude(a.m_units) / divisor;
    Units rest = magnitude(a.m_units) % divisor;
    int scale = a.m_scale - b.m_scale;
    // Long division, one digit a turn. A negative scale must first be brought up to 0: 1 / 0.25
    // starts with 1 over 25 at scale -2 and reaches 4 at scale 0. After that it stops when nothing
    // remains, at 18 decimals or when the digits run out.
    for (; scale < 0 || (rest != 0 && scale < Decimal::maxScale && quotient < limit / 10); ++scale) {
        if (quotient >= limit / 10)
            overflow();
        quotient = quotient * 10 + rest * 10 / divisor;
        rest = rest * 10 % divisor;
    }
    // What remains decides the last digit; a half or more rounds the magnitude up, before the sign
    // is applied.
    if (rest * 2 >= divisor)
        ++quotient;
    return {(a.m_units < 0) != (b.m_units < 0) ? -quotient : quotient, scale};
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    if (a.m_scale == b.m_scale)
        return a.m_units <=> b.m_units;
    // Scaling the whole number could overflow, so whole part and fraction are compared in turn,
    // the fractions brought to 18 decimals. The remainder keeps its sign: -1.5 and -1.25 agree on
    // -1, and then -0.5 lies below -0.25.
    const auto parts = [](const Decimal& d) {
        const Units one = powers[d.m_scale];
        return std::pair(d.m_units / one, d.m_units % one * powers[Decimal::maxScale - d.m_scale]);
    };
    return parts(a) <=> parts(b);
}

// A raw literal arrives with its digit separators, which are removed first, as in 1'000.50_d. One
// that parse refuses, such as 1e5_d, makes value() throw.
Decimal operator""_d(const char* digits) {
    return Decimal::parse(QString::fromLatin1(digits).remove(u'\'')).value();
}
