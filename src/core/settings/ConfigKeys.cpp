/*
 * Ties each catalogued setting to a default and a section, so that callers pass only the key. Get
 * and Save look the key up in the catalogue and hand the section found, with the application
 * title, to the settings store; Get adds the default. Keys made from a window name or print kind
 * are put together by small builders, and margin defaults come from a function of their own,
 * because those keys have no catalogue entry.
 */
#include "core/settings/ConfigKeys.h"

#include "core/AppState.h"
#include "platform/SettingsStore.h"

namespace cfg {

const std::vector<KeyInfo>& catalogue()
{
    // Built on the first call and never changed afterwards, so the pointers find() gives out stay
    // valid while the program runs. The section belongs to a key's address in the store: moving an
    // entry from kConfig to kConfigForm would leave values already saved under the old section
    // unread. A null default and "" both reach a reader as an empty string; null only marks that
    // no reader supplies one.
    static const std::vector<KeyInfo> keys = {
        // Shell, settings dialog and login.
        {kStartForm, "3", kConfig},
        {kAutoAddProduct, "0", kConfig},
        {kMCodeSetting, "0", kConfig},
        {kBaseQnt, "1", kConfig},
        {kCheckReceive, "1", kConfig},
        {kCheckVatBaseAuto, "0", kConfig},
        {kAppPath, "", kConfig},
        {kAppExeName, nullptr, kConfig},
        {kRecentID, "", kConfig},
        {kSavePWD, "0", kConfig},
        {kPasswd, "", kConfig},
        {kNoMsgVelan119, nullptr, kConfig},
        {kSchedNotice, "1", kConfig},
        // Master data and grid.
        {kDefaultOCode, "1", kConfig},
        {kNewProdAutoCode, "1", kConfig},
        {kNewCustAutoCode, "1", kConfig},
        {kHideBuyPrice, "0", kConfig},
        {kHideProdImg, "0", kConfig},
        {kProductSkipCode, "1", kConfig},
        {kProductUnit, "EA", kConfig},
        {kCustSearchShowName, "0", kConfig},
        {kShowLastDealProd, "0", kConfig},
        {kShowBuyPriceChange, "0", kConfig},
        // Statements, tax invoices, reports, services.
        {kSalePeriodIndex, "0", kConfig},
        {kSailSearchValue, "1", kConfig},
        {kSaleReceivable, "0", kConfig},
        {kSaleReceivable2, "0", kConfig},
        {kSaleVatDefault, "0", kConfig},
        {kSaleSkipPrintOption, "0", kConfig},
        {kSaleToTaxLineForm, "0", kConfig},
        {kTaxPeriodIndex, "0", kConfig},
        {kTaxSearchValue, "1", kConfig},
        {kTaxSkipPrintOption, "0", kConfig},
        {kTaxSMS, "1", kConfig},
        {kTaxVatDefault, "0", kConfig},
        {kTaxOffice, nullptr, kConfig},
        {kTaxUpperOnly, "0", kConfig},
        {kSaleReportGrouping, "0", kConfig},
        {kGraphPrintTitle, "", kConfigForm},
        {kETaxPwd, "", kConfig},
        {kEmailUserId, "", kConfig},
        // The mail window's default is the text already in its password box.
        {kEmailPasswd, "", kConfig},
        {kEmailPasswdSave, "0", kConfig},
        // Print settings of the print kinds.
        {"세금계산서_Printer", "", kConfig},
        {"거래명세표_Printer", "", kConfig},
        {"A4일반_Printer", "", kConfig},
        {"거래명세표_양식종류", "0", kConfig},
        {"세금계산서_양식종류", "0", kConfig},
        {"거래명세표_공급자인쇄", "1", kConfig},
        {"세금계산서_공급자인쇄", "1", kConfig},
        {"거래명세표_발행일자인쇄", "1", kConfig},
        {"세금계산서_발행일자인쇄", "1", kConfig},
        {"거래명세표_전화번호", "0", kConfig},
        {"세금계산서_전화번호", "0", kConfig},
        {"거래명세표_미수금인쇄", "0", kConfig},
        {"거래명세표_금액인쇄", "1", kConfig},
        {"세금계산서_단가인쇄", "1", kConfig},
        {"거래명세표_수량합계인쇄", "0", kConfig},
        {"거래명세표_거래순번인쇄", "0", kConfig},
        {"거래명세표_일련번호인쇄", "1", kConfig},
        {"세금계산서_일련번호인쇄", "1", kConfig},
        {"세금계산서_책번호인쇄", "1", kConfig},
        {"거래명세표_미리보기생략", "0", kConfig},
        {"세금계산서_미리보기생략", "0", kConfig},
        {"거래명세표_합계첫장", "1", kConfig},
        {"거래명세표_2부인쇄", "0", kConfig},
        {"세금계산서_전자발행종이양식지", "0", kConfig},
        {"거래명세표_도장지름", "1.7", kConfig},
        {"세금계산서_도장지름", "1.7", kConfig},
        {"거래명세표_공급자도장경로", "", kConfig},
        {"세금계산서_공급자도장경로", "", kConfig},
        {"견적서_공급자도장경로", "", kConfig},
        {"거래명세표_계좌번호", "", kConfig},
        {"거래명세표_화폐기호", "￦", kConfig},
        // Estimates.
        {kEstiPrintNo, "1", kConfig},
        {kEstiDateMode, "0", kConfig},
        {kEstiPrintSupplier, "1", kConfig},
        {kEstiPrintTotal, "1", kConfig},
        {kEstiFontSize, "10", kConfig},
        {kEstiTitleMode, "0", kConfig},
        {kEstiUserTitle, "", kConfig},
        {kEstiPrintSeal, "1", kConfig},
        {kEstiPrintNorm, "1", kConfigForm},
        {kEstiLayout, "0", kConfigForm},
        {kEstiBarcode, "0", kConfigForm},
    };
    return keys;
}

const KeyInfo* find(const QString& key)
{
    // A linear search in which the first match wins, so a second entry differing only in case
    // would never be reached. "base_qnt" finds the BASE_QNT entry and thereby its default "1". The
    // names hold Korean text as UTF-8 bytes and must be decoded as such before comparing.
    for (const auto& k : catalogue())
        if (key.compare(QString::fromUtf8(k.key), Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

QString defaultOf(const QString& key)
{
    const KeyInfo* k = find(key);
    // Both tests are needed: the entry may be missing, and an entry may carry a null default.
    return (k && k->defaultValue) ? QString::fromUtf8(k->defaultValue) : QString();
}

// A key outside the catalogue falls to "Config", which is where the built keys end up when they go
// through Get or Save.
static QString sectionOf(const QString& key)
{
    const KeyInfo* k = find(key);
    return QString::fromUtf8(k ? k->section : kConfig);
}

QString Get(const QString& key)
{
    // With nothing stored, the estimate key "견적서규격인쇄" is looked up in "Config_Form" and answers
    // "1". An uncatalogued key answers "", so a margin reader has to bring the value of
    // marginDefault() itself.
    return settings::GetSetting(g_sAppName, sectionOf(key), key, defaultOf(key));
}

bool Save(const QString& key, const QString& value)
{
    // Uses the same section lookup as Get, which is what lets a saved value be found again.
    return settings::SaveSetting(g_sAppName, sectionOf(key), key, value);
}

QString autoCodeKey(const QString& windowName) { return windowName + QStringLiteral("_AutoCode"); }
QString searchFieldKey(const QString& windowName, int field) { return windowName + QLatin1Char('_') + QString::number(field); }
// Extends the field's own key, so the two stay paired: window "FrmOffice" and field 2 give
// "FrmOffice_2" and "FrmOffice_2_OP".
QString searchFieldOpKey(const QString& windowName, int field) { return searchFieldKey(windowName, field) + QStringLiteral("_OP"); }
// For the three kinds in the header this yields keys the catalogue lists, so a change of the
// suffix must be made in both places.
QString printerKey(const QString& kind) { return kind + QStringLiteral("_Printer"); }
QString marginTopKey(const QString& kind) { return kind + QStringLiteral("_Margin_T"); }
QString marginLeftKey(const QString& kind) { return kind + QStringLiteral("_Margin_L"); }

QString marginDefault(const QString& kind, bool top)
{
    // The kind must match exactly, case included. "A4일반" gives "1" for the top and "1.5" for the
    // left; other kinds give "0" for both. The values are text, like the stored settings they
    // stand in for.
    if (kind == QString::fromUtf8(kKindA4)) return top ? QStringLiteral("1") : QStringLiteral("1.5");
    return QStringLiteral("0");
}

} // namespace cfg
