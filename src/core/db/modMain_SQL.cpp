#include "core/db/modMain_SQL.h"

#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/ReadTrap.h"
#include "core/db/UnitOfWork.h"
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

// The work an unknown outcome names.
const QString kOptionWork = QStringLiteral("설정 저장");
const QString kMenuWork = QStringLiteral("메뉴 등록");

// One write of the options' or the menus' rows, the one way of a single
// write (RunWrite): an answer lost after the write went out is settled by
// asking the server (probe). The failed statement's own box is kept back, so
// that the caller's box tells the failure once, with its cause. Answers true
// when the server holds the write; false when its outcome stayed unknown
// (told here, naming work); throws the failure otherwise.
bool settledWrite(const QString& sql, const WriteProbe& probe, const QString& work, long* rows = nullptr)
{
    UnitResult r;
    {
        msg::BoxHold hold;
        r = RunWrite([&] { return SQLExecuteChecked(sql, rows); }, probe);
        hold.discard();
    }
    if (r.committed()) return true;
    if (r.unknown()) {
        ShowWarnMsg(UnitUnknownText(work));
        return false;
    }
    throw AppError(r.errNo, r.errText, QStringLiteral("SQLExecute"));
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
            CloseRecordset(rs);
            const QString where = QStringLiteral("menuname = ") + quoted(name);
            long rows = 0;
            if (!settledWrite(QStringLiteral("INSERT INTO app_menu (menuname, bigo) VALUES (%1, %2)").arg(quoted(name), quoted(sCaption)),
                              RowHeld(QStringLiteral("app_menu"), where), kMenuWork, &rows))
                return false;
            // A row the server was found holding after its answer was lost:
            // its id is read back (the connection that made it is gone).
            menuId = rows > 0 ? SQLInsertID() : firstValue(QStringLiteral("SELECT menuid FROM app_menu WHERE ") + where).toLong();
        } else {
            menuId = rs->value(0).toLong();
            // Kept for the people who grant rights: the caption as last used.
            // One call fills both places: a caption holding "%1" stays a caption.
            if (rs->value(2) != sCaption) {
                const QString row = QStringLiteral("menuid = ") + QString::number(menuId);
                if (!settledWrite(QStringLiteral("UPDATE app_menu SET bigo = %1 WHERE %2").arg(quoted(sCaption), row),
                                  RowHeld(QStringLiteral("app_menu"), row + QStringLiteral(" AND BINARY bigo = ") + quoted(sCaption)),
                                  kMenuWork)) {
                    CloseRecordset(rs);
                    return false;
                }
            }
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
        settledWrite(QStringLiteral("INSERT INTO options (optname, optvalue) VALUES (%1, %2)").arg(quoted(sName), quoted(sDefault)),
                     RowHeld(QStringLiteral("options"), QStringLiteral("optname = ") + quoted(sName)), kOptionWork);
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
        const QString name = QStringLiteral("optname = ") + quoted(sName);
        const long n = GetSQLCount(QStringLiteral("options"), name);
        // Settled by whether the server holds the value in every row of the name.
        if (n > 0)
            return settledWrite(QStringLiteral("UPDATE options SET optvalue = %1 WHERE %2").arg(quoted(sValue), name),
                                RowGone(QStringLiteral("options"),
                                        name + QStringLiteral(" AND (optvalue IS NULL OR BINARY optvalue <> ") + quoted(sValue) + QLatin1Char(')')),
                                kOptionWork);
        return settledWrite(QStringLiteral("INSERT INTO options (optname, optvalue) VALUES (%1, %2)").arg(quoted(sName), quoted(sValue)),
                            RowHeld(QStringLiteral("options"), name + QStringLiteral(" AND BINARY optvalue = ") + quoted(sValue)),
                            kOptionWork);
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
