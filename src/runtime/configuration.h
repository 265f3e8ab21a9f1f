// The installation's values in quentrel.ini: where the data lies, the hosts and accounts of outside services.
#pragma once

#include <QString>

namespace db {
struct Location;
}

namespace rt {

/// `key` is a section and a name: "mail/host". Throws Error when the file cannot be read or is no regular file.
QString configuration(const QString& key, const QString& fallback = {});
/// Changes that value alone, keeping every other line of the file as the site wrote it. Throws Error when the file
/// cannot be written.
void setConfiguration(const QString& key, const QString& value);

/// A password, which the file holds encrypted with the key in quentrel.key. One that was typed into the file in the
/// clear is encrypted there when it is first read. Throws Error when the key does not fit.
QString secret(const QString& key);
void setSecret(const QString& key, const QString& value);
/// Whether the path, by whatever links, is that of quentrel.key, which must never leave the machine.
bool isKeyFile(const QString& path);
/// Encrypts every value named "password" that the file holds in the clear, and one inside the database's URL.
void sealSecrets();

/// The PostgreSQL database that `url` under [database] names, or else data/quentrel.sqlite.
db::Location dataLocation();

} // namespace rt
