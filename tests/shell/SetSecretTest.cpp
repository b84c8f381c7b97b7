// The command line that puts a service password into the secret store.
#include "SecretStoreStandIn.h"

#include "core/AppState.h"
#include "core/settings/ProtectedSetting.h"
#include "platform/SecretStore.h"
#include "platform/SettingsStore.h"
#include "shell/SetSecret.h"

#include <QBuffer>
#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

struct CommandRun {
    int code = 0;
    QString err;
};

CommandRun runCommand(const QStringList& args, const QByteArray& input)
{
    // QBuffer reads through a pointer to the array and does not own it, so the constant input is
    // copied into a local that outlives the buffer.
    QByteArray in = input;
    QBuffer buffer(&in);
    buffer.open(QIODevice::ReadOnly);
    QString err;
    QTextStream stream(&err);
    CommandRun r;
    r.code = shell::SetSecretCommand(args, buffer, stream);
    stream.flush();
    r.err = err;
    return r;
}

QString stored(const QString& key)
{
    // Reads back under the spelling the caller passes, so a test can hand the command one letter
    // case and look the value up in another.
    return GetProtectedSetting(g_sAppName, QStringLiteral("Config"), key);
}

} // namespace

TEST(SetSecret, StoresAndForgetsServicePasswordsInTheSecretStoreOnly)
{
    // The name is typed in lower case, yet the value must turn up under ETaxDB_PWD. The line end,
    // CR and LF, is cut off, while the blank inside "S3cret pw" stays.
    CommandRun r = runCommand({QStringLiteral("--set-secret"), QStringLiteral("etaxdb_pwd")}, "S3cret pw\r\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(stored(QStringLiteral("ETaxDB_PWD")), QStringLiteral("S3cret pw"));
    EXPECT_FALSE(r.err.contains(QStringLiteral("S3cret")));
    r = runCommand({QStringLiteral("--set-secret"), QStringLiteral("ETaxFTP_PWD")}, "ftp-pw\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(stored(QStringLiteral("ETaxFTP_PWD")), QStringLiteral("ftp-pw"));
    // No settings file holds either of them.
    QFile ini(settings::ApplicationFile(g_sAppName));
    // A file that cannot be opened, for instance because nothing has written a setting yet, holds
    // no password either, so the checks are simply passed over.
    if (ini.open(QIODevice::ReadOnly)) {
        const QByteArray text = ini.readAll();
        EXPECT_FALSE(text.contains("S3cret"));
        EXPECT_FALSE(text.contains("ftp-pw"));
    }
    // An empty line forgets.
    EXPECT_EQ(runCommand({QStringLiteral("--set-secret"), QStringLiteral("ETaxDB_PWD")}, "\n").code, 0);
    EXPECT_EQ(stored(QStringLiteral("ETaxDB_PWD")), QString());
}

TEST(SetSecret, RefusesOtherNamesAndAStoreThatIsNotThere)
{
    for (const QStringList& args : {QStringList{QStringLiteral("--set-secret"), QStringLiteral("PWD")},
                                    QStringList{QStringLiteral("--set-secret")},
                                    QStringList{QStringLiteral("--set-secret"), QStringLiteral("eTaxPwd")}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CommandRun r = runCommand(args, "x\n");
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains(QStringLiteral("ETaxDB_PWD | ETaxFTP_PWD")));
    }
    // Checked while the store still answers: the three refused calls must have left no entry
    // behind.
    EXPECT_EQ(testsupport::secretStore().size(), 0);
    // With a valid name and no store the status is 1, which keeps this failure apart from the 2
    // for wrong arguments.
    testsupport::secretStore().setAvailable(false);
    const CommandRun r = runCommand({QStringLiteral("--set-secret"), QStringLiteral("ETaxDB_PWD")}, "x\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.trimmed(), NoSecretStoreText());
}
