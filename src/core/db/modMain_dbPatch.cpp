#include "core/db/modMain_dbPatch.h"

#include "core/AppError.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/MsgBox.h"
#include "core/settings/ServiceSettings.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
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

bool DBVer_7()
{
    try {
        for (const char* table : {"sale_m", "taxlist_m", "estimate_m"}) {
            const QString t = QString::fromLatin1(table);
            if (ColumnExists(t, QStringLiteral("rev"))) continue;
            if (!SQLExecuteChecked(QStringLiteral("ALTER TABLE %1 ADD rev INT NOT NULL DEFAULT 0").arg(t))) return false;
        }
        return true;
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("DBVer_7"), UnitKind::Module, QStringLiteral("modMain"));
        return false;
    }
}

bool DBVer_8()
{
    try {
        for (const char* table : {"sale_m", "taxlist_m", "estimate_m"}) {
            const QString t = QString::fromLatin1(table);
            const bool numbered =
                GetSQLCount(QStringLiteral("information_schema.COLUMNS"),
                            QStringLiteral("TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1' AND COLUMN_NAME = 'ident' "
                                           "AND EXTRA LIKE '%auto_increment%'")
                                .arg(t))
                > 0;
            if (numbered) continue;
            // The documents there are numbered by the statements themselves
            // (every node of a cluster writes the same numbers), then the
            // column goes on numbering new documents. A column left half-made
            // by an interrupted upgrade is numbered again.
            if (!ColumnExists(t, QStringLiteral("ident"))
                && !SQLExecuteChecked(QStringLiteral("ALTER TABLE %1 ADD ident BIGINT NOT NULL DEFAULT 0").arg(t)))
                return false;
            if (!SQLExecuteChecked(QStringLiteral("SET @ident := 0"))
                || !SQLExecuteChecked(QStringLiteral("UPDATE %1 SET ident = (@ident := @ident + 1) ORDER BY code").arg(t))
                || !SQLExecuteChecked(QStringLiteral("ALTER TABLE %1 MODIFY ident BIGINT NOT NULL AUTO_INCREMENT, "
                                                     "ADD UNIQUE KEY ux_%1_ident (ident)")
                                          .arg(t)))
                return false;
        }
        return true;
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("DBVer_8"), UnitKind::Module, QStringLiteral("modMain"));
        return false;
    }
}

int g_nUpgradeLockWaitSeconds = kUpgradeLockWaitSeconds;

QString UpgradeBusyText()
{
    return QStringLiteral("다른 사용자가 프로그램을 사용하고 있어 데이터베이스를 업그레이드하지 못했습니다.\r\n\r\n"
                          "다른 사용자가 모두 프로그램을 종료한 뒤 다시 실행하세요.");
}

namespace {

// The tables whose DECIMAL(p,3) columns hold amounts, prices and quantities.
const QStringList& amountTables()
{
    static const QStringList t = {QStringLiteral("customer"),   QStringLiteral("product_d"),  QStringLiteral("invn_real"),
                                  QStringLiteral("sale_m"),     QStringLiteral("sale_d"),     QStringLiteral("taxlist_d"),
                                  QStringLiteral("estimate_m"), QStringLiteral("estimate_d"), QStringLiteral("cashbook")};
    return t;
}

// Each column that names a master record, which must lead an index.
const QList<QPair<QString, QString>>& referenceColumns()
{
    static const QList<QPair<QString, QString>> c = {
        {QStringLiteral("sale_m"), QStringLiteral("ccode")},      {QStringLiteral("sale_m"), QStringLiteral("ocode")},
        {QStringLiteral("taxlist_m"), QStringLiteral("ccode")},   {QStringLiteral("taxlist_m"), QStringLiteral("ocode")},
        {QStringLiteral("estimate_m"), QStringLiteral("ccode")},  {QStringLiteral("estimate_m"), QStringLiteral("ocode")},
        {QStringLiteral("estimate_d"), QStringLiteral("pcode")},  {QStringLiteral("customer"), QStringLiteral("ocode")},
        {QStringLiteral("local_user"), QStringLiteral("ocode")},  {QStringLiteral("product_m"), QStringLiteral("classcode")},
        {QStringLiteral("product_m"), QStringLiteral("ccode")},   {QStringLiteral("product_d"), QStringLiteral("ocode")},
        {QStringLiteral("invn_real"), QStringLiteral("pcode")},   {QStringLiteral("invn_real"), QStringLiteral("ocode")},
        {QStringLiteral("cashbook"), QStringLiteral("ocode")},    {QStringLiteral("schedules"), QStringLiteral("ocode")},
        {QStringLiteral("bankbook"), QStringLiteral("ocode")},
    };
    return c;
}

QString inList(const QStringList& names)
{
    QStringList q;
    for (const QString& n : names) q << QLatin1Char('\'') + CnvSQLData(n) + QLatin1Char('\'');
    return q.join(QStringLiteral(", "));
}

RecordsetPtr catalogue(const QString& sql)
{
    RecordsetPtr rs;
    if (GetRecordset(rs, sql) < 0 || !rs) throw AppError(ReadDB().err_no(), ReadDB().err_description(), QStringLiteral("UpgradeStructure"));
    return rs;
}

// The ALTER TABLE clauses each table still needs, by table.
QMap<QString, QStringList> missingStructure()
{
    QMap<QString, QStringList> clauses;
    RecordsetPtr rs = catalogue(
        QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, IS_NULLABLE, COLUMN_DEFAULT FROM information_schema.COLUMNS "
                       "WHERE TABLE_SCHEMA = DATABASE() AND DATA_TYPE = 'decimal' AND NUMERIC_SCALE = 3 "
                       "AND NUMERIC_PRECISION < %1 AND TABLE_NAME IN (%2) ORDER BY TABLE_NAME, ORDINAL_POSITION")
            .arg(kAmountPrecision)
            .arg(inList(amountTables())));
    static const QRegularExpression number(QStringLiteral("^'?(-?[0-9]+(\\.[0-9]+)?)'?$"));
    for (; !rs->isEOF(); rs->MoveNext()) {
        const Recordset& r = *rs;
        QString clause = QStringLiteral("MODIFY `%1` DECIMAL(%2,3)").arg(r[QStringLiteral("COLUMN_NAME")]).arg(kAmountPrecision);
        clause += r[QStringLiteral("IS_NULLABLE")] == QStringLiteral("YES") ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL");
        // The default the column had (a number), kept.
        const QRegularExpressionMatch m = number.match(r[QStringLiteral("COLUMN_DEFAULT")]);
        if (m.hasMatch()) clause += QStringLiteral(" DEFAULT ") + m.captured(1);
        clauses[r[QStringLiteral("TABLE_NAME")]] << clause;
    }
    CloseRecordset(rs);

    QSet<QString> tables, leading;
    QStringList names;
    for (const auto& [table, column] : referenceColumns()) names << table;
    rs = catalogue(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                  "AND TABLE_NAME IN (%1)").arg(inList(names)));
    for (; !rs->isEOF(); rs->MoveNext()) tables.insert((*rs)[QStringLiteral("TABLE_NAME")].toLower());
    CloseRecordset(rs);
    rs = catalogue(QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.STATISTICS "
                                  "WHERE TABLE_SCHEMA = DATABASE() AND SEQ_IN_INDEX = 1"));
    for (; !rs->isEOF(); rs->MoveNext())
        leading.insert((*rs)[QStringLiteral("TABLE_NAME")].toLower() + QLatin1Char('.') + (*rs)[QStringLiteral("COLUMN_NAME")].toLower());
    CloseRecordset(rs);
    for (const auto& [table, column] : referenceColumns()) {
        if (!tables.contains(table) || leading.contains(table + QLatin1Char('.') + column)) continue;
        clauses[table] << QStringLiteral("ADD KEY ix_%1_%2 (`%2`)").arg(table, column);
    }
    return clauses;
}

bool upgradeStructure(const QMap<QString, QStringList>& clauses)
{
    try {
        // One statement per table, so that each table is rebuilt once.
        for (auto it = clauses.cbegin(); it != clauses.cend(); ++it)
            if (!SQLExecuteChecked(QStringLiteral("ALTER TABLE `%1` ").arg(it.key()) + it.value().join(QStringLiteral(", "))))
                return false;
        return true;
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("UpgradeStructure"), UnitKind::Module, QStringLiteral("modMain_dbPatch"));
        return false;
    }
}

} // namespace

bool UpgradeStructure()
{
    try {
        return upgradeStructure(missingStructure());
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("UpgradeStructure"), UnitKind::Module, QStringLiteral("modMain_dbPatch"));
        return false;
    }
}

namespace {

const long kLockWaitTimeout = 1205;

// The steps from version v on, then the version; on the connection given.
bool upgradeSteps(int v)
{
    if (v <= 1 && !DBVer_2()) return false;
    if (v <= 2 && !DBVer_3()) return false;
    if (v <= 3 && !DBVer_4()) return false;
    if (v <= 4 && !DBVer_5()) return false;
    if (v <= 5 && !DBVer_6()) return false;
    // Amounts of 15 integer digits and the indexes of the columns that
    // name master records came with version 6 too.
    if (v <= 5 && !UpgradeStructure()) return false;
    if (v <= 6 && !DBVer_7()) return false;
    if (v <= 7 && !DBVer_8()) return false;
    // Only after every step succeeded is the version moved; a database
    // without a version row gains it, so the notice does not come back.
    const bool hasRow = GetSQLCount(QStringLiteral("dbversion"), QStringLiteral("dbid = 'main'")) > 0;
    const QString sql = hasRow ? QStringLiteral("UPDATE dbversion SET ver = %1 WHERE dbid = 'main'").arg(kDBVersion)
                               : QStringLiteral("INSERT INTO dbversion (dbid, ver) VALUES ('main', %1)").arg(kDBVersion);
    // The one way of a single write: an answer lost after the version went
    // out is settled by the version the server holds; a failure is told once,
    // with its cause, in the procedure's box (the failed statement's own box
    // kept back). The steps before it need no such answer: each reads first
    // whether it is still to be made, so that the next start makes only what
    // the server lacks.
    UnitResult r;
    {
        msg::BoxHold hold;
        r = RunWrite([&] { return SQLExecuteChecked(sql); },
                     RowHeld(QStringLiteral("dbversion"), QStringLiteral("dbid = 'main' AND ver = %1").arg(kDBVersion)));
        hold.discard();
    }
    if (r.committed()) return true;
    if (r.unknown()) ShowWarnMsg(UnitUnknownText(QStringLiteral("DB업그레이드")));
    else ReportError(AppError(r.errNo, r.errText, QStringLiteral("SQLExecute")), QStringLiteral("ChkDBpatch"), UnitKind::Module,
                     QStringLiteral("modMain_dbPatch"));
    return false;
}

// The upgrade on a connection of its own, like the write connection but
// without its statement time-out, and with a short wait for the tables
// other users' programs hold.
bool runUpgrade(int v)
{
    cMySQL& w = WriteDB();
    cMySQL up;
    up.setTimeout(24 * 3600);
    up.setRequireTls(w.requireTls());
    if (!up.real_connect(w.host(), w.user(), w.password(), w.db(), w.port() > 0 ? w.port() : 3306, w.unix_socket()))
        return false;
    UseConnection use(up);
    up.queryNoBox(QStringLiteral("SET SESSION lock_wait_timeout = %1").arg(g_nUpgradeLockWaitSeconds));
    if (upgradeSteps(v)) return true;
    if (up.err_no() == kLockWaitTimeout) ShowWarnMsg(UpgradeBusyText(), QStringLiteral("DB업그레이드"));
    return false;
}

} // namespace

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
        return runUpgrade(v);
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("ChkDBpatch"), UnitKind::Module, QStringLiteral("modMain_dbPatch"));
        return false;
    }
}
