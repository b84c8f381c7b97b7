/*
 * Pins down the lookup rules of the settings store and of the ini functions, which follow the
 * Windows profile calls. Both ignore letter case in names and fall back to a given default when
 * nothing is stored.
 */
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(SettingsStore, NamesIgnoreLetterCase)
{
    EXPECT_TRUE(settings::SaveSetting(QStringLiteral("VaDazuRided"), QStringLiteral("Path"), QStringLiteral("AppPath"), QStringLiteral("/x")));
    EXPECT_EQ(settings::GetSetting(QStringLiteral("VadazuRided"), QStringLiteral("path"), QStringLiteral("APPPATH")), QStringLiteral("/x"));
    // The third spelling must hit the entry saved first: still one application and one setting,
    // now with the value /y.
    EXPECT_TRUE(settings::SaveSetting(QStringLiteral("vadazurided"), QStringLiteral("PATH"), QStringLiteral("apppath"), QStringLiteral("/y")));
    // Counts the whole store, so no other application may have saved settings there before this
    // test.
    EXPECT_EQ(settings::Applications().size(), 1);
    EXPECT_EQ(settings::GetAllSettings(QStringLiteral("VaDazuRided"), QStringLiteral("Path")).size(), 1);
    EXPECT_EQ(settings::GetSetting(QStringLiteral("VaDazuRided"), QStringLiteral("Path"), QStringLiteral("AppPath")), QStringLiteral("/y"));
    EXPECT_EQ(settings::GetSetting(QStringLiteral("없음"), QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_TRUE(settings::DeleteSetting(QStringLiteral("VADAZURIDED"), QStringLiteral("path"), QStringLiteral("apppath")));
    EXPECT_FALSE(settings::HasSetting(QStringLiteral("VaDazuRided"), QStringLiteral("Path"), QStringLiteral("AppPath")));
}

TEST(IniFile, ProfileRules)
{
    const QString f = paths::configPath(QStringLiteral("sub/x.ini"));
    // The file does not exist yet, so the default is returned, itself trimmed from " d " to "d".
    EXPECT_EQ(ini::GetPrivateProfileString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral(" d "), f), QStringLiteral("d"));
    // This write also has to create the missing folder sub; the blanks around the value are gone
    // when it is read.
    EXPECT_TRUE(ini::WritePrivateProfileString(QStringLiteral("Sec"), QStringLiteral("Key"), QStringLiteral("  값  "), f));
    EXPECT_TRUE(QFile::exists(f));
    EXPECT_EQ(ini::GetPrivateProfileString(QStringLiteral("SEC"), QStringLiteral("key"), QString(), f), QStringLiteral("값"));
    EXPECT_TRUE(ini::WritePrivateProfileString(QStringLiteral("Sec"), QStringLiteral("Long"), QStringLiteral("abcdef"), f));
    // The size counts the closing null as in the Windows call, so 4 leaves room for three
    // characters.
    EXPECT_EQ(ini::GetPrivateProfileString(QStringLiteral("Sec"), QStringLiteral("Long"), QString(), f, 4), QStringLiteral("abc"));
    // A value without leading digits gives 0, not the default 7; the default is only for a missing
    // key.
    EXPECT_EQ(ini::GetPrivateProfileInt(QStringLiteral("Sec"), QStringLiteral("Long"), 7, f), 0);
    EXPECT_TRUE(ini::WritePrivateProfileString(QStringLiteral("Sec"), QStringLiteral("N"), QStringLiteral("42x"), f));
    // Reading stops at the first character that is no digit, so 42x gives 42.
    EXPECT_EQ(ini::GetPrivateProfileInt(QStringLiteral("sec"), QStringLiteral("n"), 7, f), 42);
    EXPECT_EQ(ini::GetPrivateProfileInt(QStringLiteral("sec"), QStringLiteral("none"), 7, f), 7);
}
