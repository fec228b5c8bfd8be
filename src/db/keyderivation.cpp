/*
 * Computes a file's page key with OpenSSL's PBKDF2-HMAC-SHA1 over the connect password, the given
 * salt and kKdfIterations rounds.
 */
#include "db/keyderivation.h"

#include <openssl/evp.h>

namespace db {

QByteArray deriveKey(const QByteArray& salt)
{
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    // sizeof - 1 leaves out the array's terminating NUL byte.
    const bool ok = PKCS5_PBKDF2_HMAC(kConnectPassword, int(sizeof kConnectPassword - 1),
                                      reinterpret_cast<const unsigned char*>(salt.constData()),
                                      int(salt.size()), kKdfIterations, EVP_sha1(), kKeyBytes,
                                      reinterpret_cast<unsigned char*>(key.data())) == 1;
    // A failed derivation gives an empty array.
    return ok ? key : QByteArray();
}

} // namespace db
