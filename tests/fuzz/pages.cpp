// Stored pages, opened and then converted.
#include "fonts.h"
#include "harness.h"
#include "platform/report/outputs.h"

// Chooses the reader by the first byte, XML for '<' and the page file otherwise, even for empty
// input, then passes the document through four converters.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return feed(data, size, [](QByteArrayView view) {
        const QByteArray bytes = view.toByteArray();
        const auto document = bytes.startsWith('<') ? report::fromXml(bytes) : report::fromPageFile(bytes);
        for (const auto convert : {report::toText, report::toHtml, report::toRtf, report::toWorkbook})
            convert(document, {});
    });
}
