/*
 * Turns the source of a formula or a template into expression trees, and that of a mask into a
 * record of digits and suffix. One Parser walks the text from left to right with a single
 * position: choice() reads "?:", binary() the two-sided operators by rank, and term() the
 * operands, going back to choice() for brackets and arguments. A template runs the same descent
 * inside each pair of braces. Text that does not fit ends in Error, for a formula with the
 * position reached.
 */
#include "platform/report/expression.h"

#include <QRegularExpression>

#include <array>

namespace report {
namespace {

using Op = Expression::Op;

/// Bounds the depth of the tree, and so of every walk over it.
constexpr int mostTerms = 300;

struct Operator {
    QStringView sign;
    Op op;
    int rank; ///< a higher one binds more tightly
};
// Tried from the top, so a sign must stand before any shorter one that it begins with: were "<"
// tried before "<=", "a <= b" would leave "= b" for the operand.
constexpr std::array<Operator, 12> operators{{
    {u"||", Op::Or, 1},
    {u"&&", Op::And, 2},
    {u"==", Op::Equal, 3},
    {u"!=", Op::NotEqual, 3},
    {u"<=", Op::AtMost, 3},
    {u">=", Op::AtLeast, 3},
    {u"<", Op::Less, 3},
    {u">", Op::Greater, 3},
    {u"+", Op::Add, 4},
    {u"-", Op::Subtract, 4},
    {u"*", Op::Multiply, 5},
    {u"/", Op::Divide, 5},
}};

template <class... Operands>
Expression node(Op op, Operands... operands) {
    Expression made{.op = op};
    (made.operands.push_back(std::move(operands)), ...);
    return made;
}

class Parser {
public:
    explicit Parser(QStringView source) : m_source(source) {}

    Expression wholeExpression() {
        Expression parsed = choice();
        skipBlanks();
        if (!atEnd())
            fail("有多餘的字元");
        return parsed;
    }

    Template wholeTemplate() {
        Template parsed;
        QString text;
        while (!atEnd()) {
            const QChar c = m_source[m_at++];
            // The position is already past c, so peek() is the character after it. "{{{a}}}"
            // therefore gives the text "{", the value a and the text "}".
            if ((c == '{' || c == '}') && peek() == c) {
                text += m_source[m_at++];
            } else if (c == '{') {
                // Each value may use the whole bound, however many of them the template holds.
                m_terms = 0;
                Template::Piece piece{.text = std::exchange(text, {}), .value = choice()};
                // choice() stops at a single "|", as only "||" is an operator; what follows up to
                // the closing brace is the mask.
                if (accept(u"|"))
                    piece.mask = Mask::parse(takeWhile([](QChar next) { return next != '}'; }).toString().trimmed());
                expect(u"}");
                parsed.pieces.push_back(std::move(piece));
            } else {
                text += c;
            }
        }
        if (!text.isEmpty())
            parsed.pieces.push_back({.text = text});
        return parsed;
    }

private:
    Expression choice() {
        Expression test = binary(1);
        if (!accept(u"?"))
            return test;
        Expression yes = choice();
        expect(u":");
        return node(Op::Choice, std::move(test), std::move(yes), choice());
    }

    Expression binary(int lowestRank) {
        Expression left = term();
        while (true) {
            const auto found = std::ranges::find_if(
                operators, [&](const Operator& next) { return next.rank >= lowestRank && accept(next.sign); });
            if (found == operators.end())
                return left;
            // The right side takes only operators that bind more tightly, so equal ranks group to
            // the left: "10 - 4 - 3" becomes (10 - 4) - 3 = 3, not 10 - (4 - 3) = 9.
            left = node(found->op, std::move(left), binary(found->rank + 1));
        }
    }

    Expression term() {
        // Every bracket, sign, argument and branch passes through here, so counting before the
        // descent also bounds the recursion of the parser itself.
        if (++m_terms > mostTerms)
            fail("運算式太長");
        if (accept(u"!"))
            return node(Op::Not, term());
        if (accept(u"-"))
            return node(Op::Negate, term());
        if (accept(u"(")) {
            Expression inner = choice();
            expect(u")");
            return inner;
        }
        // The accept() calls above skipped the blanks even though they found nothing, so peek() is
        // the first character of the operand.
        if (peek() == '\'' || peek() == '"')
            return quoted();
        if (peek().isDigit())
            return number();
        if (peek().isLetter() || peek() == '_')
            return named();
        fail("缺少欄位、數字或文字");
    }

    Expression quoted() {
        const QChar quote = m_source[m_at++];
        // There is no escape sign; text that contains one kind of quote goes between quotes of the
        // other kind.
        const QString text = takeWhile([&](QChar c) { return c != quote; }).toString();
        expect({&quote, 1});
        return {.literal = text};
    }

    Expression number() {
        const auto parsed = Decimal::parse(takeWhile([](QChar c) { return c.isDigit() || c == '.'; }));
        if (!parsed)
            fail("數字有誤");
        return {.literal = *parsed};
    }

    Expression named() {
        const QString name =
            takeWhile([](QChar c) { return c.isLetterOrNumber() || c == '_' || c == '.'; }).toString().toLower();
        // The name is in lower case by now, so "TRUE" is a literal too, and no field can have
        // either name.
        if (name == "true" || name == "false")
            return {.literal = name == "true"};
        if (!accept(u"("))
            return {.op = Op::Name, .name = name};
        Expression call{.op = Op::Call, .name = name};
        if (accept(u")"))
            return call;
        do
            call.operands.push_back(choice());
        while (accept(u","));
        expect(u")");
        return call;
    }

    bool atEnd() const { return m_at >= m_source.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_source[m_at]; }
    void skipBlanks() {
        takeWhile([](QChar c) { return c.isSpace(); });
    }

    template <class Test>
    QStringView takeWhile(Test test) {
        const qsizetype start = m_at;
        while (!atEnd() && test(peek()))
            ++m_at;
        return m_source.sliced(start, m_at - start);
    }

    bool accept(QStringView sign) {
        skipBlanks();
        if (!m_source.sliced(m_at).startsWith(sign))
            return false;
        m_at += sign.size();
        return true;
    }

    void expect(QStringView sign) {
        if (!accept(sign))
            fail("缺少 " + sign.toString());
    }

    [[noreturn]] void fail(const QString& what) const {
        // One arg() call fills all three places, so that a "%2" within the quoted source is not
        // taken for a place.
        throw Error(QString("「%1」第 %2 字%3").arg(m_source.left(80).toString(), QString::number(m_at + 1), what));
    }

    QStringView m_source;
    qsizetype m_at = 0;
    int m_terms = 0;
};

} // namespace

Expression Expression::parse(QStringView source) {
    return Parser(source).wholeExpression();
}

Template Template::parse(QStringView source) {
    return Parser(source).wholeTemplate();
}

const Expression* Template::soleValue() const {
    // A mask does not matter here: "{nQty|amount}" still has a sole value. The pointer leads into
    // the template's own pieces.
    return pieces.size() == 1 && pieces[0].text.isEmpty() && pieces[0].value ? &*pieces[0].value : nullptr;
}

Mask Mask::parse(const QString& source) {
    static const QRegularExpression named("^[a-z]+$");
    static const QRegularExpression pattern(R"(^([#,]*0)(?:\.(0{0,8})(#{0,8}))?([^#0-9.,]*)$)");
    if (named.match(source).hasMatch())
        return {.name = source};
    const auto parts = pattern.match(source);
    if (!parts.hasMatch())
        throw Error(QString("數字格式「%1」有誤").arg(source));
    // A part that is absent has the length 0. "#,##0.0##" gives grouping with 1 to 3 decimals,
    // "0.#%" gives 0 to 1 decimals and the suffix "%".
    const int fixed = static_cast<int>(parts.capturedLength(2));
    return {.grouped = parts.captured(1).contains(','),
            .fewestDecimals = fixed,
            .mostDecimals = fixed + static_cast<int>(parts.capturedLength(3)),
            .suffix = parts.captured(4)};
}

QString Mask::apply(Decimal number) const {
    // Rounds to the most decimals first, then pads up to the fewest. The suffix is merely
    // appended: "%" does not multiply by 100.
    const Decimal rounded = number.rounded(mostDecimals);
    const int decimals = std::max(rounded.decimals(), fewestDecimals);
    return (grouped ? rounded.toGrouped(decimals) : rounded.toString(decimals)) + suffix;
}

} // namespace report
