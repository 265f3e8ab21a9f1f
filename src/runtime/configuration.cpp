#include "runtime/configuration.h"

#include "platform/db/database.h"
#include "platform/os/secrets.h"
#include "runtime/workstation.h"

#include <QSettings>
#include <QUrl>
#include <QUrlQuery>

namespace rt {
namespace {

const QString databaseUrl = "database/url";
const QString databasePassword = "database/password";

struct IniFile : QSettings {
    IniFile() : QSettings(programPath("quentrel.ini"), IniFormat) {
        // Going on without the file's values would quietly open other data than the firm's.
        if (status() != NoError || (QFile::exists(fileName()) && !QFileInfo(fileName()).isReadable()))
            throw Error(QString("設定檔 %1 無法讀取或格式有誤").arg(fileName()));
    }
};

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
    IniFile file;
    file.setValue(key, value);
    file.sync();
    if (file.status() != QSettings::NoError)
        throw Error(QString("無法寫入設定檔 %1").arg(file.fileName()));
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
