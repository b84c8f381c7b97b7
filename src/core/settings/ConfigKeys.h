#pragma once
// The one list of the per-user keys kept under the application title in the
// sections "Config" and "Config_Form": each key with the default its readers
// use. Readers and writers name keys through these constants so that a key is
// spelled once; the print margins, whose keys are made of the print kind, get
// their defaults from marginDefault().
#include <QString>
#include <vector>

namespace cfg {

inline constexpr const char* kConfig = "Config";
inline constexpr const char* kConfigForm = "Config_Form";

// Shell, settings dialog and login.
inline constexpr const char* kStartForm = "시작화면";
inline constexpr const char* kAutoAddProduct = "상품자동추가";
inline constexpr const char* kMCodeSetting = "MCODE_SETTING";
inline constexpr const char* kBaseQnt = "BASE_QNT";
inline constexpr const char* kCheckReceive = "CHECK_RECEIVE";
inline constexpr const char* kCheckVatBaseAuto = "CHECK_VAT_BASE_AUTO";
inline constexpr const char* kAppPath = "AppPath";
inline constexpr const char* kAppExeName = "AppExeName";
inline constexpr const char* kRecentID = "RecentID";
inline constexpr const char* kSavePWD = "SavePWD";
inline constexpr const char* kPasswd = "passwd";
inline constexpr const char* kNoMsgVelan119 = "NoMsg벨란119";
inline constexpr const char* kSchedNotice = "스케줄알림";

// Master data and grid.
inline constexpr const char* kDefaultOCode = "DefaultOCode";
inline constexpr const char* kNewProdAutoCode = "NewProd_AutoCode";
inline constexpr const char* kNewCustAutoCode = "NewCust_AutoCode";
inline constexpr const char* kHideBuyPrice = "HideBuyPrice";
inline constexpr const char* kHideProdImg = "HideProdImg";
inline constexpr const char* kProductSkipCode = "Product_SkipCode";
inline constexpr const char* kProductUnit = "상품기본단위";
inline constexpr const char* kCustSearchShowName = "거래처검색_상호명보기";
inline constexpr const char* kShowLastDealProd = "전거래상품표시";
inline constexpr const char* kShowBuyPriceChange = "매입가변동표시";

// Statements, tax invoices, reports, services.
inline constexpr const char* kSalePeriodIndex = "SALE_PERIOD_INDEX";
inline constexpr const char* kSailSearchValue = "SAIL_SEARCH_VALUE";
inline constexpr const char* kSaleReceivable = "명세표미수계산";
inline constexpr const char* kSaleReceivable2 = "명세표미수계산2";
inline constexpr const char* kSaleVatDefault = "부가세기본값_명세표";
inline constexpr const char* kSaleSkipPrintOption = "명세표인쇄옵션생략";
inline constexpr const char* kSaleCurrencySign = "거래명세표_화폐기호";
inline constexpr const char* kSaleToTaxLineForm = "명세서2계산서내역형태";
inline constexpr const char* kTaxPeriodIndex = "TAX_PERIOD_INDEX";
inline constexpr const char* kTaxSearchValue = "TAX_SEARCH_VALUE";
inline constexpr const char* kTaxSkipPrintOption = "계산서인쇄옵션생략";
inline constexpr const char* kTaxSMS = "세금계산서_SMS";
inline constexpr const char* kTaxVatDefault = "부가세기본값";
inline constexpr const char* kTaxOffice = "계산서_사업장선택";
inline constexpr const char* kTaxUpperOnly = "세금계산서_윗면만인쇄";
inline constexpr const char* kSaleReportGrouping = "매출명세서집계방법";
inline constexpr const char* kGraphPrintTitle = "GraphA_인쇄제목";   // Config_Form
inline constexpr const char* kETaxPwd = "eTaxPwd";
inline constexpr const char* kEmailUserId = "email_userid";
inline constexpr const char* kEmailPasswd = "email_passwd";
inline constexpr const char* kEmailPasswdSave = "email_passwdsave";

// Estimates (print options).
inline constexpr const char* kEstiPrintNo = "견적번호인쇄";
inline constexpr const char* kEstiDateMode = "견적년월만인쇄";
inline constexpr const char* kEstiPrintSupplier = "견적서공급자인쇄";
inline constexpr const char* kEstiPrintTotal = "견적서합계인쇄";
inline constexpr const char* kEstiFontSize = "견적서_인쇄폰트크기";
inline constexpr const char* kEstiTitleMode = "견적서_제목설정";
inline constexpr const char* kEstiUserTitle = "견적서_사용자제목";
inline constexpr const char* kEstiPrintSeal = "견적서_도장인쇄";
inline constexpr const char* kEstiPrintNorm = "견적서규격인쇄";     // Config_Form
inline constexpr const char* kEstiLayout = "견적서양식종류";        // Config_Form
inline constexpr const char* kEstiBarcode = "견적서바코드인쇄";     // Config_Form

// Print kinds that prefix the print keys.
inline constexpr const char* kKindTax = "세금계산서";
inline constexpr const char* kKindStatement = "거래명세표";
inline constexpr const char* kKindA4 = "A4일반";

struct KeyInfo {
    const char* key;
    const char* defaultValue;  // nullptr: the key is written only, no reader gives a default
    const char* section;       // kConfig or kConfigForm
};

// Every fixed key of the catalogue (the pattern keys are built by the functions below).
const std::vector<KeyInfo>& catalogue();
// The catalogue entry of a key (names compared without case, as the store does); nullptr if none.
const KeyInfo* find(const QString& key);
// The default of a catalogued key; "" for unknown keys and keys without a reader.
QString defaultOf(const QString& key);

// Reads a catalogued key of the application title with its catalogue default.
QString Get(const QString& key);
// Writes a catalogued key (into its section); answers whether it was written.
bool Save(const QString& key, const QString& value);

// Pattern keys.
QString autoCodeKey(const QString& windowName);              // "FrmOffice_save_AutoCode"
QString searchFieldKey(const QString& windowName, int field); // window + "_" + n, default "0"
QString searchFieldOpKey(const QString& windowName, int field); // window + "_" + n + "_OP", default ""
QString printerKey(const QString& kind);                     // kind + "_Printer", default ""
QString marginTopKey(const QString& kind);                   // kind + "_Margin_T"
QString marginLeftKey(const QString& kind);                  // kind + "_Margin_L"

// The default of kind + "_Margin_T" (top) or "_Margin_L" (left), in
// centimetres, the same for the margin window and every printing path. The
// statements and the tax invoice print at their preview's places ("0", "0"):
// their layouts are drawn for the paper's corner and reach to its edges. The
// estimate and the aggregate tables draw their frame from the margins, one
// centimetre down and 1.5 to the right ("1", "1.5"). Any other kind: "0".
QString marginDefault(const QString& kind, bool top);

} // namespace cfg
