/*
 * Reads the support settings from the defaults and builds the two page addresses on the configured
 * server. When the defaults header is absent at build time, a local Get answers the fallback,
 * leaving the server and both addresses empty.
 */
#include "shell/SupportSites.h"

#include "core/modCMDialog.h"

#if __has_include("platform/AppDefaults.h")
#include "platform/AppDefaults.h"
#else
namespace defaults { inline QString Get(const QString&, const QString&, const QString& fb) { return fb; } }
#endif

namespace shell::support {

namespace {
QString get(const char* key, const QString& fallback = QString())
{
    return defaults::Get(QStringLiteral("외부연결"), QString::fromUtf8(key), fallback).trimmed();
}
QString onServer(const char* path)
{
    // End slashes are cut because each path begins with its own; an empty result tells the caller
    // that no server is set.
    QString server = WebServer();
    while (server.endsWith(QLatin1Char('/'))) server.chop(1);
    return server.isEmpty() ? QString() : server + QString::fromUtf8(path);
}
}

QString WebServer() { return get("WebServer"); }
QString Velan119DownloadUrl() { return onServer("/download/velan119.exe"); }
QString Velan119InfoUrl() { return onServer("/html/velan119_01.php"); }
QString HelpDeskProgram() { return get("HelpDesk", ProgramFolder() + QStringLiteral("/헬프데스크")); }
QString SysInfoCommand() { return get("SysInfo"); }
QString SupportTel() { return get("SupportTel"); }

} // namespace shell::support
