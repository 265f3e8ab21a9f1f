#include "runtime/configuration.h"

#include "platform/db/database.h"
#include "platform/os/files.h"
#include "platform/os/secrets.h"
#include "runtime/workstation.h"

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
    QString name;       ///< empty for a head
    qsizetype from = 0; ///< the value's bytes, without the blanks around them; a head's whole
    qsizetype to = 0;
};

constexpr QByteArrayView byteOrderMark = "\xEF\xBB\xBF";

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || isLineEnd(c);
}

/// Where the entry that begins at `at` ends: at an end of line or a semicolon outside double quotes. A backslash
/// takes the byte after it into the entry, an end of line too (CR LF or LF CR as one), and so the value goes on in
/// the next line. Sets `equals` to the first equals sign outside double quotes, or -1.
qsizetype entryEnd(QByteArrayView file, qsizetype at, qsizetype& equals) {
    bool quoted = false;
    equals = -1;
    for (; at < file.size(); ++at) {
        const char c = file[at];
        if ((isLineEnd(c) || c == ';') && !quoted)
            break;
        if (c == '=' && !quoted && equals < 0) {
            equals = at;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == '\\' && at + 1 < file.size()) {
            ++at;
            if (at + 1 < file.size() && isLineEnd(file[at]) && isLineEnd(file[at + 1]) && file[at] != file[at + 1])
                ++at;
        }
    }
    return at;
}

QString sectionNamed(QByteArrayView head) {
    QByteArrayView name = head.sliced(1);
    name = name.first(name.indexOf(']')).trimmed();
    const QString section = QString::fromUtf8(name);
    return section.compare(u"general", Qt::CaseInsensitive) == 0 ? QString("General") : section;
}

/// The file's heads and settings in their order. A byte-order mark before the first is no part of it; ends of lines
/// may be LF, CR LF or CR alone; a line that begins with a semicolon is a comment. Throws Error for a line that is
/// neither a head nor a setting.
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
            const QByteArrayView entry = file.sliced(begin, at - begin);
            if (entry.startsWith('[') && entry.contains(']')) {
                section = sectionNamed(entry);
                settings.push_back({section, {}, begin, at});
            } else if (equals < 0 || entry.startsWith('[')) {
                throw Error(QString("設定檔 %1 無法讀取或格式有誤").arg(path));
            } else {
                qsizetype from = equals + 1, to = at;
                while (from < to && (file[from] == ' ' || file[from] == '\t'))
                    ++from;
                while (to > from && (file[to - 1] == ' ' || file[to - 1] == '\t'))
                    --to;
                settings.push_back(
                    {section, QString::fromUtf8(file.sliced(begin, equals - begin)).trimmed(), from, to});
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
            part += QString::fromUtf8(held.sliced(at, end - at));
            at = end;
        }
    }
    endPart();
    return parts.join(u',');
}

/// Every value of the file by its key, "sms/password", or the name alone for those before any head. Of a key that
/// the file holds twice, the last counts.
std::map<QString, QString> valuesOf(const QString& path) {
    // Going on without the file's values would quietly open other data than the firm's.
    QByteArray file;
    try {
        file = QFileInfo::exists(path) ? os::readOutsideFile(path, os::largestSiteFile) : QByteArray();
    } catch (const Error&) {
        throw Error(QString("設定檔 %1 無法讀取或格式有誤").arg(path));
    }
    std::map<QString, QString> values;
    for (const Setting& setting : settingsOf(file, path)) {
        if (!setting.name.isEmpty())
            values[setting.section == u"General" ? setting.name : setting.section + u'/' + setting.name] =
                unescaped(QByteArrayView(file).sliced(setting.from, setting.to - setting.from));
    }
    return values;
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
/// every place that holds the key. A key that is missing goes after the last key of its section, or into a new
/// section at the end.
QByteArray withValue(const QByteArray& file, const QString& key, const QString& value, const QString& path) {
    const QString section = key.contains(u'/') ? key.section(u'/', 0, 0) : QString("General");
    const QString name = key.section(u'/', -1);
    const QByteArray newline = file.contains("\r\n")                         ? "\r\n"
                               : file.contains('\r') && !file.contains('\n') ? "\r"
                                                                             : "\n";
    const std::vector<Setting> settings = settingsOf(file, path);
    QByteArray text = file;
    qsizetype lastInSection = -1; // where the section's last key or its head ends
    bool found = false;
    for (const Setting& setting : std::views::reverse(settings)) { // from the end, so that the places before stay
        if (setting.section != section)
            continue;
        lastInSection = std::max(lastInSection, setting.to);
        if (setting.name == name) {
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

void movePasswordOutOfUrl() {
    QUrl url(configuration(databaseUrl));
    QUrlQuery query(url);
    const QString password =
        url.password().isEmpty() ? query.queryItemValue("password", QUrl::FullyDecoded) : url.password();
    if (password.isEmpty())
        return;
    setSecret(databasePassword, password);
    query.removeAllQueryItems("password");
    url.setQuery(query);
    setConfiguration(databaseUrl, url.toString(QUrl::RemovePassword | QUrl::FullyEncoded));
}

} // namespace

QString configuration(const QString& key, const QString& fallback) {
    const auto values = valuesOf(iniPath());
    const auto found = values.find(key);
    return found == values.end() || found->second.isEmpty() ? fallback : found->second;
}

void setConfiguration(const QString& key, const QString& value) {
    // Rewritten by a settings writer, the file would lose the site's comments and the order of its sections.
    const QString path = iniPath();
    const QByteArray before = QFileInfo::exists(path) ? os::readOutsideFile(path, os::largestSiteFile) : QByteArray();
    const QByteArray after = withValue(before, key, value, path);
    const auto failed = [&] { return Error(QString("無法寫入設定檔 %1").arg(path)); };
    try {
        os::writeFile(path, after);
    } catch (const Error&) {
        throw failed();
    }
    if (configuration(key) != value) { // a line that its reader takes otherwise than it was meant
        os::writeFile(path, before);
        throw failed();
    }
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
    movePasswordOutOfUrl();
    for (const auto& [key, value] : valuesOf(iniPath()))
        if (key.endsWith("/password") && !os::isSealed(value))
            secret(key);
}

db::Location dataLocation() {
    const QString url = configuration(databaseUrl);
    return url.isEmpty() ? db::Location::inFolder(programPath("data"))
                         : db::Location::postgres(url, secret(databasePassword));
}

} // namespace rt
