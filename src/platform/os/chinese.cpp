/*
 * Converts text between the two Chinese scripts with OpenCC, and between QString and GBK bytes
 * with Qt's converters. OpenCC is reached through imports that load it at the first call, so a
 * missing library surfaces as an Error only then.
 */
#include "platform/os/chinese.h"

#include "platform/core/error.h"
#include "platform/os/library.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <opencc.h>

namespace os {
namespace {

constexpr Library libopencc{"opencc", 1, 1};
QUENTREL_IMPORT(libopencc, opencc_convert_utf8);
QUENTREL_IMPORT(libopencc, opencc_convert_utf8_free);
QUENTREL_IMPORT(libopencc, opencc_open);

/// Each table is read once and kept for the rest of the run.
class Mapping {
public:
    explicit Mapping(const char* table) : m_converter(opencc_open(table)) {
        // OpenCC reports a failed open as the pointer value -1, so a test for null would miss it.
        if (m_converter == reinterpret_cast<opencc_t>(-1))
            throw Error("系統缺少繁簡轉換表");
    }
    QString operator()(const QString& text) const {
        const QByteArray utf8 = text.toUtf8();
        // OpenCC allocates the result, and only its own free function may release it.
        const std::unique_ptr<char, void (*)(char*)> converted(
            opencc_convert_utf8(m_converter, utf8.constData(), utf8.size()),
            [](char* result) { opencc_convert_utf8_free(result); });
        if (!converted)
            throw Error("繁簡轉換失敗");
        return QString::fromUtf8(converted.get());
    }

private:
    opencc_t m_converter;
};

template <class Converter>
Converter gbk() {
    // Qt's converters carry state from one call to the next, so each text gets a new one.
    Converter converter("GBK");
    if (!converter.isValid())
        throw Error("系統缺少 GBK 字碼表");
    return converter;
}

} // namespace

QString toSimplified(const QString& text) {
    // A constructor that throws leaves the static unset, and the next call tries again.
    static const Mapping mapping("tw2s.json");
    return mapping(text);
}

QString toTraditional(const QString& text) {
    static const Mapping mapping("s2tw.json");
    return mapping(text);
}

QByteArray encodeGbk(const QString& text) {
    return gbk<QStringEncoder>().encode(text);
}

QString decodeGbk(const QByteArray& bytes) {
    return gbk<QStringDecoder>().decode(bytes);
}

} // namespace os
