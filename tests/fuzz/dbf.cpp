// Table files.
#include "platform/files/dbf.h"
#include "harness.h"

// Hands the raw bytes to the table parser and ignores its result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return feed(data, size, files::parseDbf);
}
