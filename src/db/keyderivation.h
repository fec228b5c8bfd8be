#pragma once
// The data file's key. SQLCipher derives the page key from the connect-string password with
// PBKDF2-HMAC-SHA1, 64 000 rounds, salted with the file's first 16 bytes. The program hands
// SQLCipher that derived key directly (a raw key), so no open pays the derivation.

#include <QByteArray>

namespace db {

// The password of the data file; the file opens in the sqlcipher shell with
// PRAGMA key='<this text>'.
inline constexpr char kConnectPassword[] = "Xe71Rv0Kw5Tq2Lm8Hb4J";

inline constexpr int kKdfIterations = 64000;
inline constexpr int kKeyBytes = 32;
inline constexpr int kSaltBytes = 16;

// The key SQLCipher derives from the connect-string password for this salt (OpenSSL's
// PBKDF2, some 30 ms).
QByteArray deriveKey(const QByteArray& salt);

// The salt of the shipped database, which every working file made from it keeps, and its key,
// derived once when the program was built (generated source).
QByteArray shippedSalt();
QByteArray shippedKey();

} // namespace db
