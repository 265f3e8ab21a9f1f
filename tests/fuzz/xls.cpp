// Workbooks of Excel 97 to 2003.
#include "harness.h"
#include "platform/files/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return feed(data, size, files::parseXls);
}
