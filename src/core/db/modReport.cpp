/*
 * Keeps one working copy of the report database, held by a module-wide connection and the path of
 * the last copy attempted. Creating closes the old connection, replaces the file and opens the new
 * one; closing uses the remembered path to delete it. The path is therefore set before the file
 * work starts, so that even a half-finished attempt can be cleaned up.
 */
#include "core/db/modReport.h"

#include "core/AppError.h"
#include "core/ui/MsgBox.h"
#include "core/db/modAdoDB.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
LocalConnectionPtr g_rptConn;
QString g_rptPath;
}

QString ReportTemplateFileName() { return QStringLiteral("dbReport_SRC.db"); }
QString ReportCopyFileName() { return QStringLiteral("dbReport.db"); }
QString UserDbsDir() { return paths::dataPath(QStringLiteral("DBS")); }

// The null test comes first because the pointer is empty until a copy has been opened.
bool IsRPTFileOpen() { return g_rptConn && g_rptConn->isOpen(); }

bool CreateRPTFile(const QString& templateDir, const QString& copyDir)
{
    try {
        const QString srcDir = templateDir.isEmpty() ? paths::installDataDir() : templateDir;
        const QString dstDir = copyDir.isEmpty() ? UserDbsDir() : copyDir;
        const QString src = QDir(srcDir).filePath(ReportTemplateFileName());
        // Checked before anything is touched, so a missing template leaves a copy that is already
        // open as it was.
        if (!QFileInfo(src).isFile()) {
            ShowWarnMsg(QStringLiteral("원본 레포트DB파일이 없어졌거나 옮겨졌습니다.\r\n원본 레포트DB파일을 확인하세요.\r\n") + src,
                        QStringLiteral("파일 오류"));
            return false;
        }
        // The connection has to let go of the old copy first, since Windows refuses to delete a
        // file that is open.
        CloseRecordset(g_rptConn);
        const QString dst = QDir(dstDir).filePath(ReportCopyFileName());
        g_rptPath = dst;
        if (!QDir().mkpath(dstDir))
            throw AppError(75, QStringLiteral("경로/파일 액세스 오류: ") + dstDir, QStringLiteral("CreateRPTFile"));
        // A copy left by a run that ended abruptly is replaced.
        if (QFileInfo::exists(dst) && !QFile::remove(dst))
            throw AppError(75, QStringLiteral("경로/파일 액세스 오류: ") + dst, QStringLiteral("CreateRPTFile"));
        // The copy takes over the template's permissions, so one made from a read-only template
        // needs the write right added. A failed copy shows up in the file check that follows.
        if (QFile::copy(src, dst))
            QFile::setPermissions(dst, QFile::permissions(dst) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
        if (!QFileInfo(dst).isFile()) {
            ShowWarnMsg(QStringLiteral("레포트DB파일이 없어졌거나 옮겨졌습니다.\r\n레포트DB파일을 확인하세요.\r\n") + dst,
                        QStringLiteral("파일 오류"));
            return false;
        }
        return OpenMDB(g_rptConn, dst, QString());
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("CreateRPTFile"), UnitKind::Module, QStringLiteral("MduReportDB"));
        return false;
    }
}

void CloseRPTFile()
{
    CloseRecordset(g_rptConn);
    if (!g_rptPath.isEmpty() && QFileInfo::exists(g_rptPath)) QFile::remove(g_rptPath);
}
