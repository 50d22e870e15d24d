#pragma once
// Detached Ed25519 signatures (libsodium): whether a file's bytes were
// signed by the holder of a key.
#include <QByteArray>

namespace platform {

constexpr int kSignaturePublicKeyBytes = 32;
constexpr int kSignatureBytes = 64;

// True only when `signature` is a valid detached Ed25519 signature of
// `message` under the 32-byte `publicKey`; false for any other size of key or
// signature, or when the library cannot start.
bool signatureValid(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey);

} // namespace platform
