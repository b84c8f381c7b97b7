#include "core/db/modMain_SQL.h"

#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/ReadTrap.h"
#include "core/ui/MsgBox.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Decimal.h"

namespace {

const QString kModule = QStringLiteral("modMain_SQL");

// The record set of a read; throws the server's error when the statement failed.
RecordsetPtr readRows(const QString& sql)
{
    RecordsetPtr rs;
    if (GetRecordsetToRaise(rs, sql) < 0 || !rs) {
        const cMySQL& db = ReadDB();
        throw AppError(db.err_no(), db.err_description(), QStringLiteral("GetRecordset"));
    }
    return rs;
}

// First value of the first row, "" when no row.
QString firstValue(const QString& sql)
{
    RecordsetPtr rs = readRows(sql);
    QString v = rs->isEOF() ? QString("") : rs->value(0);
    CloseRecordset(rs);
    return v;
}

QString quoted(const QString& s) { return QLatin1Char('\'') + CnvSQLData(s) + QLatin1Char('\''); }

void writeOrThrow(const QString& sql)
{
    if (!SQLExecuteChecked(sql)) {
        const cMySQL& db = WriteDB();
        throw AppError(db.err_no(), db.err_description(), QStringLiteral("SQLExecute"));
    }
}

} // namespace

bool PassAuthority(const QString& sFormName, const QString& sCaption)
{
    RecordsetPtr rs;
    try {
        const LostReadsTold told;
        const QString name = sFormName.toUpper();
        rs = readRows(QStringLiteral("SELECT menuid, menuname, bigo FROM app_menu WHERE menuname = ") + quoted(name));
        long menuId = 0;
        if (rs->isEOF()) {
            long rows = 0;
            if (!SQLExecuteChecked(QStringLiteral("INSERT INTO app_menu (menuname, bigo) VALUES (%1, %2)")
                                       .arg(quoted(name), quoted(sCaption)),
                                   &rows)
                || rows <= 0) {
                CloseRecordset(rs);
                return false;
            }
            menuId = SQLInsertID();
        } else {
            menuId = rs->value(0).toLong();
            // Kept for the people who grant rights: the caption as last used.
            // One call fills both places: a caption holding "%1" stays a caption.
            if (rs->value(2) != sCaption)
                writeOrThrow(QStringLiteral("UPDATE app_menu SET bigo = %1 WHERE menuid = %2")
                                 .arg(quoted(sCaption), QString::number(menuId)));
        }
        CloseRecordset(rs);
        return CheckMenuRight(g_sUserCode, menuId, sCaption);
    } catch (const std::exception& e) {
        CloseRecordset(rs);
        ReportError(e, QStringLiteral("PassAuthority"), UnitKind::Module, kModule);
        return false;
    }
}

bool CheckMenuRight(const QString& sUserCode, long nMenuID, const QString& sCaption)
{
    if (sUserCode == QLatin1String("00")) return true;
    const long n = GetSQLCount(QStringLiteral("priv_menu"),
                               QStringLiteral("menuid = %1 AND ucode = %2").arg(QString::number(nMenuID), quoted(sUserCode)));
    if (n > 0) return true;
    ShowInfoMsg(QStringLiteral("해당메뉴[") + sCaption + QStringLiteral("] 사용권한이 없습니다."));
    return false;
}

QString GetOption(const QString& sName, const QString& sDefault)
{
    RecordsetPtr rs;
    try {
        const LostReadsTold told;
        rs = readRows(QStringLiteral("SELECT optvalue FROM options WHERE optname = ") + quoted(sName));
        if (!rs->isEOF()) {
            const QString v = rs->value(0);
            CloseRecordset(rs);
            return v;
        }
        CloseRecordset(rs);
        writeOrThrow(QStringLiteral("INSERT INTO options (optname, optvalue) VALUES (%1, %2)").arg(quoted(sName), quoted(sDefault)));
        return sDefault;
    } catch (const AppError& e) {
        CloseRecordset(rs);
        ShowErrMsg(QStringLiteral("프로그램 수행도중 오류가 발생했습니다."), e);
        return sDefault;
    }
}

bool SetOption(const QString& sName, const QString& sValue)
{
    try {
        const LostReadsTold told;
        const long n = GetSQLCount(QStringLiteral("options"), QStringLiteral("optname = ") + quoted(sName));
        if (n > 0)
            writeOrThrow(QStringLiteral("UPDATE options SET optvalue = %1 WHERE optname = %2").arg(quoted(sValue), quoted(sName)));
        else
            writeOrThrow(QStringLiteral("INSERT INTO options (optname, optvalue) VALUES (%1, %2)").arg(quoted(sName), quoted(sValue)));
        return true;
    } catch (const AppError& e) {
        ShowErrMsg(QStringLiteral("프로그램 수행도중 오류가 발생했습니다."), e);
        return false;
    }
}

QString GetUserName(const QString& sCode)
{
    return firstValue(QStringLiteral("SELECT name FROM local_user WHERE code = ") + quoted(sCode));
}

QString GetCustName(const QString& sCode)
{
    return firstValue(QStringLiteral("SELECT compname FROM customer WHERE code = ") + quoted(sCode));
}

QString GetName_Prod(const QString& sCode, bool bWithNorm)
{
    QString out;
    try {
        const LostReadsTold told;
        RecordsetPtr rs = readRows(QStringLiteral("SELECT name, norm FROM product_m WHERE code = ") + quoted(sCode));
        if (!rs->isEOF()) {
            out = rs->value(0);
            const QString norm = rs->value(1);
            if (bWithNorm && !norm.isEmpty()) out += QLatin1Char('(') + norm + QLatin1Char(')');
        }
        CloseRecordset(rs);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("GetName_Prod"), UnitKind::Module, kModule);
    }
    return out;
}

QString GetPCodeByName(const QString& sName, const QString& sNorm)
{
    try {
        const LostReadsTold told;
        RecordsetPtr rs = readRows(QStringLiteral("SELECT code FROM product_m WHERE name = %1 AND norm = %2")
                                       .arg(quoted(sName), quoted(sNorm)));
        const QString code = rs->isEOF() ? QStringLiteral("000000") : rs->value(0);
        CloseRecordset(rs);
        return code;
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("GetPCodeByName"), UnitKind::Module, kModule);
        return QString("");
    }
}

namespace {

// Buy and sale price of the login office's row; false when it has none.
bool readProdPrices(const QString& sCode, Decimal& buy, Decimal& sale)
{
    // One call fills both places: a code holding "%2" stays a code.
    RecordsetPtr rs = readRows(QStringLiteral("SELECT buyprice, saleprice FROM product_d WHERE pcode = %1 AND ocode = %2")
                                   .arg(quoted(sCode), QString::number(g_nOfficeCode)));
    const bool found = !rs->isEOF();
    if (found) {
        buy = Decimal::fromText(rs->value(0));
        sale = Decimal::fromText(rs->value(1));
    }
    CloseRecordset(rs);
    return found;
}

} // namespace

Decimal GetProdPrice(const QString& sCode, int nKind, Decimal& salePrice)
{
    Decimal buy, sale;
    if (!readProdPrices(sCode, buy, sale)) return Decimal();
    if (nKind == 1) return sale;
    if (nKind == 2) salePrice = sale;
    return buy;
}

double GetProdPrice(const QString& sCode, int nKind, double& dSalePrice)
{
    Decimal buy, sale;
    if (!readProdPrices(sCode, buy, sale)) return 0;
    if (nKind == 1) return sale.toDouble();
    if (nKind == 2) dSalePrice = sale.toDouble();
    return buy.toDouble();
}

void GetPnameInSale(const QString& sCode, QString& sPname)
{
    try {
        const LostReadsTold told;
        RecordsetPtr rs = readRows(QStringLiteral("SELECT pname FROM sale_d WHERE code = ") + quoted(sCode) + QStringLiteral(" ORDER BY seq"));
        sPname = rs->isEOF() ? QString("") : rs->value(0);
        CloseRecordset(rs);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("GetPnameInSale"), UnitKind::Module, kModule);
    }
}

QString GetCarNo(long nCode)
{
    return firstValue(QStringLiteral("SELECT carno FROM delcar WHERE code = %1").arg(nCode));
}

QString GetConstName(long nCode)
{
    return firstValue(QStringLiteral("SELECT constname FROM constrt WHERE code = %1").arg(nCode));
}
