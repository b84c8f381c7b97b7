/*
 * Reads the outside programs and web addresses from one section of the defaults, trimming each
 * value. Nothing is cached here, so each call asks the defaults again. Page addresses are built
 * from the configured server through onServer, and without a server they come out empty.
 */
#include "shell/SiteSettings.h"

#include "platform/AppDefaults.h"

#include <QCoreApplication>

namespace shell::site {

namespace {
const QString kSection = QStringLiteral("외부연결");
QString get(const char* key, const char* fallback)
{
    return defaults::Get(kSection, QString::fromUtf8(key), QString::fromUtf8(fallback)).trimmed();
}
QString onServer(const QString& path)
{
    QString server = WebServer();
    while (server.endsWith(QLatin1Char('/'))) server.chop(1);
    return server.isEmpty() ? QString() : server + path;
}
}

QStringList CalculatorPrograms()
{
    QStringList programs{QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
                         QStringLiteral("mate-calc"), QStringLiteral("xcalc")};
    const QString configured = get("Calculator", "");
    if (!configured.isEmpty()) {
        // Removed before being put in front so that it is not tried twice: "kcalc" gives kcalc,
        // gnome-calculator, galculator, mate-calc, xcalc.
        programs.removeAll(configured);
        programs.prepend(configured);
    }
    return programs;
}
QString MessengerProgram() { return get("Messenger", "/opt/벨란MSN/벨란MSN"); }
QString WebServer() { return get("WebServer", ""); }
QString HomePage() { return get("HomePage", ""); }

QString PaperOrderUrl() { return onServer(QStringLiteral("/html/Order_02.php?ProductCode=0207004")); }
QString TroubleShootingUrl() { return onServer(QStringLiteral("/save_dir/doc/tarix_sos.hwp")); }
QString MessengerPackageUrl() { return onServer(QStringLiteral("/download/vlmsnpack.exe")); }

QString Velan119DownloadUrl() { return onServer(QStringLiteral("/download/velan119.exe")); }
QString Velan119InfoUrl() { return onServer(QStringLiteral("/html/velan119_01.php")); }
QString HelpDeskProgram()
{
    const QString configured = get("HelpDesk", "");
    // The fallback is chosen after trimming, so an entry of blanks also leads to the program's
    // folder.
    return configured.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/헬프데스크") : configured;
}
QString SysInfoCommand() { return get("SysInfo", ""); }
QString SupportTel() { return get("SupportTel", ""); }

} // namespace shell::site
