#pragma once
// Starting outside programs and handing files or web addresses to the
// desktop. Programs start from an argument list, never through a shell, so no
// text of a setting or of the user is ever read as a command line.
#include <QString>
#include <QStringList>
#include <functional>

namespace launcher {

// Resolves a program: an absolute path that exists and is executable, or a
// bare name found on PATH; "" when neither.
QString FindProgram(const QString& program);

// Starts a program detached with a normal window, in workingDir when one is
// given; false when it cannot be found or started.
bool StartProgram(const QString& program, const QStringList& args = QStringList(),
                  const QString& workingDir = QString());

// Opens a web address or a file with the desktop's handler; false when nothing took it.
bool OpenWithDesktop(const QString& target);

// Tests see what would be started instead of starting it.
struct Request {
    enum Kind { Program, Desktop } kind = Program;
    QString target;
    QStringList args;
    QString workingDir;   // programs only; "" keeps the program's own
};
// Installs a stand-in that answers in place of the real launch; nullptr restores it.
void setStandIn(std::function<bool(const Request&)> standIn);

} // namespace launcher
