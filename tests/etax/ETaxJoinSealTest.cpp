// The service's sign-up and seal windows, driven through their controls and
// the message seam, against a service database and the FTP server of the
// tests (never the operator's servers), with the offices in a fresh main database.
#include "ETaxDBStandIn.h"
#include "ScriptedDialog.h"
#include "ScriptedPresenter.h"
#include "ServiceFixtures.h"
#include "controls/WidgetTestUtil.h"

#include "controls/ZRText.h"
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/WindowFactories.h"
#include "etax/ETaxWindows.h"
#include "etax/FrmETaxJoin.h"
#include "etax/FrmETaxSeal.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

using etax::FrmETaxJoin;
using etax::FrmETaxSeal;
using testsupport::presenter;
using testsupport::ScopedETaxDB;
using testsupport::ScriptedDialog;
using testsupport::ServiceDb;
using testsupport::TestDb;
using testsupport::TestFtp;
using testsupport::ValidTestBizNo;

namespace {

// Expected box texts are compared whole with what the presenter recorded, so every blank and every
// CR LF pair in these constants counts.
const QString kCrLf = QStringLiteral("\r\n");
const QString kSent = QStringLiteral("도장 이미지 전송이 완료 되었습니다");
const QString kNotInserted = QStringLiteral("수정된 내용이 없거나, 가입도중 오류가 발생했습니다.");
const QString kJoinQuestion = QStringLiteral("아직 전자계산서에 가입되지 않은 사업장입니다.") + kCrLf + kCrLf
    + QStringLiteral("지금 가입하시겠습니까?");
const QString kJoined = QStringLiteral("가입이 정상적으로 완료되었습니다.") + kCrLf + kCrLf
    + QStringLiteral("정상적으로 전자세금계산서 발행이 가능하며, ") + kCrLf + kCrLf
    + QStringLiteral("최초 무료 10건이 제공됩니다. 계속 사용 시 당사로 문의바랍니다.");

// Doubles backslashes and quotes so that a value survives inside a quoted MySQL literal: O'Hara\김
// becomes O''Hara\\김 and is stored as first written. The argument is a copy, so the caller's text
// stays unescaped for later comparison.
QString sqlText(QString v) { return v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("''")); }

// Tests may leave out trailing fields in the braces. Those strings are then null and reach the
// INSERT as '', so the columns hold empty text and not NULL.
struct Office {
    int code;
    QString compsn, compname, ceoname, addr1, addr2, status, item, email, telno1;
};

class JoinSealTest : public ::testing::Test {
protected:
    // An ASSERT that fails here ends the set-up, and googletest then skips the test body but still
    // runs TearDown. DBClose can therefore run without a successful DBInit before it.
    void SetUp() override
    {
        ASSERT_TRUE(TestFtp::available());
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), main.name()));
        TestFtp::configure();
        etax::RegisterETaxWindows();
    }
    void TearDown() override { DBClose(); }

    // The multi-argument arg() takes nine strings at most, so the tenth value goes in through a
    // second call. That call fills the lowest marker left, normally %10, so an office text must
    // not itself contain something like %1.
    void addOffice(const Office& o)
    {
        main.execText(QStringLiteral("INSERT INTO office (code, compsn, compname, ceoname, addr1, addr2, status, item, email, "
                                     "telno1) VALUES (%1, '%2', '%3', '%4', '%5', '%6', '%7', '%8', '%9', '%10')")
                          .arg(QString::number(o.code), sqlText(o.compsn), sqlText(o.compname), sqlText(o.ceoname),
                               sqlText(o.addr1), sqlText(o.addr2), sqlText(o.status), sqlText(o.item), sqlText(o.email))
                          .arg(sqlText(o.telno1)));
    }
    // Reads through the service database's root connection and not through the ETaxDB under test,
    // so the answer shows what was really stored. The column name is pasted in as SQL text and has
    // to be a plain column name.
    QString member(const QString& number, const char* column)
    {
        return svc.root().value(QStringLiteral("SELECT %1 FROM bill_velan WHERE companyNum = '%2'")
                                    .arg(QString::fromLatin1(column), number));
    }
    long members() { return svc.root().value(QStringLiteral("SELECT COUNT(*) FROM bill_velan")).toLong(); }
    // A GIF-signed file of n bytes in the test's folder.
    QString picture(const QString& name, qsizetype n, const QByteArray& head = "GIF89a")
    {
        // With n = 5000 and the default head, the file gets 6 signature bytes and 4994 random
        // ones. Random content makes it practically impossible for a different file on the server
        // to pass the byte comparison.
        QByteArray b = head;
        while (b.size() < n) b.append(char(QRandomGenerator::global()->bounded(256)));
        // Has an effect just when the head is longer than n; otherwise the loop stopped exactly at
        // n.
        b.truncate(n);
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The data may still be buffered here. QFile's destructor closes and flushes it on return,
        // before a window opens the path.
        f.write(b);
        return path;
    }
    // A file that cannot be opened gives an empty array instead of a failure, so the mismatch
    // shows up in the caller's comparison.
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Checks the boxes recorded since the last presenter reset. Passwords passed in must not be
    // empty, because contains() is true for an empty string and the check would fail on any box.
    void expectNoPasswordShown(const QStringList& passwords)
    {
        for (const QString& t : presenter().texts())
            for (const QString& p : passwords) EXPECT_FALSE(t.contains(p)) << t.toStdString();
    }

    TestDb main{QString(), true};
    ServiceDb svc;
    ETaxDB db;
    // Holds a pointer to db and so has to stay declared after it: members are destroyed in reverse
    // order, which ends this scope while db still exists.
    ScopedETaxDB scoped{&db};
    QTemporaryDir dir;
    // The invalid number below is computed from this member, so this one must be declared first. A
    // last digit of 9 turns into 0, as (9 + 1) % 10 is 0, which keeps the length unchanged.
    const QString number = ValidTestBizNo(0);
    // The same number with a wrong check digit.
    const QString invalid = QString(number).replace(number.size() - 1, 1, QString::number((number.right(1).toInt() + 1) % 10));
};

struct JoinWindow {
    // QPointer turns null if the window is deleted elsewhere, and deleting null does nothing, so
    // the destructor cannot free the window twice.
    QPointer<FrmETaxJoin> w = new FrmETaxJoin;
    JoinWindow(const QString& number, const QString& name = QStringLiteral("벨란상사"))
    {
        // The number and name are handed over before the window is shown, so a test sees them from
        // the first look at the labels.
        EXPECT_TRUE(w->Params(number, name));
        w->show();
    }
    ~JoinWindow() { delete w.data(); }
    // Index 0 is the password and 1 its confirmation. An unknown index gives null, which the
    // callers would dereference.
    ZRText* box(int i) const { return w->findChild<ZRText*>(QStringLiteral("txtInput_%1").arg(i)); }
    QPushButton* button(const char* name) const { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }
    // click() runs the connected handler before it returns, so the boxes shown and the window's
    // state can be checked on the next line. On a disabled button it would do nothing.
    void join(const QString& pwd, const QString& confirm) const
    {
        box(0)->setText(pwd);
        box(1)->setText(confirm);
        button("btnOK")->click();
    }
};

// Registers "FrmETaxSeal" as the real window answering its file dialog from
// `dialog`; `whenShown` runs once the window is up (it is closed afterwards
// when still open, and `stayedOpen` tells whether it was).
struct SealFactory {
    ScriptedDialog dialog;
    std::function<void(FrmETaxSeal*)> whenShown;
    int made = 0;
    bool stayedOpen = false;
    QString entry;
    bool listEnabled = true;
    // Must remain the last member: it is then destroyed first, while the dialog and the callback
    // that its lambda reaches through `this` still exist. For the same reason the struct must not
    // be copied or moved.
    winreg::ScopedFactory guard{QStringLiteral("FrmETaxSeal"), [this](QWidget* parent) {
                                    auto* w = new FrmETaxSeal(parent);
                                    // Counting here lets a test prove that the seal window was not
                                    // even created, which a check of its visibility could not
                                    // tell.
                                    ++made;
                                    w->setCommonDialog(&dialog);
                                    // The zero timer fires once the event loop runs again, after
                                    // the opener has received the window and shown it. With w as
                                    // the context object, the call is dropped if the window is
                                    // destroyed first.
                                    QTimer::singleShot(0, w, [this, w] {
                                        // The list entry and its enabled state are read before
                                        // whenShown, since that callback may send the seal and
                                        // close the window.
                                        entry = w->cboBPlace->currentText();
                                        listEnabled = w->cboBPlace->isEnabled();
                                        if (whenShown) whenShown(w);
                                        // Taken after the callback and before the forced reject,
                                        // so it reports what the window did by itself. The reject
                                        // lets an opener that waits for the window go on; without
                                        // it the test would hang.
                                        stayedOpen = w->isVisible();
                                        if (stayedOpen) w->reject();
                                    });
                                    return w;
                                }};
};

// The seal window as the seal menu opens it (every office, the list enabled).
struct SealWindow {
    QPointer<FrmETaxSeal> w = new FrmETaxSeal;
    ScriptedDialog dialog;
    SealWindow()
    {
        w->setCommonDialog(&dialog);
        w->show();
    }
    // The window is deleted in the destructor body, before the members go, so the dialog it points
    // to outlives it.
    ~SealWindow() { delete w.data(); }
    // Matching the number with the blank after it keeps a number from matching a longer one that
    // starts the same. If several offices share the number, the last one in the list ends up
    // selected.
    void choose(const QString& number) const
    {
        for (int i = 0; i < w->cboBPlace->count(); ++i)
            if (w->cboBPlace->itemText(i).startsWith(number + QLatin1Char(' '))) w->cboBPlace->setCurrentIndex(i);
        // Catches the case where no entry matched and the old selection stayed. The ASSERT leaves
        // just this helper, not the calling test.
        ASSERT_TRUE(w->cboBPlace->currentText().startsWith(number));
    }
    // A file set to nullopt plays a dialog the user cancelled. The answer has to be in place
    // before the click, which asks for it at once.
    void upload(const std::optional<QString>& file)
    {
        dialog.file = file;
        w->cmdSeal->click();
    }
};

} // namespace

TEST_F(JoinSealTest, JoinRefusalsKeepTheWindowOpenAndInsertNothing)
{
    addOffice({2, number, QStringLiteral("벨란상사")});
    // The number must have a valid check digit, or the format refusal would come first and the
    // office lookup would not be reached.
    const QString unknown = ValidTestBizNo(1);   // no office carries it
    struct Case {
        QString number, pwd, confirm, message;
        bool focusFirstBox;
    };
    // Each row passes the checks that stop the rows above it: number present, number well formed,
    // password not blank, both passwords equal, and at last an office to copy. The mismatch rows
    // differ in letter case alone (Secret1, secret1) and in one trailing blank.
    const Case cases[] = {
        {QString(), QStringLiteral("pw"), QStringLiteral("pw"),
         QStringLiteral("사업자 등록번호가 입력되지 않았습니다.") + kCrLf + kCrLf
             + QStringLiteral("먼저 사업장관리에서 사업자번호를 입력 후 다시 시도바랍니다."),
         false},
        {invalid, QStringLiteral("pw"), QStringLiteral("pw"),
         QStringLiteral("공급자의 사업자등록번호(") + invalid + QStringLiteral(")가 올바른 형식이 아니기 때문에") + kCrLf
             + QStringLiteral("전자계산서 가입을 할 수 없습니다.") + kCrLf + kCrLf
             + QStringLiteral("먼저 사업자등록번호를 수정후 다시 시도바랍니다."),
         false},
        {number, QStringLiteral("   "), QStringLiteral("   "), QStringLiteral("빈암호는 허용되지 않습니다."), true},
        {number, QStringLiteral("Secret1"), QStringLiteral("secret1"),
         QStringLiteral("암호 재확인이 일치하지 않습니다.") + kCrLf + kCrLf + QStringLiteral("두 암호를 동일하게 입력바랍니다."), true},
        {number, QStringLiteral("pw"), QStringLiteral("pw "),
         QStringLiteral("암호 재확인이 일치하지 않습니다.") + kCrLf + kCrLf + QStringLiteral("두 암호를 동일하게 입력바랍니다."), true},
        {unknown, QStringLiteral("pw"), QStringLiteral("pw"), QStringLiteral("사업자정보를 가져오는중 오류가 발생했습니다."), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Without the reset the list would still hold the boxes of earlier rows, and the
        // comparison with a single text would fail.
        presenter().reset();
        JoinWindow jw(c.number);
        QApplication::setActiveWindow(jw.w);
        // Focus starts on the button, so finding it in the first box afterwards proves that the
        // refusal moved it there. The window is made active first because focusWidget() is null
        // without an active window.
        jw.button("btnOK")->setFocus();
        jw.join(c.pwd, c.confirm);
        EXPECT_EQ(presenter().texts(), QStringList{c.message});
        EXPECT_EQ(presenter().last().style, 64);
        EXPECT_TRUE(jw.w->isVisible());
        EXPECT_EQ(jw.box(1)->Text(), c.confirm);   // the boxes keep what was typed
        // ZRText may pass the focus to a widget inside itself, so either that child or the box
        // counts.
        if (c.focusFirstBox) EXPECT_TRUE(jw.box(0)->isAncestorOf(QApplication::focusWidget()) || jw.box(0)->hasFocus());
    }
    // Checked once after the loop: a row inserted by any of the refused cases would still be
    // there.
    EXPECT_EQ(members(), 0);
    EXPECT_FALSE(db.IsPassMember(number));
}

TEST_F(JoinSealTest, AJoinCopiesTheOfficeIntoANewMemberRowAndVerifiesThePassword)
{
    // Quotes, backslashes and outer blanks are put into the copied fields on purpose. A missing
    // escape would break the INSERT or change the stored text.
    const Office o{2,
                   number,
                   QStringLiteral("벨란's \\상사"),
                   QStringLiteral("O'Hara\\김"),
                   QStringLiteral("  서울시 '중구' \\ "),
                   QStringLiteral(""),
                   QStringLiteral("도소매"),
                   QStringLiteral("전자'부품"),
                   QStringLiteral("a'b@velan.kr"),
                   QStringLiteral("02-123-4567")};
    addOffice(o);
    addOffice({3, number, QStringLiteral("두번째 사업장")});   // the first office of that number is copied
    const QString pwd = QStringLiteral("  Pw'1\\ ");            // stored as typed, blanks included
    {
        // The inner scope destroys the window before the database is examined, so the checks below
        // do not depend on it being alive.
        JoinWindow jw(number, o.compname);
        jw.join(pwd, pwd);
        EXPECT_EQ(presenter().texts(), QStringList{kJoined});
        EXPECT_EQ(presenter().last().style, 64);
        EXPECT_FALSE(jw.w->isVisible());
    }
    // The verified mark is kept apart from the connection: the number counts as passed even though
    // the next line finds the connection closed.
    EXPECT_TRUE(db.IsPassMember(number));   // at once, no login window
    EXPECT_FALSE(db.isOpen());              // closing the window closed the connection
    // The date comes from the database server, so a test machine with another clock or time zone
    // does not disturb the joindate check.
    const QString today = svc.root().value(QStringLiteral("SELECT CURDATE()"));
    // The address loses its outer blanks, while the password keeps them. The 10 in leftpoint
    // matches the ten free issues promised in the joined message. The two dates are expected
    // empty, and since a null QString equals an empty one, this does not tell NULL from ''.
    const std::pair<const char*, QString> expected[] = {
        {"companyNum", number},      {"companyName", o.compname},
        {"chiefName", o.ceoname},    {"companyAddr", QStringLiteral("서울시 '중구' \\")},
        {"opt_1", o.status},         {"opt_2", o.item},
        {"limitdate", QString()},    {"leftpoint", QStringLiteral("10")},
        {"pwd", pwd},                {"joindate", today},
        {"lastbilldate", QString()}, {"send_mail", o.email},
        {"companytel", o.telno1},
    };
    for (const auto& [column, value] : expected) {
        SCOPED_TRACE(column);
        EXPECT_EQ(member(number, column), value);
    }
    // Two offices carry the number, yet one member row results.
    EXPECT_EQ(members(), 1);
    expectNoPasswordShown({pwd});
}

TEST_F(JoinSealTest, AnAddressOfTwoLinesIsJoinedByABlank)
{
    addOffice({2, number, QStringLiteral("벨란상사"), QString(), QStringLiteral("서울시 중구"), QStringLiteral(" 101호 ")});
    JoinWindow jw(number);
    jw.join(QStringLiteral("pw"), QStringLiteral("pw"));
    // One blank is put between the lines and just the ends of the result are trimmed: "서울시 중구" + "
    // " + " 101호 " gives two blanks in the middle and none at the end.
    EXPECT_EQ(member(number, "companyAddr"), QStringLiteral("서울시 중구  101호"));
}

TEST_F(JoinSealTest, AnExistingMemberRowIsToldAndTheWindowStaysOpen)
{
    addOffice({2, number, QStringLiteral("벨란상사")});
    // The 3 ends up in leftpoint. It differs from the 10 a new member gets, so the check at the
    // end would notice if the join had overwritten this row.
    svc.addMember(number, QStringLiteral("same-pw"), 3);
    JoinWindow jw(number);
    // Even the existing row's own password is not tried.
    jw.join(QStringLiteral("same-pw"), QStringLiteral("same-pw"));
    // An ASSERT, because at(0) and at(1) below would stop the whole program on a shorter list.
    ASSERT_EQ(presenter().count(), 2);
    // 1062 is MySQL's duplicate key error, so the table's unique key refuses the row. The database
    // layer reports first and the window adds its own message after it.
    EXPECT_TRUE(presenter().texts().at(0).startsWith(QStringLiteral("Error 1062 (")));   // the database layer's box
    EXPECT_EQ(presenter().texts().at(1), kNotInserted);
    EXPECT_TRUE(jw.w->isVisible());
    EXPECT_FALSE(db.IsPassMember(number));
    EXPECT_EQ(member(number, "leftpoint"), QStringLiteral("3"));
    expectNoPasswordShown({QStringLiteral("same-pw")});
}

TEST_F(JoinSealTest, TheJoinWindowPairsEachCaptionWithItsValueAndMovesWithTheKeys)
{
    JoinWindow jw(number, QStringLiteral("벨란 상사"));
    EXPECT_EQ(jw.w->windowTitle(), QStringLiteral("전자계산서 신규 가입"));
    auto* lblSN = jw.w->findChild<QLabel*>(QStringLiteral("lblSN"));
    auto* lblName = jw.w->findChild<QLabel*>(QStringLiteral("lblName"));
    EXPECT_EQ(lblSN->text(), number);
    EXPECT_EQ(lblName->text(), QStringLiteral("벨란 상사"));
    const std::pair<const char*, QLabel*> pairs[] = {{"사업자번호:", lblSN}, {"(공급자)", lblName}};
    // The captions are looked up by their text. The ASSERT comes before the geometry checks, as a
    // changed caption would leave the pointer null.
    for (const auto& [caption, value] : pairs) {
        SCOPED_TRACE(caption);
        QLabel* label = nullptr;
        for (QLabel* l : jw.w->findChildren<QLabel*>())
            if (l->text() == QString::fromUtf8(caption)) label = l;
        ASSERT_NE(label, nullptr);
        // Equal vertical centres put caption and value on one row, and the caption must end before
        // the value begins. geometry() is relative to the parent, so the comparison needs both
        // labels under the same one.
        EXPECT_EQ(label->geometry().center().y(), value->geometry().center().y());
        EXPECT_LT(label->geometry().right(), value->geometry().left());
    }
    EXPECT_EQ(jw.box(0)->PasswordChar(), QStringLiteral("*"));
    EXPECT_EQ(jw.box(1)->PasswordChar(), QStringLiteral("*"));
    EXPECT_EQ(jw.button("btnSeal")->text(), QStringLiteral("도장등록    "));
    EXPECT_EQ(jw.button("btnSeal")->palette().color(QPalette::ButtonText), QColor(Qt::red));
    EXPECT_EQ(jw.button("btnOK")->text(), QStringLiteral("가입(&O)"));
    EXPECT_EQ(jw.button("btnCancel")->text(), QStringLiteral("닫기(&C)"));

    // Enter and Down move to the next field, Up to the previous one.
    QApplication::setActiveWindow(jw.w);
    jw.box(0)->setFocus();
    settle();
    // The keyboard focus sits in a widget inside ZRText, so the test asks whether the box contains
    // the focused widget.
    const auto focused = [&](int i) { return jw.box(i)->isAncestorOf(QApplication::focusWidget()); };
    // Must hold before the first key is sent, because keyClick goes to focusWidget(). Each
    // settle() afterwards lets the focus change finish, so that the next key reaches the new
    // field.
    ASSERT_TRUE(focused(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(focused(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    settle();
    EXPECT_TRUE(focused(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    settle();
    EXPECT_TRUE(focused(1));
    EXPECT_EQ(presenter().count(), 0);   // Enter never joins
    EXPECT_TRUE(jw.w->isVisible());

    // Esc closes from a password box, and closing closes the service connection.
    ASSERT_TRUE(db.IsJoinedMember(number) || true);
    // The member lookup above was made to open the connection, whatever it answers. Were it not
    // open here, finding it closed after Esc would prove nothing.
    ASSERT_TRUE(db.isOpen());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(jw.w->isVisible());
    EXPECT_FALSE(db.isOpen());
}

TEST_F(JoinSealTest, TheSealButtonChecksTheNumberBeforeItOpensAnything)
{
    SealFactory seal;
    JoinWindow jw(invalid);
    jw.button("btnSeal")->click();
    EXPECT_EQ(seal.made, 0);
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("공급자의 사업자등록번호(") + invalid));
    // The braces matter: with round brackets, JoinWindow empty(QString()) would declare a function
    // and not create a window.
    JoinWindow empty{QString()};
    empty.button("btnSeal")->click();
    EXPECT_EQ(seal.made, 0);
    // The presenter was not reset in between, so the first refusal is still recorded and the last
    // box is the one to look at.
    EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("사업자 등록번호가 입력되지 않았습니다.")));
}

TEST_F(JoinSealTest, FromTheSignUpANonMemberSendsItsSealWithoutAPasswordAndTheWindowCloses)
{
    const QString path = picture(QStringLiteral("도장.gif"), 5000);
    SealFactory seal;
    seal.dialog.file = path;
    // Runs inside the sign-up's btnSeal click below, once the seal window is up, so the whole
    // upload is over when that click returns.
    seal.whenShown = [](FrmETaxSeal* w) { w->cmdSeal->click(); };
    JoinWindow jw(number, QStringLiteral("벨란 상사"));
    jw.button("btnSeal")->click();
    EXPECT_EQ(seal.made, 1);
    // This test adds no office row, so number and name have to come from the sign-up window. The
    // disabled list keeps the user from picking another office.
    EXPECT_EQ(seal.entry, number + QStringLiteral(" 벨란 상사"));
    EXPECT_FALSE(seal.listEnabled);
    EXPECT_EQ(seal.dialog.titles, QStringList{QStringLiteral("도장 이미지(그림) 선택")});
    EXPECT_EQ(seal.dialog.filter, QStringLiteral("Pictures (*.gif)|*.gif;*.GIF"));
    EXPECT_EQ(presenter().texts(), QStringList{kSent});
    // Opened from the sign-up, the seal window closes itself after sending; opened from the menu
    // it stays.
    EXPECT_FALSE(seal.stayedOpen);
    EXPECT_EQ(TestFtp::stored(number + QStringLiteral(".gif")), bytesOf(path));
    EXPECT_FALSE(db.IsPassMember(number));   // sending a seal joins nothing
    EXPECT_TRUE(jw.w->isVisible());
}

TEST_F(JoinSealTest, FromTheSignUpAMemberIsAskedToLogInFirst)
{
    svc.addMember(number, QStringLiteral("pw"));
    // The returned guard has to be kept in a variable, since a discarded one would be destroyed at
    // the end of this line.
    auto login = testsupport::LoginWindowStandIn::install();
    const QString path = picture(QStringLiteral("seal.gif"), 300);
    // The wrong password has to come first. After a right one the number would already be
    // verified, and the seal would already be on the server when the loop expects it missing.
    for (const bool rightPassword : {false, true}) {
        SCOPED_TRACE(rightPassword);
        testsupport::LoginWindowStandIn::password = rightPassword ? QStringLiteral("pw") : QStringLiteral("wrong");
        presenter().reset();
        SealFactory seal;
        seal.dialog.file = path;
        seal.whenShown = [](FrmETaxSeal* w) { w->cmdSeal->click(); };
        JoinWindow jw(number, QStringLiteral("벨란상사"));
        jw.button("btnSeal")->click();
        // With a wrong password the file dialog is not opened at all: the login comes before the
        // choice of a picture.
        EXPECT_EQ(seal.dialog.titles.size(), rightPassword ? 1 : 0);
        EXPECT_EQ(TestFtp::exists(number + QStringLiteral(".gif")), rightPassword);
        EXPECT_EQ(seal.stayedOpen, !rightPassword);
        EXPECT_EQ(presenter().texts(), rightPassword ? QStringList{kSent} : QStringList());
    }
    // Both rounds opened the login, each with the same number and name, hence two equal entries.
    EXPECT_EQ(testsupport::LoginWindowStandIn::params, QStringList(2, number + QStringLiteral("|벨란상사")));
}

TEST_F(JoinSealTest, TheSealGuideLineByLineWithAndWithoutTheTelephone)
{
    const QStringList head = {
        QStringLiteral("- 도장등록 방법 -"),
        QString(),
        QStringLiteral("  1.[도장 이미지 등록]버튼을 누릅니다."),
        QString(),
        QStringLiteral("  2.암호 입력창이 뜨면 전자계산서 가입시 입력한 암호를 넣습니다."),
        QStringLiteral("    (만약, 가입하지 않은 사업자인 경우 가입창이 나타납니다.)"),
        QString(),
        QStringLiteral("  3. 고객님 컴퓨터에서 도장이미지 파일 경로를 찾아 업로드 합니다."),
        QString(),
        QStringLiteral("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~"),
        QString(),
        QStringLiteral("- 도장 이미지 제한사항 -"),
        QString(),
        QStringLiteral("  1.포토샵등의 이미지 편집 프로그램을 사용해서 사이즈를 114x114로 조정합니다."),
        QString(),
        QStringLiteral("  2.도장이미지 주변을 투명처리 합니다."),
        QStringLiteral("    투명처리를 하지 않으면 도장주변의 글자가 나타나지 않습니다."),
        QString(),
        QStringLiteral("  3.도장 이미지의 용량은 1MB이내여야 합니다."),
        QString(),
        QStringLiteral("  4.도장 이미지의 파일형식은 GIF 형식만 지원합니다."),
        QString(),
        QStringLiteral("  5.도장 이미지 당사 제작, 업로드 대행 : 무료"),
        QString(),
    };
    // Guards the expected text itself against a miscounted row of tildes.
    ASSERT_EQ(head.at(9).size(), 53);
    const QString tel = QStringLiteral("1588-0000");
    for (const QString& setting : {QString(), tel}) {
        SCOPED_TRACE(setting.toStdString());
        // Saved before the window is created, so that the window finds it while it builds the
        // guide. The loop covers the empty setting first, then a number.
        settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("ETaxSealTel"), setting);
        SealWindow sw;
        QStringList expected = head;
        if (!setting.isEmpty()) expected << QStringLiteral("                           - 도장문의:1588-0000 -");
        // Splitting text that ends in a line break leaves an empty last item. The 24 lines of head
        // thus give 25 items, and 26 with the telephone line. The guide breaks lines with \n
        // alone; a \r would stay in the items and fail the comparison.
        expected << QString();   // every line ends with a line break
        EXPECT_EQ(sw.w->lblMain->text().split(QLatin1Char('\n')), expected);
    }
}

TEST_F(JoinSealTest, TheSealWindowListsEveryOfficeByNameAndClosesTheConnection)
{
    // Office rows already in the database would upset the exact count and the positions checked
    // below.
    main.exec("DELETE FROM office");
    // The office whose name sorts later is inserted first, so a list in insertion order would
    // fail.
    addOffice({7, QStringLiteral("222-22-22222"), QStringLiteral("나상사")});
    addOffice({4, QStringLiteral("111-11-11111"), QStringLiteral("가상사")});
    SealWindow sw;
    EXPECT_EQ(sw.w->windowTitle(), QStringLiteral("전자계산서용 도장등록"));
    ASSERT_EQ(sw.w->cboBPlace->count(), 2);
    EXPECT_EQ(sw.w->cboBPlace->itemText(0), QStringLiteral("111-11-11111 가상사"));
    EXPECT_EQ(sw.w->cboBPlace->itemText(1), QStringLiteral("222-22-22222 나상사"));
    // Each entry carries the office code as its data, here 4, next to the text the user sees.
    EXPECT_EQ(sw.w->cboBPlace->itemData(0).toLongLong(), 4);
    EXPECT_EQ(sw.w->cboBPlace->currentIndex(), 0);
    EXPECT_TRUE(sw.w->cboBPlace->isEnabled());
    EXPECT_EQ(sw.w->cmdSeal->text(), QStringLiteral("도장 이미지 등록       "));
    EXPECT_EQ(sw.w->btnClose->text(), QStringLiteral("닫기 &C   "));
    EXPECT_EQ(presenter().count(), 0);

    // Called for its side effect of opening the connection, so that the close below has something
    // to close.
    db.IsJoinedMember(number);
    ASSERT_TRUE(db.isOpen());
    sw.w->close();   // the frame's close
    EXPECT_FALSE(db.isOpen());
}

TEST_F(JoinSealTest, FromTheMenuAMemberLogsInOnceAndThePictureIsChecked)
{
    addOffice({2, number, QStringLiteral("벨란상사")});
    svc.addMember(number, QStringLiteral("pw"));
    auto login = testsupport::LoginWindowStandIn::install();
    testsupport::LoginWindowStandIn::password = QStringLiteral("pw");
    const QString remote = number + QStringLiteral(".gif");
    struct Case {
        QString file;
        qsizetype size;
        QByteArray head;
        bool sent;
        QString message;   // "%1": the path
    };
    const QString gifOnly = QStringLiteral("전자계산서는 gif파일만 가능합니다.") + kCrLf + kCrLf + QStringLiteral("%1");
    // Both the extension and the leading bytes must be those of a GIF: a GIF named .png and a PNG
    // named .gif are refused, while an upper case .GIF and the GIF87a signature pass. The size
    // limit is decimal and inclusive: 1000000 bytes go, 1000001 do not.
    const Case cases[] = {
        {QStringLiteral("Seal.GIF"), 2000, "GIF87a", true, kSent},
        {QStringLiteral("seal.gif.png"), 2000, "GIF89a", false, gifOnly},
        {QStringLiteral("photo.gif"), 2000, "\x89PNG\r\n", false, gifOnly},
        {QStringLiteral("max.gif"), 1000000, "GIF89a", true, kSent},
        {QStringLiteral("big.gif"), 1000001, "GIF89a", false,
         QStringLiteral("파일의 용량이 커서 전송할수 없습니다.") + kCrLf + QStringLiteral("용량제한 : 1MB")},
    };
    // One window serves all the cases, which is what lets the single login at the end mean
    // something.
    SealWindow sw;
    sw.choose(number);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        presenter().reset();
        // Removes the previous upload, or a refused file would seem to have been sent.
        QFile::remove(TestFtp::root() + QLatin1Char('/') + remote);
        const QString path = picture(c.file, c.size, c.head);
        sw.upload(path);
        // replace() is used and not arg(), because some of the messages have no %1 marker.
        EXPECT_EQ(presenter().texts(), QStringList{QString(c.message).replace(QStringLiteral("%1"), path)});
        EXPECT_EQ(TestFtp::exists(remote), c.sent);
        if (c.sent) EXPECT_EQ(TestFtp::stored(remote), bytesOf(path));
        EXPECT_TRUE(sw.w->isVisible());   // opened from the menu it stays for another office
    }
    // One login for all the uploads of this run.
    EXPECT_EQ(testsupport::LoginWindowStandIn::params, QStringList{number + QStringLiteral("|벨란상사")});
    // The refused files count as well: name, signature and size are checked after the dialog has
    // returned a path.
    EXPECT_EQ(sw.dialog.titles.size(), 5);

    // A cancelled dialog ends the upload without a word.
    presenter().reset();
    sw.upload(std::nullopt);
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(JoinSealTest, FromTheMenuANonMemberIsOfferedTheSignUp)
{
    addOffice({2, number, QStringLiteral("벨란 상사"), QStringLiteral("김대표")});
    const QString path = picture(QStringLiteral("seal.gif"), 100);
    const QString remote = number + QStringLiteral(".gif");
    SealWindow sw;
    sw.choose(number);

    // No: nothing more, not even the file dialog.
    presenter().answer({msg::vbNo});
    // The answer is queued before the click, since the question is asked and answered while the
    // click is running.
    sw.upload(path);
    EXPECT_EQ(presenter().texts(), QStringList{kJoinQuestion});
    EXPECT_EQ(presenter().last().style, 4 + 32 + 256);   // Yes/No, question, No the default
    EXPECT_TRUE(sw.dialog.titles.isEmpty());
    EXPECT_FALSE(TestFtp::exists(remote));

    // Yes: the sign-up window for that office; joined, the seal goes at once.
    presenter().reset();
    // Queued after the reset, so the box list below starts with the second question and holds this
    // run alone.
    presenter().answer({msg::vbYes});
    QString joinedWith;
    winreg::ScopedFactory join(QStringLiteral("FrmETaxJoin"), [&joinedWith](QWidget* parent) {
        auto* w = new FrmETaxJoin(parent);
        QTimer::singleShot(0, w, [w, &joinedWith] {
            joinedWith = w->findChild<QLabel*>(QStringLiteral("lblSN"))->text() + QLatin1Char('|')
                + w->findChild<QLabel*>(QStringLiteral("lblName"))->text();
            for (int i = 0; i < 2; ++i) w->findChild<ZRText*>(QStringLiteral("txtInput_%1").arg(i))->setText(QStringLiteral("new-pw"));
            w->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            // If the join was refused the window is still open. Closing it ends the wait, so the
            // test fails on its expectations and does not hang.
            if (w->isVisible()) w->reject();
        });
        return w;
    });
    sw.upload(path);
    EXPECT_EQ(joinedWith, number + QStringLiteral("|벨란 상사"));
    // The order shows the path: question, sign-up, then the upload. No login comes between,
    // because joining has already verified the number.
    EXPECT_EQ(presenter().texts(), (QStringList{kJoinQuestion, kJoined, kSent}));
    EXPECT_EQ(svc.storedPwd(number), QStringLiteral("new-pw"));
    EXPECT_EQ(TestFtp::stored(remote), bytesOf(path));
    EXPECT_TRUE(sw.w->isVisible());
}

TEST(ETaxMemberHandOff, AnUnverifiedNumberGoesToTheLoginOrTheSignUp)
{
    // The mail e-issue's path: a member logs in, any other number signs up.
    const QString member = QStringLiteral("123-45-67890");
    const QString other = QStringLiteral("220-81-62517");
    testsupport::ETaxDBStandIn standIn;
    standIn.members.insert(member, QStringLiteral("pw"));
    ScopedETaxDB scoped(&standIn);
    auto login = testsupport::LoginWindowStandIn::install();
    auto join = testsupport::JoinWindowStandIn::install();
    testsupport::LoginWindowStandIn::password = QStringLiteral("pw");

    EXPECT_TRUE(EnsureETaxMember(member, QStringLiteral("벨란상사")));
    // The second call is answered from the verified mark, so the login list below still has one
    // entry.
    EXPECT_TRUE(EnsureETaxMember(member, QStringLiteral("벨란상사")));   // verified: no window again
    EXPECT_EQ(testsupport::LoginWindowStandIn::params, QStringList{member + QStringLiteral("|벨란상사")});

    testsupport::JoinWindowStandIn::joins = false;
    EXPECT_FALSE(EnsureETaxMember(other, QStringLiteral("새상사")));
    testsupport::JoinWindowStandIn::joins = true;
    EXPECT_TRUE(EnsureETaxMember(other, QStringLiteral("새상사")));
    // A sign-up closed without joining leaves the number unverified, so the next call opens the
    // window again: two calls, two entries.
    EXPECT_EQ(testsupport::JoinWindowStandIn::params, QStringList(2, other + QStringLiteral("|새상사")));
    // Still the one login of the member, so the other number was not sent to the login window in
    // either call.
    EXPECT_EQ(testsupport::LoginWindowStandIn::params.size(), 1);
    EXPECT_EQ(testsupport::presenter().count(), 0);
}
