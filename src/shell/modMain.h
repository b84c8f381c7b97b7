#pragma once
// Start-up and shut-down: the process entry `Main`, the server settings and
// database opening (`ConnectAndLogin`, `InitApp`) and `DestroyApp`.
#include <QString>
#include <functional>

namespace modMain {

// The application title: the name of the program's own settings and the
// default title of every box.
extern const char* const kAppTitle;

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

// What follows InitApp: the login window and the run of the main window
// (answering the exit code). Tests replace them with stand-ins; an empty
// RunMainWindow ends the run cleanly after the login.
struct RunSteps {
    std::function<bool()> Login;
    std::function<int()> RunMainWindow;
};
RunSteps& runSteps();

} // namespace modMain
