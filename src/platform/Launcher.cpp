#include "platform/Launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace launcher {

namespace {
// A function-local static is ready on the first call, whatever the order of static initialisation;
// an empty function means real launches.
std::function<bool(const Request&)>& standIn()
{
    static std::function<bool(const Request&)> f;
    return f;
}
}

void setStandIn(std::function<bool(const Request&)> f) { standIn() = std::move(f); }

QString FindProgram(const QString& program)
{
    if (program.trimmed().isEmpty()) return QString();
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo fi(program);
        return (fi.isFile() && fi.isExecutable()) ? fi.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

bool StartProgram(const QString& program, const QStringList& args, const QString& workingDir)
{
    if (standIn()) return standIn()(Request{Request::Program, program, args, workingDir});
    const QString path = FindProgram(program);
    if (path.isEmpty()) return false;
    return QProcess::startDetached(path, args, workingDir);
}

bool OpenWithDesktop(const QString& target)
{
    if (standIn()) return standIn()(Request{Request::Desktop, target, {}});
    if (target.trimmed().isEmpty()) return false;
    const QUrl url = QUrl::fromUserInput(target);
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace launcher
