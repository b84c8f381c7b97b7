#pragma once
// The hand-off to the outside re-install manager, which brings the
// installation up to date: it leaves the manager the facts it needs in the
// settings store (application "VaDazuRided", section "Config") and starts it;
// the caller then ends the program. Nothing is copied or downloaded: the
// manager is a program installed on this machine, named by the shipped
// defaults ("외부연결" / "ReInstall"), else "VaDazuRided" beside this program.
#include <QString>

namespace modReInst {

// The manager as configured ("" in the defaults: "VaDazuRided" in the program's folder).
QString ReInstallManager();

// True only when the settings were written and the manager started; False
// (after its message) when no executable manager is found, the user answers
// No, or a step fails ("Error n (…) in procedure GoReInst of Module modReInst").
bool GoReInst(const QString& sDBFoldName, const QString& sFileURL);

} // namespace modReInst
