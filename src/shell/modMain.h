#pragma once
// Start-up and shut-down: the process entry `Main`, the server settings and
// database opening (`ConnectAndLogin`, `InitApp`) and `DestroyApp`.
#include <QString>
#include <functional>

namespace modMain {

// The application title: the name of the program's own settings and the
// default title of every box.
extern const char* const kAppTitle;

// The exit codes start-up answers itself; the main window's run answers its
// own (0 when it ends normally).
constexpr int kExitFailed = 1;           // start-up failed, or the login refused the user
constexpr int kExitAlreadyRunning = 2;   // another instance runs: its notice was shown, nothing written

// Runs start-up; answers the process exit code (0: ran and ended normally).
int Main();
// Reads the server settings, runs InitApp and hands over to the login.
int ConnectAndLogin();
// Reads "서버정보" (IP, ID, DB명) and the account password into the globals.
void ReadServerSettings();
// Database connection and shared objects; true when start-up may go on to the login.
bool InitApp();
// Releases what InitApp created; each step runs even when one before it failed.
void DestroyApp();
// The re-install manager's keys of "VadazuRided" / "ASKey".
void WriteASKeys(const QString& program, const QString& regiProgram, const QString& setupFile, const QString& dbPath,
                 const QString& dbTable, const QString& dbFold, const QString& dbName);

// How the login window ended.
enum class LoginEnd {
    LoggedIn,   // the main window follows
    Left,       // the user ended the program there (Escape answered Yes, the close box): a normal end
    Refused     // the third failed attempt, or the login state could not be read
};

// What follows InitApp: the login window and the run of the main window
// (answering the exit code). Tests replace them with stand-ins; an empty
// RunMainWindow ends the run cleanly after the login.
struct RunSteps {
    std::function<LoginEnd()> Login;
    std::function<int()> RunMainWindow;
};
RunSteps& runSteps();

} // namespace modMain
