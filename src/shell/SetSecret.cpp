/*
 * Stores one named password from the command line without opening a window. RunSetSecret prepares
 * the application object, the message presenter, standard input and the echo state;
 * SetSecretCommand does the work on whatever device and stream it is given, so it needs no
 * terminal itself. The name is checked before any input is read, and the store is asked only once
 * the line is in.
 */
#include "shell/SetSecret.h"
#include "core/AppState.h"
#include "core/settings/ProtectedSetting.h"
#include "core/ui/MsgBox.h"
#include "platform/SecretStore.h"
#include "shell/modMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace shell {
namespace {

const QString kConfig = QStringLiteral("Config");

// Without windows the boxes of the settings layer are written to standard error.
class StreamPresenter : public msg::Presenter {
public:
    explicit StreamPresenter(QTextStream& err) : m_err(err) {}
    int showBox(const msg::BoxRequest& req) override
    {
        m_err << req.text << Qt::endl;
        // No user can press a button here, so the style's default answer is returned at once.
        return msg::defaultAnswer(req.style);
    }
    void showFloat(const msg::FloatRequest& req) override { m_err << req.text << Qt::endl; }
    std::optional<QString> prompt(const msg::PromptRequest&) override { return std::nullopt; }

private:
    QTextStream& m_err;
};

// Terminal echo off while the password is typed, restored afterwards.
class NoEcho {
public:
    NoEcho()
    {
        // Piped input has no echo to switch off; m_active then stays false and the destructor
        // leaves the terminal settings alone.
        if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &m_saved) != 0) return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        m_active = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~NoEcho()
    {
        if (m_active) tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    }
    bool active() const { return m_active; }

private:
    termios m_saved{};
    bool m_active = false;
};

} // namespace

QStringList SettableSecrets()
{
    return {QStringLiteral("ETaxDB_PWD"), QStringLiteral("ETaxFTP_PWD"), QStringLiteral("EMailDB_PWD"),
            QStringLiteral("EMailSMTP_PWD"), QStringLiteral("Board_PWD")};
}

int SetSecretCommand(const QStringList& args, QIODevice& input, QTextStream& err)
{
    QString name;
    if (args.size() == 2 && args.at(0) == QLatin1String("--set-secret")) {
        // Matching ignores letter case but takes the list's spelling: "board_pwd" is saved as
        // "Board_PWD", so one secret has one key.
        for (const QString& s : SettableSecrets())
            if (s.compare(args.at(1), Qt::CaseInsensitive) == 0) name = s;
    }
    if (name.isEmpty()) {
        err << "사용법: tradedocs --set-secret " << SettableSecrets().join(QStringLiteral(" | ")) << Qt::endl;
        return 2;
    }
    // One line, without its line end; an empty one forgets the secret.
    QByteArray line = input.readLine();
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    // An input of "abc\r\n" has become "abc" by now; blanks around the password are kept as part
    // of it.
    const QString value = QString::fromUtf8(line);
    // The name is passed to SaveProtectedSetting below, so an empty one is filled in first; a name
    // already set is kept.
    if (g_sAppName.isEmpty()) g_sAppName = QString::fromUtf8(modMain::kAppTitle);
    if (!secrets::store().available()) {
        err << NoSecretStoreText() << Qt::endl;
        return 1;
    }
    if (!SaveProtectedSetting(g_sAppName, kConfig, name, value)) {
        err << name << ": 저장하지 못했습니다." << Qt::endl;
        return 1;
    }
    err << name << (value.isEmpty() ? ": 삭제되었습니다." : ": 저장되었습니다.") << Qt::endl;
    return 0;
}

int RunSetSecret(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    StreamPresenter presenter(err);
    msg::setPresenter(&presenter);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) return 1;
    int code = 0;
    {
        const bool known = args.size() == 2 && SettableSecrets().contains(args.at(1), Qt::CaseInsensitive);
        // Asked only on a terminal and for a known name, so piped input and usage errors get no
        // prompt.
        if (known && isatty(STDIN_FILENO)) err << args.at(1) << " 암호: " << Qt::flush;
        NoEcho noEcho;
        code = SetSecretCommand(args, in, err);
        // The Enter that ended the password was not echoed, so the line break is written here.
        if (noEcho.active()) err << Qt::endl;
    }
    msg::setPresenter(nullptr);
    return code;
}

} // namespace shell
