#include "shell/frmVelan119.h"

#include "core/AppState.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/modGoURL.h"
#include "platform/Launcher.h"
#include "platform/SettingsStore.h"
#include "shell/SiteSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace shell {

frmVelan119::frmVelan119(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("frmVelan119"));
    setWindowIcon(QApplication::windowIcon());
    setWindowTitle(QStringLiteral("벨란119"));
    setFixedSize(TwipsToPx(8400), TwipsToPx(6300));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setWordWrap(true);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setText(QStringLiteral("<b>벨란119</b><br><br>프로그램 사용 중 문제가 생기면 원격으로 "
                                   "상담원이 직접 도와드리는 벨란Soft의 원격 A/S 도구입니다."));
    Image1->setGeometry(0, 0, width(), height() - TwipsToPx(1500));

    const auto makeLink = [this](const char* name, const QString& text, int x) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setCursor(Qt::WhatsThisCursor);
        l->setStyleSheet(QStringLiteral("color: #0000C0; text-decoration: underline;"));
        l->setGeometry(x, height() - TwipsToPx(1500), TwipsToPx(3000), TwipsToPx(450));
        l->installEventFilter(this);
        return l;
    };
    Picture1 = makeLink("Picture1", QStringLiteral("벨란119 이란?"), TwipsToPx(300));
    Picture2 = makeLink("Picture2", QStringLiteral("이용 방법 보기"), TwipsToPx(3600));

    pnlTop_0 = new QFrame(this);
    pnlTop_0->setObjectName(QStringLiteral("pnlTop_0"));
    pnlTop_0->setFrameShape(QFrame::Panel);
    pnlTop_0->setFrameShadow(QFrame::Raised);
    pnlTop_0->setGeometry(0, height() - TwipsToPx(900), width(), TwipsToPx(900));

    btnInstall = new QPushButton(QStringLiteral("벨란119 지금 설치하기"), pnlTop_0);
    btnInstall->setObjectName(QStringLiteral("btnInstall"));
    QFont bf = btnInstall->font();
    bf.setBold(true);
    btnInstall->setFont(bf);
    btnInstall->setStyleSheet(QStringLiteral("background-color: #FFF3B0;"));
    btnInstall->setGeometry(TwipsToPx(150), TwipsToPx(180), TwipsToPx(3000), TwipsToPx(540));
    connect(btnInstall, &QPushButton::clicked, this, [this] { btnInstall_Click(); });

    Check1 = new QCheckBox(QStringLiteral("더이상 보지않기"), pnlTop_0);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(TwipsToPx(3450), TwipsToPx(240), TwipsToPx(2400), TwipsToPx(420));
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) return;
        settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("NoMsg벨란119"), QStringLiteral("1"));
        close();
    });

    btnClose = new QPushButton(QStringLiteral("닫 기(&C)"), pnlTop_0);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    btnClose->setGeometry(width() - TwipsToPx(1650), TwipsToPx(180), TwipsToPx(1500), TwipsToPx(540));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

    if (const QScreen* s = QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

bool frmVelan119::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Picture1 || watched == Picture2) && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        OpenWebPage(site::Velan119InfoUrl(), QStringLiteral("벨란119 안내 페이지"));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmVelan119::OpenWebPage(const QString& url, const QString& what)
{
    // Both pages live on the maker's web server.
    OpenConfiguredPage(url, what, QStringLiteral("WebServer"));
}

void frmVelan119::btnInstall_Click()
{
    // The download opens in the user's browser; the program itself neither
    // downloads nor runs it.
    if (msg::showBox(QStringLiteral("'벨란119'를 설치 하시겠습니까?"), QString(), msg::vbYesNo | msg::vbQuestion) == msg::vbNo)
        return;
    OpenWebPage(site::Velan119DownloadUrl(), QStringLiteral("벨란119 설치 파일"));
}

void RunHelpDesk() { RunHelpDesk(site::HelpDeskProgram()); }

void RunHelpDesk(const QString& program)
{
    if (!launcher::FindProgram(program).isEmpty() && launcher::StartProgram(program)) return;
    msg::showBox(QStringLiteral("헬프데스크(헬프데스크.exe)를 찾을 수 없습니다."), QString(), msg::vbOKOnly);
}

} // namespace shell
