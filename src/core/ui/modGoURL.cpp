#include "core/ui/modGoURL.h"

#include "core/ui/MsgBox.h"
#include "platform/AppDefaults.h"
#include "platform/Launcher.h"


void GoURL(const QString& url, const QString& question, bool noAsk)
{
    if (!noAsk) {
        const int answer = msg::showBox(question, QString(), msg::vbQuestion | msg::vbYesNo | msg::vbDefaultButton1);
        if (answer == msg::vbNo) return;
    }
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
    return defaults::Get(QStringLiteral("외부연결"), QStringLiteral("RemoteSupport"), QString()).trimmed();
}

void RunRemoteSupport()
{
    GoURL(RemoteSupportUrl(), QStringLiteral("원격지원서비스를 실행하시겠습니까?"), false);
}
