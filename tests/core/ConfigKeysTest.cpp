// The catalogue of the per-user "Config" keys.
#include "core/settings/ConfigKeys.h"

#include "core/AppState.h"
#include "platform/SettingsStore.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {
// The literals hold Hangul in UTF-8, which a Latin-1 conversion would garble.
QString u(const char* s) { return QString::fromUtf8(s); }
}

TEST(ConfigKeys, DefaultsOfTheReadersAndNoKeyTwice)
{
    // The last row shows that a key outside the catalogue answers an empty default.
    const std::pair<const char*, const char*> defaults[] = {
        {"시작화면", "3"}, {"상품자동추가", "0"}, {"MCODE_SETTING", "0"}, {"BASE_QNT", "1"}, {"CHECK_RECEIVE", "1"},
        {"CHECK_VAT_BASE_AUTO", "0"}, {"스케줄알림", "1"}, {"DefaultOCode", "1"}, {"상품기본단위", "EA"},
        {"Product_SkipCode", "1"}, {"SAIL_SEARCH_VALUE", "1"}, {"세금계산서_SMS", "1"}, {"거래명세표_화폐기호", "￦"},
        {"거래명세표_도장지름", "1.7"}, {"견적서_인쇄폰트크기", "10"}, {"세금계산서_발행일자인쇄", "1"}, {"unknown", ""},
    };
    for (const auto& [key, def] : defaults) EXPECT_EQ(cfg::defaultOf(u(key)), u(def)) << key;

    QSet<QString> seen;
    for (const auto& k : cfg::catalogue()) {
        // Lower-casing makes two keys that differ only in letter case count as a duplicate.
        const QString key = u(k.key).toLower();
        EXPECT_FALSE(seen.contains(key)) << k.key;
        seen.insert(key);
    }
    EXPECT_EQ(u(cfg::find(QStringLiteral("견적서양식종류"))->section), QStringLiteral("Config_Form"));
}

TEST(ConfigKeys, GetReadsTheStoreWithTheDefaultAndSaveWritesItsSection)
{
    // This first read needs a store with no value for the key, so that the default 3 comes back;
    // the read after the save shows that a stored 0 wins over it.
    EXPECT_EQ(cfg::Get(u(cfg::kStartForm)), QStringLiteral("3"));
    ASSERT_TRUE(cfg::Save(u(cfg::kStartForm), QStringLiteral("0")));
    EXPECT_EQ(settings::GetSetting(g_sAppName, QStringLiteral("Config"), u("시작화면")), QStringLiteral("0"));
    EXPECT_EQ(cfg::Get(u(cfg::kStartForm)), QStringLiteral("0"));
    // Save gets no section and finds it from the key: this one lands in Config_Form, the start
    // form in Config. Reading back through GetSetting names the section outright, so a wrong one
    // would show.
    ASSERT_TRUE(cfg::Save(u(cfg::kGraphPrintTitle), u("매출")));
    EXPECT_EQ(settings::GetSetting(g_sAppName, QStringLiteral("Config_Form"), u("GraphA_인쇄제목")), u("매출"));
}

TEST(ConfigKeys, PatternKeysAndMarginDefaults)
{
    EXPECT_EQ(cfg::autoCodeKey(QStringLiteral("FrmOffice_save")), QStringLiteral("FrmOffice_save_AutoCode"));
    EXPECT_EQ(cfg::searchFieldOpKey(QStringLiteral("FrmCust_admin"), 3), QStringLiteral("FrmCust_admin_3_OP"));
    EXPECT_EQ(cfg::marginTopKey(u("세금계산서")), u("세금계산서_Margin_T"));
    // One default per key, for the margin window and every print alike: the
    // stationery papers at their preview's places, the drawn A4 pages inset.
    struct Case { const char* kind; bool top; const char* def; };
    // Among these kinds only A4일반 has non-zero defaults: 1 for the top and 1.5 for the other
    // margin.
    const Case cases[] = {
        {"세금계산서", true, "0"}, {"세금계산서", false, "0"}, {"거래명세표", true, "0"}, {"거래명세표", false, "0"},
        {"A4일반", true, "1"},     {"A4일반", false, "1.5"},   {"DM", true, "0"},         {"DM", false, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(cfg::marginDefault(u(c.kind), c.top), u(c.def)) << c.kind << c.top;
}
