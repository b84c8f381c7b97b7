#pragma once
// Installation settings of the maker's support: the web server the support
// pages live on, the help-desk program, the system-information command and
// the support telephone. They come from the defaults file shipped with the
// program (section "외부연결"), so an installation sets them without a build.
#include <QString>

namespace shell::support {

QString WebServer();             // "http://host" without a trailing "/"; "" when not set
QString Velan119DownloadUrl();   // WebServer + "/download/velan119.exe"
QString Velan119InfoUrl();       // WebServer + "/html/velan119_01.php"
QString HelpDeskProgram();       // the help-desk program beside this one
QString SysInfoCommand();        // "" when none is configured
QString SupportTel();

} // namespace shell::support
