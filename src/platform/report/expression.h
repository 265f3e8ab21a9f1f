// The formulas and texts of a layout. They are written like JavaScript, but compute in Value and Decimal, so that
// money stays exact and every name can be checked before the first row.
#pragma once

#include "platform/core/value.h"

#include <vector>

namespace report {

struct Expression {
    enum class Op {
        Literal,
        Name,
        Call,
        Not,
        Negate,
        Add,
        Subtract,
        Multiply,
        Divide,
        Equal,
        NotEqual,
        Less,
        AtMost,
        Greater,
        AtLeast,
        And,
        Or,
        Choice, ///< a ? b : c
    };

    /// Throws Error.
    static Expression parse(QStringView source);

    Op op = Op::Literal;
    Value literal;
    QString name; ///< of a field, a variable or a function, in lower case
    std::vector<Expression> operands;
};

/// How a number is written: by a pattern such as "#,##0.00" or "0.#%", or by a name that the run gives a pattern.
struct Mask {
    /// Throws Error.
    static Mask parse(const QString& source);
    QString apply(Decimal number) const;

    QString name; ///< "amount"; empty for a pattern
    bool grouped = false;
    int fewestDecimals = 0;
    int mostDecimals = 0;
    QString suffix;
};

/// Text with values in it: "合計 {nAmount|amount} 元". A doubled brace stands for itself.
struct Template {
    struct Piece {
        QString text; ///< comes before the value
        std::optional<Expression> value;
        std::optional<Mask> mask;
    };

    /// Throws Error.
    static Template parse(QStringView source);
    static Template of(Expression value) { return {{{.value = std::move(value)}}}; }

    bool empty() const { return pieces.empty(); }
    /// The expression, when the template is nothing else.
    const Expression* soleValue() const;

    std::vector<Piece> pieces;
};

} // namespace report
