// Every way text reaches a box — typed, pasted, composed by the input method,
// dropped — passes the box's rule, and the save behind the box stores nothing
// malformed: each refusal names its field. A drop gives the box no visit, so
// neither the box's completion nor its check on leaving runs for it: the save
// checks what it stores. Against the real server, saving with the focus still
// in the box (as F2 does).
#include "CommandPress.h"
#include "InputMethodStandIn.h"
#include "MasterDataFixture.h"
#include "controls/ControlsTestHelpers.h"
#include "controls/WidgetTestUtil.h"

#include "controls/DateBox.h"
#include "controls/DatePeriod.h"
#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "core/ui/PickWindows.h"
#include "core/ui/WindowFactories.h"
#include "masterdata/FrmCust_save.h"
#include "masterdata/FrmOffice_save.h"
#include "masterdata/FrmProd_save.h"

#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <array>
#include <functional>
#include <memory>
#include <string>

using masterdata::FrmCust_save;
using masterdata::FrmOffice_save;
using masterdata::FrmProd_save;
using testsupport::presenter;

namespace {

enum Path { Typed, Pasted, Composed, Dropped };
const char* const kPathNames[] = {"typed", "pasted", "composed", "dropped"};

// Puts text into a field by one path. Entering the field (all but a drop)
// selects its text, so what comes replaces it; a drop lands at the end of the
// text and gives the field no focus.
void put(QLineEdit* field, Path path, const QString& text)
{
    if (path != Dropped) {
        field->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        field->selectAll();
    }
    switch (path) {
    case Typed: controlstest::typeText(field, text); break;
    case Pasted:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        break;
    case Composed: controlstest::commitText(field, text); break;
    case Dropped: {
        QMimeData mime;
        mime.setText(text);
        const QPoint at(field->width() - 2, field->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
        break;
    }
    }
}

QString u(const char* s) { return QString::fromUtf8(s); }

// What a save left behind: the stored value, or the refusal the user was told.
struct Outcome {
    QString stored;    // the column's value; "-" when nothing was stored
    QString refusal;   // "" when saved
};

class InputPathsTest : public mdtest::MasterDataTest {
protected:
    template <class W> static void save(W& w) { w.template findChild<QPushButton*>(QStringLiteral("btnSave"))->click(); }
    // The one box shown, if any, besides the save's notice.
    static QString refusal()
    {
        QStringList shown = presenter().texts();
        shown.removeAll(QStringLiteral("자료가 저장되었습니다."));
        return shown.join(QLatin1Char('|'));
    }
};

} // namespace

// The number boxes of the product window (prices, separators, no decimals).
// A typed or composed character that can make no number is refused alone; a
// pasted or dropped text that is no number is refused whole. What the save
// stores is the box's number; a lone sign or a number past 15 digits is
// refused by the field's name.
TEST_F(InputPathsTest, PricesTakeNumbersOnlyAndTheSaveStoresNothingElse)
{
    const QString tooWide = u("매출가은(는) 15자리(999조)를 넘을 수 없습니다.");
    const QString lone = u("「매출가」에 숫자가 아닌 값이 입력되었습니다: -");
    struct Case {
        const char* input;
        std::array<Outcome, 4> want;   // by path
    } cases[] = {
        {"12abc", {{{"12.000", ""}, {"0.000", ""}, {"12.000", ""}, {"0.000", ""}}}},
        {"1e3", {{{"13.000", ""}, {"0.000", ""}, {"13.000", ""}, {"0.000", ""}}}},
        {"- 5", {{{"-5.000", ""}, {"0.000", ""}, {"-5.000", ""}, {"0.000", ""}}}},
        {"abc가나", {{{"0.000", ""}, {"0.000", ""}, {"0.000", ""}, {"0.000", ""}}}},
        {"1,234", {{{"1234.000", ""}, {"1234.000", ""}, {"1234.000", ""}, {"1234.000", ""}}}},
        {"-", {{{"-", lone}, {"0.000", ""}, {"-", lone}, {"0.000", ""}}}},
        {"1000000000000000", {{{"-", tooWide}, {"-", tooWide}, {"-", tooWide}, {"-", tooWide}}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        for (int p = Typed; p <= Dropped; ++p) {
            SCOPED_TRACE(std::string(c.input) + " " + kPathNames[p]);
            presenter().reset();
            const QString name = QStringLiteral("상품%1").arg(++n);
            auto w = std::make_unique<FrmProd_save>();
            w->SetFormMode(pick::kModeNew, QStringLiteral("0001"), nullptr, name);
            showActive(w.get());
            ZRText* price = w->field(6);
            price->setText(QString());
            put(price->txtBox(), Path(p), u(c.input));
            save(*w);
            const Outcome& want = c.want[size_t(p)];
            EXPECT_EQ(refusal(), want.refusal);
            const QString stored = db.value(QStringLiteral("SELECT COALESCE(MAX(d.saleprice), '-') FROM product_m p "
                                                           "JOIN product_d d ON d.pcode = p.code WHERE p.name = '%1'")
                                                .arg(name));
            EXPECT_EQ(stored, want.stored);
            if (!want.refusal.isEmpty()) EXPECT_TRUE(price->txtBox()->hasFocus()) << "the refused box has the focus";
        }
    }
}

// A new product's 매출가 shows "0", right-aligned: a number dropped onto it
// (at its left end, before the "0") or pasted over it is the price stored; a
// text that is no number the box can show whole is refused and the price
// stays 0, never a different number.
TEST_F(InputPathsTest, TheNewProductsPriceTakesANumberWholeOrRefusesIt)
{
    struct Case {
        Path path;
        const char* input;
        const char* stored;
    } cases[] = {
        {Dropped, "1500", "1500.000"}, {Dropped, "2.5", "0.000"},    {Dropped, "1,500", "1500.000"},
        {Dropped, "1,2,3", "0.000"},   {Pasted, "1500", "1500.000"}, {Pasted, "2.5", "0.000"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kPathNames[c.path]) + " " + c.input);
        presenter().reset();
        const QString name = QStringLiteral("새상품%1").arg(++n);
        auto w = std::make_unique<FrmProd_save>();
        w->SetFormMode(pick::kModeNew, QStringLiteral("0001"), nullptr, name);
        showActive(w.get());
        QLineEdit* price = w->field(6)->txtBox();
        ASSERT_EQ(price->text(), QStringLiteral("0"));
        if (c.path == Dropped) controlstest::dropText(price, u(c.input), QPoint(2, price->height() / 2));
        else put(price, c.path, u(c.input));
        save(*w);
        EXPECT_EQ(refusal(), QString());
        EXPECT_EQ(db.value(QStringLiteral("SELECT d.saleprice FROM product_m p JOIN product_d d ON d.pcode = p.code "
                                          "WHERE p.name = '%1'")
                               .arg(name)),
                  u(c.stored));
    }
}

// The office's business number (digits alone) and telephone (digits alone,
// completed when left): whatever the path, only digits enter; a number that
// never left its box is stored as leaving it would have written it.
TEST_F(InputPathsTest, DigitBoxesOfTheOfficeStoreDigitsWhateverThePath)
{
    struct Case {
        int field;
        const char* column;
        const char* input;
        const char* stored;
    } cases[] = {
        {3, "compsn", "12ab3-45가67891", "123-45-67891"},
        {3, "compsn", "abc가나", ""},
        {3, "compsn", "12 34", "1234"},
        {4, "telno1", "02-123가4567x", "021234567"},
    };
    long code = 1;
    for (const Case& c : cases) {
        for (int p = Typed; p <= Dropped; ++p) {
            SCOPED_TRACE(std::string(c.column) + " " + c.input + " " + kPathNames[p]);
            presenter().reset();
            auto w = std::make_unique<FrmOffice_save>();
            w->SetFormMode(pick::kModeNew, nullptr, QStringLiteral("지점%1").arg(code));
            showActive(w.get());
            put(w->field(c.field)->txtBox(), Path(p), u(c.input));
            save(*w);
            EXPECT_EQ(refusal(), QString());
            ++code;
            EXPECT_EQ(db.value(QStringLiteral("SELECT %1 FROM office WHERE code = %2").arg(QString::fromLatin1(c.column)).arg(code)),
                      u(c.stored));
        }
    }
}

// A business number that holds anything but digits and dashes when saved (a
// host wrote it: no path of the user's can) is refused by name; one loaded
// that way is kept until it is edited.
TEST_F(InputPathsTest, TheOfficeSaveRefusesABusinessNumberThatIsNoNumber)
{
    auto w = std::make_unique<FrmOffice_save>();
    w->SetFormMode(pick::kModeNew, nullptr, QStringLiteral("번호지점"));
    showActive(w.get());
    // Written as the box's own field would take it, past the box's rule.
    w->field(3)->txtBox()->setText(u("abc가나"));
    save(*w);
    EXPECT_EQ(presenter().texts(), QStringList{u("「사업자No」에 숫자가 아닌 값이 입력되었습니다: abc가나")});
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM office WHERE compname = '번호지점'"), QStringLiteral("0"));
    EXPECT_TRUE(w->field(3)->txtBox()->hasFocus());
}

// The customer's anniversary (a date box, empty allowed): its mask takes
// typed digits alone; a paste or a drop takes a whole date or nothing; a save
// with a date half entered tells the date message and stores nothing.
TEST_F(InputPathsTest, TheDateBoxStoresWholeDatesOnly)
{
    const QString refused = dateperiod::InvalidDateMessage();
    struct Case {
        const char* input;
        std::array<Outcome, 4> want;
    } cases[] = {
        {"20240105", {{{"2024-01-05", ""}, {"2024-01-05", ""}, {"2024-01-05", ""}, {"2024-01-05", ""}}}},
        {"2024-01-05", {{{"2024-01-05", ""}, {"2024-01-05", ""}, {"2024-01-05", ""}, {"2024-01-05", ""}}}},
        {"2024가나", {{{"-", refused}, {"", ""}, {"-", refused}, {"", ""}}}},
        {"abc가나", {{{"", ""}, {"", ""}, {"", ""}, {"", ""}}}},
        {"20241345", {{{"-", refused}, {"", ""}, {"-", refused}, {"", ""}}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        for (int p = Typed; p <= Dropped; ++p) {
            SCOPED_TRACE(std::string(c.input) + " " + kPathNames[p]);
            presenter().reset();
            const QString name = QStringLiteral("거래처%1").arg(++n);
            auto w = std::make_unique<FrmCust_save>();
            w->SetFormMode(pick::kModeNew, QStringLiteral("1"), nullptr, name);
            showActive(w.get());
            auto* date = w->findChild<ZRDate*>(QStringLiteral("hdField_0"));
            ASSERT_NE(date, nullptr);
            put(date->box(), Path(p), u(c.input));
            save(*w);
            const Outcome& want = c.want[size_t(p)];
            EXPECT_EQ(refusal(), want.refusal);
            EXPECT_EQ(db.value(QStringLiteral("SELECT COALESCE(MAX(opendate), '-') FROM customer WHERE compname = '%1'").arg(name)),
                      want.stored);
        }
    }
}

// A composition over the postal code that is given back — Backspace over its
// last jamo (the input method sends an empty pre-edit and no commit), or the
// box left while the pre-edit shows — changes nothing: the address looked up
// for the code stays beside it and is stored with it. A syllable committed
// is a change of the code and voids the address.
TEST_F(InputPathsTest, ACompositionGivenBackInThePostalCodeBoxKeepsTheAddress)
{
    enum End { Backspace, Leaving, Committed };
    const struct {
        End end;
        const char* name;
        const char* stored;   // zipcode|addr1
    } ends[] = {
        {Backspace, "given up with Backspace", "135-080|서울 강남구 역삼동"},
        {Leaving, "given up by leaving", "135-080|서울 강남구 역삼동"},
        {Committed, "a syllable committed", "가|"},
    };
    const struct {
        const char* table;
        std::function<std::unique_ptr<QWidget>(const QString& name)> open;
    } windows[] = {
        {"customer",
         [](const QString& name) {
             auto w = std::make_unique<FrmCust_save>();
             w->SetFormMode(pick::kModeNew, QStringLiteral("1"), nullptr, name);
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"office",
         [](const QString& name) {
             auto w = std::make_unique<FrmOffice_save>();
             w->SetFormMode(pick::kModeNew, nullptr, name);
             return std::unique_ptr<QWidget>(std::move(w));
         }},
    };
    int n = 0;
    for (const auto& window : windows) {
        for (const auto& e : ends) {
            SCOPED_TRACE(std::string(window.table) + ", " + e.name);
            presenter().reset();
            const QString name = QStringLiteral("우편%1").arg(++n);
            const std::unique_ptr<QWidget> w = window.open(name);
            showActive(w.get());
            auto* zip = w->findChild<ZRText*>(QStringLiteral("htField_10"));
            auto* address = w->findChild<ZRText*>(QStringLiteral("htField_11"));
            ASSERT_TRUE(zip && address);
            zip->setText(QStringLiteral("135-080"));
            address->setText(u("서울 강남구 역삼동"));   // as the look-up fills it
            QLineEdit* field = zip->txtBox();
            field->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            ASSERT_EQ(field->selectedText(), QStringLiteral("135-080"));
            controlstest::sendInputMethod(field, u("ㄱ"));
            controlstest::sendInputMethod(field, u("가"));
            switch (e.end) {
            case Backspace: controlstest::sendInputMethod(field, QString()); break;
            case Leaving: QTest::keyClick(field, Qt::Key_Tab); break;
            case Committed: controlstest::sendInputMethod(field, QString(), u("가")); break;
            }
            const QStringList stored = u(e.stored).split(QLatin1Char('|'));
            EXPECT_EQ(zip->Text(), stored[0]);
            EXPECT_EQ(address->Text(), stored[1]);
            save(*w);
            EXPECT_EQ(refusal(), QString());
            EXPECT_EQ(db.value(QStringLiteral("SELECT CONCAT(zipcode, '|', addr1) FROM %1 WHERE compname = '%2'")
                                   .arg(QString::fromLatin1(window.table), name)),
                      u(e.stored));
        }
    }
}

// A code box that 자동 has locked (the window numbers the new record itself)
// takes nothing the user puts in it, however the keyboard came into it — a
// click into the box, or 자동 ticked while the user was typing in it — and
// whichever way the text comes: keys, the paste keys, the field's menu, the
// middle button's selection, a drop, or the input method (a syllable composed
// and given, one character committed, several committed at once). The box
// stays empty, and the save stores the code the window numbers by itself. The
// product window says why a character typed or committed does not go in; the
// others stay silent.
TEST_F(InputPathsTest, ACodeBoxLockedByAutoTakesNothingAndTheSaveNumbersTheRecord)
{
    ASSERT_TRUE(testsupport::ime::Active());
    const QString kSavedNotice = QStringLiteral("float:자료가 저장되었습니다.");
    const struct {
        const char* name;       // the window's registered name
        const char* typed;      // a character the box takes when it is not locked
        const char* composed;   // what the input method composes there
        const char* told;       // what a character typed or committed tells ("" nothing)
        const char* kind;       // the side or class the window is opened with
        const char* stored;     // the new record's code, by its name %1
        const char* remove;     // the new record gone again
        const char* code;       // the code the save numbers (office 1 is the login office)
    } windows[] = {
        {"FrmCust_save", "Z", "가", "", "1", "SELECT COALESCE(MAX(code), '-') FROM customer WHERE compname = '%1'",
         "DELETE FROM customer", "000001"},
        {"FrmOffice_save", "7", "7", "", "", "SELECT COALESCE(MAX(code), '-') FROM office WHERE compname = '%1'",
         "DELETE FROM office WHERE code <> 1", "2"},
        {"FrmProd_save", "Z", "가", "자동에 체크된 경우 코드는 입력할 수 없습니다.", "0001",
         "SELECT COALESCE(MAX(code), '-') FROM product_m WHERE name = '%1'",
         "DELETE m, d FROM product_m m LEFT JOIN product_d d ON d.pcode = m.code", "000001"},
    };
    enum Entry { Clicked, TickedWhileTyping };
    const char* const entryNames[] = {"a click into the box", "자동 ticked while typing in it"};
    enum Way { Keys, PasteKeys, PasteMenu, MiddleButton, Drop, ComposedAndGiven, CommitOne, CommitSeveral };
    const struct {
        Way way;
        const char* name;
        bool tells;   // raises the box's KeyPress, as typing does
    } ways[] = {
        {Keys, "keys", true},
        {PasteKeys, "Ctrl+V", false},
        {PasteMenu, "the field's menu", false},
        {MiddleButton, "the middle button", false},
        {Drop, "a drop", false},
        {ComposedAndGiven, "a syllable composed, then given", true},
        {CommitOne, "one character committed", true},
        {CommitSeveral, "several committed at once", false},
    };
    int n = 0;
    for (const auto& win : windows)
        for (const Entry entry : {Clicked, TickedWhileTyping})
            for (const auto& way : ways) {
                SCOPED_TRACE(std::string(win.name) + ", " + entryNames[entry] + ", " + way.name);
                const QString name = QStringLiteral("잠김%1").arg(++n);
                std::unique_ptr<QWidget> w(winreg::create(QString::fromLatin1(win.name)));
                ASSERT_NE(w, nullptr);
                if (auto* edit = dynamic_cast<pick::EditWindow*>(w.get()))
                    edit->SetFormMode(pick::kModeNew, QString::fromLatin1(win.kind), nullptr, name);
                else
                    ASSERT_TRUE(QMetaObject::invokeMethod(w.get(), "SetFormMode", Q_ARG(int, pick::kModeNew),
                                                          Q_ARG(QWidget*, nullptr), Q_ARG(QString, name)));
                showActive(w.get());
                settle();
                auto* code = w->findChild<ZRText*>(QStringLiteral("htField_0"));
                auto* autoCode = w->findChild<QCheckBox*>(QStringLiteral("chkAutoCode"));
                ASSERT_TRUE(code && autoCode);
                QLineEdit* field = code->txtBox();
                if (entry == Clicked) {
                    testsupport::desktopClick(field);
                } else {
                    testsupport::desktopClick(autoCode);   // unticked: the box is open and has the keyboard
                    settle();
                    ASSERT_TRUE(field->hasFocus());
                    typeKeys(field, QString::fromUtf8(win.typed));
                    testsupport::desktopClick(autoCode);   // ticked again: the box is locked and emptied
                }
                settle();
                ASSERT_TRUE(autoCode->isChecked());
                ASSERT_TRUE(code->Locked());
                ASSERT_TRUE(field->hasFocus());
                ASSERT_EQ(code->shownText(), QString());
                presenter().reset();

                const QString typed = QString::fromUtf8(win.typed);
                switch (way.way) {
                case Keys: typeKeys(field, typed); break;
                case PasteKeys:
                    QGuiApplication::clipboard()->setText(typed);
                    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
                    break;
                case PasteMenu:   // the menu of a locked field offers no Paste
                    EXPECT_FALSE(controlstest::pasteWithMenu(field, typed));
                    break;
                case MiddleButton:
                    controlstest::middleButtonPaste(field, typed, [code](const QString& t) { code->pasteSelection(t); });
                    break;
                case Drop:
                    EXPECT_FALSE(controlstest::dropText(field, typed, QPoint(2, field->height() / 2)));
                    break;
                case ComposedAndGiven: {
                    const QImage before = field->grab().toImage();
                    testsupport::ime::Compose(QString::fromUtf8(win.composed));
                    EXPECT_EQ(field->grab().toImage(), before) << "the syllable being composed shows in the box";
                    QGuiApplication::inputMethod()->commit();
                    EXPECT_EQ(testsupport::ime::Composing(), QString());
                    break;
                }
                case CommitOne: controlstest::commitText(field, QString::fromUtf8(win.composed)); break;
                case CommitSeveral: controlstest::commitWhole(field, typed + typed); break;
                }
                settle();
                EXPECT_EQ(code->shownText(), QString());
                EXPECT_TRUE(field->hasFocus());

                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
                settle();
                QStringList expected;
                if (way.tells && *win.told) expected << QString::fromUtf8(win.told);
                expected << kSavedNotice;
                EXPECT_EQ(testsupport::shownTexts(), testsupport::joined(expected));
                EXPECT_FALSE(w->isVisible());
                EXPECT_EQ(db.value(QString::fromUtf8(win.stored).arg(name)), QString::fromLatin1(win.code));
                db.execText(QString::fromLatin1(win.remove));
            }
}
