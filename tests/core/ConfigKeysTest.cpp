// The catalogue of the per-user "Config" keys.
#include "core/settings/ConfigKeys.h"

#include "core/AppState.h"
#include "platform/SettingsStore.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
}

TEST(ConfigKeys, DefaultsOfTheReadersAndNoKeyTwice)
{
    const std::pair<const char*, const char*> defaults[] = {
        {"시작화면", "3"}, {"상품자동추가", "0"}, {"MCODE_SETTING", "0"}, {"BASE_QNT", "1"}, {"CHECK_RECEIVE", "1"},
        {"CHECK_VAT_BASE_AUTO", "0"}, {"스케줄알림", "1"}, {"DefaultOCode", "1"}, {"상품기본단위", "EA"},
        {"Product_SkipCode", "1"}, {"SAIL_SEARCH_VALUE", "1"}, {"세금계산서_SMS", "1"}, {"거래명세표_화폐기호", "￦"},
        {"거래명세표_도장지름", "1.7"}, {"견적서_인쇄폰트크기", "10"}, {"세금계산서_발행일자인쇄", "1"}, {"unknown", ""},
    };
    for (const auto& [key, def] : defaults) EXPECT_EQ(cfg::defaultOf(u(key)), u(def)) << key;

    QSet<QString> seen;
    for (const auto& k : cfg::catalogue()) {
        const QString key = u(k.key).toLower();
        EXPECT_FALSE(seen.contains(key)) << k.key;
        seen.insert(key);
    }
    EXPECT_EQ(u(cfg::find(QStringLiteral("견적서양식종류"))->section), QStringLiteral("Config_Form"));
}

TEST(ConfigKeys, GetReadsTheStoreWithTheDefaultAndSaveWritesItsSection)
{
    EXPECT_EQ(cfg::Get(u(cfg::kStartForm)), QStringLiteral("3"));
    ASSERT_TRUE(cfg::Save(u(cfg::kStartForm), QStringLiteral("0")));
    EXPECT_EQ(settings::GetSetting(g_sAppName, QStringLiteral("Config"), u("시작화면")), QStringLiteral("0"));
    EXPECT_EQ(cfg::Get(u(cfg::kStartForm)), QStringLiteral("0"));
    ASSERT_TRUE(cfg::Save(u(cfg::kGraphPrintTitle), u("매출")));
    EXPECT_EQ(settings::GetSetting(g_sAppName, QStringLiteral("Config_Form"), u("GraphA_인쇄제목")), u("매출"));
}

TEST(ConfigKeys, PatternKeysAndMarginDefaultsPerReader)
{
    EXPECT_EQ(cfg::autoCodeKey(QStringLiteral("FrmOffice_save")), QStringLiteral("FrmOffice_save_AutoCode"));
    EXPECT_EQ(cfg::searchFieldOpKey(QStringLiteral("FrmCust_admin"), 3), QStringLiteral("FrmCust_admin_3_OP"));
    EXPECT_EQ(cfg::marginTopKey(u("세금계산서")), u("세금계산서_Margin_T"));
    using R = cfg::MarginReader;
    struct Case { const char* kind; bool top; R reader; const char* def; };
    const Case cases[] = {
        {"세금계산서", true, R::Printing, "-1"}, {"세금계산서", false, R::Printing, "0.3"},
        {"거래명세표", true, R::Printing, "-1"}, {"거래명세표", false, R::Printing, "3"},
        {"거래명세표", true, R::BatchStatement, "1"}, {"거래명세표", false, R::BatchStatement, "3"},
        {"A4일반", true, R::Printing, "1"}, {"A4일반", false, R::Printing, "1.5"},
        {"세금계산서", true, R::MarginWindow, "-1"}, {"거래명세표", true, R::MarginWindow, "-1"},
        {"세금계산서", false, R::MarginWindow, "0"}, {"DM", true, R::MarginWindow, "0"},
        {"A4일반", true, R::MarginWindow, "0"}, {"A4일반", false, R::MarginWindow, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cfg::marginDefault(u(c.kind), c.top, c.reader), u(c.def)) << c.kind << c.top << int(c.reader);
}
