/*
 * Measures, cuts, converts and compares text by its Big5 form. Two tables, filled on first use
 * from Qt's decoder, map characters to codes and back; conversions and comparisons share them,
 * while widths need only the code point. Text is walked by characterAt, so a surrogate pair counts
 * as one character throughout.
 */
#include "platform/core/big5.h"

#include "platform/core/error.h"

#include <QStringDecoder>

#include <vector>

namespace big5 {
namespace {

struct Character {
    char32_t code;
    int length; // in UTF-16 units
    int width() const { return code < 0x80 ? 1 : 2; }
};

// A surrogate without its partner counts as a character of its own, one unit long, so a walk over
// malformed text still advances.
Character characterAt(QStringView text, qsizetype at) {
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(text[at], text[at + 1]), 2};
    return {text[at].unicode(), 1};
}

// Zero marks a missing entry in both tables. Both have 0x10000 places, so any 16-bit value is a
// valid index.
struct CodePage {
    std::vector<quint16> codes = std::vector<quint16>(0x10000);        // by character
    std::vector<char16_t> characters = std::vector<char16_t>(0x10000); // by code
};

/// Decodes every pair of bytes once. Where two codes give one character, the usual one is its code.
CodePage readCodePage() {
    QStringDecoder decoder("Big5");
    if (!decoder.isValid())
        throw Error("系統缺少 Big5 字碼表");
    CodePage page;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        // Trail bytes run from 0x40 to 0x7E and from 0xA1 to 0xFE; the step jumps over the gap.
        for (int trail = 0x40; trail <= 0xFE; trail = trail == 0x7E ? 0xA1 : trail + 1) {
            const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
            const QString text = decoder.decode(QByteArrayView(pair, 2));
            // An undefined pair can decode to a replacement character or to more than one
            // character. ASCII results are left out too, so codeOf gives 0 for them.
            if (text.size() != 1 || text[0] == QChar::ReplacementCharacter || text[0].unicode() < 0x80)
                continue;
            const auto code = static_cast<quint16>(lead << 8 | trail);
            page.characters[code] = text[0].unicode();
            // 十 and 卅 stand among the symbols too; their place is among the characters.
            if (quint16& known = page.codes[text[0].unicode()]; known == 0 || text[0].isLetter())
                known = code;
        }
    }
    return page;
}

// Built once, at the first call. If reading throws, the static stays uninitialised and the next
// call tries again.
const CodePage& codePage() {
    static const CodePage page = readCodePage();
    return page;
}

// The callers differ only in what they write for a character that Big5 lacks, which appendLacking
// decides.
template <class Lacking>
QByteArray bytesOf(QStringView text, Lacking appendLacking) {
    QByteArray bytes("");
    bytes.reserve(text.size() * 2);
    for (qsizetype at = 0; at < text.size();) {
        const Character c = characterAt(text, at);
        at += c.length;
        if (c.code < 0x80)
            bytes.append(static_cast<char>(c.code));
        else if (const quint16 code = codeOf(c.code))
            bytes.append(static_cast<char>(code >> 8)).append(static_cast<char>(code));
        else
            appendLacking(bytes, c.code);
    }
    return bytes;
}

} // namespace

int width(QStringView text) {
    int total = 0;
    for (qsizetype at = 0; at < text.size();) {
        const Character c = characterAt(text, at);
        total += c.width();
        at += c.length;
    }
    return total;
}

QString left(QStringView text, int width) {
    return mid(text, 1, width);
}

// `place` is where the next character starts. From position 2 with width 3, the window is places 2
// to 4: in "中文A", 中 starts at place 1 and is passed over, 文 fills places 3 and 4, and A at place 5
// ends the loop. The result is 文.
QString mid(QStringView text, int position, int width) {
    qsizetype begin = 0;
    qsizetype end = 0;
    for (int place = 1; end < text.size();) {
        const Character c = characterAt(text, end);
        if (place + c.width() - position > width)
            break;
        end += c.length;
        if (place < position)
            begin = end;
        place += c.width();
    }
    return text.sliced(begin, end - begin).toString();
}

// The cut may fall one short when a wide character straddles the end, and the filling makes up for
// it: "中文" to width 3 is 中 and one blank. The parameter hides the function width, hence the
// qualified call.
QString padRight(QStringView text, int width) {
    const QString kept = left(text, width);
    return kept + QString(width - big5::width(kept), u' ');
}

QString padLeft(QStringView text, int width) {
    const QString kept = left(text, width);
    return QString(width - big5::width(kept), u' ') + kept;
}

// Only the ASCII space counts as a blank here; a tab or an ideographic space stays. The result
// points into the caller's text.
QStringView withoutTrailingBlanks(QStringView text) {
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

QString trimEnd(QStringView text) {
    return withoutTrailingBlanks(text).toString();
}

QString trimEnd(QString text) {
    text.truncate(withoutTrailingBlanks(text).size());
    return text;
}

// The test keeps characters beyond the 16-bit range from indexing outside the table.
quint16 codeOf(char32_t character) {
    return character < 0x10000 ? codePage().codes[character] : 0;
}

QByteArray sortKey(QStringView text) {
    return bytesOf(withoutTrailingBlanks(text), [](QByteArray& bytes, char32_t code) {
        // 0xFF is above every lead byte in the table, so characters lacking in Big5 sort after
        // those it has. U+1F600 becomes FF 01 F6 00.
        bytes.append('\xFF');
        for (const int shift : {16, 8, 0})
            bytes.append(static_cast<char>(code >> shift));
    });
}

namespace {

/// The bytes of a character's sort key, left-aligned in a number, so that numbers are in the order of the keys.
quint32 weightOf(char32_t character) {
    constexpr quint32 lacking = 0xFF;
    if (character < 0x80)
        return character << 24;
    // The shifts put the first key byte on top: 'A' weighs 0x41000000, code 0xA440 weighs
    // 0xA4400000. A code point needs at most 21 bits, so it fits below the 0xFF.
    if (const quint32 code = codeOf(character))
        return code << 16;
    return lacking << 24 | character;
}

} // namespace

// The order of the sort keys, character by character, without making them: it is asked at every step of a sort or
// a map of codes.
std::strong_ordering compare(QStringView a, QStringView b) {
    a = withoutTrailingBlanks(a);
    b = withoutTrailingBlanks(b);
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const Character x = characterAt(a, i);
        const Character y = characterAt(b, j);
        // Equal characters need no table lookup, which spares the work over a common beginning.
        if (x.code != y.code) {
            if (const auto order = weightOf(x.code) <=> weightOf(y.code); order != 0)
                return order;
        }
        i += x.length;
        j += y.length;
    }
    // With one text used up, the one with characters left is greater; with both used up they are
    // equal.
    return (i < a.size()) <=> (j < b.size());
}

QByteArray encode(QStringView text) {
    return bytesOf(text, [](QByteArray& bytes, char32_t) { bytes.append("??"); });
}

std::optional<QString> decode(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized); // no character takes more than a byte's room
    QChar* out = text.data();
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const auto lead = static_cast<uchar>(bytes[at]);
        if (lead < 0x80) {
            *out++ = QChar(lead);
            continue;
        }
        // A lead byte at the very end has no partner, and the whole text is refused rather than
        // cut.
        if (++at == bytes.size())
            return std::nullopt;
        const char16_t character = codePage().characters[lead << 8 | static_cast<uchar>(bytes[at])];
        if (character == 0)
            return std::nullopt;
        *out++ = QChar(character);
    }
    text.truncate(out - text.constData());
    return text;
}

QString shownBytes(QByteArrayView bytes) {
    QString shown;
    // Where char is signed, bytes from 0x80 are negative and fail the first test; where it is
    // unsigned they fail the second. The quint8 cast keeps the printed number positive.
    for (const char c : bytes)
        shown += c >= ' ' && c <= '~' ? QString(QChar(c))
                                      : "\\x" + QString("%1").arg(quint8(c), 2, 16, QChar(u'0')).toUpper();
    return shown;
}

} // namespace big5
