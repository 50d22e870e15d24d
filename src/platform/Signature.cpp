/*
 * Checks a detached signature with libsodium, refusing wrong sizes before the library sees the
 * bytes.
 */
#include "platform/Signature.h"

#include <sodium.h>

namespace platform {

bool signatureValid(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey) {
    if (sodium_init() < 0) return false;
    // The verify call takes bare pointers for signature and key, so a shorter array would be read
    // past its end.
    if (signature.size() != kSignatureBytes || publicKey.size() != kSignaturePublicKeyBytes) return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(message.constData()),
                                       static_cast<unsigned long long>(message.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

} // namespace platform
