#pragma once
// The program's version information: the maker, the product and the version
// numbers, which the main window's caption and the about window show. Put into
// the application object at start, so nothing depends on the file name the
// build gives the program.
#include <QString>

class QTranslator;

namespace shell {

QString CompanyName();   // "벨란Soft"
QString ProductName();   // "타리계산서CS"
QString VersionText();   // "5.0.0", the build's version

// Sets the application object's organisation name, application name and version.
void ApplyVersionInfo();

// Installs Qt's own Korean translations (the standard buttons and dialogs)
// from the system's Qt translations folder; answers the translator (owned by
// the application object), or nullptr when they are not installed.
QTranslator* LoadQtTranslations();

} // namespace shell
