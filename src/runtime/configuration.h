// The installation's values in quentrel.ini: where the data lies, the hosts and accounts of outside services.
#pragma once

#include <QString>

namespace db {
struct Location;
}

namespace rt {

/// `key` is a section and a name: "mail/host". Throws Error when the file cannot be read or is no regular file, and,
/// naming the line, for a value that the reader cannot take as it was typed: a double quote left open, bytes that are
/// no UTF-8.
QString configuration(const QString& key, const QString& fallback = {});
/// Changes that value alone, keeping every other line of the file as the site wrote it. Throws Error, with the file as
/// it was, when it cannot be written or would grow larger than the next start reads.
void setConfiguration(const QString& key, const QString& value);

/// A password, which the file holds encrypted with the key in quentrel.key. One that was typed into the file in the
/// clear is encrypted there when it is first read. Throws Error when the key does not fit.
QString secret(const QString& key);
void setSecret(const QString& key, const QString& value);
/// Whether the path, by whatever links, is that of quentrel.key, which must never leave the machine.
bool isKeyFile(const QString& path);
/// Encrypts every value named "password" that the file holds in the clear, and one inside the database's URL. Throws
/// Error, naming the line and with the file as it was, for a URL that cannot be read whole.
void sealSecrets();

/// The PostgreSQL database that `url` under [database] names, or else data/quentrel.sqlite.
db::Location dataLocation();

} // namespace rt
