/*
 * Covers four separate helpers: the lock that admits one holder, password hashing, the shipped
 * default settings and the in-memory secret store. The tests share no objects, but within each one
 * the order of calls matters, as later checks build on the state left by earlier ones.
 */
#include "platform/AppDefaults.h"
#include "platform/InstanceLock.h"
#include "platform/PasswordHash.h"
#include "platform/SecretStore.h"

#include <gtest/gtest.h>

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstLetsGo)
{
    platform::InstanceLock first;
    ASSERT_TRUE(first.tryLock());
    // Two objects conflict even inside one process, and the refused one does not count as locked.
    platform::InstanceLock second;
    EXPECT_FALSE(second.tryLock());
    EXPECT_FALSE(second.isLocked());
    first.unlock();
    EXPECT_TRUE(second.tryLock());
}

TEST(PasswordHash, HashesVerifyAndPlainValuesCompareExactly)
{
    // An empty password stays empty and is not hashed, which fits the cases below where empty
    // matches only empty.
    EXPECT_EQ(pwhash::Hash(QString()), QString());
    const QString h1 = pwhash::Hash(QStringLiteral("비밀abc"));
    // The same password gives a different hash each time, so stored hashes must be checked with
    // Verify, never by comparing two results of Hash.
    const QString h2 = pwhash::Hash(QStringLiteral("비밀abc"));
    EXPECT_TRUE(pwhash::IsHash(h1));
    EXPECT_NE(h1, h2) << "salted";
    EXPECT_LE(h1.size(), 128);

    // A stored value that is no hash is compared as plain text, with letter case. The last case
    // starts like a hash but cannot be parsed, so it is refused even when the typed text is
    // identical.
    struct Case { QString stored, typed; bool ok; };
    const Case cases[] = {
        {h1, QStringLiteral("비밀abc"), true},
        {h1, QStringLiteral("비밀ABC"), false},
        {h1, QString(), false},
        {QStringLiteral("plain"), QStringLiteral("plain"), true},
        {QStringLiteral("plain"), QStringLiteral("PLAIN"), false},
        {QString(), QString(), true},
        {QString(), QStringLiteral("x"), false},
        {QStringLiteral("$argon2id$broken"), QStringLiteral("$argon2id$broken"), false},
    };
    for (const Case& c : cases) {
        // The stored value is cut to 20 characters to keep a failure message short.
        SCOPED_TRACE(c.stored.left(20).toStdString() + " / " + c.typed.toStdString());
        EXPECT_EQ(pwhash::Verify(c.stored, c.typed), c.ok);
    }
    // Only a filled plain value asks for rehashing; an empty one has nothing to hash, and a fresh
    // hash is current.
    EXPECT_TRUE(pwhash::NeedsRehash(QStringLiteral("plain")));
    EXPECT_FALSE(pwhash::NeedsRehash(QString()));
    EXPECT_FALSE(pwhash::NeedsRehash(h1));
}

TEST(AppDefaults, ServerSettingsComeFromTheShippedFile)
{
    EXPECT_EQ(defaults::Get(QStringLiteral("서버정보"), QStringLiteral("ID")), QStringLiteral("vlsoft_readonly"));
    EXPECT_EQ(defaults::Get(QStringLiteral("서버정보"), QStringLiteral("db명")), QStringLiteral("taxcs_vlsoft"));
    EXPECT_EQ(defaults::Get(QStringLiteral("서버정보"), QStringLiteral("PWD")), QStringLiteral("tb415263"));
    // Only the presence of the address is checked, so it can change in the file without touching
    // this test.
    EXPECT_FALSE(defaults::Get(QStringLiteral("서버정보"), QStringLiteral("IP")).isEmpty());
    EXPECT_EQ(defaults::Get(QStringLiteral("서버정보"), QStringLiteral("없음"), QStringLiteral("fb")), QStringLiteral("fb"));
}

TEST(SecretStore, MemoryStandInKeepsAndForgets)
{
    secrets::MemorySecretStore s;
    EXPECT_FALSE(s.read(QStringLiteral("svc"), QStringLiteral("a")).has_value());
    EXPECT_TRUE(s.write(QStringLiteral("svc"), QStringLiteral("a"), QStringLiteral("pw")));
    EXPECT_EQ(s.read(QStringLiteral("svc"), QStringLiteral("a")).value_or(QString()), QStringLiteral("pw"));
    EXPECT_FALSE(s.read(QStringLiteral("other"), QStringLiteral("a")).has_value());
    EXPECT_TRUE(s.remove(QStringLiteral("svc"), QStringLiteral("a")));
    EXPECT_FALSE(s.read(QStringLiteral("svc"), QStringLiteral("a")).has_value());
    // Switching the store off makes writes report failure, so code that must cope without a secret
    // store can be tested.
    s.setAvailable(false);
    EXPECT_FALSE(s.write(QStringLiteral("svc"), QStringLiteral("a"), QStringLiteral("pw")));
    // Both parts are lowercased and joined by a slash, so spellings that differ only in case share
    // one secret.
    EXPECT_EQ(secrets::secretName(QStringLiteral("Config"), QStringLiteral("PassWD")), QStringLiteral("config/passwd"));
}
