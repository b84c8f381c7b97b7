/*
 * Opens web addresses through the desktop launcher, after a question where one is wanted. GoURL
 * and RunRemoteSupport share askToGo. Pages whose address is a setting go through
 * OpenConfiguredPage, which explains in a message what to fill in when the address is empty. The
 * two text builders name the same settings section that RemoteSupportUrl reads.
 */
#include "core/ui/modGoURL.h"

#include "core/ui/MsgBox.h"
#include "platform/AppDefaults.h"
#include "platform/Launcher.h"


namespace {
const QString kSiteSection = QStringLiteral("외부연결");

// The question of GoURL: Yes (the default) goes on.
bool askToGo(const QString& question)
{
    // Any answer other than No goes on.
    return msg::showBox(question, QString(), msg::vbQuestion | msg::vbYesNo | msg::vbDefaultButton1) != msg::vbNo;
}
} // namespace

void GoURL(const QString& url, const QString& question, bool noAsk)
{
    if (!noAsk && !askToGo(question)) return;
    OpenURLInBrowser(url);
}

void OpenURLInBrowser(const QString& url)
{
    // The desktop's handler for web addresses is the user's browser; it opens
    // the page in a window of its own.
    launcher::OpenWithDesktop(url);
}

QString RemoteSupportUrl()
{
    // Trimming makes a setting of spaces alone equal to one that is not set.
    return defaults::Get(kSiteSection, QStringLiteral("RemoteSupport"), QString()).trimmed();
}

void RunRemoteSupport()
{
    if (!askToGo(QStringLiteral("원격지원서비스를 실행하시겠습니까?"))) return;
    // The key is repeated here for the message and must match the one RemoteSupportUrl reads, or
    // the user would be told to fill the wrong entry.
    OpenConfiguredPage(RemoteSupportUrl(), QStringLiteral("원격지원 서비스"), QStringLiteral("RemoteSupport"));
}

QString NotConfiguredText(const QString& what, const QString& settingKey)
{
    return what + QStringLiteral(" 주소가 설정되어 있지 않습니다.\r\n\r\n설정 파일 ") + defaults::FilePath()
        + QStringLiteral("의 [") + kSiteSection + QStringLiteral("] 항목 ") + settingKey
        + QStringLiteral("에 주소를 입력하세요.");
}

QString ProgramNotFoundText(const QString& what, const QString& program, const QString& settingKey)
{
    return what + QLatin1Char('(') + program + QStringLiteral(")를 찾을 수 없습니다.\r\n\r\n설정 파일 ")
        + defaults::FilePath() + QStringLiteral("의 [") + kSiteSection + QStringLiteral("] 항목 ") + settingKey
        + QStringLiteral("에 프로그램을 지정하세요.");
}

bool OpenConfiguredPage(const QString& url, const QString& what, const QString& settingKey)
{
    if (url.trimmed().isEmpty()) {
        ShowInfoMsg(NotConfiguredText(what, settingKey));
        return false;
    }
    OpenURLInBrowser(url);
    // True means handed over: OpenURLInBrowser returns no result, so this does not tell whether
    // the page opened.
    return true;
}
