/*
 * Evaluates typed arithmetic by recursive descent, one method for each level of precedence: sums
 * call products, products call signed operands, and a parenthesis starts again at sums. They all
 * consume the front of one shared remainder of the text, so the order of calls is the order of
 * reading. Intermediate results travel as fractions, and the last one becomes a Decimal once
 * nothing is left to read.
 */
#include "platform/core/formula.h"

namespace formula {
namespace {

// Each open parenthesis adds a round of recursive calls, so this bounds the stack: the 65th open
// at once is refused.
constexpr int maxNesting = 64;

/// Puts division off until the end, because a third has no exact decimal form.
class Fraction {
public:
    // For 2.5/3*3 the pair goes from 2.5 over 3 to 7.5 over 3, which divides to 2.5.
    explicit Fraction(Decimal above, Decimal below = 1) : m_above(above), m_below(below) {
        // Dividing now keeps the next product within what a Decimal holds, and refuses a divisor of zero.
        if (below.isZero() || digits(below) > maxDigitsBelow || digits(above) > maxDigitsAbove) {
            // Must come before m_below is reset, because value() still divides by it.
            m_above = value();
            m_below = 1;
        }
    }

    Decimal value() const { return m_above / m_below; }

    Fraction operator-() const { return Fraction(-m_above, m_below); }
    Fraction operator+(const Fraction& other) const {
        return Fraction(m_above * other.m_below + other.m_above * m_below, m_below * other.m_below);
    }
    Fraction operator*(const Fraction& other) const {
        return Fraction(m_above * other.m_above, m_below * other.m_below);
    }
    // Multiplies crosswise, so dividing by zero makes the lower part zero, which the constructor
    // catches.
    Fraction operator/(const Fraction& other) const {
        return Fraction(m_above * other.m_below, m_below * other.m_above);
    }

private:
    static constexpr int maxDigitsAbove = 18;
    static constexpr int maxDigitsBelow = 9;
    static int digits(Decimal number) { return number.wholeDigits() + number.decimals(); }

    Decimal m_above;
    Decimal m_below;
};

// ASCII only, unlike QChar::isDigit: a full-width digit is neither number nor name and ends in
// malformed().
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isNumberPart(QChar c) {
    return isDigit(c) || c == u'.';
}

bool isNamePart(QChar c) {
    return isDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

class Parser {
public:
    Parser(QStringView text, const std::vector<Variable>& variables) : m_rest(text), m_variables(variables) {}

    Decimal whole() {
        const Fraction result = sum();
        // In "2 3" the sum ends after 2; without this check the 3 would be ignored silently.
        if (!m_rest.trimmed().isEmpty())
            malformed();
        return result.value();
    }

private:
    Fraction sum() {
        // Works from left to right, so 8-3-2 is 3, not 7.
        for (Fraction result = product();;) {
            if (take(u'+'))
                result = result + product();
            else if (take(u'-'))
                result = result + -product();
            else
                return result;
        }
    }

    Fraction product() {
        for (Fraction result = signedOperand();;) {
            if (take(u'*'))
                result = result * signedOperand();
            else if (take(u'/'))
                result = result / signedOperand();
            else
                return result;
        }
    }

    Fraction signedOperand() {
        // A loop, so a long run of signs adds no recursion. In 2--3, sum() takes the first minus
        // and this loop the second, which gives 5.
        for (bool negative = false;;) {
            if (take(u'-'))
                negative = !negative;
            else if (!take(u'+'))
                return negative ? -operand() : operand();
        }
    }

    Fraction operand() {
        // Even when it finds no parenthesis, this take() skips the blanks before a number or name;
        // takeWhile() would stop at them.
        if (take(u'('))
            return group();
        // Numbers are tried before names, so a variable can be reached only if its name starts
        // with a letter: 2a reads as 2, then a stray a.
        if (const QStringView digits = takeWhile(isNumberPart); !digits.isEmpty())
            return number(digits);
        if (const QStringView name = takeWhile(isNamePart); !name.isEmpty())
            return variable(name);
        malformed();
    }

    Fraction group() {
        if (++m_nesting > maxNesting)
            throw Error("計算式的括號層數太多");
        const Fraction result = sum();
        if (!take(u')'))
            malformed();
        --m_nesting;
        return result;
    }

    static Fraction number(QStringView digits) {
        if (const auto value = Decimal::parse(digits))
            return Fraction(*value);
        throw Error(QString("計算式中的數字不正確:%1").arg(digits));
    }

    Fraction variable(QStringView name) const {
        // The first match wins where two names differ only in case.
        for (const Variable& known : m_variables) {
            if (name.compare(known.name, Qt::CaseInsensitive) == 0)
                return Fraction(known.value);
        }
        throw Error(QString("計算式中有不明的名稱:%1").arg(name));
    }

    /// Skips blanks, whether or not `symbol` follows them.
    bool take(char16_t symbol) {
        takeWhile([](QChar c) { return c.isSpace(); });
        const bool found = m_rest.startsWith(symbol);
        if (found)
            m_rest = m_rest.sliced(1);
        return found;
    }

    QStringView takeWhile(bool (*belongs)(QChar)) {
        const QStringView taken(m_rest.begin(), std::ranges::find_if_not(m_rest, belongs));
        m_rest = m_rest.sliced(taken.size());
        return taken;
    }

    [[noreturn]] void malformed() const {
        const QStringView rest = m_rest.trimmed();
        throw Error(rest.isEmpty() ? QString("計算式不完整") : QString("計算式從這裡開始有誤:%1").arg(rest));
    }

    // Views the caller's text, which must outlive the parser, as must the variables.
    QStringView m_rest;
    const std::vector<Variable>& m_variables;
    int m_nesting = 0;
};

} // namespace

Decimal evaluate(QStringView text, const std::vector<Variable>& variables) {
    return Parser(text, variables).whole();
}

} // namespace formula
