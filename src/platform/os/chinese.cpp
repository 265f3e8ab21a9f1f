#include "platform/os/chinese.h"

#include "platform/core/error.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <opencc.h>

namespace os {
namespace {

class Mapping {
public:
    explicit Mapping(const char* table) try : m_converter(table) {
    } catch (...) { // the library's exceptions have no common base
        throw Error("系統缺少繁簡轉換表");
    }
    QString operator()(const QString& text) const {
        return QString::fromStdString(m_converter.Convert(text.toStdString()));
    }

private:
    opencc::SimpleConverter m_converter;
};

template <class Converter>
Converter gbk() {
    Converter converter("GBK");
    if (!converter.isValid())
        throw Error("系統缺少 GBK 字碼表");
    return converter;
}

} // namespace

QString toSimplified(const QString& text) {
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
