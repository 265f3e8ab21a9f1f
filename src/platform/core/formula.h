// The arithmetic that users type: the weight of a goods item, the quantity of a material.
//
// A formula has decimal numbers, variables, + - * /, signs and parentheses, with blanks between them. It can name
// nothing else, so it is safe to evaluate whatever was typed or stored.
#pragma once

#include "platform/core/decimal.h"

#include <vector>

namespace formula {

struct Variable {
    QString name; ///< ASCII letters and digits; a formula may write it in any letter case
    Decimal value;
};

/// Not rounded. Fractions are carried as such, so 2.5/3*3 is 2.5 and rounds as 2.5 does.
/// Throws Error for an empty or malformed formula, an unknown name, a division by zero, an overflow and parentheses
/// nested without end.
Decimal evaluate(QStringView text, const std::vector<Variable>& variables = {});

} // namespace formula
