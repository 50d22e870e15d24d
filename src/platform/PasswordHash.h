#pragma once
// Password records over libsodium: a salted, slow hash in the crypt-like text
// form ("$argon2id$…"), its check, and a comparison of texts that takes the
// same time wherever they differ.
#include <QString>

namespace platform {

// The hash record of `password`; empty when the library cannot start.
QString passwordHash(const QString& password);
// True when `record` starts like a hash record of passwordHash.
bool isPasswordHash(const QString& record);
// Whether `typed` is the password of the hash record `record`.
bool passwordHashMatches(const QString& typed, const QString& record);
// Compares two texts in a time that does not tell where they differ.
bool sameTextConstantTime(const QString& a, const QString& b);
// `bytes` random bytes from the system's secure source, as lower-case hex;
// empty when the library cannot start.
QString randomHexToken(int bytes);

} // namespace platform
