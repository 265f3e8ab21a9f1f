#include "platform/os/secrets.h"

#include "platform/core/error.h"
#include "platform/os/files.h"
#include "platform/os/library.h"

#include <QStringDecoder>
#include <QTemporaryFile>

#include <sodium.h>

namespace os {
namespace {

constexpr Library libsodium{"sodium", 23};
QUENTREL_IMPORT(libsodium, crypto_pwhash_str_alg);
QUENTREL_IMPORT(libsodium, crypto_pwhash_str_verify);
QUENTREL_IMPORT(libsodium, crypto_secretbox_easy);
QUENTREL_IMPORT(libsodium, crypto_secretbox_open_easy);
QUENTREL_IMPORT(libsodium, randombytes_buf);
QUENTREL_IMPORT(libsodium, sodium_init);

const QString sealedMark = "sealed:";
constexpr qsizetype nonceSize = crypto_secretbox_NONCEBYTES;
constexpr qsizetype macSize = crypto_secretbox_MACBYTES;
constexpr auto base64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

void startSodium() {
    if (sodium_init() < 0)
        throw Error("無法啟動加密程式庫");
}

unsigned char* bytes(QByteArray& array) {
    return reinterpret_cast<unsigned char*>(array.data());
}

QByteArray randomBytes(qsizetype count) {
    QByteArray result(count, '\0');
    randombytes_buf(result.data(), result.size());
    return result;
}

void makeKey(const QString& keyFile) {
    // A temporary file is private from its first moment, and its renaming never replaces another program's key.
    QTemporaryFile file(keyFile);
    const QByteArray key = randomBytes(crypto_secretbox_KEYBYTES);
    if (file.open() && file.write(key) == key.size() && file.flush() && file.rename(keyFile))
        file.setAutoRemove(false);
    else if (!QFile::exists(keyFile))
        throw Error(QString("無法建立金鑰檔 %1(%2)").arg(keyFile, file.errorString()));
}

QByteArray readKey(const QString& keyFile) {
    QByteArray key = readFile(keyFile);
    if (key.size() != crypto_secretbox_KEYBYTES)
        throw Error(QString("金鑰檔 %1 已損毀").arg(keyFile));
    return key;
}

} // namespace

QString passwordDigest(const QString& password) {
    startSodium();
    const QByteArray plain = password.toUtf8();
    char digest[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(digest, plain.constData(), plain.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw Error("記憶體不足,無法處理密碼");
    return QString::fromLatin1(digest);
}

bool passwordMatches(const QString& digest, const QString& password) {
    startSodium();
    const QByteArray plain = password.toUtf8();
    return crypto_pwhash_str_verify(digest.toLatin1().constData(), plain.constData(), plain.size()) == 0;
}

bool isPasswordDigest(const QString& text) {
    return text.startsWith(crypto_pwhash_argon2id_STRPREFIX);
}

QString seal(const QString& secret, const QString& keyFile) {
    startSodium();
    if (!QFile::exists(keyFile))
        makeKey(keyFile);
    QByteArray key = readKey(keyFile);
    QByteArray plain = secret.toUtf8();
    QByteArray nonce = randomBytes(nonceSize);
    QByteArray cipher(plain.size() + macSize, '\0');
    crypto_secretbox_easy(bytes(cipher), bytes(plain), plain.size(), bytes(nonce), bytes(key));
    return sealedMark + QString::fromLatin1(QByteArray(nonce + cipher).toBase64(base64));
}

QString unseal(const QString& sealed, const QString& keyFile) {
    startSodium();
    QByteArray key = readKey(keyFile);
    QByteArray box = QByteArray::fromBase64(sealed.mid(sealedMark.size()).toLatin1(), base64);
    QByteArray plain(std::max<qsizetype>(box.size() - nonceSize - macSize, 0), '\0');
    if (!isSealed(sealed) || box.size() < nonceSize + macSize ||
        crypto_secretbox_open_easy(bytes(plain), bytes(box) + nonceSize, box.size() - nonceSize, bytes(box),
                                   bytes(key)) != 0)
        throw Error(QString("密碼無法以金鑰檔 %1 解開,請重新設定密碼").arg(keyFile));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom); // a password may begin with one
    return utf8.decode(plain);
}

bool isSealed(const QString& text) {
    return text.startsWith(sealedMark);
}

} // namespace os
