#pragma once
// The two-user cases of a document window with a line grid (statements, tax
// invoices): user A deletes in a window of their own, on a connection of
// their own (SecondUser), while user B's window still shows the old rows.
// B's next edit is refused with the one text for another user's change, B's
// window loads the document again, nothing B typed lands on another line,
// and the same window goes on.
#include "ScriptedPresenter.h"

#include "core/db/RowWrite.h"
#include "core/ui/MsgBox.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

namespace testsupport {

// Base: the window's fixture (DocumentWindowTest of the window).
template <class Base>
class DocumentTwoUsersTest : public Base {
protected:
    // The window's grid columns of the item and the quantity.
    virtual int itemCol() const = 0;
    virtual int qtyCol() const = 0;
    // B's document of three lines 사과, 배, 귤 (quantity 1 each); its code.
    virtual QString threeLines() = 0;
    // User A deletes line `row` (0: the whole document) in a window of their own.
    virtual void userADeletes(const QString& code, int row) = 0;
    // The stored lines as "seq:pname:qnt", in line order.
    virtual QString storedLines(const QString& code) = 0;
    // The code B's window shows, and whether its list still names a code.
    virtual QString shownCode() = 0;
    virtual bool listed(const QString& code) = 0;
    // B changes the remark of the document shown; answers the window's answer.
    virtual bool changeRemark() = 0;

    // A deletes line 2; B edits a row: the one behind it (gone) or its own
    // (where the next line moved up).
    void editAfterLineDelete()
    {
        const struct {
            const char* what;
            int row;
        } cases[] = {
            {"the row behind the deleted line, which is gone", 3},
            {"the row of the deleted line, where the next line moved up", 2},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const QString code = threeLines();
            userADeletes(code, 2);
            presenter().reset();
            ASSERT_EQ(storedLines(code), QStringLiteral("1:사과:1,2:귤:1"));

            presenter().answer({msg::vbYes});   // a row above the last one asks first
            this->typeAt(qtyCol(), c.row, QStringLiteral("7"));
            EXPECT_EQ(presenter().texts().last(), ChangedByOtherUserText());
            EXPECT_EQ(presenter().last().style & 0xF0, int(msg::vbExclamation));
            EXPECT_EQ(storedLines(code), QStringLiteral("1:사과:1,2:귤:1"));

            QCoreApplication::processEvents();
            EXPECT_EQ(shownCode(), code);
            EXPECT_EQ(this->cell(itemCol(), 1), QStringLiteral("사과"));
            EXPECT_EQ(this->cell(itemCol(), 2), QStringLiteral("귤"));
            EXPECT_EQ(this->cell(itemCol(), 3), QString());

            presenter().reset();
            this->typeAt(qtyCol(), 2, QStringLiteral("5"));
            EXPECT_EQ(storedLines(code), QStringLiteral("1:사과:1,2:귤:5"));
            EXPECT_TRUE(presenter().boxes().isEmpty()) << presenter().texts().join(QStringLiteral(" / ")).toStdString();
        }
    }

    // A deletes the whole document; B changes a line, adds one or changes the
    // remark: refused, nothing stored, a new document starts.
    void writesAfterDocumentDelete()
    {
        enum Edit { LineChanged, LineAdded, RemarkChanged };
        const struct {
            const char* what;
            Edit edit;
        } cases[] = {{"a line changed", LineChanged}, {"a line added", LineAdded}, {"the remark changed", RemarkChanged}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const QString code = threeLines();
            userADeletes(code, 0);
            presenter().reset();
            switch (c.edit) {
            case LineChanged: this->typeAt(qtyCol(), 3, QStringLiteral("2")); break;
            case LineAdded:
                this->nextProduct(QStringLiteral("000019"), QStringLiteral("감"), QString(), QStringLiteral("500"));
                this->typeAt(itemCol(), 4, QStringLiteral("감"));
                break;
            case RemarkChanged: EXPECT_FALSE(changeRemark()); break;
            }
            EXPECT_EQ(presenter().texts(), QStringList{ChangedByOtherUserText()});
            EXPECT_EQ(storedLines(code), QString());
            QCoreApplication::processEvents();
            EXPECT_EQ(shownCode(), QString());
            EXPECT_FALSE(listed(code));
        }
    }
};

} // namespace testsupport
