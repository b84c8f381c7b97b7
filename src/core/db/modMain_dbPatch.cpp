#include "core/db/modMain_dbPatch.h"

#include "core/AppError.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/MsgBox.h"
#include "core/settings/ServiceSettings.h"
#include "core/db/modMySQL_Func.h"

#include <cmath>

bool ColumnExists(const QString& table, const QString& column)
{
    return GetSQLCount(QStringLiteral("information_schema.COLUMNS"),
                       QStringLiteral("TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1' AND COLUMN_NAME = '%2'")
                           .arg(CnvSQLData(table), CnvSQLData(column)))
        > 0;
}

namespace {

// One step: add the column and fill it. A column already there (another
// workstation upgraded first) is left alone with its values: refilling it
// would wipe e-issue ids and acceptance states.
bool runStep(const QString& step, const QString& table, const QString& column, const QString& alter,
             const QString& fill)
{
    try {
        if (ColumnExists(table, column)) return true;
        if (!SQLExecuteChecked(alter)) return false;
        return SQLExecuteChecked(fill);
    } catch (const AppError& e) {
        ReportError(e, step, UnitKind::Module, QStringLiteral("modMain"));
        return false;
    }
}

} // namespace

bool DBVer_2()
{
    return runStep(QStringLiteral("DBVer_2"), QStringLiteral("taxlist_m"), QStringLiteral("etax"),
                   QStringLiteral("ALTER TABLE taxlist_m ADD etax INT NOT NULL DEFAULT 0"),
                   QStringLiteral("UPDATE taxlist_m SET etax = 0"));
}

bool DBVer_3()
{
    return runStep(QStringLiteral("DBVer_3"), QStringLiteral("office"), QStringLiteral("email"),
                   QStringLiteral("ALTER TABLE office ADD email VARCHAR(50) NOT NULL DEFAULT ''"),
                   QStringLiteral("UPDATE office SET email = ''"));
}

bool DBVer_4()
{
    return runStep(QStringLiteral("DBVer_4"), QStringLiteral("taxlist_m"), QStringLiteral("admission"),
                   QStringLiteral("ALTER TABLE taxlist_m ADD admission TINYINT UNSIGNED NOT NULL DEFAULT 1"),
                   QStringLiteral("UPDATE taxlist_m SET admission = 1"));
}

bool DBVer_5()
{
    return runStep(QStringLiteral("DBVer_5"), QStringLiteral("taxlist_m"), QStringLiteral("etaxpubcode"),
                   QStringLiteral("ALTER TABLE taxlist_m ADD etaxpubcode VARCHAR(50) NOT NULL DEFAULT ''"),
                   QStringLiteral("UPDATE taxlist_m SET etaxpubcode = '' WHERE etaxpubcode is null"));
}

bool DBVer_6()
{
    try {
        // IF NOT EXISTS: another workstation may have made it first.
        return SQLExecuteChecked(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS unit_marks ("
            " token CHAR(32) COLLATE latin1_general_ci NOT NULL,"
            " made TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,"
            " PRIMARY KEY (token),"
            " KEY ix_unit_marks_made (made)"
            ") ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin"));
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("DBVer_6"), UnitKind::Module, QStringLiteral("modMain"));
        return false;
    }
}

void SweepUnitMarks()
{
    if (!g_oDB[0]) return;
    g_oDB[0]->queryNoBox(QStringLiteral("DELETE FROM unit_marks WHERE made < NOW() - INTERVAL 7 DAY"));
}

bool ChkDBpatch()
{
    try {
        const QString text = GetSQLResult(QStringLiteral("SELECT ver FROM dbversion WHERE dbid='main'"));
        const int v = int(std::nearbyint(LeadingNumber(text)));
        if (v == kDBVersion) {
            SweepUnitMarks();
            return true;
        }
        if (v > kDBVersion) {
            ShowWarnMsg(FormatMsg(QStringLiteral("데이터베이스 구조가 업그레이드 되었습니다.\r\n\r\n프로그램을 재설치하시기 바랍니다.\r\n\r\n"
                                                 "문의전화: %0\r\n\r\n벨란Soft"),
                                  {SupportTelNo()}));
            return false;
        }
        ShowInfoMsg(QStringLiteral("데이터베이스가 업그레이드 되었습니다.\r\n\r\n곧 업그레이드 작업이 진행 됩니다."),
                    QStringLiteral("DB업그레이드"));
        if (v <= 1 && !DBVer_2()) return false;
        if (v <= 2 && !DBVer_3()) return false;
        if (v <= 3 && !DBVer_4()) return false;
        if (v <= 4 && !DBVer_5()) return false;
        if (v <= 5 && !DBVer_6()) return false;
        // Only after every step succeeded is the version moved; a database
        // without a version row gains it, so the notice does not come back.
        const bool hasRow = GetSQLCount(QStringLiteral("dbversion"), QStringLiteral("dbid = 'main'")) > 0;
        const QString sql = hasRow ? QStringLiteral("UPDATE dbversion SET ver = %1 WHERE dbid = 'main'").arg(kDBVersion)
                                   : QStringLiteral("INSERT INTO dbversion (dbid, ver) VALUES ('main', %1)").arg(kDBVersion);
        return SQLExecuteChecked(sql);
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("ChkDBpatch"), UnitKind::Module, QStringLiteral("modMain_dbPatch"));
        return false;
    }
}
