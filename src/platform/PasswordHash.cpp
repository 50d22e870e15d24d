/*
 * Hashes and checks passwords with libsodium, and makes random tokens. Whatever needs the library
 * asks sodiumReady first; if that fails, hashing and tokens give an empty string, a password check
 * gives false and the text comparison falls back to a plain one. Hashing and checking wipe their
 * UTF-8 copy of the password before returning.
 */
#include "platform/PasswordHash.h"

#include <QByteArray>
#include <sodium.h>

namespace platform {

namespace {
bool sodiumReady() {
    // sodium_init gives 1 when the library was already initialised, so only a negative result is a
    // failure; the static runs it once.
    static const bool ok = sodium_init() >= 0;
    return ok;
}
} // namespace

QString passwordHash(const QString& password) {
    if (!sodiumReady()) return QString();
    QByteArray p = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const bool made =
        crypto_pwhash_str(out, p.constData(), static_cast<unsigned long long>(p.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0;
    sodium_memzero(p.data(), size_t(p.size()));
    return made ? QString::fromLatin1(out) : QString();
}

bool isPasswordHash(const QString& record) {
    return record.startsWith(QLatin1String("$argon2"));
}

bool passwordHashMatches(const QString& typed, const QString& record) {
    if (!sodiumReady()) return false;
    QByteArray r = record.toLatin1();
    QByteArray p = typed.toUtf8();
    const bool ok = crypto_pwhash_str_verify(r.constData(), p.constData(),
                                             static_cast<unsigned long long>(p.size())) == 0;
    sodium_memzero(p.data(), size_t(p.size()));
    return ok;
}

bool sameTextConstantTime(const QString& a, const QString& b) {
    if (!sodiumReady()) return a == b;
    QByteArray x = a.toUtf8(), y = b.toUtf8();
    if (x.size() != y.size()) return false;
    return x.isEmpty() || sodium_memcmp(x.constData(), y.constData(), size_t(x.size())) == 0;
}

// Two hex digits per byte: 16 bytes give 32 characters.
QString randomHexToken(int bytes) {
    if (!sodiumReady() || bytes <= 0) return QString();
    QByteArray b(bytes, '\0');
    randombytes_buf(b.data(), size_t(b.size()));
    const QString hex = QString::fromLatin1(b.toHex());
    sodium_memzero(b.data(), size_t(b.size()));
    return hex;
}

} // namespace platform
