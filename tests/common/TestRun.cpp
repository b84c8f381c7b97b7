#include "TestRun.h"

#include "ScriptedPresenter.h"
#include "SecretStoreStandIn.h"

#include "core/AppState.h"
#include "core/text/Today.h"
#include "platform/Paths.h"
#include "shell/VersionInfo.h"

#include <QDir>
#include <QFont>
#include <QTemporaryDir>
#include <QtPlugin>
#include <gtest/gtest.h>

// The input method of every test binary: a stand-in of the desktop's.
Q_IMPORT_PLUGIN(InputMethodStandInPlugin)

namespace {
class ResetPerTest : public ::testing::EmptyTestEventListener {
public:
    explicit ResetPerTest(QString root) : m_root(std::move(root)) {}
    void OnTestStart(const ::testing::TestInfo&) override
    {
        testsupport::presenter().reset();
        // A test that fixed "today" must not leak it into the next one.
        setTodayForTests(QDate());
        testsupport::secretStore().clear();
        // Each test starts with empty config and data folders.
        QDir(m_root).removeRecursively();
        QDir().mkpath(m_root);
        paths::setRootOverride(m_root);
    }
private:
    QString m_root;
};
}

namespace testsupport {

secrets::MemorySecretStore& secretStore()
{
    static secrets::MemorySecretStore s;
    return s;
}

int RunTests(int& argc, char** argv, const MakeApplication& makeApp, bool inputMethodStandIn)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The stand-in of the desktop's input method (InputMethodStandIn.h), never the desktop's own.
    if (inputMethodStandIn) qputenv("QT_IM_MODULE", "teststandin");
    ::testing::InitGoogleTest(&argc, argv);
    const std::unique_ptr<QApplication> app = makeApp(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("NanumBarunGothic"), 9));
    QTemporaryDir tmp;
    const QString root = tmp.path() + QStringLiteral("/home");
    paths::setRootOverride(root);
    // The version information the program's start puts into the application.
    shell::ApplyVersionInfo();
    g_sAppName = QStringLiteral("세금계산서");
    msg::setPresenter(&testsupport::presenter());
    // No test touches the desktop's keyring.
    secrets::setStore(&testsupport::secretStore());
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetPerTest(root));
    return RUN_ALL_TESTS();
}

} // namespace testsupport
