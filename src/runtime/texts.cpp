/*
 * Converts amounts, codes and encodings, and checks identity numbers, from the arguments alone;
 * the only static data are constant tables. Amounts are put into words four digits at a time, the
 * identity checks sum weighted digits, and the encoding conversions go through QString between
 * Big5 and GBK.
 */
#include "runtime/texts.h"

#include "platform/core/big5.h"
#include "platform/os/chinese.h"

namespace rt {
namespace {

/// 0 for anything that is no digit, and beyond the end.
int digitAt(const QString& number, qsizetype index) {
    const char16_t character = index >= 0 && index < number.size() ? number[index].unicode() : u'0';
    return character >= u'0' && character <= u'9' ? character - u'0' : 0;
}

/// Up to four digits.
QString groupInWords(const QString& digits) {
    static const QString capitals = "零壹貳參肆伍陸柒捌玖";
    static const QStringList units{"", "拾", "佰", "仟"};
    QString words;
    // The unit follows from the distance to the right end, so a short leading group needs no
    // padding: 12 gives 壹拾貳.
    for (qsizetype index = 0; index < digits.size(); ++index)
        if (const int digit = digitAt(digits, index); digit != 0)
            words += capitals[digit] + units[digits.size() - index - 1];
    return words;
}

bool isBusinessNumber(const QString& number) {
    constexpr int weights[] = {1, 2, 1, 2, 1, 2, 4, 1};
    if (number.size() != std::ssize(weights))
        return false;
    int sum = 0;
    for (int index = 0; index < std::ssize(weights); ++index) {
        const int product = digitAt(number, index) * weights[index];
        sum += product / 10 + product % 10;
    }
    // A 7 in the seventh place gives 28 and so 2 + 8 = 10, which may also be reduced again to 1.
    // 12345675 sums to 39 and passes by this second way.
    return sum % 10 == 0 || (digitAt(number, 6) == 7 && (sum + 1) % 10 == 0);
}

bool isPersonalNumber(const QString& number) {
    // A letter's code is its place here plus 10, so the order, which is not alphabetical towards
    // the end, must stay.
    static const QString lettersFromTen = "ABCDEFGHJKLMNPQRSTUVXYWZIO";
    const qsizetype place = number.isEmpty() ? -1 : lettersFromTen.indexOf(number.front().toUpper());
    if (place < 0)
        return false;
    const int area = static_cast<int>(place) + 10;
    // For A123456789 the letter is 10 and gives 1 + 0 * 9, the last digit adds 9 and the eight
    // between add 120: 130 passes.
    int sum = area / 10 + area % 10 * 9 + digitAt(number, number.size() - 1);
    for (int index = 1; index <= 8; ++index)
        sum += digitAt(number, index) * (9 - index);
    return sum % 10 == 0;
}

} // namespace

QString capprice(Decimal amount) {
    static const QStringList groupUnits{"", "萬", "億", "兆", "京", "垓", "秭", "穰", "溝", "澗"};
    QString digits = amount.abs().toString(0);
    QString words = "圓整";
    // Works from the right; a group of zeros writes neither words nor unit. 100020003 becomes
    // 壹億貳萬參圓整, and 0 leaves only 圓整.
    for (int group = 0; !digits.isEmpty(); ++group, digits.chop(4))
        if (const QString part = groupInWords(digits.right(4)); !part.isEmpty())
            words.prepend(part + groupUnits.value(group));
    return amount < 0 ? "＜負＞" + words : words;
}

bool chkid(const QString& kind, const QString& number) {
    return kind == "C" ? isBusinessNumber(number.trimmed()) : kind == "P" && isPersonalNumber(number.trimmed());
}

QString ntop(Decimal cost, const QString& code, int decimals) {
    static const QString plain = "0123456789.+-";
    // Padded or cut to exactly 13 characters, so that every index of the loop below exists.
    const QString coded = code.leftJustified(plain.size(), ' ', true);
    QString text = cost.toString(std::clamp(decimals, 0, Decimal::maxScale));
    for (qsizetype index = 0; index < plain.size(); ++index)
        text.replace(plain[index], coded[index]);
    return text;
}

QString getmemotrim(const QString& text) {
    return text.trimmed().remove('\r').remove('\n');
}

QString getMarkStr(const QString& text, const QString& mark, int number) {
    // Only the first character of `mark` separates.
    return mark.isEmpty() || number < 1 ? QString() : text.split(mark.front()).value(number - 1);
}

QStringList M_Carray(const QString& text, const QString& separator, int count) {
    QStringList pieces = text.split(separator.trimmed().isEmpty() ? QString(' ') : separator.trimmed());
    pieces.resize(std::max(count, 0));
    return pieces;
}

QByteArray big2gb(const QByteArray& text, bool simplify) {
    const std::optional<QString> decoded = big5::decode(text);
    if (!decoded)
        throw Error("文字不是 Big5 編碼");
    return os::encodeGbk(simplify ? os::toSimplified(*decoded) : *decoded);
}

QByteArray gb2big(const QByteArray& text) {
    return big5::encode(os::toTraditional(os::decodeGbk(text)));
}

} // namespace rt
