#pragma once
// "tradedocs --set-secret NAME": stores a service password in the desktop's
// secret store without starting the program. The password is read from
// standard input (without echo on a terminal); an empty line forgets it.
#include <QStringList>

class QIODevice;
class QTextStream;

namespace shell {

// The secrets that can be set this way ("ETaxDB_PWD", "ETaxFTP_PWD").
QStringList SettableSecrets();

// Runs the command with its arguments (after the program name) and the line
// read from input; messages go to err. Answers the exit code: 0 stored or
// forgotten, 1 the store refused, 2 a wrong command line.
int SetSecretCommand(const QStringList& args, QIODevice& input, QTextStream& err);

// The command as main() runs it: its own application object, standard input
// and standard error.
int RunSetSecret(int argc, char** argv);

} // namespace shell
