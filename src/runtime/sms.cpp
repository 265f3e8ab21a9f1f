#include "runtime/sms.h"

#include "platform/core/big5.h"
#include "platform/os/web.h"
#include "runtime/configuration.h"
#include "runtime/messages.h"

#include <QRegularExpression>
#include <QUrl>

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
    QByteArray shown;
    shown.reserve(reply.size());
    for (qsizetype at = 0; at < reply.size();) {
        const qsizetype opening = reply.indexOf('<', at);
        const qsizetype closing = opening < 0 ? -1 : reply.indexOf('>', opening + 1);
        if (closing < 0) { // a bracket that no other closes is text
            shown += QByteArrayView(reply).sliced(at);
            break;
        }
        shown += QByteArrayView(reply).sliced(at, opening - at);
        at = closing + 1;
    }
    return big5::decode(shown).value_or(QString::fromUtf8(shown));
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
    // The balance ends at the first character that is not part of it, such as the & or ; before another item.
    static const QRegularExpression balance(R"(\bAccountPoint=\s*(-?\d*))");
    constexpr qsizetype longestCount = 15;
    const auto found = balance.match(textOf(reply));
    if (!found.hasMatch())
        return std::nullopt;
    const QStringView digits = found.capturedView(1);
    const qsizetype digitCount = digits.size() - (digits.startsWith(u'-') ? 1 : 0);
    if (digitCount < 1 || digitCount > longestCount)
        return "簡訊主機的回覆不是簡訊餘額,請稍候再查詢";
    return "目前簡訊剩餘" + found.captured(1) + "通";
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
