// Text files, as fixed columns and as CSV.
#include "harness.h"
#include "platform/files/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return feed(data, size, [](QByteArrayView bytes) {
        const QString text = files::decodeText(bytes);
        files::parseFixedColumns(text, {{1, 12}, {13, 5}, {18, 999}, {0, 0}}, 250);
        files::parseCsv(text);
    });
}
