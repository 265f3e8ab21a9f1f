// Stored pages, opened and then converted.
#include "harness.h"
#include "platform/report/outputs.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static const auto* const application = new QGuiApplication(*argc, *argv); // for the fonts
    return application == nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return feed(data, size, [](QByteArrayView view) {
        const QByteArray bytes = view.toByteArray();
        const auto document = bytes.startsWith('<') ? report::fromXml(bytes) : report::fromPageFile(bytes);
        for (const auto convert : {report::toText, report::toHtml, report::toRtf, report::toWorkbook})
            convert(document, {});
    });
}
