/*
 * Runs the mail service's statements over one MySQL connection that is opened on demand and kept
 * until EMAILDBClose or destruction. GetRecordset_EMAIL and SQLExecute_EMAIL both go through
 * DBQuery, which calls DBOpen first and records the outcome in m_lastFailed. Since failures also
 * come back as 0 rows, callers ask lastFailed() before they read 0 as "nothing found".
 */
#include "tools/EmailDB.h"

#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/cMySQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ProtectedSetting.h"
#include "core/settings/ServiceSettings.h"
#include "core/settings/modMyServerInfo.h"
#include "core/ui/MsgBox.h"

#include <QRegularExpression>

namespace tools {

namespace {

const QString kClass = QStringLiteral("FrmSendMail");

// Looks for the words anywhere in the statement, in either letter case: the column name userpw is
// enough, and so is a value that happens to contain "pass".
bool carriesSecret(const QString& sql)
{
    static const QRegularExpression word(QStringLiteral("pw|pass|secret"), QRegularExpression::CaseInsensitiveOption);
    return sql.contains(word);
}

} // namespace

QString EmailSettingsMissingText() { return QStringLiteral("EMail 서비스 접속정보가 설정되지 않았습니다."); }

EmailDB::EmailDB() = default;

// A virtual call in a destructor does not reach an override of a derived class; the qualified name
// makes that visible.
EmailDB::~EmailDB() { EmailDB::EMAILDBClose(); }

void EmailDB::EMAILDBClose()
{
    // The pending result belongs to the connection, so it is released before the connection object
    // goes.
    if (m_db) m_db->free_result();
    m_db.reset();
    m_bOpen = false;
}

bool EmailDB::DBOpen()
{
    try {
        if (m_bOpen && m_db) return true;
        const QString user = ConfigSetting(QStringLiteral("EMailDB_User"), "").trimmed();
        QString name = ConfigSetting(QStringLiteral("EMailDB_Name"), "businesslog").trimmed();
        // The default above covers a missing entry; this covers one that is stored but blank.
        if (name.isEmpty()) name = QStringLiteral("businesslog");
        const bool tls = ConfigSetting(QStringLiteral("EMailDB_TLS"), "").trimmed() == QLatin1String("1");
        const QString password =
            user.isEmpty() ? QString() : GetProtectedSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("EMailDB_PWD"));
        if (user.isEmpty() || password.isEmpty()) {
            ShowWarnMsg(EmailSettingsMissingText());
            return false;
        }
        // Answers null for an empty host or a refused connection, so m_db never holds an
        // unconnected object.
        auto connectTo = [&](const QString& host, bool quiet) -> std::unique_ptr<cMySQL> {
            if (host.isEmpty()) return nullptr;
            auto db = std::make_unique<cMySQL>();
            db->setRequireTls(tls);
            db->setTimeout(g_nDBTimeout);
            if (!db->real_connect(host, user, password, name, 3306, QString(), 0, quiet)) return nullptr;
            return db;
        };
        // The first attempt is quiet because a second address may still answer; the second one is
        // not.
        const QString first = GetManageDBHostName();
        m_db = connectTo(first, true);
        if (m_db) {
            m_bOpen = true;
            return true;
        }
        const QString alternative = FetchManageDBIP(true).trimmed();
        // An alternative equal to the first address has just failed and is not tried again; that
        // case and an empty one end in the box below.
        if (!alternative.isEmpty() && alternative != first) {
            m_db = connectTo(alternative, false);
            if (m_db) {
                // Only an address that answered is kept for later runs.
                SetManageDBHostName(alternative);
                m_bOpen = true;
                return true;
            }
        } else {
            msg::showBox(QStringLiteral("인증서버가 점검중입니다. 잠시후 다시 접속바랍니다.") + QStringLiteral("\r\nIP:") + alternative
                             + QStringLiteral(" / ") + first,
                         QString(), msg::vbOKOnly);
        }
        return false;
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("DBOpen"), UnitKind::Form, kClass);
        m_db.reset();
        return false;
    }
}

long EmailDB::DBQuery(RecordsetPtr& adoRs, const QString& sSQL)
{
    adoRs.reset();
    // Assumed failed until the server has answered, so the early return and the exception path
    // both leave it true.
    m_lastFailed = true;
    try {
        if (!DBOpen()) return 0;
        adoRs = carriesSecret(sSQL) ? m_db->querySecret(sSQL) : m_db->query(sSQL);
        const long n = m_db->affected_rows();
        m_lastFailed = m_db->err_no() != 0;
        // MySQL reports -1 rows for a refused statement; callers get 0 and learn of the refusal
        // from lastFailed().
        return n < 0 ? 0 : n;
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("DBQuery"), UnitKind::Form, kClass);
        return 0;
    }
}

long EmailDB::GetRecordset_EMAIL(RecordsetPtr& adoRs, const QString& sSQL)
{
    try {
        // Fetched into a local first, so the caller's record set is either placed on its first row
        // or null.
        RecordsetPtr rs;
        const long n = DBQuery(rs, sSQL);
        adoRs.reset();
        if (!rs) return 0;
        rs->MoveFirst();
        adoRs = rs;
        return n;
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("GetRecordset_EMAIL"), UnitKind::Form, kClass);
        adoRs.reset();
        return 0;
    }
}

long EmailDB::SQLExecute_EMAIL(const QString& sSQL)
{
    RecordsetPtr rs;
    const long n = DBQuery(rs, sSQL);
    CloseRecordset(rs);
    return n;
}

} // namespace tools
