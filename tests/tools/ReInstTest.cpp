// The hand-off to the re-install manager with a recorded start: where the
// manager is looked for, the question, the settings it is left and the
// answers of a hand-off that was not made.
#include "LaunchRecorder.h"
#include "ScriptedPresenter.h"
#include "ShippedDefaults.h"

#include "core/AppState.h"
#include "core/ui/MsgBox.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "tools/modReInst.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
const QString kApp = QStringLiteral("VaDazuRided");

// Each test gets its own temporary tree. Members are destroyed in reverse order, so the directory,
// declared first, outlives the shipped defaults and the launch recorder.
class ReInstTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        programDir = tmp.path() + u("/프로그램");
        QDir().mkpath(programDir);
        // The override must be in place before GoReInst runs, and TearDown takes it back so that
        // later tests don't inherit a deleted directory.
        paths::setProgramDirOverride(programDir);
    }
    void TearDown() override { paths::setProgramDirOverride(QString()); }
    // Returns the path it was given, so a test can create the manager and keep the expected start
    // target in one step.
    static QString makeFile(const QString& path, bool executable)
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n");
        f.close();
        // setPermissions replaces the whole set, so the execute bit is the one difference between
        // a manager that may run and one that may not.
        f.setPermissions(executable ? (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) : (QFile::ReadOwner | QFile::WriteOwner));
        return path;
    }
    // Built from programDir, so it is valid only once SetUp has run.
    QString question() const
    {
        return u("정말 재설치 하시겠습니까?\r\n[") + QDir::toNativeSeparators(programDir)
               + u("]경로내 모든 파일 삭제됨(DB제외)\r\n\r\n※ 개발자는 소스삭제 주의요함");
    }
    // Reads the whole Config section, so an empty list shows that none of the settings was left,
    // not just that one is absent.
    static QList<QPair<QString, QString>> written() { return settings::GetAllSettings(kApp, QStringLiteral("Config")); }

    QTemporaryDir tmp;
    QString programDir;
    ShippedDefaults shipped;
    LaunchRecorder rec;
};

TEST_F(ReInstTest, WithoutARunnableManagerNothingIsWrittenOrStarted)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString named;   // the program the message names
    };
    // The cases build on each other: the file made by the second is still there in the third,
    // where the message must name the configured path instead.
    const Case cases[] = {
        {"nothing beside the program", [] {}, programDir + u("/VaDazuRided")},
        {"a manager file that may not run", [&] { makeFile(programDir + u("/VaDazuRided"), false); }, programDir + u("/VaDazuRided")},
        {"a configured manager that is missing", [&] { shipped.set(u("외부연결"), u("ReInstall"), tmp.path() + u("/없음")); },
         tmp.path() + u("/없음")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        presenter().reset();
        EXPECT_FALSE(modReInst::GoReInst(QStringLiteral("DBS"), QStringLiteral("tarix.exe")));
        ASSERT_EQ(presenter().count(), 1);
        // The program as this system names it, and the setting that names it.
        const QString text = presenter().last().text;
        // Only the first line is compared exactly; the lines after it are searched for the
        // setting's name and the defaults file.
        EXPECT_EQ(text.section(u("\r\n"), 0, 0), u("재설치관리자(") + c.named + u(")를 찾을 수 없습니다."));
        EXPECT_TRUE(text.contains(u("[외부연결] 항목 ReInstall")) && text.contains(shipped.file())) << text.toStdString();
        EXPECT_EQ(presenter().last().style, msg::vbOKOnly);
        EXPECT_TRUE(written().isEmpty());
        EXPECT_TRUE(rec.requests.isEmpty());
    }
}

TEST_F(ReInstTest, TheManagerGetsItsThreeSettingsAndStartsOnlyAfterYes)
{
    const QString manager = makeFile(programDir + u("/VaDazuRided"), true);
    presenter().answer({msg::vbNo});
    EXPECT_FALSE(modReInst::GoReInst(QStringLiteral("DBS"), QStringLiteral("tarix.exe")));
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, question());
    // With the second button as default, pressing Enter means No, which suits a question about
    // deleting files.
    EXPECT_EQ(presenter().last().style, msg::vbYesNo | msg::vbQuestion | msg::vbDefaultButton2);
    EXPECT_TRUE(written().isEmpty());
    EXPECT_TRUE(rec.requests.isEmpty());

    // A second hand-off overwrites the values of the first.
    settings::SaveSetting(kApp, QStringLiteral("Config"), QStringLiteral("FileURL"), QStringLiteral("old.exe"));
    // Two identical runs must leave three settings, not six, yet record two starts.
    for (int run = 0; run < 2; ++run) {
        presenter().answer({msg::vbYes});
        EXPECT_TRUE(modReInst::GoReInst(QStringLiteral("DBS"), QStringLiteral("tarix.exe")));
    }
    // List equality also checks order: FileURL, saved before the loop as old.exe, stays first with
    // its new value.
    const QList<QPair<QString, QString>> want = {{QStringLiteral("FileURL"), QStringLiteral("tarix.exe")},
                                                 {QStringLiteral("DestAppPath"), QDir::toNativeSeparators(programDir)},
                                                 {QStringLiteral("DBFoldName"), QStringLiteral("DBS")}};
    EXPECT_EQ(written(), want);
    ASSERT_EQ(rec.requests.size(), 2);
    EXPECT_EQ(rec.requests[0].kind, launcher::Request::Program);
    // The refused hand-off recorded nothing, so index 0 is the first start after Yes.
    EXPECT_EQ(rec.requests[0].target, manager);
    EXPECT_EQ(rec.requests[0].args, QStringList{QStringLiteral("0")});
    EXPECT_EQ(rec.requests[0].workingDir, programDir);
}

TEST_F(ReInstTest, AConfiguredManagerIsUsedAndAFailedStartAnswersFalse)
{
    // With the manager outside the program directory, the working directory check can tell the
    // manager's own folder from the program's; in the previous test the two coincide.
    const QString elsewhere = tmp.path() + u("/manager");
    QDir().mkpath(elsewhere);
    const QString manager = makeFile(elsewhere + u("/reinstall"), true);
    shipped.set(u("외부연결"), u("ReInstall"), manager);
    presenter().answer({msg::vbYes});
    EXPECT_TRUE(modReInst::GoReInst(QStringLiteral("DBS"), QStringLiteral("tarix.exe")));
    ASSERT_EQ(rec.requests.size(), 1);
    EXPECT_EQ(rec.requests[0].target, manager);
    EXPECT_EQ(rec.requests[0].workingDir, elsewhere);

    // The start fails: reported in the procedure's report line, and the program stays.
    launcher::setStandIn([](const launcher::Request&) { return false; });
    presenter().reset();
    presenter().answer({msg::vbYes});
    EXPECT_FALSE(modReInst::GoReInst(QStringLiteral("DBS"), QStringLiteral("tarix.exe")));
    // The question is shown first, so the last message is the failure report, naming the
    // configured path.
    EXPECT_EQ(presenter().last().text,
              u("Error 53 (File not found: ") + manager + u(") in procedure GoReInst of Module modReInst"));
}

} // namespace
