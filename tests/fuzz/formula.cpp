// Typed formulas.
#include "platform/core/formula.h"
#include "harness.h"

// Evaluates the input as UTF-8 text with three variables bound, then formats the result to four
// decimals.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return feed(data, size, [](QByteArrayView bytes) {
        formula::evaluate(QString::fromUtf8(bytes), {{"nA", 999999999.9999_d}, {"nB", 0.0003_d}, {"nC", 0}})
            .toString(4);
    });
}
