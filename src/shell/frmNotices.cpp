/*
 * Builds two fixed-size notice windows and puts each in the middle of the primary screen. The
 * first hands its answer back through m_result, set by a button before the window closes; the
 * second writes the wish not to see it again to the settings store. Both constructors fix the size
 * before centring, because the position is worked out from it.
 */
#include "shell/frmNotices.h"

#include "core/AppState.h"
#include "core/ui/Twips.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QScreen>

namespace shell {

namespace {
void centreOnScreen(QWidget* w)
{
    // With a free area of 1920 by 1040 at the origin and a window of 400 by 200, the centres
    // (959,519) and (199,99) give (760,420).
    if (const QScreen* s = QApplication::primaryScreen()) w->move(s->availableGeometry().center() - w->rect().center());
}
}

frmMsgBackUp::frmMsgBackUp(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMsgBackUp"));
    setWindowTitle(QStringLiteral("데이터 백업"));
    setFixedSize(TwipsToPx(6000), TwipsToPx(3000));
    for (int i = 0; i < 4; ++i) {
        cmdResult[i] = new QPushButton(this);
        cmdResult[i]->setObjectName(QStringLiteral("cmdResult_%1").arg(i));
        cmdResult[i]->setGeometry(TwipsToPx(150 + i * 1440), TwipsToPx(2250), TwipsToPx(1300), TwipsToPx(500));
        connect(cmdResult[i], &QPushButton::clicked, this, [this, i] {
            // Stored before close(), so a caller waiting on the window reads the answer. The close
            // box skips this and leaves 3, the same as the last button.
            m_result = i;
            close();
        });
    }
    cmdResult[1]->setDefault(true);
    centreOnScreen(this);
}

frmIntroMsg::frmIntroMsg(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmIntroMsg"));
    setWindowTitle(QStringLiteral("안내 메시지"));
    setFixedSize(TwipsToPx(6000), TwipsToPx(4500));
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(width() - TwipsToPx(1650), height() - TwipsToPx(700), TwipsToPx(1500), TwipsToPx(500));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    Check1 = new QCheckBox(QStringLiteral("더이상 보지않기"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(TwipsToPx(150), height() - TwipsToPx(650), TwipsToPx(2400), TwipsToPx(400));
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
        // Unticking writes nothing, so a stored 1 stays.
        if (!on) return;
        settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("NoMsg"), QStringLiteral("1"));
        close();
    });
    centreOnScreen(this);
}

} // namespace shell
