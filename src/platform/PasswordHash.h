#pragma once
// Passwords of the program's users are kept as salted slow hashes (libsodium's
// Argon2id string form). A stored value without the algorithm's prefix is a
// plain password of an earlier installation; the empty password stays empty,
// so "no password yet" remains visible to the login window.
#include <QString>

namespace pwhash {

// The hash of a password; the empty password gives the empty text.
// Throws std::runtime_error when the hash cannot be computed (out of memory).
QString Hash(const QString& password);

// Whether a stored value is a hash made by Hash.
bool IsHash(const QString& stored);

// Whether the typed password matches the stored value: a hash is verified,
// anything else is compared exactly (letter case counts).
bool Verify(const QString& stored, const QString& typed);

// Whether a stored value should be replaced by Hash(typed) after it verified:
// a non-empty plain value.
bool NeedsRehash(const QString& stored);

} // namespace pwhash
