// Digests of the passwords that we check, and encryption of those that we must present to others.
#pragma once

#include <QString>

namespace os {

/// A salted Argon2id digest as ASCII text of at most 127 characters.
QString passwordDigest(const QString& password);
/// False also when `digest` is no digest.
bool passwordMatches(const QString& digest, const QString& password);
bool isPasswordDigest(const QString& text);

/// Encrypts `secret` into one line of ASCII. A missing key file is made, readable by its owner only. Throws Error.
QString seal(const QString& secret, const QString& keyFile);
/// Throws Error when the key is missing or another, or the text was altered.
QString unseal(const QString& sealed, const QString& keyFile);
bool isSealed(const QString& text);

} // namespace os
