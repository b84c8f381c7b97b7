// Web pages, the desktop's handler and the picture and colour dialogs.
#include "ScriptedPresenter.h"

#include "core/ui/modCMDialog.h"
#include "core/ui/modGoURL.h"
#include "core/ui/modSystem.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"

#include <QDir>
#include <gtest/gtest.h>

#include "LaunchRecorder.h"

using testsupport::presenter;

namespace {

using testsupport::LaunchRecorder;

TEST(GoURL, AsksThenOpensWithTheDesktop)
{
    LaunchRecorder rec;
    presenter().answer({msg::vbYes});
    GoURL(QStringLiteral("https://example.org/a"), QStringLiteral("열까요?"));
    // Stops the test before last() is read from an empty list.
    ASSERT_EQ(presenter().boxes().size(), 1);
    EXPECT_EQ(presenter().last().text, QStringLiteral("열까요?"));
    EXPECT_EQ(presenter().last().style, msg::vbQuestion | msg::vbYesNo);
    EXPECT_EQ(presenter().last().title, QStringLiteral("세금계산서"));
    ASSERT_EQ(rec.requests.size(), 1);
    EXPECT_EQ(rec.requests[0].kind, launcher::Request::Desktop);
    EXPECT_EQ(rec.requests[0].target, QStringLiteral("https://example.org/a"));
}

TEST(GoURL, NoOpensNothingAndTheFlagSkipsTheQuestion)
{
    LaunchRecorder rec;
    presenter().answer({msg::vbNo});
    GoURL(QStringLiteral("https://example.org/a"), QStringLiteral("열까요?"));
    EXPECT_TRUE(rec.requests.isEmpty());

    // With the flag set the question text may be empty and no answer is scripted.
    GoURL(QStringLiteral("https://example.org/b"), QString(), true);
    // Still the one box of the refused call above, so the second call showed none.
    EXPECT_EQ(presenter().boxes().size(), 1);
    // The refused call left no request, so the only one recorded belongs to the second address.
    ASSERT_EQ(rec.requests.size(), 1);
    EXPECT_EQ(rec.requests[0].target, QStringLiteral("https://example.org/b"));
}

TEST(GoURL, RemoteSupportAsksItsQuestionAndNoOpensNothing)
{
    LaunchRecorder rec;
    presenter().answer({msg::vbNo});
    RunRemoteSupport();
    ASSERT_EQ(presenter().boxes().size(), 1);
    EXPECT_EQ(presenter().last().text, QStringLiteral("원격지원서비스를 실행하시겠습니까?"));
    // Yes is the default button, though the scripted answer is No: the default does not override
    // what the user picks.
    EXPECT_EQ(msg::defaultAnswer(presenter().last().style), msg::vbYes);
    EXPECT_TRUE(rec.requests.isEmpty());
}

TEST(ShellOpen, HandsThePathToTheDesktop)
{
    LaunchRecorder rec;
    ShellOpen(nullptr, QStringLiteral("/tmp/설명서.pdf"));
    ASSERT_EQ(rec.requests.size(), 1);
    EXPECT_EQ(rec.requests[0].kind, launcher::Request::Desktop);
    // The path arrives as given, Korean letters included, and is not turned into a file URL.
    EXPECT_EQ(rec.requests[0].target, QStringLiteral("/tmp/설명서.pdf"));
}

// Answers the dialogs from a script and records where they started.
class ScriptedDialog : public CommonDialog {
public:
    // Gives the same answer on every call until nextFile is changed, and overwrites what the
    // previous call recorded.
    std::optional<QString> ShowOpen(const QString& title, const QString& initDir, const QString& fileName,
                                    const QString& filter) override
    {
        lastTitle = title;
        lastInitDir = initDir;
        lastFileName = fileName;
        lastFilter = filter;
        return nextFile;
    }
    std::optional<long> ShowColor(const QString& title, long initial) override
    {
        lastTitle = title;
        lastColor = initial;
        return nextColor;
    }
    // Left unset, both answers mean that the user cancelled.
    std::optional<QString> nextFile;
    std::optional<long> nextColor;
    QString lastTitle, lastInitDir, lastFileName, lastFilter;
    long lastColor = 0;
};

// The remembered folder outlives a single dialog object, so it is cleared before each test, to
// start from the program's folder, and after it, so that no later test inherits it.
class PictureFolder : public ::testing::Test {
protected:
    void SetUp() override { SetRememberedPictureFolder(QString()); }
    void TearDown() override { SetRememberedPictureFolder(QString()); }
};

TEST_F(PictureFolder, StartsInTheProgramFolderThenRemembersTheLastChoice)
{
    const QString pics = paths::dataDir() + QStringLiteral("/사진");
    // The folder must really exist, because a missing one is not used as a starting place. The
    // picture file itself is never created; its path is returned all the same.
    ASSERT_TRUE(QDir().mkpath(pics));
    ScriptedDialog dlg;
    dlg.nextFile = pics + QStringLiteral("/도장.gif");
    EXPECT_EQ(SelectPictureFile(dlg, QStringLiteral("도장 이미지(그림) 선택"), QString()), pics + QStringLiteral("/도장.gif"));
    EXPECT_EQ(dlg.lastInitDir, ProgramFolder());
    // No filter was passed, so the default one applies.
    EXPECT_EQ(dlg.lastFilter, kDefaultPictureFilter);
    EXPECT_EQ(dlg.lastTitle, QStringLiteral("도장 이미지(그림) 선택"));

    // Another window's dialog starts where the last picture was chosen.
    ScriptedDialog other;
    other.nextFile = std::nullopt;
    // A cancelled dialog comes back as an empty text, not as the file name suggested.
    EXPECT_EQ(SelectPictureFile(other, QStringLiteral("상품 이미지(그림) 선택"), QStringLiteral("a.gif"),
                                QStringLiteral("Pictures (*.gif)|*.gif")),
              QString());
    // The folder part of the path chosen in the first dialog, although this is a different dialog
    // object.
    EXPECT_EQ(other.lastInitDir, pics);
    EXPECT_EQ(other.lastFilter, QStringLiteral("Pictures (*.gif)|*.gif"));
    EXPECT_EQ(other.lastFileName, QStringLiteral("a.gif"));
    // Cancelling left the remembered folder as it was.
    EXPECT_EQ(RememberedPictureFolder(), pics);

    // A removed folder sends the dialog back to the program's folder.
    ASSERT_TRUE(QDir(pics).removeRecursively());
    // This call is cancelled too, so pics is still the last choice; only its absence from the disk
    // changes the starting folder.
    SelectPictureFile(other, QString(), QString());
    EXPECT_EQ(other.lastInitDir, ProgramFolder());
}

TEST(SelectColor, AnswersTheColourOrMinusOne)
{
    ScriptedDialog dlg;
    dlg.nextColor = 0x00FF8000;
    EXPECT_EQ(SelectColor(dlg, QStringLiteral("배경색상 선택"), 15856113), 0x00FF8000);
    EXPECT_EQ(dlg.lastColor, 15856113);
    dlg.nextColor = std::nullopt;
    // Cancelling gives -1 and not the initial colour. Since 0 is a colour itself (black), it could
    // not serve as the sign for no choice.
    EXPECT_EQ(SelectColor(dlg, QStringLiteral("배경색상 선택"), 0), -1);
}

TEST(CommonDialogFilter, BecomesTheFileDialogsForm)
{
    EXPECT_EQ(ToQtFilter(kDefaultPictureFilter), QStringLiteral("Pictures (*.bmp *.jpg *.gif *.png)"));
    // The text is read in pairs of label and pattern. "Pictures (*.gif)" already names its pattern
    // and does not get it twice, "All" gets " (*.*)" added, and ";;" joins the two.
    EXPECT_EQ(ToQtFilter(QStringLiteral("Pictures (*.gif)|*.gif|All|*.*")), QStringLiteral("Pictures (*.gif);;All (*.*)"));
}

} // namespace
