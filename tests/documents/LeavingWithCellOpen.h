#pragma once
// The ways a user leaves the document a window with a list shows (statements,
// tax invoices) while an amount is still in its cell's editor: a click on the
// other document in the list, F5, the new-document button's access key, a
// click on the delete button. What was typed is stored in the document it was
// typed for (or goes with it when that one is deleted) before the window
// shows another: never in the next document, and no editor is left open to
// end there later. F4 in that editor deletes the line typed in: what was
// typed is dropped first; the line's delete button ends the edit first as
// leaving the cell does. Either way it lands neither in the line that then
// stands at that row nor in the document shown after the last line went.
#include "GridTyping.h"
#include "ScriptedPresenter.h"

#include "controls/ucFindBox.h"
#include "core/ui/MsgBox.h"
#include "documents/DocumentWindow.h"
#include "grid/SpreadView.h"

#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace testsupport {

struct LeavingWithCellOpen {
    const char* name;
    std::function<void(documents::DocumentWindow&)> leave;
    QStringList told;
    const char* stored;   // code:seq:name:amount of every document's lines
    bool showsOther;      // the other document shown afterwards, else a new one
    // Where the keyboard is then: where the user clicked, or where the
    // command itself put it (a new document's buyer), never on a button.
    std::function<QWidget*(documents::DocumentWindow&)> keyboard;
};

// F4 in the editor of a line's amount, the question answered.
struct DeletingLineWithCellOpen {
    const char* name;
    int lines;            // of the document typed in
    int row;              // the line typed in
    int answer;
    const char* stored;   // code:seq:name:amount of every document's lines, the user gone on to the other one
    bool staysShown;      // the document typed in still shown after the delete, else a new one
    // The same by a click on the line's delete button, which ends the edit
    // as leaving the cell does (what was typed is stored, a line above the
    // last one after its question, answered Yes) before it asks.
    const char* storedByButton;
    bool buttonAsksToModify;
};

// The cases both windows share.
inline std::vector<DeletingLineWithCellOpen> DeletingLineCases()
{
    const char* three = "240510000001:1:품목1:1000 240510000001:2:품목2:1000 240510000001:3:품목3:1000 240511000001:1:품목1:1000";
    return {
        {"a line in the middle, answered Yes", 3, 2, msg::vbYes,
         "240510000001:1:품목1:1000 240510000001:2:품목3:1000 240511000001:1:품목1:1000", true,
         "240510000001:1:품목1:1000 240510000001:2:품목3:1000 240511000001:1:품목1:1000", true},
        {"a line in the middle, answered No", 3, 2, msg::vbNo, three, true,
         "240510000001:1:품목1:1000 240510000001:2:품목2:4321 240510000001:3:품목3:1000 240511000001:1:품목1:1000", true},
        {"the last of three lines, answered Yes", 3, 3, msg::vbYes,
         "240510000001:1:품목1:1000 240510000001:2:품목2:1000 240511000001:1:품목1:1000", true,
         "240510000001:1:품목1:1000 240510000001:2:품목2:1000 240511000001:1:품목1:1000", false},
        {"the only line, answered Yes", 1, 1, msg::vbYes, "240511000001:1:품목1:1000", false, "240511000001:1:품목1:1000",
         false},
        {"the only line, answered No", 1, 1, msg::vbNo, "240510000001:1:품목1:1000 240511000001:1:품목1:1000", true,
         "240510000001:1:품목1:4321 240511000001:1:품목1:1000", false},
    };
}

// Where the keyboard is after a command of a document window.
using KeyboardAt = std::function<QWidget*(documents::DocumentWindow&)>;
inline QWidget* InTheList(documents::DocumentWindow& w) { return w.spMast; }
inline QWidget* InTheBuyer(documents::DocumentWindow& w) { return w.fbCust->txtName(); }
inline QWidget* InTheLines(documents::DocumentWindow& w) { return w.spDetl; }

// The cases both windows share; deleteQuestion is the window's question
// before a document's delete, answered Yes; afterQuery where the window's
// query puts the keyboard. The delete moves no focus: the keyboard is back
// in the grid whose cell was being edited.
inline std::vector<LeavingWithCellOpen> LeavingCases(const QString& deleteQuestion, const KeyboardAt& afterQuery)
{
    const char* kept = "240510000001:1:품목1:4321 240511000001:1:품목1:1000";
    return {
        {"a click on the other document in the list",
         [](documents::DocumentWindow& w) { clickCell(w.spMast, 1, 2); }, {}, kept, true, InTheList},
        {"F5", [](documents::DocumentWindow&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5); }, {}, kept, false,
         afterQuery},
        {"the new document's access key",
         [](documents::DocumentWindow&) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
             QTest::qWait(300);   // the button's click follows its access key after a moment
         },
         {}, kept, false, InTheBuyer},
        {"a click on the delete button, answered Yes",
         [](documents::DocumentWindow& w) {
             presenter().answer({msg::vbYes});
             QTest::mouseClick(w.btnRecDel, Qt::LeftButton);
         },
         {deleteQuestion}, "240511000001:1:품목1:1000", true, InTheLines},
    };
}

// Base: the window's fixture (DocumentWindowTest of the window).
template <class Base>
class LeavingWithCellOpenTest : public Base {
protected:
    // The documents 240510000001 (dated 2024-05-10, firstLines lines) and
    // 240511000001 (2024-05-11, one line) stored anew, nothing else, their
    // lines "품목1", "품목2" … of amount 1000.
    virtual void storeTwo(int firstLines) = 0;
    virtual QString shownCode() = 0;
    // The columns of the line's amount and of the list's code.
    virtual int amountCol() const = 0;
    virtual int listCodeCol() const = 0;
    // The tables' common stem: the headers are its "_m", the lines its "_d".
    virtual QString tables() const = 0;
    // The button that deletes line `row` (the active line, where one button
    // serves every line).
    virtual QAbstractButton* rowDeleteButton(int row) = 0;

    // code:seq:name:amount of every document's lines (a document without
    // lines as its code alone).
    QString stored()
    {
        return this->value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', m.code, d.seq, d.pname, CAST(d.amount AS SIGNED)) "
                                          "ORDER BY m.code, d.seq SEPARATOR ' ') FROM %1_m m LEFT JOIN %1_d d ON d.code = m.code")
                               .arg(tables()));
    }

    // Each case: the window opened, the first document clicked in the list,
    // 4321 typed into its first line's amount and left in the editor, then
    // the case's way out.
    void leaveEach(const std::vector<LeavingWithCellOpen>& cases)
    {
        const QString typedFor = QStringLiteral("240510000001"), other = QStringLiteral("240511000001");
        for (const LeavingWithCellOpen& c : cases) {
            SCOPED_TRACE(c.name);
            storeTwo(1);
            this->open();
            clickCell(this->w->spMast, 1, 1);
            ASSERT_EQ(shownCode(), typedFor);
            ASSERT_EQ(this->list().text(listCodeCol(), 2), other);
            ASSERT_TRUE(typeLeavingEditorOpen(this->w->spDetl, amountCol(), 1, QStringLiteral("4321")));
            presenter().reset();
            c.leave(*this->w);
            QApplication::processEvents();
            EXPECT_EQ(this->w->spDetl->editor(), nullptr);
            EXPECT_EQ(presenter().texts(), c.told);
            EXPECT_EQ(shownCode(), c.showsOther ? other : QString());
            EXPECT_EQ(stored(), QString::fromUtf8(c.stored));
            EXPECT_EQ(QApplication::focusWidget(), c.keyboard(*this->w));
        }
    }

    // Each case, with the question's box answered in place and as a real box
    // that takes the activation (and the editor's focus) while it is up: the
    // window opened, the first document clicked in the list, 4321 typed into
    // the case's line's amount and left in the editor, F4 there, the question
    // (question(row)) answered — or, instead of F4, a click on the line's
    // delete button; then the user goes on to the other document
    // in the list, which ends any edit still open.
    void deleteLineEach(const std::vector<DeletingLineWithCellOpen>& cases, const std::function<QString(int)>& question)
    {
        const QString typedFor = QStringLiteral("240510000001"), other = QStringLiteral("240511000001");
        for (const DeletingLineWithCellOpen& c : cases)
            for (const bool byButton : {false, true})
            for (const bool boxTakesActivation : {false, true}) {
                SCOPED_TRACE(c.name);
                SCOPED_TRACE(byButton ? "a click on the line's delete button" : "F4 in the editor");
                SCOPED_TRACE(boxTakesActivation ? "the box takes the activation" : "the box answered in place");
                storeTwo(c.lines);
                this->open();
                clickCell(this->w->spMast, 1, 1);
                ASSERT_EQ(shownCode(), typedFor);
                ASSERT_TRUE(typeLeavingEditorOpen(this->w->spDetl, amountCol(), c.row, QStringLiteral("4321")));
                presenter().reset();
                presenter().setBoxesTakeActivation(boxTakesActivation);
                const bool modify = byButton && c.buttonAsksToModify;
                if (modify) presenter().answer({msg::vbYes, c.answer});
                else presenter().answer({c.answer});
                if (byButton) QTest::mouseClick(rowDeleteButton(c.row), Qt::LeftButton);
                else QTest::keyClick(this->w->spDetl->editor(), Qt::Key_F4);
                QApplication::processEvents();
                ASSERT_TRUE(activateAgain(this->w.get()));
                EXPECT_EQ(this->w->spDetl->editor(), nullptr);
                EXPECT_EQ(shownCode(), c.staysShown ? typedFor : QString());

                const int otherRow = listRowOf(other);
                ASSERT_GE(otherRow, 1);
                clickCell(this->w->spMast, 1, otherRow);
                QApplication::processEvents();
                QStringList told{question(c.row)};
                if (modify) told.prepend(QStringLiteral("정말 수정하시겠습니까?\n이전 데이터: 1000"));
                EXPECT_EQ(presenter().texts(), told);
                EXPECT_EQ(shownCode(), other);
                EXPECT_EQ(stored(), QString::fromUtf8(byButton ? c.storedByButton : c.stored));
            }
    }

private:
    // The list's row of a document's code, 0 when it is not listed.
    int listRowOf(const QString& code)
    {
        for (int r = 1; r <= this->list().maxRows(); ++r)
            if (this->list().text(listCodeCol(), r) == code) return r;
        return 0;
    }
};

} // namespace testsupport
