// Workbooks in XML. A checksum stops almost any change to an archive, so other input stands for all its XML files.
#include "harness.h"
#include "platform/files/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return feed(data, size, [](QByteArrayView bytes) {
        if (files::isZipArchive(bytes))
            files::parseXlsx(bytes);
        else
            files::parseXlsx([&](const QString&) { return bytes.toByteArray(); });
    });
}
