// The phone-list hand-off: the list's bytes and the duplicate answers on a
// grid alone, the program search and the recorded start.
#include "LaunchRecorder.h"
#include "ScriptedPresenter.h"

#include "core/AppError.h"
#include "core/text/Cp949.h"
#include "core/ui/MsgBox.h"
#include "grid/Spread.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "tools/modSMSLink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::presenter;

namespace {

// Drives the phone-list hand-off at two levels. The first tests call CreateTelListFile on a
// hand-filled grid and compare the written file byte for byte; the later ones call
// TransFromSpread, which looks for the outside program, has the list written and requests the
// start. Scripted answers go in before a call, while its messages, its start requests and the file
// are read after it. The presenter and the launch recorder accumulate, so counts hold only from
// the last reset or the start of the test.
QString u(const char* s) { return QString::fromUtf8(s); }

// Texts for grid columns 1 to 3, matching the 1, 2, 3 the tests pass as the tick, name and number
// columns. A tick of "1" selects the row; "" and "0" both leave it out.
struct Row {
    const char* tick;
    const char* name;
    const char* numbers;
};

// Rows count from 1, so r is raised before its first use. Every call sets the row count and
// overwrites all three columns, which lets one grid serve several cases in a loop.
void fill(Spread& sp, std::initializer_list<Row> rows)
{
    sp.setMaxCols(4);
    sp.setMaxRows(int(rows.size()));
    int r = 0;
    for (const Row& row : rows) {
        ++r;
        sp.setText(1, r, u(row.tick));
        sp.setText(2, r, u(row.name));
        sp.setText(3, r, u(row.numbers));
    }
}

// A missing file and an empty one both give an empty array, so tests check QFile::exists
// separately where the difference matters.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each line ends in CR LF, the last one included, and is encoded on its own. No arguments give an
// empty array.
QByteArray lines(std::initializer_list<const char*> ls)
{
    QByteArray b;
    for (const char* l : ls) b += cp949::encode(u(l)) + "\r\n";
    return b;
}

// Compared whole with the message shown, so the line breaks and the doubled blanks count too.
const QString kDupQuestion = u("\r\n선택한 고객중에 핸드폰 번호가 중복 되어 있는 고객이 있습니다.  \r\n\r\n  - 중복 제거 하시겠으면 [예]\r\n\r\n"
                               "  - 중복 전송 하시겠으면 [아니요]\r\n\r\n  - 전송 취소 하시겠으면 [취소]\r\n\r\n를 선택 하세요.\r\n");

class SmsLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        list = dir.path() + u("/ExternTelNo.txt");
    }
    QTemporaryDir dir;
    QString list;
    Spread sp;
};

} // namespace

TEST_F(SmsLinkTest, TheListHoldsTickedRowsNumberByNumberInCp949)
{
    // One grid and the bytes it must produce. In the first case the name "(주)가;나:다,라" becomes
    // "(주)가나다라", as a comma left in it would read as the separator before the number; its three
    // numbers give three lines, trimmed of blanks.
    struct Case {
        const char* what;
        std::initializer_list<Row> rows;
        QByteArray expected;
    };
    const Case cases[] = {
        {"names lose ; : , and every number gets its line in column order",
         {{"1", "(주)가;나:다,라", "010-1111-2222, 02-333-4444 ,031-555-6666"}, {"", "빠진곳", "010-9999-9999"}, {"0", "영", "011-0"}},
         lines({"(주)가나다라,010-1111-2222", "(주)가나다라,02-333-4444", "(주)가나다라,031-555-6666"})},
        {"a ticked row without a number writes nothing; CP949 only characters stay whole",
         {{"1", "번호없음", ""}, {"1", "똠방각하", "016-123-4567"}},
         lines({"똠방각하,016-123-4567"})},
        {"no ticked row with a number still makes an empty list", {{"1", "가", ""}}, QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill(sp, c.rows);
        EXPECT_TRUE(modSMSLink::CreateTelListFile(sp, list, 1, 2, 3));
        // Tells an empty list from none: the last case expects no bytes, which a missing file
        // would satisfy as well.
        EXPECT_TRUE(QFile::exists(list));
        EXPECT_EQ(readAll(list), c.expected);
    }
    // Checked once after the loop, so a question or error box in any of the cases fails here.
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(SmsLinkTest, TheDuplicateQuestionAnswersDecideTheRest)
{
    struct Case {
        const char* what;
        int answer;
        bool result;
        bool fileLeft;
        QByteArray expected;
    };
    const Case cases[] = {
        {"Yes drops this and every later duplicate without asking again", msg::vbYes, true, true,
         lines({"가,010-1", "나,02-2", "라,031-3"})},
        {"No writes this and every later number", msg::vbNo, true, true,
         lines({"가,010-1", "나,02-2", "다,010-1", "라,02-2", "라,031-3", "마,010-1"})},
        {"Cancel leaves no list at all", msg::vbCancel, false, false, QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presenter().reset();
        // The third row repeats 010-1 with blanks around it, so numbers must be trimmed before
        // they are compared. The fourth holds one repeat and one new number: Yes drops its 02-2
        // but keeps 031-3, giving three lines, where No gives all six.
        fill(sp, {{"1", "가", "010-1"}, {"1", "나", "02-2"}, {"1", "다", " 010-1 "}, {"1", "라", "02-2,031-3"}, {"1", "마", "010-1"}});
        QFile::remove(list);
        // An earlier list lies at the path, so Yes and No must replace its content and Cancel must
        // remove it, not merely write nothing.
        QFile old(list);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an earlier list\r\n");
        old.close();
        presenter().answer({c.answer});
        EXPECT_EQ(modSMSLink::CreateTelListFile(sp, list, 1, 2, 3), c.result);
        // Three numbers repeat earlier ones, yet one answer is scripted and one box expected: the
        // first answer holds for the rest of the list.
        ASSERT_EQ(presenter().count(), 1);
        EXPECT_EQ(presenter().last().text, kDupQuestion);
        EXPECT_EQ(presenter().last().style, msg::vbQuestion | msg::vbYesNoCancel);
        EXPECT_EQ(QFile::exists(list), c.fileLeft);
        if (c.fileLeft) EXPECT_EQ(readAll(list), c.expected);
    }
}

namespace {

// Adds two separate folders, one for outside programs that a setting can name and one standing in
// as our own program folder. Both start without a program, so each test decides where one is
// found.
class SmsStartTest : public SmsLinkTest {
protected:
    void SetUp() override
    {
        SmsLinkTest::SetUp();
        programs = dir.path() + u("/벨란SMS");
        own = dir.path() + u("/program");
        QDir().mkpath(programs);
        QDir().mkpath(own);
        paths::setProgramDirOverride(own);
    }
    // The override outlives the fixture object, so it is cleared here to keep later tests from
    // seeing a deleted temporary folder.
    void TearDown() override { paths::setProgramDirOverride(QString()); }
    // Returns void because ASSERT_TRUE needs it; a failed assertion leaves only this helper, not
    // the calling test.
    static void makeProgram(const QString& folder, const char* file)
    {
        QFile f(folder + QLatin1Char('/') + u(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    void pointSettingAt(int index, const QString& folder)
    {
        settings::SaveSetting(modSMSLink::ProgramSettingsApp(index), u("환경설정"), u("AppPath"), folder);
    }
    QString programs, own;
    testsupport::LaunchRecorder launches;
};

} // namespace

TEST_F(SmsStartTest, TheProgramStartsInItsFolderWithTheListOrZero)
{
    makeProgram(programs, "DAREV.exe");
    // The setting ends in a slash, while the expected target has a single one and the working
    // folder none.
    pointSettingAt(0, programs + u("/"));
    fill(sp, {{"1", "가", "010-1"}});
    EXPECT_TRUE(modSMSLink::TransFromSpread(sp, 1, 2, 3, 0));
    ASSERT_EQ(launches.requests.size(), 1);
    // Read r only before the next TransFromSpread: another request appended to the list may move
    // its elements and leave the reference dangling.
    const launcher::Request& r = launches.requests.at(0);
    EXPECT_EQ(r.kind, launcher::Request::Program);
    EXPECT_EQ(r.target, programs + u("/DAREV.exe"));
    EXPECT_EQ(r.args, QStringList{programs + u("/ExternTelNo.txt")});
    EXPECT_EQ(r.workingDir, programs);
    EXPECT_EQ(readAll(programs + u("/ExternTelNo.txt")), lines({"가,010-1"}));

    // Cancel at the duplicate question: no list, the program still starts with "0".
    fill(sp, {{"1", "가", "010-1"}, {"1", "나", "010-1"}});
    presenter().answer({msg::vbCancel});
    EXPECT_TRUE(modSMSLink::TransFromSpread(sp, 1, 2, 3, 0));
    ASSERT_EQ(launches.requests.size(), 2);
    EXPECT_EQ(launches.requests.at(1).args, QStringList{u("0")});
    EXPECT_FALSE(QFile::exists(programs + u("/ExternTelNo.txt")));

    // A list that cannot be written: the box naming CreateTelListFile, then "0".
    presenter().reset();
    // Makes the list's own path a folder with a subfolder in it, so it can neither be opened for
    // writing nor removed as a file.
    QDir().mkpath(programs + u("/ExternTelNo.txt/blocked"));
    fill(sp, {{"1", "가", "010-1"}});
    EXPECT_TRUE(modSMSLink::TransFromSpread(sp, 1, 2, 3, 0));
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_TRUE(presenter().last().text.contains(u("in procedure CreateTelListFile of Module modSMSLink")));
    // Requests add up over the test, so this third start is at index 2.
    EXPECT_EQ(launches.requests.at(2).args, QStringList{u("0")});
}

TEST_F(SmsStartTest, AProgramInOurOwnFolderGetsItsListInTheDataFolder)
{
    makeProgram(own, "VLPelnova.exe");
    fill(sp, {{"1", "가", "02-1"}});
    EXPECT_TRUE(modSMSLink::TransFromSpread(sp, 1, 2, 3, 1));
    ASSERT_EQ(launches.requests.size(), 1);
    EXPECT_EQ(launches.requests.at(0).target, own + u("/VLPelnova.exe"));
    EXPECT_EQ(launches.requests.at(0).workingDir, own);
    // Only the list moves to the data folder; the program still starts in its own.
    EXPECT_EQ(launches.requests.at(0).args, QStringList{paths::dataDir() + u("/ExternTelNo.txt")});
    EXPECT_FALSE(QFile::exists(own + u("/ExternTelNo.txt")));
    EXPECT_EQ(readAll(paths::dataDir() + u("/ExternTelNo.txt")), lines({"가,02-1"}));
}

TEST_F(SmsStartTest, AMissingProgramOrNoSelectionIsAskedOrToldAndStartsNothingUnlessWanted)
{
    // No setting at all.
    fill(sp, {{"1", "가", "010-1"}});
    EXPECT_FALSE(modSMSLink::TransFromSpread(sp, 1, 2, 3, 1));
    EXPECT_EQ(presenter().texts(), QStringList{u("문자전송 실행파일을 찾을 수 없습니다.")});
    // A setting whose folder lacks the file.
    presenter().reset();
    pointSettingAt(1, programs);
    EXPECT_FALSE(modSMSLink::TransFromSpread(sp, 1, 2, 3, 1));
    EXPECT_EQ(presenter().texts(),
              QStringList{u("문자전송 프로그램을 찾을 수 없습니다.\r\n파일명:") + programs
                          + u("/VLPelnova.exe\r\n벨란소프트 홈페이지에서 문자전송 프로그램을 다운받아 설치하세요.")});
    // Covers both failed searches above, and leaves the recorder empty for the count at the end.
    EXPECT_TRUE(launches.requests.isEmpty());

    // Nothing ticked: the question (title "SMS", Yes default); No starts nothing, Yes starts with "0".
    makeProgram(programs, "VLPelnova.exe");
    fill(sp, {{"0", "가", "010-1"}});
    // No comes first and must add no request, so the single one found after the loop belongs to
    // Yes.
    for (int answer : {msg::vbNo, msg::vbYes}) {
        presenter().reset();
        presenter().answer({answer});
        EXPECT_EQ(modSMSLink::TransFromSpread(sp, 1, 2, 3, 1), answer == msg::vbYes);
        ASSERT_EQ(presenter().count(), 1);
        EXPECT_EQ(presenter().last().text, u("전송할 자료를 선택하지 않았습니다.\r\n그래도, 팩스/음성전송 프로그램을 실행할까요?"));
        EXPECT_EQ(presenter().last().title, u("SMS"));
        EXPECT_EQ(presenter().last().style, msg::vbQuestion | msg::vbYesNo | msg::vbDefaultButton1);
    }
    ASSERT_EQ(launches.requests.size(), 1);
    EXPECT_EQ(launches.requests.at(0).args, QStringList{u("0")});
}
