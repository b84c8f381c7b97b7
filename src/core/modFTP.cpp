/*
 * Holds a single FTP session for the module: opening makes it, uploads go through it and closing
 * drops it. A successful open has to come before the first upload. Refused logins and transfers
 * are told in a warning box, exceptions through ReportError, and both come back to the caller as
 * false.
 */
#include "core/modFTP.h"
#include "core/AppError.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"
#include "platform/FtpTransfer.h"

#include <memory>

namespace {

const QString kModule = QStringLiteral("modFTP");
const QString kCrLf = QStringLiteral("\r\n");

// Empty means not logged in; the upload tests this pointer before using it.
std::unique_ptr<ftp::Session> g_session;

QString errorNoLine(int code) { return QStringLiteral("오류번호: ") + QString::number(code); }

} // namespace

bool FTP_Open(const QString& sServer, const QString& sUser, const QString& sPassword, int nPort, int nPassive,
              bool bRequireTls)
{
    try {
        // A second open ends the session before it, so two logins never overlap here.
        FTP_Close();
        g_session = ftp::newSession();
        ftp::Options o;
        o.host = sServer;
        o.port = nPort;
        o.user = sUser;
        o.password = sPassword;
        // Exactly 1 selects passive mode; 0, 2 or a negative value all give active mode.
        o.passive = nPassive == 1;
        o.requireTls = bRequireTls;
        // A server that stops answering is given up after the database's time-out.
        o.responseTimeoutSec = g_nDBTimeout;
        const ftp::Outcome r = g_session->open(o);
        if (r.ok()) return true;
        // Dropping the session after a refused login makes a later upload stop with error 91
        // instead of using a connection that was never made. The outcome was copied into r
        // beforehand, so its code is still there for the message.
        g_session.reset();
        if (r.status == ftp::Status::InitFailed)
            ShowWarnMsg(QStringLiteral("인터넷 세션 열기 실패!") + kCrLf + errorNoLine(r.code));
        else
            ShowWarnMsg(QStringLiteral("서버 접속 실패!") + kCrLf + errorNoLine(r.code));
        return false;
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("FTP_Open"), UnitKind::Module, kModule);
        return false;
    }
}

bool FTP_UPLoad(const QString& sLocalFile, const QString& sFolder, const QString& sFileName)
{
    try {
        if (!g_session) throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
        // The slash is always put in: folder "seal" and file "a.png" give "seal/a.png", while an
        // empty folder gives "/a.png".
        const ftp::Outcome r = g_session->store(sLocalFile, sFolder + QLatin1Char('/') + sFileName);
        switch (r.status) {
        case ftp::Status::Ok: return true;
        // Thrown to the catch block below, so a problem with the local file is reported as error
        // 53 and not as a server fault.
        case ftp::Status::LocalFile: throw AppError(53, QStringLiteral("File not found"));
        case ftp::Status::Broken: ShowWarnMsg(QStringLiteral("FTP파일 쓰기에 실패했습니다.")); return false;
        default:
            ShowWarnMsg(QStringLiteral("FTP서버에 파일저장 준비중 오류가 발생했습니다.") + kCrLf
                        + QStringLiteral("존재하는 경로인지 확인바랍니다.") + kCrLf + kCrLf + errorNoLine(r.code));
            return false;
        }
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("FTP_UPLoad"), UnitKind::Module, kModule);
        return false;
    }
}

void FTP_Close()
{
    // Closing without an open session does nothing, which lets FTP_Open call this unconditionally.
    if (g_session) g_session->close();
    g_session.reset();
}
