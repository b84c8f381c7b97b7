/*
 * Turns passwords into libsodium hash strings and checks typed passwords against stored values.
 * The prefix of the stored value decides the path: Verify either lets libsodium check it or
 * compares the text, and NeedsRehash marks the plain values for replacement.
 */
#include "platform/PasswordHash.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

namespace pwhash {
namespace {
void ensureInit()
{
    // The static runs sodium_init once, even with several threads; 1 means already initialised, so
    // it passes too.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

QString Hash(const QString& password)
{
    if (password.isEmpty()) return QString();
    ensureInit();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The string written to out carries salt and cost limits, so Verify needs nothing else stored.
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hash failed");
    return QString::fromLatin1(out);
}

bool IsHash(const QString& stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX))
        || stored.startsWith(QLatin1String(crypto_pwhash_argon2i_STRPREFIX));
}

bool Verify(const QString& stored, const QString& typed)
{
    if (!IsHash(stored)) return stored == typed;
    ensureInit();
    const QByteArray h = stored.toLatin1();
    const QByteArray pw = typed.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
}

bool NeedsRehash(const QString& stored) { return !stored.isEmpty() && !IsHash(stored); }

} // namespace pwhash
