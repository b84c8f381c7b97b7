// The office edit window against the real server: numbering, the required
// fields, the business number's digits, dashes and check digit, the login
// office's name in the main window, the e-invoice member update through a
// stand-in service, the web-mail warning, and closing.
#include "MasterDataFixture.h"
#include "controls/WidgetTestUtil.h"

#include "controls/ZRText.h"
#include "ETaxDBStandIn.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickWindows.h"
#include "core/ui/SyncOwners.h"
#include "core/ui/WindowFactories.h"
#include "masterdata/FrmOffice_save.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using masterdata::FrmOffice_save;
using testsupport::ETaxDBStandIn;
using testsupport::LoginWindowStandIn;
using testsupport::presenter;

namespace {

// Stands between code and name in the record AddedRec hands back: a new office 2 named 새지점1 comes
// as "2", this character, "새지점1". A zero character cannot be mistaken for part of a typed name.
const QChar NUL(0);
// The window answers with this one text whether nothing was changed or the write failed. The edit
// test gets it by saving an office it has just opened and not touched.
const QString kFailed = QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다.");
const QString kSaved = QStringLiteral("자료가 저장되었습니다.");
const QString kMemberQuestion = QStringLiteral("전자계산서의 사업장 정보도 방금 수정한 정보로 변경하시겠습니까?");
const QString kMemberFailed = QStringLiteral("수정된 내용이 없거나, 수정도중 오류가 발생했습니다.");

// The main window as the office window reaches it: "frmMain" with its office panel.
struct MainStandIn {
    // Declared before the panel because members are initialised in declaration order and the panel
    // takes this window as its parent.
    QWidget window;
    // Owned by the window through Qt's parent link, so it is not deleted here.
    QLabel* panel;
    MainStandIn() : panel(new QLabel(QStringLiteral("본점"), &window))
    {
        window.setObjectName(QStringLiteral("frmMain"));
        panel->setObjectName(QStringLiteral("pnlUserName"));
        // Plain text keeps the label from taking a name for markup. The starting text 본점 is what
        // the cases that must not touch the panel expect to find afterwards.
        panel->setTextFormat(Qt::PlainText);
        forms::add(&window, QStringLiteral("frmMain"));
    }
};

// Adds to the database fixture the opening, saving and leaving of an office edit window. The
// service pointer and the starting flag are program-wide globals that tests here set, so they are
// put back after each test.
class OfficeEditTest : public mdtest::MasterDataTest {
protected:
    void TearDown() override
    {
        // Tests point this at service objects on their own stack, which are gone by now. An
        // assertion that ends a test early also skips the reset in its loop, so the pointer is
        // cleared here as well.
        g_oETaxDB = nullptr;
        g_bStarting = false;
        mdtest::MasterDataTest::TearDown();
    }
    // The window is set up but not shown; tests that depend on focus or visibility call showActive
    // themselves. The parameter depends on the mode: for a new office it is the name to start
    // with, for an edit the code of the office to load. The owner, if given, must outlive the
    // window.
    std::unique_ptr<FrmOffice_save> open(int mode, const QString& param = QString(), QWidget* owner = nullptr)
    {
        auto w = std::make_unique<FrmOffice_save>();
        w->SetFormMode(mode, owner, param);
        return w;
    }
    // A click toggles the box, so this relies on a new office opening with it ticked, and must be
    // called once per window.
    static void untickAutoCode(FrmOffice_save& w) { w.findChild<QCheckBox*>(QStringLiteral("chkAutoCode"))->click(); }
    static void save(FrmOffice_save& w) { w.findChild<QPushButton*>(QStringLiteral("btnSave"))->click(); }
    // The column goes into the statement as an SQL expression, so a CONCAT over several columns
    // works as well as a plain name. It must not contain a %1 or %2 of its own, which the second
    // arg call would fill with the code.
    QString stored(const QString& column, long code)
    {
        return db.value(QStringLiteral("SELECT %1 FROM office WHERE code = %2").arg(column).arg(code));
    }
    // Without a business number the statement gets '', so the column holds an empty string and not
    // NULL.
    void office(long code, const QString& name, const QString& compsn = QString())
    {
        db.execText(QStringLiteral("INSERT INTO office (code, compname, compsn) VALUES (%1, '%2', '%3')")
                        .arg(QString::number(code), name, compsn));
    }
    // Moves the focus into field i and on to field j, running the events between so that the
    // handling of leaving i is done on return. The window must be shown and active first, or the
    // focus does not really move.
    static void leave(FrmOffice_save& w, int i, int j)
    {
        w.field(i)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        w.field(j)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
};

// Stands in for the window that opened the edit and wants to hear of a saved office. It reads code
// and name from the edit window's fields 0 and 1 during the call, while that window still exists.
class RecordingOwner : public QWidget, public pick::BPlaceOwner {
public:
    QStringList calls;   // mode|code|name|shown boxes before
    void SyncUpdateBPlace(QWidget* Frm, int eUpdateMode) override
    {
        // The last part is the number of messages shown so far, which fixes the order of the
        // notice and the saved message: 0 means the owner was told first.
        calls << QStringLiteral("%1|%2|%3|%4")
                     .arg(eUpdateMode)
                     .arg(pick::EditFieldText(Frm, 0), pick::EditFieldText(Frm, 1))
                     .arg(presenter().count());
    }
};

} // namespace

// Automatic numbering takes the highest code plus one: with offices 1, 2 and 7 the new one is 8,
// and the free 3 is not used. A typed code is taken as it is unless it exists or is 0, and then
// nothing is stored.
TEST_F(OfficeEditTest, NewOfficesTakeTheHighestCodePlusOneOrATypedCode)
{
    struct Case {
        const char* name;
        QList<long> existing;   // besides office 1
        bool autoCode;
        QString typed;
        long want;              // 0 = nothing saved
        QString message;
    } cases[] = {
        {"office 1 alone", {}, true, QString(), 2, QString()},
        {"a gap does not count", {2, 7}, true, QString(), 8, QString()},
        {"a typed code", {2}, false, QStringLiteral("5"), 5, QString()},
        {"a typed code that exists", {2}, false, QStringLiteral("2"), 0,
         QStringLiteral("『2』는 이미 존재하는 코드입니다.")},
        {"the code box left at 0", {}, false, QStringLiteral("0"), 0,
         QStringLiteral("[코드]은(는) 필수 입력 사항입니다.")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter().reset();
        // Office 1 stays, so each case starts from that one row plus its own list.
        db.exec("DELETE FROM office WHERE code <> 1");
        for (long code : c.existing) office(code, QStringLiteral("지점%1").arg(code));
        const QString name = QStringLiteral("새지점%1").arg(++n);
        auto w = open(pick::kModeNew, name);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("사업장(사용자) - 『신규입력』"));
        EXPECT_EQ(w->field(1)->Text(), name);
        if (!c.autoCode) untickAutoCode(*w);
        // A case without a typed code leaves the code box as the window filled it.
        if (!c.typed.isEmpty()) w->field(0)->setText(c.typed);
        save(*w);
        EXPECT_EQ(presenter().texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // Counts the rows so that a refused save is seen to add none. For codes 2 and 7 the sum is
        // 1 + 2 + 1 = 4; for the duplicate code 2 it is 1 + 1 + 0 = 2.
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM office"), QString::number(1 + c.existing.size() + (c.want ? 1 : 0)));
        // After a refusal the window must neither report a new record nor count as accepted, so a
        // caller does not pick up an office that was not stored.
        if (!c.want) {
            EXPECT_TRUE(w->AddedRec().isEmpty());
            EXPECT_NE(w->result(), QDialog::Accepted);
            continue;
        }
        EXPECT_EQ(w->AddedRec(), QString::number(c.want) + NUL + name);
        EXPECT_EQ(stored(QStringLiteral("compname"), c.want), name);
        EXPECT_EQ(w->result(), QDialog::Accepted);
    }

    // The name is required, whatever the code.
    presenter().reset();
    // The code stays automatic here, so the empty name is the one thing the save can object to.
    auto w = open(pick::kModeNew);
    save(*w);
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("[상호]은(는) 필수 입력 사항입니다.")});
    EXPECT_EQ(presenter().last().title, QStringLiteral("필수입력"));
}

TEST_F(OfficeEditTest, AnEditWritesEveryFieldAndAnUnchangedSaveKeepsTheWindowOpen)
{
    db.execText(QStringLiteral(
        "INSERT INTO office (code, compname, ceoname, compsn, zipcode, addr1, addr2, status, item, telno1, telno2, fax, "
        "hpno, email, bigo) VALUES (3, '한빛', '홍길동', '123-45-67890', '135-080', '서울 강남구 역삼동', '1번지', "
        "'도매', '문구', '02-123-4567', '02-123-4568', '02-123-4569', '010-1234-5678', 'a@b.kr', '메모')"));
    // Declared before the window so that it is destroyed after it.
    RecordingOwner owner;
    auto w = open(pick::kModeEdit, QStringLiteral("3"), &owner);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("사업장(사용자) - 『수정』"));
    // The code identifies the row being edited, so neither the code box nor the automatic
    // numbering can change it.
    EXPECT_TRUE(w->field(0)->Locked());
    EXPECT_FALSE(w->findChild<QCheckBox*>(QStringLiteral("chkAutoCode"))->isEnabled());
    // Listed in the order of the field indexes, which is not the column order of the INSERT above:
    // the telephone numbers are fields 4 to 7, while status and item, which precede them in the
    // table statement, are fields 8 and 9.
    const QStringList shown = {QStringLiteral("3"), QStringLiteral("한빛"), QStringLiteral("홍길동"),
                               QStringLiteral("123-45-67890"), QStringLiteral("02-123-4567"),
                               QStringLiteral("02-123-4568"), QStringLiteral("02-123-4569"),
                               QStringLiteral("010-1234-5678"), QStringLiteral("도매"), QStringLiteral("문구"),
                               QStringLiteral("135-080"), QStringLiteral("서울 강남구 역삼동"), QStringLiteral("1번지"),
                               QStringLiteral("a@b.kr"), QStringLiteral("메모")};
    for (int i = 0; i < shown.size(); ++i) EXPECT_EQ(w->field(i)->Text(), shown[i]) << i;

    // Saving before any change must leave the window open and the owner untold; the same window is
    // then used for the real edit.
    save(*w);
    EXPECT_EQ(presenter().texts(), QStringList{kFailed});
    EXPECT_NE(w->result(), QDialog::Accepted);
    EXPECT_TRUE(owner.calls.isEmpty());

    presenter().reset();
    // Indexed like the fields; slot 0 is a filler because the code is locked and the loop starts
    // at 1. The last value holds a quote and a backslash, which must reach the database unaltered.
    const QString changed[] = {QString(), QStringLiteral("새빛"), QStringLiteral("김대표"), QStringLiteral("234-56-78901"),
                               QStringLiteral("031-1"), QStringLiteral("031-2"), QStringLiteral("031-3"),
                               QStringLiteral("011-4"), QStringLiteral("소매"), QStringLiteral("완구"),
                               QStringLiteral("463-010"), QStringLiteral("성남시"), QStringLiteral("2층"),
                               QStringLiteral("x@y.kr"), QStringLiteral("O'Neil \\ 메모")};
    for (int i = 1; i < 15; ++i) w->field(i)->setText(changed[i]);
    w->field(11)->setText(changed[11]);   // the postal code's change emptied it
    save(*w);
    // One joined string compares 14 columns at once. CONCAT_WS leaves out a NULL column, so a
    // field stored as NULL would also show, as a missing part.
    EXPECT_EQ(stored(QStringLiteral("CONCAT_WS('|', compname, ceoname, compsn, telno1, telno2, fax, hpno, status, item, "
                                    "zipcode, addr1, addr2, email, bigo)"),
                     3),
              QStringLiteral("새빛|김대표|234-56-78901|031-1|031-2|031-3|011-4|소매|완구|463-010|성남시|2층|x@y.kr|"
                             "O'Neil \\ 메모"));
    // Edit mode 2, office 3, the new name, and no message shown yet: the owner hears of the change
    // before the saved message appears.
    EXPECT_EQ(owner.calls, QStringList{QStringLiteral("2|3|새빛|0")});
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().kind, testsupport::Shown::Float);
    EXPECT_EQ(presenter().last().text, kSaved);
    // The added record belongs to new offices, so an accepted edit leaves it empty.
    EXPECT_TRUE(w->AddedRec().isEmpty());
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

// Typed or pasted, the box keeps digits only. On leaving, ten digits get their dashes and the
// check digit is tested; a shorter number stays undashed and is warned of, and an empty box passes
// silently.
TEST_F(OfficeEditTest, TheBusinessNumberTakesDigitsAndWarnsOfAFailedCheckDigit)
{
    const QString invalid = QStringLiteral("유효한 주민등록번호 또는 사업자등록 번호가 아닙니다.");
    auto w = open(pick::kModeNew, QStringLiteral("번호지점"));
    showActive(w.get());
    ZRText* box = w->field(3);
    // The check digit of 1234567891 by the public rule: the first nine digits times 1, 3, 7, 1, 3,
    // 7, 1, 3, 5 add up to 165, the tens of the last product 45 add 4, and 169 needs 1 to reach a
    // multiple of ten. So a final 1 passes and a final 0 is warned of, though both get their
    // dashes.
    struct Case {
        const char* input;
        bool pasted;
        const char* shown;
        bool warned;
    } cases[] = {
        {"1234567891", false, "123-45-67891", false},
        {"0123456782", false, "012-34-56782", false},   // the leading zero stays
        {"1234567890", false, "123-45-67890", true},    // the check digit fails
        {"123456789", false, "123456789", true},
        {"abc가456", false, "456", true},
        {"12 34-5", false, "12345", true},
        {"123-45-67891", true, "123-45-67891", false},
        {"abc가4567891", true, "4567891", true},
        {"", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + (c.pasted ? " pasted" : " typed"));
        presenter().reset();
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // Entering the box selects its text: what comes replaces it.
        QTest::keyClick(box->txtBox(), Qt::Key_Delete);
        const QString input = QString::fromUtf8(c.input);
        if (c.pasted) {
            QGuiApplication::clipboard()->setText(input);
            QTest::keyClick(box->txtBox(), Qt::Key_V, Qt::ControlModifier);
        } else {
            // Sent as text with an unknown key, because a character such as 가 has no key code of
            // its own.
            for (QChar ch : input) QTest::sendKeyEvent(QTest::Click, box->txtBox(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        // The dashes and the check come with leaving the box, so the text is compared only after
        // the focus has gone to another field.
        w->field(2)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(box->Text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(presenter().texts(), c.warned ? QStringList{invalid} : QStringList{});
        // The warning hands the box the focus back.
        QApplication::processEvents();
        EXPECT_EQ(box->txtBox()->hasFocus(), c.warned);
    }
}

// Neither stored value has the shape the box gives to typed input, and typing the second would
// bring a warning. Entering and leaving without a keystroke must not reformat, warn or alter what
// is saved.
TEST_F(OfficeEditTest, AStoredBusinessNumberIsKeptUntilItIsEdited)
{
    for (const QString& stored : {QStringLiteral("abc가456"), QStringLiteral("1234567890")}) {
        SCOPED_TRACE(stored.toStdString());
        db.execText(QStringLiteral("DELETE FROM office WHERE code = 2"));
        office(2, QStringLiteral("지점"), stored);
        presenter().reset();
        auto w = open(pick::kModeEdit, QStringLiteral("2"));
        showActive(w.get());
        EXPECT_EQ(w->field(3)->Text(), stored);
        leave(*w, 3, 4);
        EXPECT_EQ(w->field(3)->Text(), stored);
        EXPECT_EQ(presenter().count(), 0);
        // Another field has to change, or the save would be refused as unchanged and the number
        // would not be written back at all.
        w->field(1)->setText(QStringLiteral("새지점"));
        save(*w);
        // The loop variable hides the helper of the same name, hence the explicit this.
        EXPECT_EQ(this->stored(QStringLiteral("CONCAT(compname, '|', compsn)"), 2), QStringLiteral("새지점|") + stored);
    }
}

// The panel and the global name change together, and only for the login office once the program
// has started. The panel text carries over from case to case, so the case that changes it must
// stay last.
TEST_F(OfficeEditTest, SavingTheLoginOfficeShowsItsNameInTheMainWindowAsTyped)
{
    MainStandIn main;
    office(2, QStringLiteral("지점"));
    g_sOfficeName = QStringLiteral("본점");
    struct Case {
        const char* name;
        long code;
        bool starting;
        QString newName;
        QString panel;
    } cases[] = {
        {"another office", 2, false, QStringLiteral("지점A"), QStringLiteral("본점")},
        {"the login office while starting", 1, true, QStringLiteral("X&Y"), QStringLiteral("본점")},
        {"the login office", 1, false, QStringLiteral("A&B"), QStringLiteral("A&B")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_bStarting = c.starting;
        auto w = open(pick::kModeEdit, QString::number(c.code));
        w->field(1)->setText(c.newName);
        save(*w);
        EXPECT_EQ(stored(QStringLiteral("compname"), c.code), c.newName);
        EXPECT_EQ(main.panel->text(), c.panel);
        EXPECT_EQ(g_sOfficeName, c.panel);
    }
}

// The update needs a member, a Yes, and a verification, either from before or at the login window.
// Whatever happens to it, the office itself is saved first-hand and the window closes.
TEST_F(OfficeEditTest, TheMemberUpdateGoesThroughTheServiceOnlyForAVerifiedMemberWhoSaysYes)
{
    db.execText(QStringLiteral("INSERT INTO office (code, compname, compsn) VALUES (2, '가나', '123-45-67890')"));
    const QString bizNo = QStringLiteral("123-45-67890");
    // Shows how the fields are turned into the statement: the quote is doubled, and the two
    // address fields, typed with outer spaces, are joined by one space and trimmed. The business
    // number selects the row and is not itself set.
    const QString update = QStringLiteral(
        "UPDATE bill_velan SET companyName = '가나(주)', chiefName = 'O''Neil', companyAddr = '서울 중구 1번지', "
        "opt_1 = '도소매', opt_2 = '전자', send_mail = 'a@b.kr', companytel = '02-123-4567' "
        "WHERE companyNum = '123-45-67890'");
    const auto login = LoginWindowStandIn::install();
    struct Case {
        const char* name;
        bool member;
        QList<int> answers;
        bool verifiedBefore;
        bool loginPasses;
        long rows;
        QStringList boxes;        // texts of the boxes shown
        int logins;
        bool written;
    } cases[] = {
        {"not a member", false, {}, false, false, 1, {}, 0, false},
        {"a member who says No", true, {msg::vbNo}, false, false, 1, {kMemberQuestion}, 0, false},
        {"a member whose login fails", true, {msg::vbYes}, false, false, 1, {kMemberQuestion}, 1, false},
        {"a member verified at the login", true, {msg::vbYes}, false, true, 1, {kMemberQuestion}, 1, true},
        {"a member verified earlier", true, {msg::vbYes}, true, false, 1, {kMemberQuestion}, 0, true},
        {"no row changed", true, {msg::vbYes}, true, false, 0, {kMemberQuestion, kMemberFailed}, 0, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter().reset();
        for (int a : c.answers) presenter().answer({a});
        // A new service for each case, so no verification or executed statement carries over.
        ETaxDBStandIn service;
        g_oETaxDB = &service;
        if (c.member) service.members.insert(bizNo, QStringLiteral("pw"));
        // This case also sets a wrong login password, so a written update proves that the login
        // was not asked for again.
        if (c.verifiedBefore) service.verify(bizNo);
        // The number of rows the service reports as changed. With 0 the statement has still been
        // sent, but the failure message follows.
        service.executeAnswer = c.rows;
        LoginWindowStandIn::params.clear();
        LoginWindowStandIn::password = c.loginPasses ? QStringLiteral("pw") : QStringLiteral("wrong");

        auto w = open(pick::kModeEdit, QStringLiteral("2"));
        const QString values[] = {QStringLiteral("가나(주)"), QStringLiteral("O'Neil"), bizNo, QStringLiteral("02-123-4567")};
        w->field(1)->setText(values[0]);
        w->field(2)->setText(values[1]);
        w->field(3)->setText(values[2]);
        w->field(4)->setText(values[3]);
        w->field(5)->setText(QStringLiteral("02-999-%1").arg(++n));   // the office row changes each time
        w->field(8)->setText(QStringLiteral("도소매"));
        w->field(9)->setText(QStringLiteral("전자"));
        w->field(11)->setText(QStringLiteral(" 서울 중구"));
        w->field(12)->setText(QStringLiteral("1번지 "));
        w->field(13)->setText(QStringLiteral("a@b.kr"));
        save(*w);

        QStringList boxTexts;
        for (const auto& b : presenter().boxes()) boxTexts << b.text;
        EXPECT_EQ(boxTexts, c.boxes);
        // The second button, No, is the default, so a hasty Enter does not change the service's
        // data.
        if (!c.boxes.isEmpty()) EXPECT_EQ(presenter().boxes()[0].style, msg::vbQuestion | msg::vbYesNo | msg::vbDefaultButton2);
        EXPECT_EQ(LoginWindowStandIn::params.size(), c.logins);
        // The login window gets the number and the name as just typed, not the name the office had
        // in the database.
        if (c.logins) EXPECT_EQ(LoginWindowStandIn::params[0], bizNo + QStringLiteral("|가나(주)"));
        EXPECT_EQ(service.executed, c.written ? QStringList{update} : QStringList());
        // The office row is saved and the window closes in every case.
        EXPECT_EQ(stored(QStringLiteral("compname"), 2), QStringLiteral("가나(주)"));
        EXPECT_EQ(w->result(), QDialog::Accepted);
        EXPECT_EQ(presenter().last().text, kSaved);
        // The window is destroyed while the service still exists, since closing the connection
        // goes through the global pointer. Only then is the pointer cleared, before the service
        // leaves its scope.
        w.reset();
        EXPECT_GE(service.closes, 1);
        g_oETaxDB = nullptr;
    }

    // A new office is never copied to the service.
    presenter().reset();
    ETaxDBStandIn service;
    // Already a member, so the new-office mode is what keeps the question and the update away.
    service.members.insert(bizNo, QStringLiteral("pw"));
    g_oETaxDB = &service;
    auto w = open(pick::kModeNew, QStringLiteral("신규"));
    w->field(3)->setText(bizNo);
    save(*w);
    EXPECT_TRUE(service.executed.isEmpty());
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, kSaved);
}

// A service without settings is passed over silently: no question, no failure message, just the
// saved office.
TEST_F(OfficeEditTest, WhileTheServiceIsNotSetUpTheMemberUpdateIsNotOfferedAndNothingIsSaidOfIt)
{
    const QString bizNo = QStringLiteral("123-45-67890");
    db.execText(QStringLiteral("INSERT INTO office (code, compname, compsn) VALUES (2, '가나', '123-45-67890')"));
    // The real service object as the program creates it, its settings empty;
    // then a member of a stand-in service that is not set up.
    ETaxDB real;
    ETaxDBStandIn unconfigured;
    unconfigured.configured = false;
    // Being a member would normally bring the question, so its absence comes from the missing
    // set-up alone.
    unconfigured.members.insert(bizNo, QStringLiteral("pw"));
    int n = 0;
    for (ETaxDB* service : {static_cast<ETaxDB*>(&real), static_cast<ETaxDB*>(&unconfigured)}) {
        SCOPED_TRACE(n);
        presenter().reset();
        g_oETaxDB = service;
        auto w = open(pick::kModeEdit, QStringLiteral("2"));
        w->field(1)->setText(QStringLiteral("가나%1").arg(++n));
        save(*w);
        // The text after << is evaluated only when the check fails, so reading the first box is no
        // problem when the list is empty.
        EXPECT_TRUE(presenter().boxes().isEmpty()) << presenter().boxes()[0].text.toStdString();
        ASSERT_EQ(presenter().count(), 1);
        EXPECT_EQ(presenter().last().text, kSaved);
        EXPECT_EQ(w->result(), QDialog::Accepted);
        EXPECT_TRUE(unconfigured.executed.isEmpty());
        w.reset();
        g_oETaxDB = nullptr;
    }
}

TEST_F(OfficeEditTest, ThePostalCodeBoxVoidsTheAddressAndEnterSkipsTheLookUpWhenItIsFilled)
{
    db.execText(QStringLiteral("INSERT INTO office (code, compname, zipcode, addr1) VALUES (2, '가', '135-080', '서울')"));
    auto w = open(pick::kModeEdit, QStringLiteral("2"));
    showActive(w.get());
    EXPECT_EQ(w->field(11)->Text(), QStringLiteral("서울"));
    w->field(10)->setFocus(Qt::TabFocusReason);
    w->field(11)->setText(QStringLiteral("서울"));
    // With the postal code filled, Enter goes past both address fields to field 13, without a
    // look-up or a message.
    QTest::keyClick(w->field(10)->txtBox(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->field(13)->txtBox());
    EXPECT_EQ(presenter().count(), 0);
    w->field(10)->setFocus(Qt::TabFocusReason);
    // One keystroke is enough to empty the address; the box need not be left first.
    QTest::keyClick(w->field(10)->txtBox(), Qt::Key_1);
    EXPECT_EQ(w->field(11)->Text(), QString());
}

// Without the settings there is neither a label nor a message, even for an address in the domain
// used below. The second window is opened after the settings are saved and shows both.
TEST_F(OfficeEditTest, TheWebMailWarningFollowsItsSettings)
{
    {
        auto w = open(pick::kModeNew);
        showActive(w.get());
        EXPECT_FALSE(w->mailWarning()->isVisible());
        w->field(13)->setText(QStringLiteral("me@webmail.example"));
        leave(*w, 13, 14);
        EXPECT_EQ(presenter().count(), 0);
    }
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("WebMailName"), QStringLiteral("웹메일"));
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("WebMailDomain"), QStringLiteral("webmail.example"));
    auto w = open(pick::kModeNew);
    showActive(w.get());
    EXPECT_TRUE(w->mailWarning()->isVisible());
    EXPECT_TRUE(w->mailWarning()->text().contains(QStringLiteral("웹메일")));
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/artifacts");
    QDir().mkpath(dir);
    EXPECT_TRUE(w->grab().save(dir + QStringLiteral("/FrmOffice_save.png")));
    // An address in another domain brings no message although the settings are in place.
    w->field(13)->setText(QStringLiteral("me@other.example"));
    leave(*w, 13, 14);
    EXPECT_EQ(presenter().count(), 0);
    // Differs from the configured domain in its capitals, so the comparison must ignore case.
    w->field(13)->setText(QStringLiteral("Me@WebMail.Example"));
    leave(*w, 13, 14);
    ASSERT_EQ(presenter().count(), 1);
    // Blank lines separate the paragraphs. The configured name is looked for in the first and the
    // last; the two between are fixed text, compared with their trailing spaces.
    const QStringList paragraphs = presenter().last().text.split(QStringLiteral("\r\n\r\n"));
    ASSERT_EQ(paragraphs.size(), 4);
    EXPECT_TRUE(paragraphs[0].contains(QStringLiteral("웹메일")));
    EXPECT_EQ(paragraphs[1], QStringLiteral("전자계산서(ETax)발송 / 출력물 EMail 전송 기능 등이 "));
    EXPECT_EQ(paragraphs[2], QStringLiteral("상대방의 메일서버 보안 설정에 따라서 전송이 안될 수 도 있습니다.   "));
    EXPECT_TRUE(paragraphs[3].contains(QStringLiteral("웹메일")));
}

// Escape drops an unsaved change: nothing is asked, the result is Rejected and the row keeps its
// name. The service connection is closed on this way out too, exactly once.
TEST_F(OfficeEditTest, EscapeClosesWithoutAQuestionAndClosesTheServiceConnection)
{
    ETaxDBStandIn service;
    g_oETaxDB = &service;
    auto w = open(pick::kModeEdit, QStringLiteral("1"));
    showActive(w.get());
    w->field(1)->setText(QStringLiteral("바뀐이름"));
    // Sent to the widget that has the focus, as a real key press would be, so the key has to reach
    // the window from inside a field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(presenter().count(), 0);
    EXPECT_EQ(service.closes, 1);
    EXPECT_EQ(stored(QStringLiteral("compname"), 1), QStringLiteral("벨란Soft(본사)"));
}

