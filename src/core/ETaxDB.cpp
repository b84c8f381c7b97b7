/*
 * Keeps one connection to the electronic-invoice service's database, opened on first need, and
 * uses it to run statements and to check business numbers and passwords in bill_velan; it also
 * sends seal images by FTP. The query methods go through DBQuery, which calls DBOpen and turns a
 * failure into a report and a count of 0. CheckPWD puts a verified number into m_verified;
 * IsPassMember reads that list, and the seal upload and the member windows decide by it. The
 * member helpers at the end work on the shared g_oETaxDB and answer false while it is null.
 */
#include "core/ETaxDB.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/ServerAddress.h"
#include "core/db/cMySQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/modFTP.h"
#include "core/settings/ProtectedSetting.h"
#include "core/settings/ServiceSettings.h"
#include "core/ui/FindPick.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/MsgBox.h"
#include "core/ui/WindowFactories.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

namespace {

const QString kClass = QStringLiteral("ETaxDB");
const QString kConfig = QStringLiteral("Config");
const QString kCrLf = QStringLiteral("\r\n");
const qint64 kMaxSealBytes = 1000000;

QString configValue(const char* key, const char* fallback = "")
{
    return ConfigSetting(QString::fromLatin1(key), fallback).trimmed();
}

QString secretValue(const char* key) { return GetProtectedSetting(g_sAppName, kConfig, QString::fromLatin1(key)); }

struct DbSettings {
    QString host, user, password, name;
    bool tls = false;
    // The database name is not asked for, because readDbSettings fills in a default when it is
    // blank.
    bool complete() const { return !host.isEmpty() && !user.isEmpty() && !password.isEmpty(); }
};

DbSettings readDbSettings()
{
    DbSettings s;
    s.host = configValue("ETaxDB_Host");
    s.user = configValue("ETaxDB_User");
    s.name = configValue("ETaxDB_Name", "webhost");
    // A stored value of blanks alone is trimmed to empty, so the default is applied a second time
    // here.
    if (s.name.isEmpty()) s.name = QStringLiteral("webhost");
    s.tls = configValue("ETaxDB_TLS") == QLatin1String("1");
    // The secret store is asked only when the rest is there.
    if (!s.host.isEmpty() && !s.user.isEmpty()) s.password = secretValue("ETaxDB_PWD");
    return s;
}

struct FtpSettings {
    QString host, user, password;
    int port = 21;
    bool tls = false;
    bool complete() const { return !host.isEmpty() && !user.isEmpty() && !password.isEmpty(); }
};

FtpSettings readFtpSettings()
{
    FtpSettings s;
    const ServerAddress a = ParseServerAddress(configValue("ETaxFTP_Host"), 21);
    // A socket path names no FTP server.
    if (a.socket.isEmpty()) {
        // With a socket path the host stays empty; the password is then not read, and complete()
        // makes SealUpLoad stop with the missing-settings warning.
        s.host = a.host;
        s.port = int(a.port);
    }
    s.user = configValue("ETaxFTP_User");
    s.tls = configValue("ETaxFTP_TLS") == QLatin1String("1");
    if (!s.host.isEmpty() && !s.user.isEmpty()) s.password = secretValue("ETaxFTP_PWD");
    return s;
}

// A statement that carries a password: its failure box masks the quoted values.
bool carriesSecret(const QString& sql)
{
    // Matches anywhere in the statement, so "PWD" counts and so does "passed"; a needless match
    // only sends the statement through querySecret.
    static const QRegularExpression word(QStringLiteral("pwd|pass|secret"), QRegularExpression::CaseInsensitiveOption);
    return sql.contains(word);
}

long toCount(const QString& value)
{
    // The whole text must be a number: " 12 " gives 12, while an empty text or "1.5" raises error
    // 13.
    bool ok = false;
    const long n = value.trimmed().toLong(&ok);
    if (!ok) throw AppError(13, QStringLiteral("Type mismatch"), kClass);
    return n;
}

// Runs FTP_Close when the upload ends, however it ends.
struct FtpCloser {
    ~FtpCloser() { FTP_Close(); }
};

} // namespace

QString ETaxSettingsMissingText() { return QStringLiteral("전자계산서 서비스 접속정보가 설정되지 않았습니다."); }

ETaxDB::ETaxDB() = default;

ETaxDB::~ETaxDB() { ETaxDB::ETaxDBClose(); }

void ETaxDB::ETaxDBClose()
{
    // The result is released while its connection still exists. With nothing open the method does
    // no harm, so it can be called again before the destructor runs it.
    if (m_db) m_db->free_result();
    m_db.reset();   // closes the connection
    m_bDBOpened = false;
}

bool ETaxDB::DBOpen()
{
    try {
        // An open connection is reused without reading the settings again; changed settings take
        // effect only after ETaxDBClose.
        if (m_bDBOpened && m_db) return true;
        const DbSettings s = readDbSettings();
        if (!s.complete()) {
            ShowWarnMsg(ETaxSettingsMissingText());
            return false;
        }
        m_db.reset();
        m_bDBOpened = false;
        // The connection is built in a local and moved to m_db only once it stands. If connecting
        // fails or throws, the local is destroyed and m_db stays null.
        auto db = std::make_unique<cMySQL>();
        db->setRequireTls(s.tls);
        db->setTimeout(g_nDBTimeout);   // the same patience as with the main database
        if (!db->real_connect(s.host, s.user, s.password, s.name, 3306, QString(), 0, false)) return false;
        m_db = std::move(db);
        m_bDBOpened = true;
        return true;
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("DBOpen"), UnitKind::Module, QStringLiteral("modMySQL_Func"));
        return false;
    }
}

long ETaxDB::DBQuery(RecordsetPtr& adoRs, const QString& sSQL)
{
    try {
        // Cleared first, so that after a failure the caller holds a null recordset and not the
        // rows of an earlier query.
        adoRs.reset();
        if (!DBOpen()) return 0;
        adoRs = carriesSecret(sSQL) ? m_db->querySecret(sSQL) : m_db->query(sSQL);
        // Read straight after the statement, before another one on the same connection can replace
        // the count.
        return m_db->affected_rows();
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("DBQuery"), UnitKind::ClassModule, kClass);
        return 0;
    }
}

long ETaxDB::GetRecordset_ETAX(RecordsetPtr& adoRs, const QString& sSQL)
{
    try {
        RecordsetPtr rs;
        const long n = DBQuery(rs, sSQL);
        adoRs.reset();
        if (!rs) return 0;
        rs->MoveFirst();
        adoRs = rs;
        // A negative count becomes 0, so callers can test the answer with a plain "> 0".
        return n < 0 ? 0 : n;
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("GetRecordset_ETAX"), UnitKind::ClassModule, kClass);
        adoRs.reset();
        return 0;
    }
}

long ETaxDB::GetSQLCount_ETAX(const QString& sTBL, const QString& sWHERE)
{
    // Table and condition go into the statement as they are; values inside the condition must
    // already be escaped, as IsJoinedMember does with CnvSQLData_ETAX. An answer of 0 means no
    // rows or a failed query alike.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + sTBL;
    if (!sWHERE.isEmpty()) sql += QStringLiteral(" WHERE ") + sWHERE;
    RecordsetPtr rs;
    const long n = DBQuery(rs, sql);
    long count = 0;
    if (n > 0 && rs && !rs->isEOF()) count = toCount(rs->value(0));
    CloseRecordset(rs);
    return count;
}

QString ETaxDB::GetSQLResult_ETAX(const QString& sSQL)
{
    RecordsetPtr rs;
    DBQuery(rs, sSQL);
    QString value;
    // An empty answer can mean no row, an empty column or a failed query.
    if (rs && !rs->isEOF()) value = rs->value(0);
    CloseRecordset(rs);
    return value;
}

long ETaxDB::SQLExecute_ETAX(const QString& sSQL)
{
    RecordsetPtr rs;
    const long n = DBQuery(rs, sSQL);
    CloseRecordset(rs);
    return n < 0 ? 0 : n;
}

UnitResult ETaxDB::WriteSettled_ETAX(const QString& sSQL, const QString& table, const QString& held, bool gone)
{
    cMySQL* service = connection();
    // Without a connection nothing is written and a default UnitResult goes back. Otherwise gone
    // picks the check handed to RunWrite: RowGone when true, RowHeld when false, both on the
    // service's connection.
    if (!service) return {};
    return RunWrite([&] { return SQLExecute_ETAX(sSQL) > 0; },
                    gone ? RowGone(table, held, service) : RowHeld(table, held, service), service);
}

QString ETaxDB::CnvSQLData_ETAX(const QString& sData) { return CnvSQLData(sData); }

// The pointer stays owned by m_db: it is null when opening fails and dangles after ETaxDBClose, so
// callers should not keep it.
cMySQL* ETaxDB::connection() { return DBOpen() ? m_db.get() : nullptr; }

long ETaxDB::SQLInsertID_ETAX()
{
    try {
        // Does not open a connection, since a new one would know nothing of an earlier insert;
        // without one the answer is 0.
        return m_db ? m_db->insert_id() : 0;
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("SQLInsertID_ETAX"), UnitKind::ClassModule, kClass);
        return 0;
    }
}

bool ETaxDB::IsConfigured() { return readDbSettings().complete(); }

bool ETaxDB::IsJoinedMember(const QString& sCompSN)
{
    try {
        return GetSQLCount_ETAX(QStringLiteral("bill_velan"),
                                QStringLiteral("companyNum = '") + CnvSQLData_ETAX(sCompSN) + QLatin1Char('\''))
            > 0;
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("IsJoinedMember"), UnitKind::ClassModule, kClass);
        return false;
    }
}

bool ETaxDB::IsPassMember(const QString& sCompSN)
{
    try {
        return m_verified.contains(sCompSN);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("IsPassMember"), UnitKind::ClassModule, kClass);
        return false;
    }
}

bool ETaxDB::CheckPWD(const QString& sCompSN, const QString& sPWD)
{
    // BINARY: the operator's column may compare without letter case or
    // trailing blanks; a password must match exactly.
    const long n = GetSQLCount_ETAX(QStringLiteral("bill_velan"),
                                    QStringLiteral("companyNum = '") + CnvSQLData_ETAX(sCompSN)
                                        + QStringLiteral("' AND BINARY pwd = '") + CnvSQLData_ETAX(sPWD)
                                        + QLatin1Char('\''));
    // A failed query also counts 0, so an unreachable service verifies nobody.
    if (n == 0) return false;
    addVerified(sCompSN);
    return true;
}

void ETaxDB::addVerified(const QString& sCompSN)
{
    if (!m_verified.contains(sCompSN)) m_verified.append(sCompSN);
}

long ETaxDB::memberRows(const QString& sCompSN)
{
    if (!DBOpen()) return -1;
    RecordsetPtr rs;
    DBQuery(rs, QStringLiteral("SELECT COUNT(*) FROM bill_velan WHERE companyNum = '") + CnvSQLData_ETAX(sCompSN)
                    + QLatin1Char('\''));
    // -1 says the table could not be read, 0 that it has no such row. SealUpLoad needs the
    // difference, because GetSQLCount_ETAX would answer 0 for both.
    if (!rs) return -1;
    const long n = rs->isEOF() ? 0 : toCount(rs->value(0));
    CloseRecordset(rs);
    return n;
}

long ETaxDB::GetLeftPoint(const QString& sCompSN)
{
    const QString v = GetSQLResult_ETAX(QStringLiteral("SELECT leftpoint FROM bill_velan WHERE companyNum = '")
                                        + CnvSQLData_ETAX(sCompSN) + QLatin1Char('\''));
    // -1 marks a missing row, an empty value or a failed read, which keeps a true balance of "0"
    // apart as 0.
    return v.isEmpty() ? -1 : toCount(v);
}

bool ETaxDB::SealUpLoad(const QString& sCompSN, const QString& sImageFilePath, bool bSkipPassChecking)
{
    try {
        // 1. The number names the remote file, so it holds digits and dashes
        //    only; and it must be verified, unless the caller vouches for a
        //    business that has no member row yet (the sign-up): the seal of a
        //    member is never replaced without its password.
        static const QRegularExpression numberRx(QStringLiteral("^[0-9-]+$"));
        bool allowed = numberRx.match(sCompSN).hasMatch();
        // A verified number passes without a query. Otherwise, with bSkipPassChecking set, 0
        // member rows allow the upload, while 1 or the -1 of a failed read refuses it.
        if (allowed && !IsPassMember(sCompSN)) allowed = bSkipPassChecking && memberRows(sCompSN) == 0;
        if (!allowed) {
            ShowWarnMsg(QStringLiteral("전자계산서 인증실패!"));
            return false;
        }
        // 2. A GIF by name (in any letter case) ...
        const QString gifRefusal = QStringLiteral("전자계산서는 gif파일만 가능합니다.") + kCrLf + kCrLf + sImageFilePath;
        if (sImageFilePath.right(4).toLower() != QLatin1String(".gif")) {
            ShowInfoMsg(gifRefusal);
            return false;
        }
        // 3. ... of at most 1,000,000 bytes ...
        const QFileInfo info(sImageFilePath);
        if (!info.isFile()) throw AppError(53, QStringLiteral("File not found"));
        if (info.size() > kMaxSealBytes) {
            ShowInfoMsg(QStringLiteral("파일의 용량이 커서 전송할수 없습니다.") + kCrLf + QStringLiteral("용량제한 : 1MB"));
            return false;
        }
        // ... and by content.
        QFile file(sImageFilePath);
        if (!file.open(QIODevice::ReadOnly)) throw AppError(75, QStringLiteral("Path/File access error"));
        // A file shorter than six bytes yields a shorter array, which equals neither signature and
        // is refused as well.
        const QByteArray magic = file.read(6);
        file.close();
        if (magic != "GIF87a" && magic != "GIF89a") {
            ShowInfoMsg(gifRefusal);
            return false;
        }
        const FtpSettings s = readFtpSettings();
        if (!s.complete()) {
            ShowWarnMsg(ETaxSettingsMissingText());
            return false;
        }
        // 4.-6. The transfer, closed in every case; the remote name is the
        //       number and ".gif" whatever the case of the local name.
        FtpCloser closer;
        if (!FTP_Open(s.host, s.user, s.password, s.port, 0, s.tls)) return false;
        return FTP_UPLoad(sImageFilePath, QString(), sCompSN + QStringLiteral(".gif"));
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("SealUpLoad"), UnitKind::ClassModule, kClass);
        return false;
    }
}

bool ShowETaxWindow(const QString& sWindow, const std::function<bool(QWidget*)>& prepare)
{
    QPointer<QWidget> w = winreg::create(sWindow, forms::find(QStringLiteral("frmMain")));
    if (!w) return false;
    const bool ready = !prepare || prepare(w);
    // The window is tested again because prepare may have destroyed it; the QPointer is then null,
    // and the delete below does nothing.
    if (ready && w) {
        forms::add(w, sWindow);
        pick::ShowModal(w);
    }
    delete w.data();
    return ready;
}

bool ShowETaxMemberWindow(const QString& sCompSN, const QString& sCompName, const QString& sWindow)
{
    if (!g_oETaxDB) return false;
    ShowETaxWindow(sWindow, [&](QWidget* w) {
        bool ready = false;
        // Params is found by name at run time and must take two QStrings and return bool. If the
        // call fails, ready stays false and the window is not shown. The direct connection is what
        // makes the answer available on the next line.
        QMetaObject::invokeMethod(w, "Params", Qt::DirectConnection, Q_RETURN_ARG(bool, ready), Q_ARG(QString, sCompSN),
                                  Q_ARG(QString, sCompName));
        return ready;
    });
    // The verified list decides, not how the window was closed: one dismissed without a verified
    // password gives false.
    return g_oETaxDB->IsPassMember(sCompSN);
}

bool EnsureETaxMember(const QString& sCompSN, const QString& sCompName, const QString& sJoinQuestion)
{
    if (!g_oETaxDB) return false;
    if (g_oETaxDB->IsPassMember(sCompSN)) return true;
    if (g_oETaxDB->IsJoinedMember(sCompSN)) return ShowETaxMemberWindow(sCompSN, sCompName);
    // An empty question skips the prompt and leads straight to the sign-up window; with a
    // question, any answer but yes ends here.
    if (!sJoinQuestion.isEmpty() && AskYesNo(sJoinQuestion) != msg::vbYes) return false;
    return ShowETaxMemberWindow(sCompSN, sCompName, QStringLiteral("FrmETaxJoin"));
}
