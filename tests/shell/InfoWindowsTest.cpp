// The about window, the text windows and the support launchers.
#include "ScriptedPresenter.h"

#include "core/AppState.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "shell/FrmSignInfo.h"
#include "shell/FrmSignQandA.h"
#include "shell/frmAbout.h"
#include "shell/frmNotices.h"
#include "shell/frmVelan119.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "LaunchRecorder.h"
#include "ShippedDefaults.h"
#include "core/ui/modGoURL.h"

using namespace shell;
using testsupport::presenter;

namespace {

using testsupport::LaunchRecorder;
using testsupport::ShippedDefaults;

// Writes a tiny shell script into the data folder, marks it executable and returns its full path,
// so that a launcher under test finds a real program there. An existing file of that name is
// overwritten.
QString executable(const QString& name)
{
    const QString path = paths::dataDir() + QLatin1Char('/') + name;
    QDir().mkpath(paths::dataDir());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    // A newly written file normally lacks the execute right; it is added to the permissions the
    // file already has.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

TEST(About, CaptionTitleAndVersionFollowTheApplication)
{
    EXPECT_EQ(AboutVersionText(1, 2, 3), QStringLiteral("버전 1.2.3"));
    // The name and version belong to the whole process, and other tests here use the name as their
    // settings key, so both are put back at the end.
    const QString savedName = g_sAppName;
    const QString savedVersion = QCoreApplication::applicationVersion();
    g_sAppName = QStringLiteral("타리계산서");
    // Set before the window is built. The leading zeros must vanish on the label: 01.02.03 is
    // shown as 1.2.3.
    QCoreApplication::setApplicationVersion(QStringLiteral("01.02.03"));
    {
        frmAbout w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("타리계산서 정보"));
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("타리계산서"));
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(), QStringLiteral("버전 1.2.3"));
        const QString notice = w.findChild<QLabel*>(QStringLiteral("lblDescription"))->text();
        EXPECT_TRUE(notice.startsWith(QStringLiteral("\n\n    \n    제품의 하자(버그)에 대해서는 무상 a/s가 가능하지만\n")));
        EXPECT_TRUE(notice.endsWith(QStringLiteral("\n\n    벨란소프트의 제품을 이용해 주셔서 감사합니다.")));
        EXPECT_FALSE(notice.contains(QStringLiteral("백업폴더"))) << "no backup feature is promised";
        EXPECT_FALSE(notice.contains(QStringLiteral("[c:\\백업]")));
    }
    g_sAppName = savedName;
    QCoreApplication::setApplicationVersion(savedVersion);
}

TEST(About, EnterAndEscapeClose)
{
    // Each key gets a window of its own, since the first key press has already closed the one
    // before.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(int(key));
        frmAbout w;
        w.show();
        QSignalSpy finished(&w, &QDialog::finished);
        QTest::keyClick(&w, key);
        // Exactly one signal: the key must not end the dialog twice.
        EXPECT_EQ(finished.count(), 1);
        EXPECT_FALSE(w.isVisible());
    }
}

TEST(About, SystemInformationRunsTheConfiguredCommandElseSaysSo)
{
    LaunchRecorder rec;
    // Two ways to have no usable command: none configured, and one whose program does not exist.
    // Both must end in the same single message.
    for (const QString& cmd : {QString(), QStringLiteral("/nonexistent/sysinfo --all")}) {
        SCOPED_TRACE(cmd.toStdString());
        // Clears the boxes of the previous pass, so that the count below is for this command
        // alone.
        presenter().reset();
        StartSysInfo(cmd);
        ASSERT_EQ(presenter().boxes().size(), 1);
        EXPECT_EQ(presenter().last().text, QStringLiteral("지금은 시스템 정보를 사용할 수 없습니다."));
        EXPECT_EQ(presenter().last().style, msg::vbOKOnly);
    }
    // The recorder spans both passes, so this covers the two failing commands together.
    EXPECT_TRUE(rec.requests.isEmpty());

    presenter().reset();
    // The space in the file name is deliberate: only the quotes in the command below keep the path
    // in one piece. The target must come out without the quotes, and --summary as the single
    // argument.
    const QString tool = executable(QStringLiteral("sysinfo tool"));
    StartSysInfo(QStringLiteral("\"%1\" --summary").arg(tool));
    EXPECT_TRUE(presenter().boxes().isEmpty());
    ASSERT_EQ(rec.requests.size(), 1);
    EXPECT_EQ(rec.requests[0].kind, launcher::Request::Program);
    EXPECT_EQ(rec.requests[0].target, tool);
    EXPECT_EQ(rec.requests[0].args, QStringList{QStringLiteral("--summary")});
}

TEST(HelpDesk, StartsTheProgramOrSaysItIsMissing)
{
    LaunchRecorder rec;
    // No file of this name has been made yet, so the missing-program message is expected.
    RunHelpDesk(paths::dataDir() + QStringLiteral("/헬프데스크"));
    ASSERT_EQ(presenter().boxes().size(), 1);
    // The program as this system names it, and the setting that names it.
    const QString text = presenter().last().text;
    // Only the first line, up to the CR LF, is compared in full; it names the complete path that
    // was tried.
    EXPECT_EQ(text.section(QStringLiteral("\r\n"), 0, 0),
              QStringLiteral("헬프데스크(") + paths::dataDir() + QStringLiteral("/헬프데스크)를 찾을 수 없습니다."));
    EXPECT_TRUE(text.contains(QStringLiteral("[외부연결] 항목 HelpDesk"))) << text.toStdString();
    EXPECT_EQ(presenter().last().style, msg::vbOKOnly);
    EXPECT_EQ(presenter().last().title, g_sAppName);
    EXPECT_TRUE(rec.requests.isEmpty());

    const QString program = executable(QStringLiteral("헬프데스크"));
    RunHelpDesk(program);
    // The presenter was not reset, so a count still at one means that the successful start added
    // no message.
    EXPECT_EQ(presenter().boxes().size(), 1);
    ASSERT_EQ(rec.requests.size(), 1);
    EXPECT_EQ(rec.requests[0].kind, launcher::Request::Program);
    EXPECT_EQ(rec.requests[0].target, program);
    EXPECT_TRUE(rec.requests[0].args.isEmpty());
}

TEST(Velan119, InstallAsksAndNoOpensNothing)
{
    ShippedDefaults shipped;
    shipped.setWebServer(QStringLiteral("http://www.example.test"));
    LaunchRecorder rec;
    frmVelan119 w;
    auto* install = w.findChild<QPushButton*>(QStringLiteral("btnInstall"));
    ASSERT_NE(install, nullptr);
    // The answer is queued before the click, because the question is asked and answered while
    // click() is still running.
    presenter().answer({msg::vbNo});
    install->click();
    ASSERT_EQ(presenter().boxes().size(), 1);
    EXPECT_EQ(presenter().last().text, QStringLiteral("'벨란119'를 설치 하시겠습니까?"));
    EXPECT_EQ(presenter().last().style, msg::vbYesNo | msg::vbQuestion);
    EXPECT_TRUE(rec.requests.isEmpty());

    presenter().answer({msg::vbYes});
    install->click();
    ASSERT_EQ(rec.requests.size(), 1);
    // The installer is an address handed to the desktop to open, not a program started directly.
    // It is made of the configured server and a fixed path.
    EXPECT_EQ(rec.requests[0].kind, launcher::Request::Desktop);
    EXPECT_EQ(rec.requests[0].target, QStringLiteral("http://www.example.test/download/velan119.exe"));

    // Without the maker's web server the answer Yes says what to set instead of doing nothing.
    shipped.setWebServer(QString());
    presenter().answer({msg::vbYes});
    install->click();
    // Still the one request from the Yes above: without a server nothing more may be opened.
    EXPECT_EQ(rec.requests.size(), 1);
    EXPECT_EQ(presenter().last().text, NotConfiguredText(QStringLiteral("벨란119 설치 파일"), QStringLiteral("WebServer")));
    EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("벨란119 설치 파일 주소가 설정되어 있지 않습니다.")));
}

TEST(Velan119, NoMoreTickWritesTheKeyAndCloses)
{
    frmVelan119 w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("벨란119"));
    // Ticking the box is enough: it stores the choice and closes the window without any button.
    w.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(settings::GetSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("NoMsg벨란119")), QStringLiteral("1"));
}

TEST(Velan119, EscapeCloses)
{
    frmVelan119 w;
    w.show();
    QApplication::setActiveWindow(&w);
    // The key goes to the control that has the focus, as a user's key press would, so Escape must
    // work from there too. Where no widget has the focus, the window itself receives it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST(QandA, KeepsTheDesignedSizeAndTheTextFollowsResizes)
{
    FrmSignQandA w;
    // The 9 is the font size; -1 for width and height keeps the designed size, as the checks below
    // show.
    w.SetFormMode(QStringLiteral("자주하는 질문(Q&A)"), QandAText(), 9, -1, -1);
    w.show();
    EXPECT_EQ(w.size(), FrmSignQandA::designedSize());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("자주하는 질문(Q&A)"));
    auto* text = w.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->font().pointSize(), 9);
    // Questions and answers are counted separately, so one without its partner fails. Both numbers
    // have to change when an entry is added to the text.
    EXPECT_EQ(text->toPlainText().count(QStringLiteral("\n  Q) ")), 23);
    EXPECT_EQ(text->toPlainText().count(QStringLiteral("\n  A) ")), 23);
    // Server settings are named where they live: the settings file, not the dialog.
    EXPECT_TRUE(text->toPlainText().contains(settings::ApplicationFile(g_sAppName) + QStringLiteral(" 의 [서버정보]")));

    auto* bottom = w.findChild<QFrame*>(QStringLiteral("pnlTop_0"));
    auto* close = w.findChild<QPushButton*>(QStringLiteral("btnClose"));
    // One size after the other on the same shown window, so the layout must follow each resize. At
    // 500 wide the text is 493 wide; its height is what remains above the bottom panel, less 9
    // pixels.
    for (const QSize s : {QSize(500, 400), QSize(820, 610)}) {
        SCOPED_TRACE(s.width());
        w.resize(s);
        EXPECT_EQ(text->width(), s.width() - 7);
        EXPECT_EQ(text->height(), s.height() - bottom->height() - 2 - 7);
        // QRect::bottom() is the last row inside the rectangle, so height - 1 means that the panel
        // touches the window's lower edge.
        EXPECT_EQ(bottom->geometry().bottom(), s.height() - 1);
        EXPECT_EQ(close->x(), s.width() - close->width() - 4);
    }

    FrmSignQandA sized;
    // An explicit size is given in units of a fifteenth of a pixel: 6000 / 15 = 400 and 4500 / 15
    // = 300.
    sized.SetFormMode(QStringLiteral("안내"), QStringLiteral("본문"), 11, 6000, 4500);
    EXPECT_EQ(sized.size(), QSize(400, 300));
}

TEST(SignInfo, GuideCarriesTheStepsAndCloses)
{
    FrmSignInfo w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("도장인쇄안내"));
    const QString text = w.findChild<QPlainTextEdit*>(QStringLiteral("txtMemo"))->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("\n   타리계산서는 공급자도장 인쇄기능을 지원합니다.\n\n    [도장인쇄방법]\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n                    - 벨란Soft 개발팀 -")));
    // The button alone must close the window; no question is scripted here.
    w.findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    EXPECT_FALSE(w.isVisible());
}

TEST(SignInfo, EnquiryLineOnlyWithASupportNumber)
{
    ShippedDefaults shipped;
    for (const QString& tel : {QString(), QStringLiteral("02-1234-5678")}) {
        SCOPED_TRACE(tel.toStdString());
        // Set before SignInfoText() is called, since the text has to reflect the number configured
        // at that moment.
        shipped.set(QStringLiteral("외부연결"), QStringLiteral("SupportTel"), tel);
        const QString text = SignInfoText();
        EXPECT_EQ(text.contains(QStringLiteral("문의:")), !tel.isEmpty());
        // Compares the whole ending, so that an empty number leaves neither the label nor an extra
        // blank line between the last sentence and the signature.
        EXPECT_TRUE(text.endsWith(QStringLiteral("연락주세요.\n\n") + (tel.isEmpty() ? QString() : QStringLiteral("                             문의:02-1234-5678\n\n"))
                                  + QStringLiteral("                    - 벨란Soft 개발팀 -")));
    }
}

TEST(Notices, BackupResultAndIntroNoMore)
{
    {
        frmMsgBackUp w;
        // The result is 3 until a button is clicked; the button whose name ends in _2 then makes
        // it 2 and closes the window.
        EXPECT_EQ(w.Result(), 3);
        w.show();
        w.findChild<QPushButton*>(QStringLiteral("cmdResult_2"))->click();
        EXPECT_EQ(w.Result(), 2);
        EXPECT_FALSE(w.isVisible());
    }
    frmIntroMsg w;
    w.show();
    w.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
    EXPECT_FALSE(w.isVisible());
    // This window stores its choice under NoMsg, a different key from the one frmVelan119 writes
    // in the same section, so the two choices stay independent.
    EXPECT_EQ(settings::GetSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("NoMsg")), QStringLiteral("1"));
}

} // namespace
