#include "runtime/configuration.h"

#include "platform/db/database.h"
#include "platform/os/files.h"
#include "platform/os/secrets.h"
#include "runtime/workstation.h"

#include <QSettings>
#include <QUrl>
#include <QUrlQuery>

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

struct IniFile : QSettings {
    IniFile() : QSettings(iniPath(), IniFormat) {
        // Going on without the file's values would quietly open other data than the firm's.
        if (status() != NoError || (QFile::exists(fileName()) && !QFileInfo(fileName()).isReadable()))
            throw Error(QString("設定檔 %1 無法讀取或格式有誤").arg(fileName()));
    }
};

/// A value as the file's reader takes it back whatever it holds: between double quotes where it needs them.
QByteArray iniValue(const QString& value) {
    const bool plain =
        !value.isEmpty() && value.trimmed() == value && !value.startsWith(u'@') &&
        std::ranges::none_of(value, [](QChar c) { return QStringView(u";,\"\\").contains(c) || c < u' '; });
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

/// Where in a line of a value a comment begins: at a semicolon outside double quotes.
qsizetype commentIn(QByteArrayView line, qsizetype from) {
    bool quoted = false;
    for (qsizetype at = from; at < line.size(); ++at) {
        if (line[at] == '\\')
            ++at;
        else if (line[at] == '"')
            quoted = !quoted;
        else if (line[at] == ';' && !quoted)
            return at;
    }
    return line.size();
}

/// The file with `key` set to `value` and every other byte as it was: its comments, its order and the ends of its
/// lines. A key that is missing goes after the last key of its section, or into a new section at the end.
QByteArray withValue(const QByteArray& file, const QString& key, const QString& value) {
    const QString section = key.contains(u'/') ? key.section(u'/', 0, 0) : QString("General");
    const QString name = key.section(u'/', -1);
    const QByteArray newline = file.contains("\r\n") ? "\r\n" : "\n";
    QList<QByteArray> lines; // each with its end
    for (qsizetype at = 0; at < file.size();) {
        const qsizetype end = file.indexOf('\n', at);
        const qsizetype next = end < 0 ? file.size() : end + 1;
        lines << file.mid(at, next - at);
        at = next;
    }
    const auto content = [](const QByteArray& line) {
        return QByteArrayView(line).chopped(line.endsWith("\r\n") ? 2 : line.endsWith('\n') ? 1 : 0);
    };
    const auto continues = [&](const QByteArray& line) {
        const QByteArrayView text = content(line);
        qsizetype backslashes = 0;
        while (backslashes < text.size() && text[text.size() - 1 - backslashes] == '\\')
            ++backslashes;
        return backslashes % 2 == 1;
    };
    QString current;
    qsizetype sectionAt = -1, lastKeyAt = -1;
    bool found = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArrayView text = content(lines[i]);
        const QByteArrayView trimmed = text.trimmed();
        if (trimmed.startsWith('[') && trimmed.contains(']')) {
            current = QString::fromUtf8(trimmed.sliced(1, trimmed.indexOf(']') - 1)).trimmed();
            if (current == section)
                sectionAt = lastKeyAt = i;
            continue;
        }
        const qsizetype equals = text.indexOf('=');
        if (trimmed.startsWith(';') || equals < 0 || current != section)
            continue;
        lastKeyAt = i;
        if (QString::fromUtf8(text.first(equals)).trimmed() != name)
            continue;
        qsizetype valueAt = equals + 1;
        while (valueAt < text.size() && (text[valueAt] == ' ' || text[valueAt] == '\t'))
            ++valueAt;
        qsizetype commentAt = commentIn(text, valueAt);
        while (commentAt < text.size() && commentAt > valueAt &&
               (text[commentAt - 1] == ' ' || text[commentAt - 1] == '\t'))
            --commentAt;
        QByteArray line = text.first(valueAt).toByteArray() + iniValue(value) + text.sliced(commentAt).toByteArray();
        while (continues(lines[i]) && i + 1 < lines.size()) // the value goes on in the next line
            lines.removeAt(i + 1);
        lines[i] = line + lines[i].sliced(content(lines[i]).size());
        found = true;
    }
    if (found)
        return lines.join();
    const QByteArray line = name.toUtf8() + '=' + iniValue(value) + newline;
    if (sectionAt >= 0) {
        if (!lines[lastKeyAt].endsWith('\n'))
            lines[lastKeyAt] += newline;
        lines.insert(lastKeyAt + 1, line);
        return lines.join();
    }
    QByteArray text = file;
    if (!text.isEmpty() && !text.endsWith('\n'))
        text += newline;
    if (!text.isEmpty())
        text += newline;
    return text + '[' + section.toUtf8() + ']' + newline + line;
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
    // QSettings reads a value with commas as a list.
    const QString value = IniFile().value(key).toStringList().join(',');
    return value.isEmpty() ? fallback : value;
}

void setConfiguration(const QString& key, const QString& value) {
    // Rewritten by a settings writer, the file would lose the site's comments and the order of its sections.
    const QString path = iniPath();
    const QByteArray before = QFileInfo::exists(path) ? os::readOutsideFile(path, os::largestSiteFile) : QByteArray();
    const QByteArray after = withValue(before, key, value);
    const auto failed = [&] { return Error(QString("無法寫入設定檔 %1").arg(path)); };
    const QDateTime changed = QFileInfo(path).lastModified();
    try {
        os::writeFile(path, after);
    } catch (const Error&) {
        throw failed();
    }
    // The file's reader keeps what it read while the size and the time of change stay, and a value of the same
    // length written within the same millisecond leaves both.
    if (QFile file(path);
        changed.isValid() && QFileInfo(path).lastModified() == changed && file.open(QIODevice::ReadOnly))
        file.setFileTime(changed.addMSecs(1), QFileDevice::FileModificationTime);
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
    for (const QString& key : IniFile().allKeys())
        if (key.endsWith("/password") && !os::isSealed(configuration(key)))
            secret(key);
}

db::Location dataLocation() {
    const QString url = configuration(databaseUrl);
    return url.isEmpty() ? db::Location::inFolder(programPath("data"))
                         : db::Location::postgres(url, secret(databasePassword));
}

} // namespace rt
