// Text files: their encoding, comma-separated values and fixed columns.
#include "platform/core/big5.h"
#include "platform/files/formats.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace files {
namespace {

constexpr QByteArrayView byteOrderMark = "\xEF\xBB\xBF";
constexpr char dosEndOfFile = '\x1A';

bool isBinary(char byte) {
    return static_cast<uchar>(byte) < '\t';
}

/// Takes a line break of any system off the beginning of `rest`, if one is there.
void skipLineBreak(QStringView& rest) {
    for (const char16_t part : {u'\r', u'\n'}) {
        if (rest.startsWith(part))
            rest = rest.sliced(1);
    }
}

QStringView takeUntil(QStringView& rest, QStringView stops) {
    const QStringView taken(rest.begin(), std::ranges::find_first_of(rest, stops));
    rest = rest.sliced(taken.size());
    return taken;
}

/// A quote opens a value only at its beginning, so that the inch mark in `PVC 1/2"` stays what it is.
QString takeValue(QStringView& rest) {
    QString value;
    for (bool first = true; rest.startsWith(u'"'); first = false) {
        if (!first)
            value += u'"';
        rest = rest.sliced(1);
        value += takeUntil(rest, u"\"");
        if (rest.isEmpty())
            throw Error("檔案不完整:雙引號沒有成對");
        rest = rest.sliced(1);
    }
    return value += takeUntil(rest, u",\r\n");
}

Decimal numberIn(const QString& value) {
    static const QRegularExpression grouped(R"(^\s*[-+]?\d{1,3}(,\d{3})+(?![\d,]))");
    static const QRegularExpression scientific(R"(^\s*[-+]?\d(\.\d+)?E[-+][01]\d\s*$)");
    if (value.contains(u'E') && scientific.match(value).hasMatch())
        return numberCell(value.toDouble()).number;
    if (value.contains(u',') && grouped.match(value).hasMatch())
        return Decimal::leading(QString(value).remove(u','));
    return Decimal::leading(value);
}

} // namespace

QString decodeText(QByteArrayView bytes) {
    if (bytes.endsWith(dosEndOfFile))
        bytes.chop(1);
    if (std::ranges::any_of(bytes, isBinary))
        throw Error("這不是 UTF-8 或 Big5 編碼的文字檔");
    const bool marked = bytes.startsWith(byteOrderMark);
    if (marked)
        bytes = bytes.sliced(byteOrderMark.size());

    // The decoder holds an unfinished last character back, and reports no error for it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8.decode(bytes);
    const qsizetype decodedBytes = text.toUtf8().size();
    if (!utf8.hasError() && decodedBytes == bytes.size())
        return text;
    // UTF-8 that was cut within a character may well be valid Big5, and would be read as nonsense.
    if (marked || (!utf8.hasError() && decodedBytes > text.size()))
        damaged();
    if (const auto traditional = big5::decode(bytes))
        return *traditional;
    throw Error("檔案不完整,或不是 UTF-8 或 Big5 編碼的文字檔");
}

Sheet parseCsv(QStringView text) {
    Sheet sheet;
    qsizetype cells = 0;
    for (; !text.isEmpty(); skipLineBreak(text)) {
        checkRow(std::ssize(sheet));
        Record& record = sheet.emplace_back();
        for (int column = 0;; ++column, text = text.sliced(1)) {
            const QString value = takeValue(text);
            if (!value.isEmpty())
                checkCells(++cells);
            record.set(column, {value, numberIn(value)});
            if (!text.startsWith(u','))
                break;
        }
    }
    return sheet;
}

Sheet parseFixedColumns(QStringView text, const std::vector<Span>& columns, int lineWidth) {
    Sheet sheet;
    for (; !text.isEmpty(); skipLineBreak(text)) {
        const QString line = big5::left(takeUntil(text, u"\r\n"), lineWidth);
        checkRow(std::ssize(sheet));
        Record& record = sheet.emplace_back();
        for (int column = 0; column < std::ssize(columns); ++column) {
            const auto [start, length] = columns[column];
            const QString value = start > 0 && length > 0 ? big5::mid(line, start, length).trimmed() : QString();
            record.set(column, {value, Decimal::leading(value)});
        }
    }
    return sheet;
}

} // namespace files
