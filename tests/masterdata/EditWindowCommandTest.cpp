// The master-data edit windows read what leaving the box being typed in makes
// of it, whichever way their command comes: the key, a click, or a press and
// then the release of the button. A registration or telephone number takes its
// dashes, a code is completed or refused, a date refused, a number box left
// with no number holds 0, trailing blanks go; a refusal stops the save (its one
// message, the focus in the box, nothing sent), a warning about a value that
// stays does not. Closing reads no box: it closes whatever the box holds, and
// tells nothing.
#include "CommandPress.h"
#include "InputMethodStandIn.h"
#include "LoopbackProxy.h"
#include "MasterDataFixture.h"
#include "NoServer.h"
#include "controls/WidgetTestUtil.h"

#include "controls/DateBox.h"
#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "core/db/cMySQL.h"
#include "masterdata/FrmCust_save.h"
#include "masterdata/FrmOffice_save.h"
#include "masterdata/FrmProd_save.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>

using testsupport::joined;
using testsupport::presenter;
using testsupport::shownTexts;
using testsupport::Way;

namespace {

const QString kSaved = QStringLiteral("float:자료가 저장되었습니다.");
const QString kInvalidRegNo = QStringLiteral("유효한 주민등록번호 또는 사업자등록 번호가 아닙니다.");

enum class Command { Save, Close };

// One edit window in new mode as its list opens it, the code typed by hand
// when the case types into the code box, and how its new row is read.
struct Window {
    const char* name;
    std::function<std::unique_ptr<QDialog>(bool typedCode)> open;
    QString row;      // the new row's column %1; its count when nothing was saved
    QString remove;   // the new row gone again
};

struct Case {
    const char* window;
    Command command;
    const char* box;         // objectName of the control typed in
    const char* typed;       // key by key, the focus left in the box
    const char* column;      // of the new row
    const char* stored;      // what it holds; nullptr: nothing saved
    QString told;            // the one message on the way ("" none)
    const char* neverSent;   // no statement carries it ("" none)
    bool more = false;       // "계속 등록하기" ticked: the window stays for the next record
};

// The edit field of a control: a text box's line, a date box.
QWidget* inputOf(QWidget* control)
{
    if (auto* t = qobject_cast<ZRText*>(control)) return t->txtBox();
    if (auto* d = qobject_cast<ZRDateBase*>(control)) return d->box();
    return control;
}

// Types text key by key where the keyboard is (committed Hangul as keys with text).
void typeInto(QWidget* input, const QString& text)
{
    for (QChar ch : text) {
        const Qt::Key k = ch.unicode() < 0x80 && ch.isLetterOrNumber() ? Qt::Key(ch.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, input, k, QString(ch), Qt::NoModifier);
    }
}

QString shownIn(QWidget* control)
{
    if (auto* t = qobject_cast<ZRText*>(control)) return t->shownText();
    if (auto* d = qobject_cast<ZRDateBase*>(control)) return d->box()->shownText();
    return QString();
}

class EditWindowCommandTest : public mdtest::MasterDataTest {
protected:
    template <class W>
    static std::unique_ptr<QDialog> opened(std::unique_ptr<W> w, bool typedCode)
    {
        if (typedCode) w->template findChild<QCheckBox*>(QStringLiteral("chkAutoCode"))->click();
        return w;
    }
    const Window windows[3] = {
        {"FrmCust_save",
         [](bool typedCode) {
             auto w = std::make_unique<masterdata::FrmCust_save>();
             w->SetFormMode(pick::kModeNew, QStringLiteral("1"), nullptr, QStringLiteral("번호상사"));
             return opened(std::move(w), typedCode);
         },
         QStringLiteral("SELECT %1 FROM customer WHERE compname = '번호상사'"),
         QStringLiteral("DELETE FROM customer WHERE compname = '번호상사'")},
        {"FrmOffice_save",
         [](bool typedCode) {
             auto w = std::make_unique<masterdata::FrmOffice_save>();
             w->SetFormMode(pick::kModeNew, nullptr, QStringLiteral("번호지점"));
             return opened(std::move(w), typedCode);
         },
         QStringLiteral("SELECT %1 FROM office WHERE compname = '번호지점'"),
         QStringLiteral("DELETE FROM office WHERE compname = '번호지점'")},
        {"FrmProd_save",
         [](bool typedCode) {
             auto w = std::make_unique<masterdata::FrmProd_save>();
             w->SetFormMode(pick::kModeNew, QStringLiteral("0001"), nullptr, QStringLiteral("번호품목"));
             return opened(std::move(w), typedCode);
         },
         QStringLiteral("SELECT %1 FROM product_m p JOIN product_d d ON d.pcode = p.code AND d.ocode = 1 "
                        "WHERE p.name = '번호품목'"),
         QStringLiteral("DELETE FROM product_d WHERE pcode IN (SELECT code FROM product_m WHERE name = '번호품목'); "
                        "DELETE FROM product_m WHERE name = '번호품목'")},
    };
    const Window& window(const char* name) const
    {
        for (const Window& w : windows)
            if (qstrcmp(w.name, name) == 0) return w;
        ADD_FAILURE() << "no window " << name;
        return windows[0];
    }
};

} // namespace

TEST_F(EditWindowCommandTest, EachWayOfSavingOrClosingReadsWhatLeavingTheBoxMakes)
{
    customer(QStringLiteral("000007"), QStringLiteral("기존상사"));
    db.execText(QStringLiteral("INSERT INTO office (code, compname) VALUES (2, '기존지점')"));
    product(QStringLiteral("000004"), QStringLiteral("기존품목"));
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("WebMailName"), QStringLiteral("웹메일"));
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("WebMailDomain"), QStringLiteral("webmail.example"));
    const QString exists7 = QStringLiteral("『000007』는 이미 존재하는 코드입니다.");
    const QString webMail = QStringList{QStringLiteral("입력하신 메일주소는 웹메일 메일입니다."),
                                        QStringLiteral("전자계산서(ETax)발송 / 출력물 EMail 전송 기능 등이 "),
                                        QStringLiteral("상대방의 메일서버 보안 설정에 따라서 전송이 안될 수 도 있습니다.   "),
                                        QStringLiteral("가급적 웹메일 메일은 사용하지 마십시오.")}
                                .join(QStringLiteral("\r\n\r\n"));
    const Command S = Command::Save, C = Command::Close;
    const Case cases[] = {
        // The customer: registration numbers, telephones, the anniversary, the code, blanks.
        {"FrmCust_save", S, "htField_6", "1234567891", "compsn", "123-45-67891", "", "1234567891"},
        {"FrmCust_save", S, "htField_6", "8001011234560", "compsn", "800101-1234560", "", "8001011234560"},
        {"FrmCust_save", S, "htField_6", "1234567890", "compsn", "1234567890", kInvalidRegNo, ""},
        {"FrmCust_save", S, "htField_6", "1234567890", "compsn", "1234567890", kInvalidRegNo, "", true},
        {"FrmCust_save", S, "htField_6", "1234567891", "compsn", "123-45-67891", "", "1234567891", true},
        {"FrmCust_save", S, "htField_3", "0212345678", "telno1", "02-1234-5678", "", "0212345678"},
        {"FrmCust_save", S, "htField_4", "0311234567", "fax", "031-123-4567", "", "0311234567"},
        {"FrmCust_save", S, "htField_5", "01012345678", "hpno", "010-1234-5678", "", "01012345678"},
        {"FrmCust_save", S, "hdField_0", "20241345", "opendate", nullptr, dateperiod::InvalidDateMessage(), "2024-13-45"},
        {"FrmCust_save", S, "hdField_0", "20240230", "opendate", nullptr, dateperiod::InvalidDateMessage(), "2024-02-30"},
        {"FrmCust_save", S, "hdField_0", "20240305", "opendate", "2024-03-05", "", ""},
        {"FrmCust_save", S, "htField_0", "000007", "code", nullptr, exists7, ""},
        {"FrmCust_save", S, "htField_0", "7", "code", "700001", "", ""},
        {"FrmCust_save", S, "htField_7", "Retail   ", "status", "Retail", "", "Retail "},
        {"FrmCust_save", C, "htField_0", "000007", "code", nullptr, "", ""},
        {"FrmCust_save", C, "hdField_0", "20241345", "opendate", nullptr, "", ""},
        {"FrmCust_save", C, "htField_6", "1234567890", "compsn", nullptr, "", ""},
        // The office: its business number, telephones, the web-mail address, the code.
        {"FrmOffice_save", S, "htField_3", "1234567891", "compsn", "123-45-67891", "", "1234567891"},
        {"FrmOffice_save", S, "htField_3", "1234567890", "compsn", "123-45-67890", kInvalidRegNo, "1234567890"},
        {"FrmOffice_save", S, "htField_3", "1234567890", "compsn", "123-45-67890", kInvalidRegNo, "1234567890", true},
        {"FrmOffice_save", S, "htField_4", "0212345678", "telno1", "02-1234-5678", "", "0212345678"},
        {"FrmOffice_save", S, "htField_5", "0311234567", "telno2", "031-123-4567", "", "0311234567"},
        {"FrmOffice_save", S, "htField_7", "01012345678", "hpno", "010-1234-5678", "", "01012345678"},
        {"FrmOffice_save", S, "htField_13", "me@webmail.example", "email", "me@webmail.example", webMail, ""},
        {"FrmOffice_save", S, "htField_0", "2", "code", nullptr, QStringLiteral("『2』는 이미 존재하는 코드입니다."), ""},
        {"FrmOffice_save", S, "htField_0", "5", "code", "5", "", ""},
        {"FrmOffice_save", C, "htField_0", "2", "code", nullptr, "", ""},
        // The product: the code, the prices, blanks.
        {"FrmProd_save", S, "htField_0", "000004", "p.code", nullptr, QStringLiteral("『000004』는 이미 존재하는 코드입니다."),
         ""},
        {"FrmProd_save", S, "htField_0", "7", "p.code", "700001", "", ""},
        {"FrmProd_save", S, "htField_6", "-", "saleprice", "0.000", "", ""},
        {"FrmProd_save", S, "htField_6", "1500", "saleprice", "1500.000", "", ""},
        {"FrmProd_save", S, "htField_7", "memo  ", "p.bigo", "memo", "", "memo "},
        {"FrmProd_save", C, "htField_0", "000004", "p.code", nullptr, "", ""},
    };
    for (const Case& c : cases)
        for (const testsupport::CommandWay& way : testsupport::kThreeWays) {
            SCOPED_TRACE(std::string(c.window) + (c.command == S ? " save " : " close ") + c.box + " \"" + c.typed
                         + "\" by " + way.name + (c.more ? ", adding more" : ""));
            const Window& win = window(c.window);
            const QString column = QString::fromLatin1(c.column);
            db.execText(win.remove);
            presenter().reset();
            std::unique_ptr<QDialog> w = win.open(qstrcmp(c.box, "htField_0") == 0);
            if (c.more) {
                auto* more = w->findChild<QCheckBox*>(QStringLiteral("chkContinueAdd"));
                more->setVisible(true);
                more->setChecked(true);
            }
            showActive(w.get());
            settle();
            auto* control = w->findChild<QWidget*>(QString::fromLatin1(c.box));
            ASSERT_NE(control, nullptr);
            QWidget* input = inputOf(control);
            const bool date = qobject_cast<ZRDateBase*>(control) != nullptr;
            input->setFocus(Qt::TabFocusReason);
            settle();
            // A date is typed over from its start; a text box selects what it holds.
            if (date) static_cast<QLineEdit*>(input)->setCursorPosition(0);
            const QString typed = QString::fromUtf8(c.typed);
            typeInto(input, typed);
            ASSERT_EQ(QApplication::focusWidget(), input);

            StatementRecorder rec;
            auto* button = w->findChild<QPushButton*>(c.command == S ? QStringLiteral("btnSave") : QStringLiteral("btnClose"));
            const QKeyCombination key = c.command == S ? QKeyCombination(Qt::Key_F2) : QKeyCombination(Qt::ALT, Qt::Key_C);
            testsupport::giveCommand(way.way, key, button);
            // An access key clicks its button a moment later, the button shown pressed meanwhile.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !button->isDown(); }));
            settle();

            QStringList told;
            if (!c.told.isEmpty()) told << c.told;
            if (c.stored) told << kSaved;
            EXPECT_EQ(shownTexts(), joined(told));
            if (c.told == dateperiod::InvalidDateMessage()) EXPECT_EQ(dateMessages(), 1);
            if (*c.neverSent)
                for (const QString& sql : rec.statements())
                    EXPECT_FALSE(sql.contains(QString::fromUtf8(c.neverSent))) << sql.toStdString();
            if (c.stored) {
                EXPECT_EQ(db.value(win.row.arg(column)).toStdString(), c.stored);
                if (c.more) {
                    // Emptied for the next record, the focus where a new record begins.
                    EXPECT_TRUE(w->isVisible());
                    EXPECT_EQ(shownIn(control).toStdString(), "");
                    auto* name = w->findChild<ZRText*>(QStringLiteral("htField_1"));
                    EXPECT_EQ(QApplication::focusWidget(), name->txtBox());
                    // The next key goes there.
                    typeInto(QApplication::focusWidget(), QStringLiteral("새"));
                    EXPECT_EQ(name->shownText(), QStringLiteral("새"));
                } else {
                    EXPECT_FALSE(w->isVisible());
                    EXPECT_EQ(w->result(), QDialog::Accepted);
                }
                continue;
            }
            EXPECT_EQ(db.value(win.row.arg(QStringLiteral("COUNT(*)"))), QStringLiteral("0"));
            EXPECT_EQ(rec.count(QStringLiteral("INSERT")), 0);
            if (c.command == C) {
                // Closed as it stood, nothing checked.
                EXPECT_FALSE(w->isVisible());
                EXPECT_EQ(w->result(), QDialog::Rejected);
                continue;
            }
            // Refused: the window stays with the value as typed, the focus in its box.
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), input);
            EXPECT_EQ(shownIn(control).toStdString(), (date ? typed.left(4) + u'-' + typed.mid(4, 2) + u'-' + typed.mid(6) : typed).toStdString());
            EXPECT_FALSE(button->isDown());
            // The next save leaves the box again: told again, nothing stored.
            presenter().reset();
            testsupport::giveCommand(way.way, key, button);
            settle();
            EXPECT_EQ(shownTexts(), joined(told));
            EXPECT_EQ(db.value(win.row.arg(QStringLiteral("COUNT(*)"))), QStringLiteral("0"));
            EXPECT_EQ(QApplication::focusWidget(), input);
        }
}

namespace {

// What leaving the box tells on the way to a save, which stops it.
enum class Trouble {
    CompletionFails,   // a telephone number its box cannot complete
    ServerGone,        // the box's read meets a server that has gone
};

// The program reaches its server through a proxy that can play a server
// that has gone: its connection killed, and its address refusing every new one.
class EditWindowStoppedTest : public EditWindowCommandTest {
protected:
    void SetUp() override
    {
        EditWindowCommandTest::SetUp();
        ASSERT_TRUE(proxy.ok());
        ASSERT_TRUE(DBInit(proxy.address(), QStringLiteral("root"), QString(), db.name()));
    }
    void serverGone()
    {
        proxy.refuseConnections(true);
        db.exec("KILL " + QByteArray::number(qlonglong(WriteDB().thread_id())));
    }
    void serverBack() { proxy.refuseConnections(false); }

    testsupport::LoopbackProxy proxy{testsupport::TestDb::socket()};
};

} // namespace

// A save stopped by what leaving the box told (a telephone number its box
// cannot complete, a code whose read meets a server that has gone), by the
// key, a click, or a press and then the release: the keyboard is back in the
// box as typed, and the next save leaves the box again and is told again,
// nothing stored. The next keys go into the box, after what was typed; then
// the save stores what the box completed.
TEST_F(EditWindowStoppedTest, TheKeyboardIsBackInTheBoxAndTheNextSaveLeavesItAgain)
{
    db.execText(QStringLiteral("INSERT INTO office (code, compname) VALUES (2, '기존지점')"));
    const QString telNo =
        QStringLiteral("Error 5 (Invalid procedure call or argument) in procedure FormatTelNo of User Control ZRText");
    const auto codeRead = [](const char* unit) {
        return testsupport::noServerCause() + QStringLiteral(" in procedure htField_Validate of Form ") + QString::fromLatin1(unit);
    };
    const Trouble F = Trouble::CompletionFails, G = Trouble::ServerGone;
    const struct {
        const char* window;
        const char* box;
        const char* typed;
        Trouble trouble;
        QString told;
        const char* more;     // typed once the save was stopped (the server back)
        const char* column;
        const char* stored;   // what the save then stores
    } cases[] = {
        {"FrmCust_save", "htField_3", "0505123", F, telNo, "4567", "telno1", "0505-123-4567"},
        {"FrmCust_save", "htField_4", "0505123", F, telNo, "4567", "fax", "0505-123-4567"},
        {"FrmCust_save", "htField_5", "0505123", F, telNo, "4567", "hpno", "0505-123-4567"},
        {"FrmCust_save", "htField_0", "AB", G, codeRead("FrmCust_save"), "C", "code", "ABC001"},
        {"FrmOffice_save", "htField_4", "0505123", F, telNo, "4567", "telno1", "0505-123-4567"},
        {"FrmOffice_save", "htField_5", "0505123", F, telNo, "4567", "telno2", "0505-123-4567"},
        {"FrmOffice_save", "htField_6", "0505123", F, telNo, "4567", "fax", "0505-123-4567"},
        {"FrmOffice_save", "htField_7", "0505123", F, telNo, "4567", "hpno", "0505-123-4567"},
        {"FrmOffice_save", "htField_0", "5", G, codeRead("FrmOffice_save"), "6", "code", "56"},
        {"FrmProd_save", "htField_0", "7", G, codeRead("FrmProd_save"), "8", "p.code", "780001"},
    };
    for (const auto& c : cases)
        for (const testsupport::CommandWay& way : testsupport::kThreeWays) {
            SCOPED_TRACE(std::string(c.window) + " " + c.box + " \"" + c.typed + "\" by " + way.name);
            const Window& win = window(c.window);
            serverBack();
            db.execText(win.remove);
            presenter().reset();
            std::unique_ptr<QDialog> w = win.open(qstrcmp(c.box, "htField_0") == 0);
            showActive(w.get());
            settle();
            auto* box = w->findChild<ZRText*>(QString::fromLatin1(c.box));
            ASSERT_NE(box, nullptr);
            QLineEdit* input = box->txtBox();
            input->setFocus(Qt::TabFocusReason);
            settle();
            const QString typed = QString::fromUtf8(c.typed);
            typeInto(input, typed);
            ASSERT_EQ(QApplication::focusWidget(), input);
            auto* button = w->findChild<QPushButton*>(QStringLiteral("btnSave"));
            if (c.trouble == G) serverGone();

            // Stopped, told once; then stopped and told again.
            for (int again = 0; again < 2; ++again) {
                SCOPED_TRACE(again ? "the second save" : "the first save");
                presenter().reset();
                StatementRecorder rec;
                testsupport::giveCommand(way.way, Qt::Key_F2, button);
                settle();
                EXPECT_EQ(shownTexts(), joined({c.told}));
                EXPECT_EQ(rec.count(QStringLiteral("INSERT")), 0);
                EXPECT_TRUE(w->isVisible());
                EXPECT_EQ(QApplication::focusWidget(), input);
                EXPECT_EQ(box->shownText(), typed);
                EXPECT_FALSE(button->isDown());
            }
            serverBack();
            EXPECT_EQ(db.value(win.row.arg(QStringLiteral("COUNT(*)"))), QStringLiteral("0"));

            // The next keys go into the box; the save stores what the box completed.
            const QString more = QString::fromLatin1(c.more);
            typeInto(QApplication::focusWidget(), more);
            EXPECT_EQ(box->shownText(), typed + more);
            presenter().reset();
            testsupport::giveCommand(way.way, Qt::Key_F2, button);
            settle();
            EXPECT_EQ(shownTexts(), joined({kSaved}));
            EXPECT_EQ(db.value(win.row.arg(QString::fromLatin1(c.column))).toStdString(), c.stored);
            EXPECT_FALSE(w->isVisible());
        }
}

// What the input method is still composing in a name box is the user's: a
// save by its key, a click or a press and then the release stores the name
// with it.
TEST_F(EditWindowCommandTest, ASyllableBeingComposedInANameBoxIsSavedWithIt)
{
    ASSERT_TRUE(testsupport::ime::Active());
    const struct {
        const char* window;
        const char* box;
        const char* typed;
        const char* composing;
        const char* column;
        const char* stored;
    } cases[] = {
        {"FrmCust_save", "htField_1", "번호상", "사", "compname", "번호상사"},
        {"FrmCust_save", "htField_1", "번호상", "사", "compalias", "번호상사"},
        {"FrmCust_save", "htField_2", "김철", "수", "ceoname", "김철수"},
        {"FrmOffice_save", "htField_1", "번호지", "점", "compname", "번호지점"},
        {"FrmOffice_save", "htField_2", "김철", "수", "ceoname", "김철수"},
    };
    for (const auto& c : cases)
        for (const testsupport::CommandWay& way : testsupport::kThreeWays) {
            SCOPED_TRACE(std::string(c.window) + " " + c.box + " " + c.column + " by " + way.name);
            const Window& win = window(c.window);
            db.execText(win.remove);
            presenter().reset();
            std::unique_ptr<QDialog> w = win.open(false);
            showActive(w.get());
            settle();
            QLineEdit* input = w->findChild<ZRText*>(QString::fromLatin1(c.box))->txtBox();
            input->setFocus(Qt::TabFocusReason);
            settle();
            // Typed over what the box holds (the name the window was opened with).
            input->selectAll();
            typeInto(input, QString::fromUtf8(c.typed));
            testsupport::ime::Compose(QString::fromUtf8(c.composing));
            ASSERT_EQ(testsupport::ime::Composing(), QString::fromUtf8(c.composing));
            testsupport::giveCommand(way.way, Qt::Key_F2, w->findChild<QPushButton*>(QStringLiteral("btnSave")));
            settle();
            EXPECT_EQ(testsupport::ime::Composing(), QString());
            EXPECT_EQ(shownTexts(), joined({kSaved}));
            EXPECT_EQ(db.value(win.row.arg(QString::fromLatin1(c.column))).toStdString(), c.stored);
            EXPECT_FALSE(w->isVisible());
        }
}
