// The customer edit window against the real server: numbering, the checks and
// questions of a save, the side "both", and the steps after a save.
#include "LoopbackProxy.h"
#include "MasterDataFixture.h"
#include "controls/WidgetTestUtil.h"

#include "controls/ZRCombo.h"
#include "controls/ZRText.h"
#include "core/text/Today.h"
#include "core/ui/PickWindows.h"
#include "core/ui/SyncOwners.h"
#include "masterdata/FrmCust_save.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

using masterdata::FrmCust_save;
using testsupport::presenter;

namespace {

// Stands between code and name in what AddedRec() returns, so an expected value is built as code +
// NUL + name, for example "000001", the zero character, then the name.
const QChar NUL(0);
// The text a save is expected to show when it wrote nothing, as after an edit in which no box was
// changed.
const QString kFailed = QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다.");
const QString kSaved = QStringLiteral("자료가 저장되었습니다.");

// Each test opens a real edit window through open(), fills its boxes by index, presses the save
// button and then compares three things: the messages the presenter caught, the window's own
// state, and the row read back with stored(). The tests count on an empty customer table at their
// start, which is why the first automatic code is 000001.
class CustomerEditTest : public mdtest::MasterDataTest {
protected:
    // The meaning of param depends on the mode: for a new customer it is the name put into the
    // window, for an edit it is the code of the customer to load. The window comes back without
    // being shown here, so a test that depends on focus or visibility has to call showActive()
    // first.
    std::unique_ptr<FrmCust_save> open(int mode, const QString& param = QString(), QWidget* owner = nullptr,
                                       const QString& side = QStringLiteral("1"))
    {
        auto w = std::make_unique<FrmCust_save>();
        w->SetFormMode(mode, side, owner, param);
        return w;
    }
    // click() toggles, so this unticks only a box that is still ticked; a second call on the same
    // window would switch automatic numbering on again.
    static void untickAutoCode(FrmCust_save& w) { w.findChild<QCheckBox*>(QStringLiteral("chkAutoCode"))->click(); }
    // The click runs the whole save before it returns, questions included. Answers therefore have
    // to be queued with presenter().answer() before this call.
    static void save(FrmCust_save& w) { w.findChild<QPushButton*>(QStringLiteral("btnSave"))->click(); }
    // The column is pasted into the SELECT as it stands, so an SQL expression such as
    // CONCAT_WS(...) works too, and neither argument may hold characters that need escaping. A
    // code without a row gives a value equal to the empty string, which the lost connection test
    // relies on.
    QString stored(const QString& column, const QString& code)
    {
        return db.value(QStringLiteral("SELECT %1 FROM customer WHERE code = '%2'").arg(column, code));
    }
    // Leaves box i for box j as the user does.
    static void leave(FrmCust_save& w, int i, int j)
    {
        // Qt gives keyboard focus only within the active window, so showActive() must have run
        // before. Events are processed after each step so that box i really has the focus before
        // it loses it to box j; otherwise the code that runs on leaving a box might not run at
        // all.
        w.field(i)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        w.field(j)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
};

// A stand-in for the windows that open the edit window with themselves as owner.
class RecordingOwner : public QWidget, public pick::CustOwner {
public:
    // One callback as it looked at the moment it arrived. The values are copied because the window
    // may be emptied or closed directly after the call, and reading them later would show that
    // later state.
    struct Call {
        int mode;
        QString added, code, name, alias;
        // How many messages had been shown when the callback came; 0 proves that the owner hears
        // of the save before the user does.
        int shownBefore;
        bool windowVisible;
    };
    QList<Call> calls;
    void SyncUpdateCust(QWidget* Frm, int eUpdateMode) override
    {
        // The owner is handed a plain QWidget, so the cast asks whether it is an edit window at
        // all; if not, the added record is noted as empty instead of dereferencing null.
        auto* edit = dynamic_cast<pick::EditWindow*>(Frm);
        calls.append({eUpdateMode, edit ? edit->AddedRec() : QString(), pick::EditFieldText(Frm, 0),
                      pick::EditFieldText(Frm, 1), pick::EditFieldText(Frm, 16), presenter().count(), Frm->isVisible()});
    }
};

} // namespace

// Each case fills the table, opens a new window and saves once. An automatic code is the highest
// six-digit code plus one: with 000007 stored beside A00099, 12345A, 00-099 and 00099, only 000007
// counts and the result is 000008. A typed prefix keeps its place and the rest is a serial padded
// to six characters: "12" beside 120005 gives 120006, while 129999 leaves no serial and the save
// is refused.
TEST_F(CustomerEditTest, NewCustomersAreNumberedAutomaticallyOrFromATypedPrefix)
{
    struct Case {
        const char* name;
        QStringList existing;
        bool autoCode;
        QString typed;
        QString want;        // "" = nothing saved
        QString message;     // the one box expected, "" none
    } cases[] = {
        {"first automatic code", {}, true, QString(), QStringLiteral("000001"), QString()},
        {"codes with letters, dashes or another length do not count",
         {QStringLiteral("000007"), QStringLiteral("A00099"), QStringLiteral("12345A"), QStringLiteral("00-099"),
          QStringLiteral("00099")},
         true, QString(), QStringLiteral("000008"), QString()},
        {"typed prefix without codes", {QStringLiteral("000003")}, false, QStringLiteral("12"), QStringLiteral("120001"), QString()},
        {"typed prefix continues its serial", {QStringLiteral("120005"), QStringLiteral("130009")}, false,
         QStringLiteral("12"), QStringLiteral("120006"), QString()},
        {"one letter", {}, false, QStringLiteral("a"), QStringLiteral("A00001"), QString()},
        {"empty box, auto unticked", {QStringLiteral("000041")}, false, QString(), QStringLiteral("000042"), QString()},
        {"a full code that exists", {QStringLiteral("000007")}, false, QStringLiteral("000007"), QString(),
         QStringLiteral("『000007』는 이미 존재하는 코드입니다.")},
        {"a prefix without serials left", {QStringLiteral("129999")}, false, QStringLiteral("12"), QString(),
         QStringLiteral("해당 순번이 최대값을 넘어 자동으로 값을 구할 수가 없습니다.")},
    };
    // Fixes the current day for the whole test, because the registration date of a new customer is
    // compared with 2024-05-17 below.
    TodayOverride today(QDate(2024, 5, 17));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter().reset();
        // Without this, the codes of the previous case would take part in the numbering of the
        // next one.
        db.exec("DELETE FROM customer");
        // The existing customers get names unlike the new one, so no duplicate question can mix
        // with the expected message.
        for (const QString& code : c.existing) customer(code, QStringLiteral("기존%1").arg(code));
        auto w = open(pick::kModeNew, QStringLiteral("새상사%1").arg(++n));
        if (!c.autoCode) untickAutoCode(*w);
        w->field(0)->setText(c.typed);
        // Save with the focus still in the code box: the code is completed all the same.
        save(*w);
        // texts() holds the boxes but not the floating notice after a successful save, so a case
        // that saves expects an empty list. Comparing the whole list also catches an additional
        // box.
        EXPECT_EQ(presenter().texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // A refused save must leave the row count at the number of customers put in beforehand.
        const long rows = c.existing.size() + (c.want.isEmpty() ? 0 : 1);
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM customer"), QString::number(rows));
        if (c.want.isEmpty()) {
            EXPECT_TRUE(w->AddedRec().isEmpty());
            continue;
        }
        EXPECT_EQ(w->AddedRec(), c.want + NUL + QStringLiteral("새상사%1").arg(n));
        // CONCAT_WS leaves out NULL values together with their separator. The two bars at the end
        // therefore show that closedate and charge are stored as empty strings; a NULL in either
        // would give one bar less.
        EXPECT_EQ(stored(QStringLiteral("CONCAT_WS('|', ocode, part, taxmode, gcode, hidden, regdate, closedate, charge)"), c.want),
                  QStringLiteral("1|1|1|1|0|2024-05-17||"));
    }
}

// With 000005 stored, the window numbers its customer 000006. That code is taken while the
// question is open, so the save has to move on to 000007 without an error and without touching the
// other row.
TEST_F(CustomerEditTest, AnAutomaticCodeTakenMeanwhileByAnotherUserIsPassedOverQuietly)
{
    // It has the same name as the new customer so that the duplicate questions appear; the first
    // of them is the moment at which the other workstation steps in.
    customer(QStringLiteral("000005"), QStringLiteral("가나상사"));
    auto w = open(pick::kModeNew, QStringLiteral("가나상사"));
    // While the user answers the duplicate question, another workstation
    // stores the code this window has just numbered.
    presenter().onBox = [this](const msg::BoxRequest& req) {
        // The second question has another title, so the competing customer is inserted once only.
        if (req.title == QStringLiteral("동일 상호명 발견"))
            customer(QStringLiteral("000006"), QStringLiteral("다른상사"));
    };
    // One Yes for the name and one for the short name, queued in advance because save() does not
    // return between the questions.
    presenter().answer({msg::vbYes, msg::vbYes});
    save(*w);
    EXPECT_EQ(presenter().boxes().size(), 2);   // the two duplicate questions, no error box
    EXPECT_EQ(w->field(0)->Text(), QStringLiteral("000007"));
    EXPECT_EQ(w->AddedRec(), QStringLiteral("000007") + NUL + QStringLiteral("가나상사"));
    EXPECT_EQ(stored(QStringLiteral("compname"), QStringLiteral("000007")), QStringLiteral("가나상사"));
    // The customer of the other workstation must still be there under its own name, not
    // overwritten.
    EXPECT_EQ(stored(QStringLiteral("compname"), QStringLiteral("000006")), QStringLiteral("다른상사"));
}

TEST_F(CustomerEditTest, DuplicateNamesAreSavedOnlyAfterYes)
{
    // This customer belongs to office 2 and has the short name that the new window derives from
    // the same full name, so both the name and the short name collide.
    customer(QStringLiteral("000001"), QStringLiteral("(주)가나상사"), 1, 2, 0, QStringLiteral("가나상사"));
    // Without a queued answer the first question does not count as a Yes, so it ends the save. Yes
    // then No gets as far as the short name, and only two Yes store the customer. The saving case
    // must stay last, since the table is not cleared between the cases and its row would change
    // the count of a later one.
    struct Case {
        QList<int> answers;
        int questions;
        bool saved;
    } cases[] = {{{}, 1, false}, {{msg::vbYes, msg::vbNo}, 2, false}, {{msg::vbYes, msg::vbYes}, 2, true}};
    for (const Case& c : cases) {
        // The sum tells the cases apart in a failure message: 1 + 0 is 1, 2 + 0 is 2 and 2 + 1 is
        // 3.
        SCOPED_TRACE(c.questions + c.saved);
        presenter().reset();
        for (int a : c.answers) presenter().answer({a});
        // Another office's customer counts: the names are checked across offices.
        auto w = open(pick::kModeNew, QStringLiteral("(주)가나상사"));
        // The short name is the name without its company form. It has to match the stored short
        // name, or the second question would not come.
        EXPECT_EQ(w->field(16)->Text(), QStringLiteral("가나상사"));
        save(*w);
        const auto boxes = presenter().boxes();
        // Stops the test here if the number is wrong, because the lines below index into the list.
        ASSERT_EQ(boxes.size(), c.questions);
        EXPECT_EQ(boxes[0].text, QStringLiteral("『(주)가나상사』는 이미 등록된 상호명입니다.\r\n\r\n그래도, 등록하시겠습니까?"));
        EXPECT_EQ(boxes[0].title, QStringLiteral("동일 상호명 발견"));
        EXPECT_EQ(boxes[0].style, msg::vbQuestion | msg::vbYesNo | msg::vbDefaultButton2);
        if (c.questions > 1) EXPECT_EQ(boxes[1].title, QStringLiteral("동일 약칭 발견"));
        // Two rows mean the one stored at the start plus the new one; a refused save leaves one.
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM customer WHERE compname = '(주)가나상사'") == QStringLiteral("2"), c.saved);
    }
}

// Ten digits are split 3-2-5 and thirteen digits 6-7 when the box is left, and a number that
// already has its dashes stays as it is. 1234567891 is accepted but 1234567890 is not, although
// only the last digit differs, so more than the length is checked.
TEST_F(CustomerEditTest, RegistrationNumbersTakeTheirDashesAndAnInvalidOneCanStillBeSaved)
{
    auto w = open(pick::kModeNew, QStringLiteral("번호상사"));
    showActive(w.get());
    struct Case {
        QString typed, shown;
        bool message;
    } cases[] = {
        {QStringLiteral("1234567891"), QStringLiteral("123-45-67891"), false},
        {QStringLiteral("123-45-67891"), QStringLiteral("123-45-67891"), false},
        {QStringLiteral("8001011234560"), QStringLiteral("800101-1234560"), false},
        {QStringLiteral("800101-1234560"), QStringLiteral("800101-1234560"), false},
        {QStringLiteral("1234567890"), QStringLiteral("1234567890"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        presenter().reset();
        // Setting the text alone is not what this test is after: the dashes and the message are
        // expected once the focus moves on, which leave() brings about.
        w->field(6)->setText(c.typed);
        leave(*w, 6, 2);
        EXPECT_EQ(w->field(6)->Text(), c.shown);
        EXPECT_EQ(presenter().texts(),
                  c.message ? QStringList{QStringLiteral("유효한 주민등록번호 또는 사업자등록 번호가 아닙니다.")} : QStringList());
    }
    // The last case leaves the invalid number in the box and its message in the presenter. After
    // the reset, an empty list proves that the save itself does not complain again.
    presenter().reset();
    save(*w);
    EXPECT_EQ(presenter().texts(), QStringList());
    EXPECT_EQ(stored(QStringLiteral("compsn"), QStringLiteral("000001")), QStringLiteral("1234567890"));
}

// Nothing resets the presenter in this test, so the single message expected further down also
// shows that completing the short name and the first code raised none.
TEST_F(CustomerEditTest, LeavingBoxesCompletesTheShortNameAndTheCodeAndVoidsAnOldAddress)
{
    customer(QStringLiteral("000009"), QStringLiteral("기존"));
    auto w = open(pick::kModeNew);
    untickAutoCode(*w);
    showActive(w.get());
    // A short name written by hand is replaced when the name box is left after a change.
    w->field(16)->setText(QStringLiteral("손으로쓴약칭"));
    w->field(1)->setFocus(Qt::TabFocusReason);
    // A real key press goes in first, so that the box has seen keyboard input and not only a text
    // set by code. The setText() after it replaces the typed character.
    QTest::keyClick(w->field(1)->txtBox(), Qt::Key_A);
    // Both company forms are dropped, the single character in front and the one in parentheses in
    // the middle, which leaves 한빛전자.
    w->field(1)->setText(QStringLiteral("㈜한빛(유)전자"));
    leave(*w, 1, 2);
    EXPECT_EQ(w->field(16)->Text(), QStringLiteral("한빛전자"));

    // A single digit is a prefix as well: "7" is followed by a five-digit serial and becomes
    // 700001; the stored 000009 has another prefix and does not count.
    w->field(0)->setText(QStringLiteral("7"));
    leave(*w, 0, 1);
    EXPECT_EQ(w->field(0)->Text(), QStringLiteral("700001"));
    w->field(0)->setText(QStringLiteral("000009"));
    leave(*w, 0, 1);
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("『000009』는 이미 존재하는 코드입니다.")});

    // The order matters: a change of the postal code empties the address, so the address has to be
    // set after the first code. The second code then clears it at once, without the box being
    // left.
    w->field(10)->setText(QStringLiteral("135-080"));
    w->field(11)->setText(QStringLiteral("서울 강남구 역삼동"));
    w->field(10)->setText(QStringLiteral("135-081"));
    EXPECT_EQ(w->field(11)->Text(), QString());
}

TEST_F(CustomerEditTest, AnEditLoadsEveryFieldAndKeepsTheSideBoth)
{
    // The row has values that a new customer would not get by itself, such as part 2, taxmode 2
    // and hidden 1, so a field that is not loaded or is reset on saving shows up.
    db.execText(QStringLiteral(
        "INSERT INTO customer (code, ocode, compname, compalias, ceoname, compsn, telno1, fax, hpno, taxmode, zipcode, "
        "addr1, addr2, status, item, opendate, part, email, bigo, hidden) VALUES ('000003', 1, '한빛', '빛', '홍길동', "
        "'123-45-67891', '02-123-4567', '02-123-4568', '010-1234-5678', 2, '135-080', '서울 강남구 역삼동', '1번지', "
        "'도매', '문구', '2020-03-04', 2, 'a@b.kr', '메모', 1)"));
    auto w = open(pick::kModeEdit, QStringLiteral("000003"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("거래처 - 『수정』"));
    auto* side = w->findChild<ZRCombo*>(QStringLiteral("cmbField"));
    // The third entry, for both sides, is offered here because the stored customer has part 2; a
    // new window has two entries, as the end of this test checks.
    EXPECT_EQ(side->ListCount(), 3);
    EXPECT_EQ(side->Text(), QStringLiteral("매입/매출"));
    EXPECT_EQ(w->findChild<ZRCombo*>(QStringLiteral("cmbVatType"))->ListIndex(), 2);
    // The code is the key under which the edit is saved, so an edit must not allow it to be typed
    // over or numbered again.
    EXPECT_TRUE(w->field(0)->Locked());
    EXPECT_FALSE(w->findChild<QCheckBox*>(QStringLiteral("chkAutoCode"))->isEnabled());
    // Pairs of box index and expected text. The index is also printed on a mismatch, since the
    // texts alone would not say which box is wrong.
    const QPair<int, QString> boxes[] = {{0, QStringLiteral("000003")}, {1, QStringLiteral("한빛")},
                                         {16, QStringLiteral("빛")},     {10, QStringLiteral("135-080")},
                                         {11, QStringLiteral("서울 강남구 역삼동")}, {12, QStringLiteral("1번지")},
                                         {9, QStringLiteral("a@b.kr")}, {13, QStringLiteral("메모")}};
    for (const auto& [i, text] : boxes) EXPECT_EQ(w->field(i)->Text(), text) << i;
    EXPECT_TRUE(w->findChild<QCheckBox*>(QStringLiteral("chkHidden"))->isChecked());

    // Unchanged: nothing written, the window stays.
    save(*w);
    EXPECT_EQ(presenter().texts(), QStringList{kFailed});
    presenter().reset();
    // Only the memo is changed, so the three other values read back below must be the ones loaded:
    // part 2, taxmode 2 and hidden 1.
    w->field(13)->setText(QStringLiteral("새 메모"));
    save(*w);
    EXPECT_EQ(stored(QStringLiteral("CONCAT_WS('|', part, bigo, taxmode, hidden)"), QStringLiteral("000003")),
              QStringLiteral("2|새 메모|2|1"));
    // AddedRec() reports new customers only; it stays empty even after an edit that was saved.
    EXPECT_TRUE(w->AddedRec().isEmpty());

    // A new customer is never of both sides.
    auto fresh = open(pick::kModeNew, QString(), nullptr, QStringLiteral("2"));
    EXPECT_EQ(fresh->findChild<ZRCombo*>(QStringLiteral("cmbField"))->ListCount(), 2);
}

// The owner must find the new record already numbered and the window still open with its texts,
// and the user's notice must come after that. RecordingOwner notes the state at the time of the
// call, because it can no longer be read once the window has closed.
TEST_F(CustomerEditTest, TheOwnerIsToldBetweenTheWriteAndTheNotice)
{
    RecordingOwner owner;
    auto w = open(pick::kModeNew, QStringLiteral("순서상사"), &owner);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("거래처 - 『신규입력』"));
    // The window has to be visible before the save, or the checks that it is visible during the
    // callback and hidden afterwards would mean nothing.
    showActive(w.get());
    save(*w);
    ASSERT_EQ(owner.calls.size(), 1);
    const RecordingOwner::Call& c = owner.calls[0];
    EXPECT_EQ(c.mode, pick::kModeNew);
    EXPECT_EQ(c.added, QStringLiteral("000001") + NUL + QStringLiteral("순서상사"));
    EXPECT_EQ(c.code, QStringLiteral("000001"));
    EXPECT_EQ(c.name, QStringLiteral("순서상사"));
    EXPECT_EQ(c.alias, QStringLiteral("순서상사"));
    EXPECT_EQ(c.shownBefore, 0);
    EXPECT_TRUE(c.windowVisible);
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().kind, testsupport::Shown::Float);
    EXPECT_EQ(presenter().last().text, kSaved);
    EXPECT_EQ(presenter().last().mode, 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);

    // Continue adding: one call per record, the window stays and is emptied.
    presenter().reset();
    // 000001 is taken by the first part of this test, so these two saves get 000002 and 000003,
    // and the owner's calls grow from one to three.
    auto more = open(pick::kModeNew, QStringLiteral("첫째"), &owner);
    more->ShowContinueAdd(true);
    showActive(more.get());
    save(*more);
    // The first save has emptied the window, so the second customer needs its name set again.
    more->field(1)->setText(QStringLiteral("둘째"));
    save(*more);
    EXPECT_EQ(owner.calls.size(), 3);
    EXPECT_TRUE(more->isVisible());
    EXPECT_EQ(more->field(1)->Text(), QString());
    EXPECT_EQ(more->AddedRec(), QStringLiteral("000003") + NUL + QStringLiteral("둘째"));

    // A failed save calls nobody; no owner, no call.
    owner.calls.clear();
    auto noOwner = open(pick::kModeNew, QStringLiteral("무주상사"));
    save(*noOwner);
    EXPECT_EQ(stored(QStringLiteral("compname"), QStringLiteral("000004")), QStringLiteral("무주상사"));
    auto edit = open(pick::kModeEdit, QStringLiteral("000004"), &owner);
    // Nothing was changed in this window, so the save fails and the owner, although there is one,
    // must not be called.
    save(*edit);
    EXPECT_TRUE(owner.calls.isEmpty());
}

TEST_F(CustomerEditTest, AMailAddressWithoutAtSignIsSavedAfterYes)
{
    auto w = open(pick::kModeNew, QStringLiteral("메일상사"));
    w->field(9)->setText(QStringLiteral("nobody.kr"));
    // No answer is queued, so the question does not count as a Yes and the table must stay empty.
    save(*w);
    ASSERT_EQ(presenter().texts(), QStringList{QStringLiteral("이메일이 형식에 맞지 않습니다.\r\n그래도, 저장 하시겠습니까?")});
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM customer"), QStringLiteral("0"));
    // The second save asks again and takes this answer. The refused attempt used up no number, so
    // the customer is stored as 000001.
    presenter().answer({msg::vbYes});
    save(*w);
    EXPECT_EQ(stored(QStringLiteral("email"), QStringLiteral("000001")), QStringLiteral("nobody.kr"));
}

// A save whose connection is lost is told once, as the server holds it. A
// write the server carried out before its answer was lost is saved (never
// "nothing changed", which would have the user save the customer a second
// time): the window's notice alone; one that never reached the server is the
// failure, after its cause; one whose server cannot be asked afterwards (gone
// with the answer) is neither: the user hears that its outcome is unknown.
TEST_F(CustomerEditTest, ASaveOnALostConnectionIsToldAsTheServerHoldsIt)
{
    testsupport::LoopbackProxy proxy(testsupport::TestDb::socket());
    ASSERT_TRUE(proxy.ok());
    // From here on the program's own connection runs through the proxy, which can swallow an
    // answer, while db stays a separate connection with which the test prepares and reads the
    // table.
    ASSERT_TRUE(DBInit(proxy.address(), QStringLiteral("root"), QString(), db.name()));
    // Where the program's address leads once the server has gone: nowhere.
    const QString nowhere = QDir::temp().filePath(QStringLiteral("no-such-server.sock"));
    enum Lost {
        AnswerLost,              // carried out, its answer lost
        AnswerLostServerGone,    // the same, and the server out of reach afterwards
        KilledBefore,            // the connection killed before it
    };
    const QString unknown = QStringLiteral("데이터베이스 서버가 응답하지 않아 자료 저장 작업이 저장되었는지 확인하지 못했습니다.\r\n\r\n"
                                           "서버가 다시 응답하면 자료를 다시 조회하여 저장 여부를 확인하세요.");
    const struct {
        const char* what;
        int mode;
        const char* statement;   // the write whose connection is lost
        Lost lost;
        const char* code;        // the customer saved or edited
        QString told;            // what follows the error
        const char* stored;      // its name as stored afterwards ("" none)
    } cases[] = {
        {"a new customer, its answer lost", pick::kModeNew, "INSERT INTO customer", AnswerLost, "000002",
         QStringLiteral("자료가 저장되었습니다."), "새상사"},
        {"an edit, its answer lost", pick::kModeEdit, "UPDATE customer", AnswerLost, "000001", QStringLiteral("자료가 저장되었습니다."),
         "새상사"},
        {"a new customer killed before it", pick::kModeNew, "INSERT INTO customer", KilledBefore, "000002",
         QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다."), ""},
        {"an edit killed before it", pick::kModeEdit, "UPDATE customer", KilledBefore, "000001",
         QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다."), "옛상사"},
        {"a new customer, its answer lost with the server", pick::kModeNew, "INSERT INTO customer", AnswerLostServerGone,
         "000002", unknown, "새상사"},
        {"an edit, its answer lost with the server", pick::kModeEdit, "UPDATE customer", AnswerLostServerGone, "000001", unknown,
         "새상사"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A case in which the server goes away leaves the proxy pointing nowhere, so each round
        // first leads it back to the real server.
        proxy.setBackend(testsupport::TestDb::socket());
        db.exec("DELETE FROM customer");
        // The old customer holds 000001, so a new one is numbered 000002, and an edit has a row
        // whose name can be seen to change or not.
        customer(QStringLiteral("000001"), QStringLiteral("옛상사"));
        auto w = c.mode == pick::kModeNew ? open(pick::kModeNew, QStringLiteral("새상사"))
                                          : open(pick::kModeEdit, QStringLiteral("000001"));
        if (c.mode == pick::kModeEdit) {
            w->field(1)->setText(QStringLiteral("새상사"));
            w->field(16)->setText(QStringLiteral("새상사"));
        }
        const QString statement = QString::fromLatin1(c.statement);
        bool killed = false;
        // Does nothing unless an observer is installed below, so it can be called after the save
        // in each case.
        std::function<void()> restore = [] {};
        if (c.lost != KilledBefore) {
            proxy.dropNextAnswerTo(statement.toLatin1(), c.lost == AnswerLostServerGone ? nowhere : QString());
        } else {
            // The observer sees a statement before it is carried out, which is what makes the
            // killed write one that never reached the table. It refers to variables of this round
            // and must be taken out again before the round ends.
            const cMySQL::StatementObserver previous = cMySQL::setStatementObserver([&](const QString& sql) {
                // Only the first matching write is hit; statements before it and whatever follows
                // the kill run undisturbed.
                if (killed || !sql.startsWith(statement)) return;
                killed = true;
                // The id is asked for at the moment of the write, so it belongs to the connection
                // about to send it. The kill goes through db, the other connection.
                db.exec("KILL " + QByteArray::number(qlonglong(WriteDB().thread_id())));
            });
            restore = [previous] { cMySQL::setStatementObserver(previous); };
        }
        presenter().reset();
        save(*w);
        restore();
        // Makes sure the fault really took place. Otherwise an ordinary save, which shows the same
        // notice, would pass for a rescued one.
        EXPECT_TRUE(c.lost != KilledBefore ? proxy.commitAnswerDropped() : killed);
        // shown() is used instead of texts() because the floating notice counts here too: the user
        // must be told exactly once, in whatever form.
        QStringList texts;   // every box and notice, in order
        for (const testsupport::Shown& shown : presenter().shown()) texts << shown.text;
        ASSERT_EQ(texts.size(), 1) << texts.join(QLatin1Char('|')).toStdString();
        if (c.lost == KilledBefore) {
            // The cause, in the client library's words, then the failure.
            EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Error 2013 ("))) << texts[0].toStdString();
            EXPECT_TRUE(texts[0].endsWith(QStringLiteral(")\r\n\r\n") + c.told)) << texts[0].toStdString();
        } else {
            EXPECT_EQ(texts[0], c.told);
        }
        EXPECT_EQ(stored(QStringLiteral("compname"), QString::fromLatin1(c.code)), QString::fromUtf8(c.stored));
        // Two rows are expected only for a new customer that was stored: the old one and the new
        // one. An edit adds none, and a new customer killed before the write has an empty stored
        // name, so both leave one row.
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM customer")),
                  QString::number(c.mode == pick::kModeNew && *c.stored ? 2 : 1));
    }
}
