#include "runtime/configuration.h"

#include "platform/db/database.h"
#include "platform/os/files.h"
#include "platform/os/secrets.h"
#include "runtime/workstation.h"

#include <QStringDecoder>
#include <QUrl>
#include <QUrlQuery>

#include <ranges>

namespace rt {
namespace {

const QString databaseUrl = "database/url";
const QString databasePassword = "database/password";

/// A pipe or a device in the file's place would hold the program until something wrote to it.
QString iniPath() {
    const QString path = programPath("quentrel.ini");
    if (const QFileInfo file(path); file.exists() && !file.isFile())
        throw Error(QString("設定檔 %1 不是一般的檔案,無法讀取").arg(path));
    return path;
}

/// One setting of the file, or a section's head, as the one reader of the file takes it.
struct Setting {
    QString section;
    QString name;        ///< empty for a head
    qsizetype begin = 0; ///< where the entry begins, by which its line is named
    qsizetype from = 0;  ///< the value's bytes, without the blanks around them; a head's whole
    qsizetype to = 0;

    /// "sms/password", or the name alone before any head. A slash in a name or a section is a character like any other.
    QString key() const { return section == u"General" ? name : section + u'/' + name; }
};

constexpr QByteArrayView byteOrderMark = "\xEF\xBB\xBF";

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || isLineEnd(c);
}

/// The number of the line in which `at` lies, from 1; LF, CR LF and CR alone each end a line.
qsizetype lineAt(QByteArrayView file, qsizetype at) {
    qsizetype line = 1;
    for (qsizetype i = 0; i < at; ++i) {
        if (file[i] == '\n' || (file[i] == '\r' && (i + 1 == file.size() || file[i + 1] != '\n')))
            ++line;
    }
    return line;
}

/// Refuses the file for what its entry at `at` holds, naming the line, before anything is written. A value is never
/// shown: it may be a password.
[[noreturn]] void refuse(QByteArrayView file, qsizetype at, const QString& path, const QString& fault) {
    throw Error(QString("設定檔 %1 第 %2 行%3").arg(path).arg(lineAt(file, at)).arg(fault));
}

/// Text as the file holds it, a byte-order mark within a value included; none for bytes that are no UTF-8.
std::optional<QString> textOf(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    return decoder.hasError() ? std::nullopt : std::optional(std::move(text));
}

/// Where the entry that begins at `at` ends: at an end of line or a semicolon outside double quotes. A backslash
/// takes the byte after it into the entry, an end of line too (CR LF or LF CR as one), and so the value goes on in
/// the next line; so does a value that opens with a double quote, up to the quote that closes it. Sets `equals` to
/// the first equals sign outside double quotes, or -1. Gives -1 for a double quote that nothing closes, and for one
/// that did not open the value (or a part of its list) and is still open at the end of its line: taken as the start
/// of a value over lines, such a stray quote would take the lines after it into the value.
qsizetype entryEnd(QByteArrayView file, qsizetype at, qsizetype& equals) {
    bool quoted = false;
    bool opensValue = false;   // the open quote began the value or a part of its list
    bool atValueStart = false; // nothing but blanks since the equals sign or a comma outside quotes
    equals = -1;
    for (; at < file.size(); ++at) {
        const char c = file[at];
        if (isLineEnd(c) && quoted && !opensValue)
            return -1;
        if ((isLineEnd(c) || c == ';') && !quoted)
            break;
        const bool wasAtValueStart = atValueStart;
        atValueStart = atValueStart && (c == ' ' || c == '\t');
        if (c == '=' && !quoted && equals < 0) {
            equals = at;
            atValueStart = true;
        } else if (c == ',' && !quoted && equals >= 0) {
            atValueStart = true;
        } else if (c == '"') {
            opensValue = !quoted && wasAtValueStart;
            quoted = !quoted;
        } else if (c == '\\' && at + 1 < file.size()) {
            ++at;
            if (at + 1 < file.size() && isLineEnd(file[at]) && isLineEnd(file[at + 1]) && file[at] != file[at + 1])
                ++at;
        }
    }
    return quoted ? -1 : at;
}

QString sectionNamed(QByteArrayView head) {
    QByteArrayView name = head.sliced(1);
    name = name.first(name.indexOf(']')).trimmed();
    const QString section = textOf(name).value_or(QString());
    return section.compare(u"general", Qt::CaseInsensitive) == 0 ? QString("General") : section;
}

/// The file's heads and settings in their order. A byte-order mark before the first is no part of it; ends of lines
/// may be LF, CR LF or CR alone; a line that begins with a semicolon is a comment, and may hold any bytes. Throws
/// Error, naming the line, for a line that is neither a head nor a setting, a double quote that is left open, and a
/// head or a setting that is no UTF-8.
std::vector<Setting> settingsOf(QByteArrayView file, const QString& path) {
    std::vector<Setting> settings;
    QString section = "General";
    qsizetype at = file.startsWith(byteOrderMark) ? byteOrderMark.size() : 0;
    while (at < file.size()) {
        if (isBlank(file[at])) {
            ++at;
        } else if (file[at] == ';') {
            while (at < file.size() && !isLineEnd(file[at]))
                ++at;
        } else {
            qsizetype equals = -1;
            const qsizetype begin = at;
            at = entryEnd(file, at, equals);
            if (at < 0)
                refuse(file, begin, path, "的雙引號沒有結束(值中的雙引號請寫成 \\\")");
            const QByteArrayView entry = file.sliced(begin, at - begin);
            if (!textOf(entry))
                refuse(file, begin, path, "不是 UTF-8 文字");
            if (entry.startsWith('[') && entry.contains(']')) {
                section = sectionNamed(entry);
                settings.push_back({section, {}, begin, begin, at});
            } else if (equals < 0 || entry.startsWith('[')) {
                refuse(file, begin, path, "格式有誤");
            } else {
                qsizetype from = equals + 1, to = at;
                while (from < to && (file[from] == ' ' || file[from] == '\t'))
                    ++from;
                while (to > from && (file[to - 1] == ' ' || file[to - 1] == '\t'))
                    --to;
                settings.push_back({section, textOf(file.sliced(begin, equals - begin))->trimmed(), begin, from, to});
            }
        }
    }
    return settings;
}

/// A value as the file holds it, between double quotes where it needs them, and its escapes. Commas outside quotes
/// part it into a list, which is joined again by plain commas, without the blanks around them.
QString unescaped(QByteArrayView held) {
    static const QByteArrayView escapes = "a\ab\bf\fn\nr\rt\tv\v\"\"\?\?''\\\\";
    QStringList parts;
    QString part;
    bool quoted = false, wasQuoted = false;
    qsizetype kept = 0; // what trailing blanks may not be taken from: what escapes and quotes made
    const auto endPart = [&] {
        if (!wasQuoted)
            while (part.size() > kept && (part.back() == u' ' || part.back() == u'\t'))
                part.chop(1);
        parts << std::exchange(part, {});
        wasQuoted = false;
        kept = 0;
    };
    const auto skipBlanks = [&](qsizetype& at) {
        while (at < held.size() && (held[at] == ' ' || held[at] == '\t'))
            ++at;
        kept = part.size();
    };
    qsizetype at = 0;
    skipBlanks(at);
    while (at < held.size()) {
        const char c = held[at];
        if (c == '\\') {
            if (++at == held.size())
                break;
            const char escaped = held[at++];
            const int base = escaped == 'x' ? 16 : escaped >= '0' && escaped <= '7' ? 8 : 0;
            const auto digitOf = [base](char d) {
                const char letter = char(d | 0x20);
                const int digit = d >= '0' && d <= '9'             ? d - '0'
                                  : letter >= 'a' && letter <= 'f' ? letter - 'a' + 10
                                                                   : -1;
                return digit < base ? digit : -1;
            };
            if (const qsizetype known = escapes.indexOf(escaped); known >= 0 && known % 2 == 0) {
                part += QChar(escapes[known + 1]);
            } else if (base > 0) { // \x and hexadecimal digits, or octal digits
                char16_t code = base == 8 ? char16_t(escaped - '0') : 0;
                const qsizetype first = at;
                for (; at < held.size() && digitOf(held[at]) >= 0; ++at)
                    code = char16_t(code * base + digitOf(held[at]));
                if (base == 8 || at > first)
                    part += QChar(code);
            } else if (isLineEnd(escaped) && at < held.size() && isLineEnd(held[at]) && held[at] != escaped) {
                ++at; // the value goes on in the next line
            }
            kept = part.size();
        } else if (c == '"') {
            ++at;
            wasQuoted = true;
            quoted = !quoted;
            if (!quoted)
                skipBlanks(at);
        } else if (c == ',' && !quoted) {
            ++at;
            endPart();
            skipBlanks(at);
        } else {
            qsizetype end = at + 1;
            while (end < held.size() && !QByteArrayView("\\\",").contains(held[end]))
                ++end;
            part += *textOf(held.sliced(at, end - at)); // the whole entry is UTF-8, and these bytes end no character
            at = end;
        }
    }
    endPart();
    return parts.join(u',');
}

/// The file's bytes; none for a file that is missing. Throws Error when it cannot be read or is larger than a site's
/// file may be.
QByteArray contentsOf(const QString& path) {
    return QFileInfo::exists(path) ? os::readOutsideFile(path, os::largestSiteFile) : QByteArray();
}

/// Every value of the file by its key (see Setting::key). Of a key that the file holds twice, the last counts. Throws
/// Error, naming the line, for one that the reader cannot take.
std::map<QString, QString> valuesIn(QByteArrayView file, const QString& path) {
    std::map<QString, QString> values;
    for (const Setting& setting : settingsOf(file, path)) {
        if (setting.name.isEmpty())
            continue;
        QString value = unescaped(file.sliced(setting.from, setting.to - setting.from));
        if (!value.isValidUtf16()) // \x and four digits make half of a character beyond the first 65,536
            refuse(file, setting.begin, path, "的值以跳脫碼只寫了半個字元");
        values[setting.key()] = std::move(value);
    }
    return values;
}

/// Going on without the file's values would quietly open other data than the firm's.
std::map<QString, QString> valuesOf(const QString& path) {
    return valuesIn(contentsOf(path), path);
}

/// A value as the file's reader takes it back whatever it holds: between double quotes where it needs them.
QByteArray iniValue(const QString& value) {
    const bool plain = !value.isEmpty() && value.trimmed() == value && std::ranges::none_of(value, [](QChar c) {
        return QStringView(u";,\"\\").contains(c) || c < u' ';
    });
    if (value.isEmpty() || plain)
        return value.toUtf8();
    QString quoted = "\"";
    for (const QChar c : value) {
        if (c == u'\\' || c == u'"')
            quoted += u'\\';
        quoted += c == u'\n' ? QString("\\n") : c == u'\r' ? QString("\\r") : c == u'\t' ? QString("\\t") : QString(c);
    }
    return (quoted + u'"').toUtf8();
}

/// The file with `key` set to `value` and every other byte as it was: its comments, its order, its byte-order mark
/// and the ends of its lines. The value that the reader takes, with the lines that it goes on in, is replaced in
/// every place that holds the key. A key that is missing goes after the last key of its section, which is the key's
/// part before its first slash, or into a new section at the end.
QByteArray withValue(const QByteArray& file, const QString& key, const QString& value, const QString& path) {
    const QString section = key.contains(u'/') ? key.section(u'/', 0, 0) : QString("General");
    const QString name = key.contains(u'/') ? key.section(u'/', 1) : key;
    const QByteArray newline = file.contains("\r\n")                         ? "\r\n"
                               : file.contains('\r') && !file.contains('\n') ? "\r"
                                                                             : "\n";
    const std::vector<Setting> settings = settingsOf(file, path);
    QByteArray text = file;
    qsizetype lastInSection = -1; // where the section's last key or its head ends
    bool found = false;
    for (const Setting& setting : std::views::reverse(settings)) { // from the end, so that the places before stay
        if (setting.section == section)
            lastInSection = std::max(lastInSection, setting.to);
        if (!setting.name.isEmpty() && setting.key() == key) {
            text.replace(setting.from, setting.to - setting.from, iniValue(value));
            found = true;
        }
    }
    if (found)
        return text;
    const QByteArray line = name.toUtf8() + '=' + iniValue(value);
    if (lastInSection >= 0) {
        qsizetype at = lastInSection;
        while (at < text.size() && !isLineEnd(text[at]))
            ++at;
        if (at == text.size())
            return text + newline + line;
        at += text.sliced(at).startsWith("\r\n") ? 2 : 1;
        return text.insert(at, line + newline);
    }
    if (!text.isEmpty() && !isLineEnd(text.back()))
        text += newline;
    if (!text.isEmpty())
        text += newline;
    return text + '[' + section.toUtf8() + ']' + newline + line + newline;
}

QString keyFile() {
    return programPath("quentrel.key");
}

/// Refuses the file for the value that the reader takes for `key`, naming its line.
[[noreturn]] void refuseSetting(const QString& key, const QString& fault) {
    const QString path = iniPath();
    const QByteArray file = contentsOf(path);
    const std::vector<Setting> settings = settingsOf(file, path);
    const auto last = std::ranges::find_if(std::views::reverse(settings), [&](const Setting& setting) {
        return !setting.name.isEmpty() && setting.key() == key;
    });
    refuse(file, last == settings.rend() ? 0 : last->begin, path, fault);
}

/// The URL without the password in its user part or among the items of its query, and every other character as the
/// site typed it.
QString withoutPassword(QString url) {
    if (const qsizetype slashes = url.indexOf(u"//"); slashes >= 0) {
        const qsizetype start = slashes + 2;
        qsizetype end = start;
        while (end < url.size() && !QStringView(u"/?#").contains(url[end]))
            ++end;
        const qsizetype at = QStringView(url).first(end).lastIndexOf(u'@');
        if (const qsizetype colon = url.indexOf(u':', start); at > start && colon >= 0 && colon < at)
            url.remove(colon, at - colon);
    }
    if (const qsizetype question = url.indexOf(u'?'); question >= 0) {
        const qsizetype hash = url.indexOf(u'#', question);
        const qsizetype end = hash < 0 ? url.size() : hash;
        QStringList items = url.mid(question + 1, end - question - 1).split(u'&');
        items.removeIf([](const QString& item) {
            return QUrl::fromPercentEncoding(item.section(u'=', 0, 0).toUtf8()) == u"password";
        });
        url.replace(question, end - question, items.isEmpty() ? QString() : u'?' + items.join(u'&'));
    }
    return url;
}

/// Sets each key to its value in one write of the file: all of them, or none where the file would grow larger than the
/// next start reads or cannot be written.
void setConfigurations(const std::vector<std::pair<QString, QString>>& changes) {
    // Rewritten by a settings writer, the file would lose the site's comments and the order of its sections.
    const QString path = iniPath();
    const QByteArray before = contentsOf(path);
    std::map<QString, QString> meant = valuesIn(before, path);
    QByteArray after = before;
    for (const auto& [key, value] : changes) {
        meant[key] = value;
        after = withValue(after, key, value, path);
    }
    // Each start reads the whole file, and refuses one that is larger than a site's file may be.
    if (after.size() > os::largestSiteFile)
        throw Error(QString("設定檔 %1 寫入後會大於 %2 MB,下次將無法啟動;檔案未改動,請刪去用不到的內容")
                        .arg(path)
                        .arg(os::largestSiteFile >> 20));
    const auto failed = [&] { return Error(QString("無法寫入設定檔 %1").arg(path)); };
    try {
        // what its reader would take otherwise than it was meant, and a value that took the lines after it in
        if (valuesIn(after, path) != meant)
            throw failed();
        os::writeFile(path, after);
    } catch (const Error&) {
        throw failed();
    }
}

/// The password that the database's URL holds, and the URL without it, as the values that take their places; none for
/// a URL without a password.
std::vector<std::pair<QString, QString>> passwordOutOfUrl() {
    const QString typed = configuration(databaseUrl);
    if (typed.isEmpty())
        return {};
    // Read otherwise than it was meant, the server's name and the rest of the password would be lost.
    const QString unreadable = "的資料庫網址無法解讀(使用者或密碼中的 @ / ? # 請寫成 %40 %2F %3F %23)";
    const QUrl url(typed);
    // A # or ? in the password would make the rest a fragment or a query, and leave no password to seal: all of it
    // would stay in the file in the clear. A database's URL has no fragment, and an @ outside the user belongs to it.
    if (!url.isValid() || url.hasFragment() || (url.userInfo().isEmpty() && typed.contains(u'@')))
        refuseSetting(databaseUrl, unreadable);
    const QString password =
        url.password().isEmpty() ? QUrlQuery(url).queryItemValue("password", QUrl::FullyDecoded) : url.password();
    if (password.isEmpty())
        return {};
    const QString rest = withoutPassword(typed);
    if (const QUrl left(rest);
        !left.isValid() || !left.password().isEmpty() || QUrlQuery(left).hasQueryItem("password"))
        refuseSetting(databaseUrl, unreadable);
    return {{databasePassword, os::seal(password, keyFile())}, {databaseUrl, rest}};
}

/// Every value named "password", in any section, whatever comes before it in its name.
bool isPassword(const QString& key) {
    return key.section(u'/', -1) == u"password";
}

} // namespace

QString configuration(const QString& key, const QString& fallback) {
    const auto values = valuesOf(iniPath());
    const auto found = values.find(key);
    return found == values.end() || found->second.isEmpty() ? fallback : found->second;
}

void setConfiguration(const QString& key, const QString& value) {
    setConfigurations({{key, value}});
}

QString secret(const QString& key) {
    const QString stored = configuration(key);
    if (os::isSealed(stored))
        return os::unseal(stored, keyFile());
    if (!stored.isEmpty())
        setSecret(key, stored);
    return stored;
}

void setSecret(const QString& key, const QString& value) {
    setConfiguration(key, value.isEmpty() ? value : os::seal(value, keyFile()));
}

bool isKeyFile(const QString& path) {
    const QString real = QFileInfo(path).canonicalFilePath();
    return !real.isEmpty() && real == QFileInfo(keyFile()).canonicalFilePath();
}

void sealSecrets() {
    // Sealed in one write, so that a file that its passwords would take past what a start reads stays as it was.
    std::vector<std::pair<QString, QString>> sealed = passwordOutOfUrl();
    const auto isSet = [&](const QString& key) {
        return std::ranges::any_of(sealed, [&](const auto& change) { return change.first == key; });
    };
    for (const auto& [key, value] : valuesOf(iniPath()))
        if (isPassword(key) && !value.isEmpty() && !os::isSealed(value) && !isSet(key))
            sealed.emplace_back(key, os::seal(value, keyFile()));
    if (!sealed.empty())
        setConfigurations(sealed);
}

db::Location dataLocation() {
    const QString url = configuration(databaseUrl);
    return url.isEmpty() ? db::Location::inFolder(programPath("data"))
                         : db::Location::postgres(url, secret(databasePassword));
}

} // namespace rt
