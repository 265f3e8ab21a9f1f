// What every harness holds to: any input gives a result or an Error. A crash, another exception, a hang or a
// sanitizer's report is a finding, which becomes a case in the ordinary tests.
#pragma once

#include "platform/core/error.h"

#include <cstdint>

/// Hands the fuzzer's bytes to `read`, and gives what LLVMFuzzerTestOneInput returns.
template <class Read>
int feed(const uint8_t* data, size_t size, Read read) {
    try {
        read(QByteArrayView(data, static_cast<qsizetype>(size)));
    } catch (const Error& refusal) {
        if (refusal.message().isEmpty())
            throw;
    }
    return 0;
}
