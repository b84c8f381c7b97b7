/*
 * Compares the identification stored in the database with the built-in text, and fills the global
 * business options from database options and per-user settings. Numeric settings go through one
 * rounding helper, while flags are exact text matches, so other text means off. Both entry points
 * tell the user or report the error themselves and return false.
 */
#include "core/db/StartupData.h"

#include "core/AppError.h"
#include "core/AppState.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/MsgBox.h"
#include "core/settings/ServiceSettings.h"
#include "core/db/modMain_SQL.h"

#include <cmath>

QString AppIdentText() { return QStringLiteral("VelanSoft TarixC/S"); }
QString AppDsnName() { return QStringLiteral("velan_taxcs"); }
QString AppDsnDescription() { return QStringLiteral("VelanSoft TarixC/S"); }

bool CheckAppIdentity()
{
    if (GetOption(QStringLiteral("appname"), QString()) == AppIdentText()) return true;
    ShowInfoMsg(QStringLiteral("비정상적인 Database입니다."));
    return false;
}

namespace {
// Ties go to the even number under the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int wholeNumber(const QString& text) { return int(std::nearbyint(LeadingNumber(text))); }
}

bool ReadOptions()
{
    try {
        // The results of these two reads are dropped; the calls matter for creating missing
        // options.
        GetOption(QStringLiteral("마감년월"), QStringLiteral("000000"));
        GetOption(QStringLiteral("원단위처리"), QStringLiteral("0"));
        g_nDecQty = wholeNumber(GetOption(QStringLiteral("수량소수점수"), QStringLiteral("0")));
        g_nDecPrice = wholeNumber(GetOption(QStringLiteral("단가소수점수"), QStringLiteral("0")));
        g_nDecAmount = wholeNumber(GetOption(QStringLiteral("금액소수점수"), QStringLiteral("0")));
        g_nVatRound = wholeNumber(GetOption(QStringLiteral("부가세소수처리"), QStringLiteral("0")));
        for (int i = 0; i < 2; ++i)
            g_aBasePriceChange[i] = wholeNumber(GetOption(QStringLiteral("기초단가변경_%1").arg(i), QStringLiteral("0")));
        g_bUseETax = GetOption(QStringLiteral("velan_ox"), QStringLiteral("0")) == QLatin1String("YES");

        g_nBaseQty = wholeNumber(ConfigSetting(QStringLiteral("BASE_QNT"), "1"));
        g_nCheckReceive = wholeNumber(ConfigSetting(QStringLiteral("CHECK_RECEIVE"), "1"));
        g_bCheckVatBaseAuto = ConfigSetting(QStringLiteral("CHECK_VAT_BASE_AUTO"), "0") == QLatin1String("1");
        return true;
    } catch (const std::exception& e) {
        // Globals assigned before the failing read keep their new values.
        ReportError(e, QStringLiteral("ReadOptions"), UnitKind::Module, QStringLiteral("modMain"));
        return false;
    }
}
