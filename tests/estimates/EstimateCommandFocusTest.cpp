// The estimate window's commands (the print, a new estimate, the delete)
// given while an edit is under way, by the command's key, a click and a press
// and release of its button: what leaving the edit tells stops the command
// and the keyboard stays where the user was typing; a command that ran gives
// the keyboard back there; a syllable the input method is still composing is
// part of what the command reads; a press on a button inside the line grid
// (its corner) leaves a date box only with its click.
#include "CommandPress.h"
#include "EstimateFixture.h"
#include "GridTyping.h"
#include "InputMethodStandIn.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "documents/DateCommands.h"
#include "documents/RefusedOnTheWay.h"

#include "controls/DateBox.h"
#include "core/db/cMySQL.h"
#include "core/db/modMySQL_Func.h"
#include "printing/modVBPrint.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <ostream>
#include <string>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using esttest::EstimateTest;
using testsupport::CommandKey;
using testsupport::kThreeWays;
using testsupport::presenter;
using testsupport::trace;
using testsupport::Way;
using estimates::FrmSlip_esti;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const QString kCode = QStringLiteral("250310010001");

// The commands of the window that read the estimate or leave it.
enum class Does { Print, New, Delete };
struct Command {
    const char* name;
    CommandKey key;   // none: the button alone
    QAbstractButton* (*button)(FrmSlip_esti&);
    Does does;
};
const Command kCommands[] = {
    {"the print", {Qt::Key_F7}, [](FrmSlip_esti& w) -> QAbstractButton* { return w.btnPrint; }, Does::Print},
    {"a new estimate", {Qt::Key_N, Qt::AltModifier}, [](FrmSlip_esti& w) -> QAbstractButton* { return w.btnNew; }, Does::New},
    {"the delete", {}, [](FrmSlip_esti& w) -> QAbstractButton* { return w.btnRecDel; }, Does::Delete},
};

class EstimateCommandFocus : public EstimateTest {
protected:
    void SetUp() override
    {
        EstimateTest::SetUp();
        // The supplier the print names (with its registration number: no question first).
        db.execText(u("UPDATE office SET compname = '벨란상사', compsn = '123-45-67890', ceoname = '홍길동' WHERE code = 1"));
    }
    void TearDown() override
    {
        db.execText(testsupport::AcceptUpdatesOf(u("estimate")));
        EstimateTest::TearDown();
    }
    // The estimate kCode of one line (시공비 of no registered product, 1 ×
    // 1200: its 규격 is typed freely), stored anew and loaded in the window.
    FrmSlip_esti& loaded()
    {
        db.execText(testsupport::AcceptUpdatesOf(u("estimate")) + u("; DELETE FROM estimate_d; DELETE FROM estimate_m"));
        db.execText(u("INSERT INTO estimate_m (code, ocode, ccode, estidate, derivedate, title, amount) "
                      "VALUES ('%1', 1, '000001', '2025-03-10', '2025-04-01', '공구 납품', 1200)").arg(kCode));
        db.execText(u("INSERT INTO estimate_d (mcode, seq, pcode, pname, pnorm, unit, qnt, price, amount) "
                      "VALUES ('%1', 1, '000000', '시공비', 'M8', '식', 1, 1200, 1200)").arg(kCode));
        auto& w = open();
        w.DispData(kCode);
        EXPECT_EQ(w.code(), kCode);
        return w;
    }
    // The estimate as stored: title | estimate date | delivery date | vat type | lines as name/norm/quantity.
    QString stored()
    {
        return value(u("SELECT CONCAT_WS('|', m.title, m.estidate, m.derivedate, m.vattype, "
                       "(SELECT GROUP_CONCAT(CONCAT_WS('/', d.pname, d.pnorm, CAST(d.qnt AS SIGNED)) ORDER BY d.seq) "
                       "FROM estimate_d d WHERE d.mcode = m.code)) FROM estimate_m m"));
    }
    // The texts the last preview drew.
    QStringList printed() const
    {
        QStringList out;
        const QList<printing::RecordedPass> p = passes.previewPasses();
        if (p.isEmpty() || !p.last().recording) return out;
        for (const printing::DrawOp& op : p.last().texts()) out << op.text;
        return out;
    }
    // Gives the command the way asked, the delete's question answered Yes;
    // answers whether it ran (printed, or the window left the estimate).
    bool give(Way way, const Command& c)
    {
        const int previews = int(preview.shown().size());
        if (c.does == Does::Delete) presenter().answer({msg::vbYes});
        testsupport::giveCommand(way, c.key, c.button(*w));
        return c.does == Does::Print ? preview.shown().size() > previews : w->code().isEmpty();
    }

    // A box left for the command: typed into (its text selected on entry, so replaced).
    static void typeIntoBox(ZRText* box, const QString& text)
    {
        box->txtBox()->setFocus(Qt::TabFocusReason);
        box->txtBox()->selectAll();
        typeInto(box, text);
    }

    testsupport::PrinterStandIn devices;
    testsupport::PreviewStandIn preview;
    printing::PassRecorder passes;
};

// Types into a control key by key, Hangul too.
void typeText(QWidget* w, const QString& text)
{
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Enters a list with a box by Tab (its list opens) and closes the list with
// Escape, to type into its box.
void enterClosingItsList(QComboBox* c)
{
    c->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([c] { return c->view()->isVisible() && QApplication::focusWidget() == c->view(); }));
    QTest::keyClick(c->view(), Qt::Key_Escape);
    // The desktop gives the window its activation back.
    settle();
    ASSERT_TRUE(testsupport::activateAgain(c->window()));
    ASSERT_TRUE(QTest::qWaitFor([c] { return !c->view()->isVisible() && QApplication::focusWidget() == c; }));
}

// Types where the keyboard is, key by key (a digit into the grid opens its cell's editor).
void typeWhereTheKeyboardIs(const QString& text)
{
    for (QChar ch : text) {
        QWidget* to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr) << "no control takes the keys";
        typeText(to, QString(ch));
    }
}

} // namespace

// An edit a command ends on its way that is refused or whose save fails:
// the user reads why, once; nothing prints, the window stays on the estimate
// as stored; the keyboard is where the user was typing (the box, the grid
// when a cell was being edited), so that the next key lands there; and the
// next command ends that edit again: told again while the save is still
// refused, run once it goes through.
TEST_F(EstimateCommandFocus, AnEditRefusedOrFailedOnTheWayKeepsTheKeyboardWhereTheUserWas)
{
    QString killed;   // the statement at which the connection was killed
    const QString lostText = u("자료 저장중 Master에서 오류가 발생했습니다.");
    const struct {
        const char* name;
        QString arrange;                                   // SQL run first
        std::function<void(FrmSlip_esti&)> type;           // leaves the edit under way
        std::function<void(const QStringList& told)> told;
        std::function<QWidget*(FrmSlip_esti&)> keyboard;   // where the keyboard is afterwards
        const char* more;                                  // typed next
        std::function<QString(FrmSlip_esti&)> shows;       // what that is typed into
        const char* shown;                                 // and what it then shows
        bool againRefused;                                 // the next command told again (else it runs)
        const char* storedAfter;                           // stored once the next command ran
        bool loseConnection = false;                       // killed right before the save, once
    } cases[] = {
        {"a quantity past its column's range in the cell's open editor", QString(),
         [](FrmSlip_esti& w) { ASSERT_TRUE(testsupport::typeLeavingEditorOpen(w.spList, 3, 1, u("1000000000000000"))); },
         [](const QStringList& told) {
             EXPECT_EQ(told, QStringList{u("「수량」에는 -999,999,999,999 ~ 999,999,999,999 사이의 수만 입력할 수 있습니다.")});
         },
         [](FrmSlip_esti& w) -> QWidget* { return w.spList; }, "7",
         [](FrmSlip_esti& w) { return w.spList->editor() ? w.spList->editor()->text() : u("(no editor)"); }, "7", false,
         "공구 납품|2025-03-10|2025-04-01|1|시공비/M8/7"},
        {"a title whose save the server refuses", testsupport::RefuseUpdatesOf(u("estimate_m")),
         [](FrmSlip_esti& w) { typeIntoBox(w.htField[3], u("새 제목")); },
         [](const QStringList& told) { EXPECT_EQ(told, (QStringList{u("Error 1644 (no)"), u("자료 저장중 Master에서 오류가 발생했습니다.")})); },
         [](FrmSlip_esti& w) -> QWidget* { return w.htField[3]->txtBox(); }, "X",
         [](FrmSlip_esti& w) { return w.htField[3]->Text(); }, "공구 납품X", true, nullptr},
        {"payment terms whose save the server refuses", testsupport::RefuseUpdatesOf(u("estimate_m")),
         [](FrmSlip_esti& w) {
             ASSERT_NO_FATAL_FAILURE(enterClosingItsList(w.cboField[0]));
             typeText(w.cboField[0], u("현금"));
         },
         [](const QStringList& told) { EXPECT_EQ(told, (QStringList{u("Error 1644 (no)"), u("자료 저장중 Master에서 오류가 발생했습니다.")})); },
         [](FrmSlip_esti& w) -> QWidget* { return w.cboField[0]; }, "X",
         [](FrmSlip_esti& w) { return w.cboField[0]->currentText(); }, "X", true, nullptr},
        {"a title whose save meets a lost connection", QString(),
         [&killed](FrmSlip_esti& w) {
             killed.clear();
             typeIntoBox(w.htField[3], u("새 제목"));
         },
         [&](const QStringList& told) {
             ASSERT_EQ(told.size(), 1) << told.join(u(" / ")).toStdString();
             EXPECT_EQ(killed.left(25), u("UPDATE estimate_m SET rev"));
             EXPECT_TRUE(told[0].startsWith(u("Error 2006 (")) || told[0].startsWith(u("Error 2013 ("))) << told[0].toStdString();
             EXPECT_TRUE(told[0].endsWith(u(")\r\n\r\n") + lostText)) << told[0].toStdString();
         },
         [](FrmSlip_esti& w) -> QWidget* { return w.htField[3]->txtBox(); }, "X",
         [](FrmSlip_esti& w) { return w.htField[3]->Text(); }, "공구 납품X", false, "공구 납품X|2025-03-10|2025-04-01|1|시공비/M8/1",
         true},
    };
    for (const auto& way : kThreeWays)
        for (const Command& command : kCommands) {
            if (way.way == Way::Key && command.key.none()) continue;
            for (const auto& c : cases) {
                SCOPED_TRACE(trace(way.name, command.name, c.name));
                FrmSlip_esti& w = loaded();
                ASSERT_FALSE(HasFatalFailure());
                const QString before = stored();
                if (!c.arrange.isEmpty()) db.execText(c.arrange);
                ASSERT_NO_FATAL_FAILURE(c.type(w));
                presenter().reset();
                // The connection is killed right before the header's save, once.
                const cMySQL::StatementObserver previous = cMySQL::setStatementObserver([&](const QString& sql) {
                    if (!c.loseConnection || !killed.isEmpty() || !sql.startsWith(u("UPDATE estimate_m SET rev"))) return;
                    killed = sql;
                    db.exec("KILL " + QByteArray::number(qlonglong(WriteDB().thread_id())));
                });
                const bool ran = give(way.way, command);
                cMySQL::setStatementObserver(previous);
                EXPECT_FALSE(ran);
                c.told(presenter().texts());
                EXPECT_EQ(w.code(), kCode);
                EXPECT_EQ(stored(), before);
                EXPECT_FALSE(command.button(w)->isDown());
                EXPECT_EQ(QApplication::focusWidget(), c.keyboard(w));

                // The next key lands where the user was.
                ASSERT_NO_FATAL_FAILURE(typeWhereTheKeyboardIs(u(c.more)));
                EXPECT_EQ(c.shows(w), u(c.shown));
                // The next command ends the edit again.
                SCOPED_TRACE("the command given again");
                presenter().reset();
                const bool ranAgain = give(way.way, command);
                if (c.againRefused) {
                    EXPECT_FALSE(ranAgain);
                    c.told(presenter().texts());
                    EXPECT_EQ(stored(), before);
                    EXPECT_EQ(QApplication::focusWidget(), c.keyboard(w));
                } else {
                    EXPECT_TRUE(ranAgain);
                    if (command.does != Does::Delete) EXPECT_EQ(stored(), u(c.storedAfter));
                    else EXPECT_EQ(stored(), QString());
                }
            }
        }
}

// A syllable the input method is still composing (after a "B" typed) in the
// 규격 cell or in the title box is the user's: the print, by its key, a click
// or a press and then the release, stores it and prints it; a click on any
// VAT option (which writes its choice at once) stores it too. The keyboard
// stays where it was typed in.
TEST_F(EstimateCommandFocus, ASyllableBeingComposedIsStoredAndPrintedWithIt)
{
    ASSERT_TRUE(testsupport::ime::Active());
    const struct {
        const char* name;
        std::function<void(FrmSlip_esti&)> type;   // "B", the editor or box left open
        std::function<QString(FrmSlip_esti&)> typedIn;
        const char* stored;                        // title | dates | vat type | lines, once the print ran
        std::function<void(FrmSlip_esti&)> next;   // a digit typed where the keyboard is
    } places[] = {
        {"the 규격 cell",
         [](FrmSlip_esti& w) { ASSERT_TRUE(testsupport::typeLeavingEditorOpen(w.spList, 2, 1, u("B"))); },
         [](FrmSlip_esti& w) { return w.spList->editor() ? w.spList->editor()->text() : u("(no editor)"); },
         "공구 납품|2025-03-10|2025-04-01|1|시공비/B개/1",
         [](FrmSlip_esti& w) {
             ASSERT_EQ(QApplication::focusWidget(), w.spList);
             ASSERT_NO_FATAL_FAILURE(typeWhereTheKeyboardIs(u("1")));
             ASSERT_NE(w.spList->editor(), nullptr);
             EXPECT_EQ(w.spList->editor()->text(), u("1"));
         }},
        {"the title box",
         [](FrmSlip_esti& w) { typeIntoBox(w.htField[3], u("B")); },
         [](FrmSlip_esti& w) { return w.htField[3]->txtBox()->text(); },
         "B개|2025-03-10|2025-04-01|1|시공비/M8/1",
         [](FrmSlip_esti& w) {
             ASSERT_EQ(QApplication::focusWidget(), w.htField[3]->txtBox());
             ASSERT_NO_FATAL_FAILURE(typeWhereTheKeyboardIs(u("1")));
             EXPECT_EQ(w.htField[3]->Text(), u("B개1"));
         }},
    };
    const auto clickOption = [](int i) {
        return [i](FrmSlip_esti& w) {
            testsupport::desktopClick(w.OptVat[i], QPoint(8, w.OptVat[i]->height() / 2));
            settle();
        };
    };
    const struct {
        const char* name;
        std::function<void(FrmSlip_esti&)> give;
        const char* vattype;   // stored by a VAT option clicked; null: the print
    } ways[] = {
        {"the key", [this](FrmSlip_esti&) { give(Way::Key, kCommands[0]); }, nullptr},
        {"a click", [this](FrmSlip_esti&) { give(Way::Click, kCommands[0]); }, nullptr},
        {"a press, then the release", [this](FrmSlip_esti&) { give(Way::PressRelease, kCommands[0]); }, nullptr},
        {"a click on the VAT option 부가세 포함", clickOption(0), "1"},
        {"a click on the VAT option 별도", clickOption(1), "0"},
        {"a click on the VAT option 면세", clickOption(2), "2"},
    };
    for (const auto& way : ways)
        for (const auto& p : places) {
            SCOPED_TRACE(trace(way.name, p.name, ""));
            FrmSlip_esti& w = loaded();
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_NO_FATAL_FAILURE(p.type(w));
            testsupport::ime::Compose(u("개"));
            ASSERT_EQ(p.typedIn(w), u("B"));
            presenter().reset();
            const int previews = int(preview.shown().size());
            way.give(w);
            EXPECT_EQ(testsupport::ime::Composing(), QString());
            EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(u(" / ")).toStdString();
            const bool prints = way.vattype == nullptr;
            QString stored = u(p.stored);
            if (!prints) stored.replace(u("|1|시공비"), u("|%1|시공비").arg(u(way.vattype)));
            EXPECT_EQ(this->stored(), stored);
            EXPECT_EQ(preview.shown().size(), previews + (prints ? 1 : 0));
            if (prints) EXPECT_FALSE(printed().filter(u("B개")).isEmpty()) << printed().join(u(" / ")).toStdString();
            ASSERT_NO_FATAL_FAILURE(p.next(w));
        }
}

// The buttons standing inside a control that takes the focus by a click: the
// line grid's corner (select all) is the window's one. A stored estimate with
// a date typed over its estimate date, or its delivery date (which may be
// empty) holding a date that does not exist, then a click on the corner, or a
// press and then the release: the box is left by the click alone, the date
// message once, the keyboard in the box, the estimate as stored and the
// corner's own command not run.
TEST_F(EstimateCommandFocus, AClickOnTheGridsCornerLeavesADateBoxOnce)
{
    const struct {
        const char* name;
        int index;
        const char* shown;   // by the box afterwards
    } boxes[] = {
        {"the estimate date, typed over", 0, "2025-03-14"},
        {"the delivery date", 1, "2024-13-45"},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.name);
        QString before;
        int cornerClicks = 0;
        testsupport::PressEachButtonInsideAControl(
            {u("spList")},
            [&](testsupport::BoxOfWindow& a) {
                FrmSlip_esti& w = loaded();
                ASSERT_FALSE(HasFatalFailure());
                before = stored();
                cornerClicks = 0;
                for (QAbstractButton* corner : testsupport::ButtonsInsideClickFocus(&w))
                    QObject::connect(corner, &QAbstractButton::clicked, &w, [&cornerClicks] { ++cornerClicks; });
                a.window = &w;
                a.box = w.hdField[b.index]->box();
                testsupport::enterDate(a.box, "20241345");
                ASSERT_EQ(a.box->text(), u("2024-13-45"));
            },
            u(b.shown),
            [&] {
                EXPECT_EQ(stored(), before);
                EXPECT_EQ(cornerClicks, 0);
            });
    }
}

// A box typed in and not left, then the print by its key, a click or a press
// and then the release: the box is saved as leaving it saves it, the paper
// shows what was typed, and the keyboard is back in the box, the caret where
// it was, so that the next key goes on from there; a list that opens when
// its box is entered stays closed (the box is not entered anew).
TEST_F(EstimateCommandFocus, APrintGivesTheKeyboardBackToTheBoxItLeft)
{
    const struct {
        const char* name;
        std::function<QWidget*(FrmSlip_esti&)> box;   // the control that holds the keyboard
        std::function<void(FrmSlip_esti&)> type;
        const char* column;
        const char* stored;
        std::function<QString(FrmSlip_esti&)> text;
    } boxes[] = {
        {"the title", [](FrmSlip_esti& w) -> QWidget* { return w.htField[3]->txtBox(); },
         [](FrmSlip_esti& w) { typeIntoBox(w.htField[3], u("배관 공사")); }, "title", "배관 공사",
         [](FrmSlip_esti& w) { return w.htField[3]->Text(); }},
        {"the reference", [](FrmSlip_esti& w) -> QWidget* { return w.htField[0]->txtBox(); },
         [](FrmSlip_esti& w) { typeIntoBox(w.htField[0], u("박대리")); }, "refer", "박대리",
         [](FrmSlip_esti& w) { return w.htField[0]->Text(); }},
        {"the validity, a list with a box", [](FrmSlip_esti& w) -> QWidget* { return w.cboField[1]; },
         [](FrmSlip_esti& w) {
             ASSERT_NO_FATAL_FAILURE(enterClosingItsList(w.cboField[1]));   // the list opened with the focus; the user types instead
             typeText(w.cboField[1], u("45일"));
         },
         "validate", "45일", [](FrmSlip_esti& w) { return w.cboField[1]->currentText(); }},
        {"the payment terms, a list with a box", [](FrmSlip_esti& w) -> QWidget* { return w.cboField[0]; },
         [](FrmSlip_esti& w) {
             ASSERT_NO_FATAL_FAILURE(enterClosingItsList(w.cboField[0]));
             typeText(w.cboField[0], u("어음 60일"));
         },
         "paytype", "어음 60일", [](FrmSlip_esti& w) { return w.cboField[0]->currentText(); }},
        {"the memo", [](FrmSlip_esti& w) -> QWidget* { return w.txtBigo; },
         [](FrmSlip_esti& w) {
             w.txtBigo->setFocus(Qt::TabFocusReason);
             typeText(w.txtBigo, u("현장 인도"));
         },
         "bigo", "현장 인도", [](FrmSlip_esti& w) { return w.txtBigo->toPlainText(); }},
    };
    for (const auto& way : kThreeWays)
        for (const auto& b : boxes) {
            SCOPED_TRACE(trace(way.name, b.name, ""));
            FrmSlip_esti& w = loaded();
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_NO_FATAL_FAILURE(b.type(w));
            ASSERT_EQ(QApplication::focusWidget(), b.box(w));
            presenter().reset();
            EXPECT_TRUE(give(way.way, kCommands[0]));
            settle();
            EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(u(" / ")).toStdString();
            EXPECT_EQ(value(u("SELECT %1 FROM estimate_m").arg(u(b.column))), u(b.stored));
            EXPECT_FALSE(printed().filter(u(b.stored)).isEmpty()) << printed().join(u(" / ")).toStdString();
            EXPECT_EQ(QApplication::focusWidget(), b.box(w));
            for (QComboBox* c : w.cboField) EXPECT_FALSE(c->view()->isVisible()) << "a list opened";
            ASSERT_NO_FATAL_FAILURE(typeWhereTheKeyboardIs(u("7")));
            EXPECT_EQ(b.text(w), u(b.stored) + u("7"));
        }
}
