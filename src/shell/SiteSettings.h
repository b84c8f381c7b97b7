#pragma once
// Installation settings of the main window's outside programs and web pages:
// where the calculator and the messenger are, and the maker's web server the
// paper-order, trouble-shooting and messenger-download pages live on. They
// come from the defaults file shipped with the program, so an installation
// sets them without a new build.
#include <QString>
#include <QStringList>

namespace shell::site {

// The calculators to try in turn: the configured one ("Calculator"), then the
// desktops' usual ones (gnome-calculator, kcalc, galculator, mate-calc, xcalc).
QStringList CalculatorPrograms();
QString MessengerProgram();
QString WebServer();          // "http://host" without a trailing "/"
QString HomePage();           // shown at the end of the main window's caption; "" hides it

QString PaperOrderUrl();      // WebServer + "/html/Order_02.php?ProductCode=0207004"
QString TroubleShootingUrl(); // WebServer + "/save_dir/doc/tarix_sos.hwp"
QString MessengerPackageUrl();// WebServer + "/download/vlmsnpack.exe"

// The maker's support: its remote after-sales tool's pages, the help-desk
// program beside this one, the system-information command and the telephone.
QString Velan119DownloadUrl();   // WebServer + "/download/velan119.exe"
QString Velan119InfoUrl();       // WebServer + "/html/velan119_01.php"
QString HelpDeskProgram();       // "" in the defaults: "헬프데스크" in the program's folder
QString SysInfoCommand();        // "" when none is configured
QString SupportTel();

} // namespace shell::site
