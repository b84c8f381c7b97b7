#include "tools/modReInst.h"

#include "core/AppError.h"
#include "core/ui/MsgBox.h"
#include "core/ui/modGoURL.h"
#include "platform/AppDefaults.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

namespace modReInst {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kApp = QStringLiteral("VaDazuRided");
const QString kSection = QStringLiteral("Config");

void save(const QString& key, const QString& value)
{
    if (!settings::SaveSetting(kApp, kSection, key, value))
        throw AppError(75, QStringLiteral("Path/File access error"), QStringLiteral("GoReInst"));
}

// The program's folder as the manager is told it: full path, no trailing separator.
QString programFolder()
{
    QString dir = QDir::cleanPath(QFileInfo(paths::programDir()).absoluteFilePath());
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/'))) dir.chop(1);
    return QDir::toNativeSeparators(dir);
}
} // namespace

QString ReInstallManager()
{
    const QString configured = defaults::Get(QStringLiteral("외부연결"), QStringLiteral("ReInstall")).trimmed();
    return configured.isEmpty() ? paths::programDir() + QStringLiteral("/VaDazuRided") : configured;
}

bool GoReInst(const QString& sDBFoldName, const QString& sFileURL)
{
    // 1. The manager must be there and runnable.
    const QString manager = launcher::FindProgram(ReInstallManager());
    if (manager.isEmpty()) {
        msg::showBox(ProgramNotFoundText(QStringLiteral("재설치관리자"), ReInstallManager(), QStringLiteral("ReInstall")),
                     QString(), msg::vbOKOnly);
        return false;
    }
    // 2. Always confirmed: the re-installation empties the program's folder.
    if (AskYesNo(QStringLiteral("정말 재설치 하시겠습니까?") + kCrLf + QStringLiteral("[") + programFolder()
                 + QStringLiteral("]경로내 모든 파일 삭제됨(DB제외)") + kCrLf + kCrLf
                 + QStringLiteral("※ 개발자는 소스삭제 주의요함"))
        != msg::vbYes)
        return false;
    try {
        // 3. What the manager reads, in its order.
        save(QStringLiteral("FileURL"), sFileURL);
        save(QStringLiteral("DestAppPath"), programFolder());
        save(QStringLiteral("DBFoldName"), sDBFoldName);
        // 4. Started in its own folder with "0"; the program ends only when it started.
        if (!launcher::StartProgram(manager, {QStringLiteral("0")}, QFileInfo(manager).absolutePath()))
            throw AppError(53, QStringLiteral("File not found: ") + manager, QStringLiteral("GoReInst"));
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("GoReInst"), UnitKind::Module, QStringLiteral("modReInst"));
        return false;
    }
    return true;
}

} // namespace modReInst
