#include "ScriptedPresenter.h"
#include "SecretStoreStandIn.h"
#include "core/AppState.h"
#include "core/settings/ProtectedSetting.h"
#include "platform/SecretStore.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace {
const QString kConfig = QStringLiteral("Config");
const QString kPasswd = QStringLiteral("passwd");

// Whether any settings file holds the text.
bool anySettingsFileContains(const QString& text)
{
    // Looks only at files directly in the store directory, since no subdirectory flag is given; a
    // file that cannot be opened counts as not holding the text.
    QDirIterator it(settings::StoreDir(), QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(text)) return true;
    }
    return false;
}

class ProtectedSetting : public ::testing::Test {
protected:
    // The notice is told once per run, and that memory outlives a test; without the reset an
    // earlier test could use it up.
    void SetUp() override { ResetSecretStoreNotice(); }
};
} // namespace

TEST_F(ProtectedSetting, RememberedInTheSecretStoreNeverInTheSettings)
{
    EXPECT_EQ(GetProtectedSetting(g_sAppName, kConfig, kPasswd, QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_TRUE(SaveProtectedSetting(g_sAppName, kConfig, kPasswd, QStringLiteral("s3cret")));
    EXPECT_EQ(GetProtectedSetting(g_sAppName, kConfig, kPasswd), QStringLiteral("s3cret"));
    EXPECT_EQ(testsupport::secretStore().size(), 1);
    EXPECT_FALSE(anySettingsFileContains(QStringLiteral("s3cret")));
    EXPECT_FALSE(anySettingsFileContains(QStringLiteral("czNjcmV0")));   // nor its Base64

    // Saving an empty value removes the entry, so the store goes from 1 entry to 0 instead of
    // keeping a blank one.
    EXPECT_TRUE(SaveProtectedSetting(g_sAppName, kConfig, kPasswd, QString()));
    EXPECT_EQ(testsupport::secretStore().size(), 0);
    EXPECT_EQ(GetProtectedSetting(g_sAppName, kConfig, kPasswd), QString());
}

TEST_F(ProtectedSetting, LegacyBase64IsReadOnceAndMoved)
{
    settings::SaveSetting(g_sAppName, kConfig, kPasswd, QStringLiteral("MTIzNA=="));   // "1234"
    EXPECT_EQ(GetProtectedSetting(g_sAppName, kConfig, kPasswd), QStringLiteral("1234"));
    EXPECT_EQ(settings::GetSetting(g_sAppName, kConfig, kPasswd), QString());
    // The settings entry is gone by now, so this second answer can only come from the secret
    // store.
    EXPECT_EQ(GetProtectedSetting(g_sAppName, kConfig, kPasswd), QStringLiteral("1234"));
    EXPECT_EQ(testsupport::presenter().count(), 0);
}

TEST_F(ProtectedSetting, WithoutASecretStoreNothingIsRememberedAndTheUserIsToldOnce)
{
    testsupport::secretStore().setAvailable(false);
    EXPECT_FALSE(SaveProtectedSetting(g_sAppName, kConfig, kPasswd, QStringLiteral("pw")));
    EXPECT_FALSE(SaveProtectedSetting(g_sAppName, kConfig, kPasswd, QStringLiteral("pw")));
    EXPECT_EQ(testsupport::presenter().texts(), QStringList{NoSecretStoreText()});
    EXPECT_FALSE(anySettingsFileContains(QStringLiteral("pw")) && settings::GetSetting(g_sAppName, kConfig, kPasswd) == QStringLiteral("pw"));
    EXPECT_EQ(settings::GetSetting(g_sAppName, kConfig, kPasswd), QString());

    // A legacy value is still read for this run, but not left in the settings.
    settings::SaveSetting(g_sAppName, kConfig, kPasswd, QStringLiteral("YWJj"));
    // The store is still unavailable, so the decoded "abc" has nowhere to move to; it is answered,
    // and the settings entry is removed all the same.
    EXPECT_EQ(GetProtectedSetting(g_sAppName, kConfig, kPasswd), QStringLiteral("abc"));
    EXPECT_EQ(settings::GetSetting(g_sAppName, kConfig, kPasswd), QString());
}
