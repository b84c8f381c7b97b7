/*
 * Shows a dialog that presents a remote support tool, with two links to its information page and a
 * button for its download, and separately starts the help desk program. Clicks on the links arrive
 * through eventFilter and those on the button through btnInstall_Click; both end in OpenWebPage.
 * RunHelpDesk stands apart from the dialog and shares no state with it.
 */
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
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace shell {

frmVelan119::frmVelan119(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("frmVelan119"));
    setWindowIcon(QApplication::windowIcon());
    setWindowTitle(QStringLiteral("벨란119"));

    // The window is as tall as its content: the description, the two links
    // and the bottom panel, laid out one under the other.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setWordWrap(true);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With word wrap on, the label's height depends on its width, so fixing the width lets the
    // layout settle how tall the window becomes.
    Image1->setFixedWidth(TwipsToPx(8400));
    Image1->setMargin(TwipsToPx(300));
    Image1->setText(QStringLiteral("<p style='font-size:14pt'><b>벨란119</b></p>"
                                   "<p>프로그램 사용 중 문제가 생기면 원격으로 상담원이 직접 도와드리는 "
                                   "벨란Soft의 원격 A/S 도구입니다.</p>"));
    outer->addWidget(Image1);

    auto* links = new QHBoxLayout;
    links->setContentsMargins(TwipsToPx(300), 0, TwipsToPx(300), TwipsToPx(300));
    links->setSpacing(TwipsToPx(450));
    const auto makeLink = [this, links](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setCursor(Qt::WhatsThisCursor);
        l->setStyleSheet(QStringLiteral("color: #0000C0; text-decoration: underline;"));
        // A QLabel has no clicked signal, so the dialog watches the label's events; without this
        // line eventFilter would not see the clicks.
        l->installEventFilter(this);
        links->addWidget(l);
        return l;
    };
    Picture1 = makeLink("Picture1", QStringLiteral("벨란119 이란?"));
    Picture2 = makeLink("Picture2", QStringLiteral("이용 방법 보기"));
    links->addStretch(1);
    outer->addLayout(links);

    pnlTop_0 = new QFrame(this);
    pnlTop_0->setObjectName(QStringLiteral("pnlTop_0"));
    pnlTop_0->setFrameShape(QFrame::Panel);
    pnlTop_0->setFrameShadow(QFrame::Raised);
    auto* bottom = new QHBoxLayout(pnlTop_0);
    bottom->setContentsMargins(TwipsToPx(150), TwipsToPx(150), TwipsToPx(150), TwipsToPx(150));
    outer->addWidget(pnlTop_0);

    btnInstall = new QPushButton(QStringLiteral("벨란119 지금 설치하기"), pnlTop_0);
    btnInstall->setObjectName(QStringLiteral("btnInstall"));
    QFont bf = btnInstall->font();
    bf.setBold(true);
    btnInstall->setFont(bf);
    btnInstall->setStyleSheet(QStringLiteral("background-color: #FFF3B0;"));
    btnInstall->setMinimumSize(TwipsToPx(3000), TwipsToPx(540));
    connect(btnInstall, &QPushButton::clicked, this, [this] { btnInstall_Click(); });
    bottom->addWidget(btnInstall);

    Check1 = new QCheckBox(QStringLiteral("더이상 보지않기"), pnlTop_0);
    Check1->setObjectName(QStringLiteral("Check1"));
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) return;
        // The value name differs from the one frmIntroMsg writes, which keeps the two notices'
        // marks apart. Unticking returns before this line and leaves a stored 1 in place.
        settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("NoMsg벨란119"), QStringLiteral("1"));
        close();
    });
    bottom->addSpacing(TwipsToPx(150));
    bottom->addWidget(Check1);
    bottom->addStretch(1);

    btnClose = new QPushButton(QStringLiteral("닫 기(&C)"), pnlTop_0);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Keeps Enter from choosing this button by default; btnInstall keeps the auto-default it gets
    // from sitting in a dialog.
    btnClose->setAutoDefault(false);
    btnClose->setMinimumSize(TwipsToPx(1500), TwipsToPx(540));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    bottom->addWidget(btnClose);

    // The layout has not run before the first show, so without this rect() would still have a
    // default size and the window would land off centre.
    adjustSize();
    if (const QScreen* s = QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

bool frmVelan119::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested before the cast, since only a mouse event carries a button. Either
    // link acts when the left button is released, and both open the same page.
    if ((watched == Picture1 || watched == Picture2) && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        OpenWebPage(site::Velan119InfoUrl(), QStringLiteral("벨란119 안내 페이지"));
        // Answering true ends the event here; whatever is not handled goes on to the base class.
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
    // Reached unless the answer was No. The dialog stays open afterwards.
    OpenWebPage(site::Velan119DownloadUrl(), QStringLiteral("벨란119 설치 파일"));
}

// Takes the program from the site settings; the overload below lets a caller name another.
void RunHelpDesk() { RunHelpDesk(site::HelpDeskProgram()); }

void RunHelpDesk(const QString& program)
{
    // An empty result from FindProgram skips the start. A program not found and one that did not
    // start both lead to the same message.
    if (!launcher::FindProgram(program).isEmpty() && launcher::StartProgram(program)) return;
    msg::showBox(ProgramNotFoundText(QStringLiteral("헬프데스크"), program, QStringLiteral("HelpDesk")), QString(),
                 msg::vbOKOnly);
}

} // namespace shell
