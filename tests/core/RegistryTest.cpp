/*
 * Checks how Registry resolves paths, opens and closes keys, keeps typed values, lists and
 * deletes. Registry and the settings functions work on the same data: text set through a key is
 * read back by GetSetting, and sections written by SaveSetting appear as keys. Several tests use
 * the same application key and compare whole listings, so keys left under it by another test would
 * break them.
 */
#include "core/settings/Registry.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

namespace {
const QString kApp = QStringLiteral("앱");

// CreateKey takes its path by reference and writes the resolved path back, so it needs a variable
// of its own here. The returned key stays usable after the local root is destroyed.
std::unique_ptr<Registry> create(const QString& path)
{
    Registry root;
    QString p = path;
    return root.CreateKey(p);
}
} // namespace

TEST(Registry, PathResolution)
{
    ASSERT_TRUE(create(QStringLiteral("Software\\A")));
    Registry r;
    ASSERT_TRUE(r.OpenKey(QStringLiteral("Software\\A")));
    // A relative name is added to the open key, a leading backslash starts again from the root,
    // and an empty name means the open key itself.
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"B", "Software\\A\\B"},
        {"\\Software\\C", "Software\\C"},
        {"B\\D", "Software\\A\\B\\D"},
        {"", "Software\\A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(r.ResolvePath(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
    // With no key open there is nothing to put in front, so the name comes back unchanged.
    Registry empty;
    EXPECT_EQ(empty.ResolvePath(QStringLiteral("X")), QStringLiteral("X"));

    QString p = QStringLiteral("B");
    auto b = r.CreateKey(p);
    ASSERT_TRUE(b);
    EXPECT_EQ(p, QStringLiteral("Software\\A\\B"));
    EXPECT_EQ(b->path(), p);
    EXPECT_TRUE(r.SubKeyExists(QStringLiteral("B")));
    // Key names are found whatever their letter case.
    EXPECT_TRUE(r.SubKeyExists(QStringLiteral("\\software\\a\\b")));
    // This path was only resolved above, and resolving creates nothing.
    EXPECT_FALSE(r.SubKeyExists(QStringLiteral("\\Software\\C")));
}

TEST(Registry, OpenKeyOfAMissingKeyKeepsThePreviousKey)
{
    ASSERT_TRUE(create(kApp + QStringLiteral("\\Config")));
    Registry r;
    ASSERT_TRUE(r.OpenKey(kApp + QStringLiteral("\\Config")));
    // The handle is kept to show that a failed OpenKey leaves the very same key open, not just
    // some key.
    const qint64 h = r.handle();
    EXPECT_NE(h, 0);
    EXPECT_FALSE(r.OpenKey(kApp + QStringLiteral("\\없는키")));
    EXPECT_TRUE(r.IsOpened());
    EXPECT_EQ(r.handle(), h);
    EXPECT_EQ(r.path(), kApp + QStringLiteral("\\Config"));
    EXPECT_FALSE(r.OpenKeyNew(QStringLiteral("없는키")));
    r.CloseKey();
    EXPECT_FALSE(r.IsOpened());
    // Closing drops the open state but not the path, so a path alone does not mean that a key is
    // open.
    EXPECT_EQ(r.path(), kApp + QStringLiteral("\\Config"));
    r.RootKey = 0x80000002;   // only the per-user root exists here
    // The application key does exist under the default root, so the refusal comes from RootKey
    // alone.
    EXPECT_FALSE(r.OpenKey(kApp));
}

TEST(Registry, ValuesKeepTheirKind)
{
    auto k = create(kApp + QStringLiteral("\\Config"));
    ASSERT_TRUE(k);
    k->SetValue(QStringLiteral("text"), QStringLiteral("abc"));
    k->SetValue(QStringLiteral("empty"), QString());
    k->SetValue(QStringLiteral("num"), qint32(-42));
    k->SetValue(QStringLiteral("list"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
    // The length is given because the bytes contain a zero, which would end a plain C string after
    // one byte.
    k->SetValue(QStringLiteral("bytes"), QByteArray("\x01\x00\xff", 3));
    k->SetValue(QStringLiteral("lines"), QStringLiteral(" two\nlines "));
    // An empty name addresses the key's default value. It is read back below with a null name, and
    // ValueNames leaves it out.
    k->SetValue(QStringLiteral(""), QStringLiteral("default"));
    // Kinds that are not written.
    k->SetValue(QStringLiteral("real"), 1.5);
    // SetValue drops these kinds without an error; the loop below finds no value under their
    // names.
    k->SetValue(QStringLiteral("flag"), true);
    k->SetValue(QStringLiteral("nolist"), QStringList());
    k->SetValue(QStringLiteral("nobytes"), QByteArray());

    EXPECT_EQ(k->Value(QStringLiteral("TEXT")), QVariant(QStringLiteral("abc")));
    EXPECT_EQ(k->ValueType(QStringLiteral("text")), Registry::REG_SZ);
    // A stored empty string is a valid QVariant, while a missing value is an invalid one; callers
    // tell the two apart by isValid, not by the text.
    EXPECT_TRUE(k->Value(QStringLiteral("empty")).isValid());
    EXPECT_EQ(k->Value(QStringLiteral("empty")).toString(), QString());
    EXPECT_FALSE(k->Value(QStringLiteral("missing")).isValid());
    EXPECT_EQ(k->ValueType(QStringLiteral("missing")), Registry::REG_NONE);
    EXPECT_EQ(k->Value(QStringLiteral("num")), QVariant(qint32(-42)));
    EXPECT_EQ(k->ValueType(QStringLiteral("num")), Registry::REG_DWORD);
    EXPECT_EQ(k->Value(QStringLiteral("list")).toStringList(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(k->ValueType(QStringLiteral("list")), Registry::REG_MULTI_SZ);
    EXPECT_EQ(k->Value(QStringLiteral("bytes")).toByteArray(), QByteArray("\x01\x00\xff", 3));
    EXPECT_EQ(k->ValueType(QStringLiteral("bytes")), Registry::REG_BINARY);
    EXPECT_EQ(k->Value(QStringLiteral("lines")).toString(), QStringLiteral(" two\nlines "));
    EXPECT_EQ(k->Value(QString()).toString(), QStringLiteral("default"));
    for (const char* n : {"real", "flag", "nolist", "nobytes"}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(k->ValueExists(QString::fromLatin1(n)));
    }
    // Plain text is what the settings store reads too.
    EXPECT_EQ(settings::GetSetting(kApp, QStringLiteral("config"), QStringLiteral("text")), QStringLiteral("abc"));
    // The names come in the order they were written and with the letter case they were written in.
    EXPECT_EQ(*k->ValueNames(), (QStringList{QStringLiteral("text"), QStringLiteral("empty"), QStringLiteral("num"),
                                             QStringLiteral("list"), QStringLiteral("bytes"), QStringLiteral("lines")}));
    EXPECT_TRUE(k->DeleteValue(QStringLiteral("Text")));
    // The first delete matched in spite of the capital letter, so nothing is left for the second.
    EXPECT_FALSE(k->DeleteValue(QStringLiteral("text")));
}

TEST(Registry, ListingsAnswerNoneRatherThanAnEmptyList)
{
    Registry closed;
    // SubKeys and ValueNames answer an empty optional both for a closed key and for an open key
    // without entries, so check has_value before using the result.
    EXPECT_FALSE(closed.SubKeys().has_value());
    EXPECT_FALSE(closed.ValueNames().has_value());

    settings::SaveSetting(kApp, QStringLiteral("Config"), QStringLiteral("a"), QStringLiteral("1"));
    settings::SaveSetting(kApp, QStringLiteral("Config_Form"), QStringLiteral("b"), QStringLiteral("2"));
    // Creating Deep\Inner also creates Deep, which is listed below.
    ASSERT_TRUE(create(kApp + QStringLiteral("\\Deep\\Inner")));
    auto leaf = create(kApp + QStringLiteral("\\Empty"));
    ASSERT_TRUE(leaf);
    EXPECT_FALSE(leaf->SubKeys().has_value());
    EXPECT_FALSE(leaf->ValueNames().has_value());

    Registry app;
    ASSERT_TRUE(app.OpenKey(kApp));
    // Only direct children are listed: Inner is missing here, and Config_Form is a key beside
    // Config, not below it.
    EXPECT_EQ(*app.SubKeys(), (QStringList{QStringLiteral("Config"), QStringLiteral("Config_Form"),
                                           QStringLiteral("Deep"), QStringLiteral("Empty")}));
    // The saved values belong to the sections, so the application key has none of its own.
    EXPECT_FALSE(app.ValueNames().has_value());
    auto deep = app.OpenKeyNew(QStringLiteral("deep"));
    ASSERT_TRUE(deep);
    EXPECT_EQ(*deep->SubKeys(), QStringList{QStringLiteral("Inner")});

    Registry root;
    // An empty path opens the root, whose subkeys are the applications.
    ASSERT_TRUE(root.OpenKey(QString()));
    EXPECT_TRUE(root.SubKeys()->contains(kApp));
}

TEST(Registry, DeleteKeyRemovesTheWholeTree)
{
    settings::SaveSetting(kApp, QStringLiteral("Keep"), QStringLiteral("k"), QStringLiteral("1"));
    settings::SaveSetting(kApp, QStringLiteral("Tree"), QStringLiteral("a"), QStringLiteral("1"));
    settings::SaveSetting(kApp, QStringLiteral("Tree\\Sub"), QStringLiteral("b"), QStringLiteral("2"));
    ASSERT_TRUE(create(kApp + QStringLiteral("\\Tree\\Sub\\Leaf")));
    Registry app;
    ASSERT_TRUE(app.OpenKey(kApp));
    EXPECT_TRUE(app.DeleteKey(QStringLiteral("Tree")));
    EXPECT_FALSE(app.SubKeyExists(QStringLiteral("Tree")));
    EXPECT_FALSE(app.SubKeyExists(QStringLiteral("Tree\\Sub")));
    EXPECT_TRUE(app.SubKeyExists(QStringLiteral("Keep")));
    // The key is already gone, so deleting it again answers false.
    EXPECT_FALSE(app.DeleteKey(QStringLiteral("Tree")));

    // Without a name the open key itself is deleted, and the object is closed along with it.
    EXPECT_TRUE(app.DeleteKey());
    EXPECT_FALSE(app.IsOpened());
    EXPECT_FALSE(settings::ApplicationExists(kApp));
}
