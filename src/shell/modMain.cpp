#include "shell/modMain.h"

#include "core/AppError.h"
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "grid/modSpread60.h"
#include "core/ui/MsgBox.h"
#include "printing/cFpPreview.h"
#include "core/db/OdbcSetup.h"
#include "core/settings/ProtectedSetting.h"
#include "core/db/StartupData.h"
#include "core/db/modMain_SQL.h"
#include "core/db/modMain_dbPatch.h"
#include "core/db/modReport.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/LeadingNumber.h"
#include "platform/AppDefaults.h"
#include "platform/InstanceLock.h"
#include "platform/SettingsStore.h"
#include "shell/FrmLogin.h"
#include "shell/MainHooks.h"
#include "shell/frmMain.h"

#include <QApplication>

#include <QCoreApplication>
#include <QFileInfo>
#include <functional>
#include <memory>

namespace modMain {

const char* const kAppTitle = "타리계산서CS_벨란Soft";

namespace {

const QString kModule = QStringLiteral("modMain");
const QString kServer = QStringLiteral("서버정보");

// Held for the whole run: a second instance cannot take it.
std::unique_ptr<platform::InstanceLock> g_instanceLock;

// Runs one step of a procedure that traps its errors: the report line, then false.
bool trapped(const QString& proc, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        ReportError(e, proc, UnitKind::Module, kModule);
        return false;
    }
}

QString programName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

} // namespace

int Main()
{
    // 1. One instance per user.
    g_instanceLock = std::make_unique<platform::InstanceLock>();
    if (!g_instanceLock->tryLock()) {
        g_instanceLock.reset();
        // Shown before the title is set: the box carries it all the same.
        ShowInfoMsg(QStringLiteral("이미 프로그램이 실행 중입니다."), QString::fromUtf8(kAppTitle));
        return kExitAlreadyRunning;
    }
    // 2. The title names the program's settings and titles its boxes.
    g_sAppName = QString::fromUtf8(kAppTitle);
    // 3. Grid header colours: back &HF4E2CC, text the toolkit's default.
    g_bShadowColor = true;
    SetShadowColor(16048844);
    SetShadowText(0);
    // 4. The program file name the re-install manager knows.
    g_sExeFile = QStringLiteral("tarix_velan.exe");
    // 5, 6. The re-install manager's keys, at every start.
    settings::SaveSetting(QStringLiteral("VaDazuRided"), QStringLiteral("Config"), QStringLiteral("AppID"), QStringLiteral("13"));
    WriteASKeys(g_sAppName, g_sAppName, g_sExeFile, QStringLiteral("Config;DB경로"), QStringLiteral("Post"), QStringLiteral("DBS"),
                QStringLiteral("dbPost.mdb"));
    // 7. The main window runs DestroyApp when it is finally released.
    shell::mainHooks().DestroyApp = &DestroyApp;
    // The menus' rights check and the report copy's removal before a re-install.
    shell::mainHooks().PassAuthority = &::PassAuthority;
    shell::mainHooks().CloseRPTFile = &::CloseRPTFile;
    return ConnectAndLogin();
}

void WriteASKeys(const QString& program, const QString& regiProgram, const QString& setupFile, const QString& dbPath,
                 const QString& dbTable, const QString& dbFold, const QString& dbName)
{
    try {
        const QString app = QStringLiteral("VadazuRided"), sec = QStringLiteral("ASKey");
        const QList<QPair<QString, QString>> keys = {
            {QStringLiteral("Exefile"), programName()}, {QStringLiteral("SetupFile"), setupFile},
            {QStringLiteral("DBPath"), dbPath},         {QStringLiteral("Program"), program},
            {QStringLiteral("RegiProgram"), regiProgram}, {QStringLiteral("DBTable"), dbTable},
            {QStringLiteral("DBFold"), dbFold},         {QStringLiteral("DBName"), dbName},
        };
        for (const auto& [k, v] : keys)
            if (!settings::SaveSetting(app, sec, k, v))
                throw AppError(75, QStringLiteral("Path/File access error"), QStringLiteral("WriteASKeys"));
    } catch (const AppError& e) {
        msg::showBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(" (") + e.description()
                         + QStringLiteral(") in procedure modASKey of modules"),
                     QString(), msg::vbOKOnly);
    }
}

void ReadServerSettings()
{
    // Shipped defaults (defaults.ini) stand in while the user has set nothing.
    auto read = [](const QString& key, const QString& fallback) {
        return settings::GetSetting(g_sAppName, kServer, key, defaults::Get(kServer, key, fallback));
    };
    g_sDBHost = read(QStringLiteral("IP"), QStringLiteral("127.0.0.1"));
    g_sDBUser = read(QStringLiteral("ID"), QStringLiteral("vlsoft_readonly"));
    g_sDBName = read(QStringLiteral("DB명"), QStringLiteral("taxcs_vlsoft"));
    g_sDBPassword = GetProtectedSetting(g_sAppName, kServer, QStringLiteral("PWD"),
                                        defaults::Get(kServer, QStringLiteral("PWD")));
    // Seconds a statement may wait for a server that does not answer; nothing
    // sensible (or under 1) keeps the default.
    const double timeout = LeadingNumber(read(QStringLiteral("Timeout"), QString::number(cMySQL::kDefaultTimeout)));
    g_nDBTimeout = timeout >= 1 && timeout <= 3600 ? int(timeout) : cMySQL::kDefaultTimeout;
}

int ConnectAndLogin()
{
    ReadServerSettings();
    g_sLoginID.clear();
    g_bStarting = true;
    if (!InitApp()) return kExitFailed;   // ends at once, without DestroyApp
    // The login window is the only window; closing it must not end the run.
    const bool quitOnClose = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    const LoginEnd login = runSteps().Login ? runSteps().Login() : LoginEnd::Refused;
    QApplication::setQuitOnLastWindowClosed(quitOnClose);
    if (login != LoginEnd::LoggedIn) {
        DestroyApp();
        // Leaving at the login window is a chosen end, as the exit item's is.
        return login == LoginEnd::Left ? 0 : kExitFailed;
    }
    if (!runSteps().RunMainWindow) {
        DestroyApp();
        return 0;
    }
    return runSteps().RunMainWindow();
}

RunSteps& runSteps()
{
    static RunSteps steps{
        [] { return shell::RunLogin(); },
        [] { return shell::RunMainWindow(); },
    };
    return steps;
}

bool InitApp()
{
    const QString proc = QStringLiteral("InitApp");
    // 1. First run: remember where the program lives (never touched again).
    trapped(proc, [] {
        const QString cfg = QStringLiteral("Config");
        if (settings::GetSetting(g_sAppName, cfg, QStringLiteral("AppPath")).isEmpty()) {
            settings::SaveSetting(g_sAppName, cfg, QStringLiteral("AppPath"), QCoreApplication::applicationDirPath());
            settings::SaveSetting(g_sAppName, cfg, QStringLiteral("AppExeName"), programName() + QStringLiteral(".exe"));
        }
    });
    // 2. The grid-print object; its settings live under the title + "_PritSetUp".
    trapped(proc, [] {
        delete g_oFpPreview;
        g_oFpPreview = new cFpPreview();
        g_oFpPreview->SetAppName(g_sAppName);
    });
    // 3.
    g_bShadowColor = true;
    // 4. The database (one write connection; no read server, no statement log).
    bool opened = false;
    if (!trapped(proc, [&] { opened = DBInit(g_sDBHost, g_sDBUser, g_sDBPassword, g_sDBName, QString(), false); }) || !opened)
        return false;
    // 5. The ODBC data source for outside report tools; only the user's
    //    choice to install the missing driver ends start-up.
    bool goOn = true;
    trapped(proc, [&] { goOn = SetupODBCDSN(AppDsnName(), g_sDBName, AppDsnDescription(), g_sDBHost, g_sDBUser); });
    if (!goOn) return false;
    // 6. The schema must be (or become) version 6.
    bool ok = false;
    if (!trapped(proc, [&] { ok = ChkDBpatch(); }) || !ok) return false;
    // 7. The e-invoice database object; it connects on first use.
    trapped(proc, [] {
        delete g_oETaxDB;
        g_oETaxDB = new ETaxDB();
    });
    // 8. A fresh copy of the report database.
    if (!trapped(proc, [&] { ok = CreateRPTFile(); }) || !ok) return false;
    // 9. The database must carry the product's identification text.
    if (!trapped(proc, [&] { ok = CheckAppIdentity(); }) || !ok) return false;
    // 10. The business options into the login state.
    return ReadOptions();
}

void DestroyApp()
{
    const QString proc = QStringLiteral("DestroyApp");
    // 1. The report database's copy is closed and deleted.
    trapped(proc, [] { CloseRPTFile(); });
    trapped(proc, [] { DBClose(); });
    trapped(proc, [] {
        delete g_oETaxDB;   // closes its connection when one is open
        g_oETaxDB = nullptr;
    });
    trapped(proc, [] {
        delete g_oFpPreview;
        g_oFpPreview = nullptr;
    });
}

} // namespace modMain
