#include "runtime/sms.h"

#include "platform/core/big5.h"
#include "platform/os/web.h"
#include "runtime/configuration.h"
#include "runtime/messages.h"

#include <QUrl>

#include <cstring>

namespace rt {
namespace {

constexpr std::chrono::seconds patience{8};
/// Longer for a message: told of a failure, the clerk may send it again, so a slow gateway should not be taken for one.
constexpr std::chrono::seconds sendingPatience{30};
constexpr int longestText = 160;

QString queryItem(const QString& key, const QString& value) {
    return key + u'=' + big5::encode(value.trimmed()).toPercentEncoding();
}

/// What a browser would show of it, in one pass however large: the tags go before the text is decoded, since neither
/// Big5 nor UTF-8 has their brackets within a character.
QString textOf(const QByteArray& reply) {
    QByteArray shown(reply.size(), Qt::Uninitialized);
    char* out = shown.data();
    const char* const end = reply.constData() + reply.size();
    const auto copy = [&](const char* from, const char* to) { out = std::copy(from, to, out); };
    for (const char* at = reply.constData(); at != end;) {
        const auto* opening = static_cast<const char*>(std::memchr(at, '<', size_t(end - at)));
        const auto* closing =
            opening ? static_cast<const char*>(std::memchr(opening + 1, '>', size_t(end - opening - 1))) : nullptr;
        if (!closing) { // a bracket that nothing closes is text
            copy(at, end);
            break;
        }
        copy(at, opening);
        at = closing + 1;
    }
    shown.truncate(out - shown.constData());
    std::optional<QString> text = big5::decode(shown);
    return text ? *std::move(text) : QString::fromUtf8(shown);
}

std::optional<QByteArray> askBalance() {
    try {
        return os::httpGet(smsRequest("/SmQueryGet.asp"), patience);
    } catch (const Error& error) {
        qWarning("%s", error.what());
        return std::nullopt;
    }
}

} // namespace

QUrl smsRequest(const QString& path, const std::vector<std::pair<QString, QString>>& keys) {
    QUrl url;
    url.setScheme("http");
    url.setHost(configuration("sms/host"));
    url.setPort(configuration("sms/port", "9600").toInt());
    url.setPath(path);
    if (!url.isValid() || url.host().isEmpty())
        throw Error("quentrel.ini 的 [sms] host 尚未設定或不正確");

    QStringList items{queryItem("username", setting::smsAccount.text()), queryItem("password", secret(smsPasswordKey))};
    for (const auto& [key, value] : keys)
        items << queryItem(key, value);
    url.setQuery(items.join(u'&'), QUrl::StrictMode);
    return url;
}

void querysms() {
    if (!setting::smsProvider.is('0'))
        return;
    note("網頁讀取中....");
    const auto reply = askBalance();
    clearNotes();
    if (!reply)
        return inform("查詢簡訊主機失敗,請檢查是否可上網或是稍候再查詢");

    if (const auto said = smsBalance(*reply))
        inform(*said);
}

std::optional<QString> smsBalance(const QByteArray& reply) {
    static const QString item = "AccountPoint=";
    constexpr qsizetype longestCount = 15;
    const QString text = textOf(reply);
    // The item's name begins a word: NoAccountPoint= is another.
    const auto isWordCharacter = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    qsizetype at = -1;
    do
        at = text.indexOf(item, at + 1);
    while (at > 0 && isWordCharacter(text[at - 1]));
    if (at < 0)
        return std::nullopt;
    // The balance ends at the first character that is not part of it, such as the & or ; before another item.
    qsizetype start = at + item.size();
    while (start < text.size() && text[start].isSpace())
        ++start;
    qsizetype end = start < text.size() && text[start] == u'-' ? start + 1 : start;
    const qsizetype firstDigit = end;
    while (end < text.size() && end - firstDigit <= longestCount && text[end] >= u'0' && text[end] <= u'9')
        ++end;
    if (end == firstDigit || end - firstDigit > longestCount)
        return "簡訊主機的回覆不是簡訊餘額,請稍候再查詢";
    return "目前簡訊剩餘" + text.mid(start, end - start) + "通";
}

QString smsRefusal(const QString& text) {
    const QString trimmed = text.trimmed();
    for (const char32_t character : trimmed.toUcs4())
        if (character > 0x7F && big5::codeOf(character) == 0)
            return "簡訊內容有Big5無法表示的字,無法傳送";
    if (big5::width(trimmed) > longestText)
        return "簡訊長度不可超過70個中文字或160個英數字";
    return {};
}

SmsOutcome sendsms(const QString& mobile, const QString& text) {
    if (!setting::smsProvider.is('0'))
        return SmsOutcome::NothingToDo;
    QUrl url;
    try {
        url = smsRequest("/SmSendGet.asp", {{"dstaddr", mobile},
                                            {"DestName", {}},
                                            {"dlvtime", {}},
                                            {"vldtime", {}},
                                            {"smbody", text},
                                            {"response", {}}});
    } catch (const Error&) {
        return SmsOutcome::NotIssued; // the message would name the setting, but the caller words the failure
    }
    os::httpGet(url, sendingPatience, [number = mobile.trimmed()](const os::HttpAnswer& answer) {
        if (!answer)
            inform(number + " 簡訊未送達簡訊主機,請檢查是否可上網或稍候再傳送");
    });
    return SmsOutcome::Issued;
}

} // namespace rt
