#pragma once
// The two-user cases of a document window with a line grid (statements, tax
// invoices): user A deletes in a window of their own, on a connection of
// their own (SecondUser), while user B's window still shows the old rows.
// B's next edit is refused with the one text for another user's change, B's
// window loads the document again, nothing B typed lands on another line,
// and the same window goes on. Also when A has made a new document under
// the deleted one's code meanwhile: nothing of B's lands in it.
#include "ScriptedPresenter.h"
#include "SecondUser.h"

#include "core/db/RowWrite.h"
#include "core/ui/MsgBox.h"
#include "tools/WorkDocuments.h"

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
    // The header table and its date column; B deletes the line of grid row `row`, or the document
    // from the list (its question answered yes): the questions asked.
    virtual QString headerTable() const = 0;
    virtual QString dateColumn() const = 0;
    virtual QStringList deleteLineInWindow(int row) = 0;
    // B's window loads the document again.
    virtual bool loadInWindow(const QString& code) = 0;
    virtual QStringList deleteFromList(const QString& code) = 0;
    // User A (on their connection) makes a new document dated `date` of
    // customer `ccode` with the lines x and y, numbered as the window numbers
    // a new one; answers its code.
    virtual QString userAMakesNew(const QString& date, const QString& ccode) = 0;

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

    // A deletes the whole document B shows — from A's list, or with the
    // deletion of the work documents — and makes a new one, which takes the
    // same code. Each write of B's window is refused with the one text, the
    // new document stays as A made it, and B's window then shows it.
    void writesAfterCodeUsedAgain()
    {
        enum Way { FromList, WorkDocuments };
        enum Edit { LineSaved, LineAdded, LineDeleted, HeaderChanged, ListDelete };
        const char* ways[] = {"deleted from the list", "deleted with the work documents"};
        const char* edits[] = {"line saved", "line added", "line deleted", "header changed", "deleted from B's list"};
        for (Way way : {FromList, WorkDocuments})
            for (Edit edit : {LineSaved, LineAdded, LineDeleted, HeaderChanged, ListDelete}) {
                SCOPED_TRACE(std::string(ways[way]) + ", " + edits[edit]);
                this->db.exec(QByteArray("DELETE FROM ") + headerTable().toLatin1());
                const QString code = threeLines();
                // B's window at revision 0, the revision a new document starts at.
                this->db.exec(QByteArray("UPDATE ") + headerTable().toLatin1() + " SET rev = 0");
                ASSERT_TRUE(loadInWindow(code));
                const QString date = stored(code, dateColumn());
                const QString ccode = stored(code, QStringLiteral("ccode"));
                if (way == FromList) {
                    userADeletes(code, 0);
                } else {
                    SecondUser a(this->db.name());
                    a.act([] { ASSERT_TRUE(tools::DeleteWorkDocuments({}, nullptr).committed()); });
                }
                QString again;
                {
                    SecondUser a(this->db.name());
                    a.act([&] { again = userAMakesNew(date, ccode); });
                }
                ASSERT_EQ(again, code) << "the code is given again";
                ASSERT_EQ(stored(code, QStringLiteral("rev")), QStringLiteral("0")) << "at the revision B's window has";
                const QString made = document(code);
                ASSERT_EQ(storedLines(code), QStringLiteral("1:x:1,2:y:1"));

                presenter().reset();
                QStringList asked;
                switch (edit) {
                case LineSaved: this->typeAt(qtyCol(), 3, QStringLiteral("7")); break;
                case LineAdded:
                    this->nextProduct(QStringLiteral("000019"), QStringLiteral("감"), QString(), QStringLiteral("500"));
                    this->typeAt(itemCol(), 4, QStringLiteral("감"));
                    break;
                case LineDeleted: asked = deleteLineInWindow(2); break;
                case HeaderChanged: EXPECT_FALSE(changeRemark()); break;
                case ListDelete: asked = deleteFromList(code); break;
                }
                EXPECT_EQ(presenter().texts(), asked + QStringList{ChangedByOtherUserText()});
                EXPECT_EQ(document(code), made);
                // B's window is loaded again: it shows A's document.
                QCoreApplication::processEvents();
                EXPECT_EQ(shownCode(), code);
                EXPECT_EQ(this->cell(itemCol(), 1), QStringLiteral("x"));
                EXPECT_EQ(this->cell(itemCol(), 2), QStringLiteral("y"));
                EXPECT_EQ(this->cell(itemCol(), 3), QString());
            }
    }

private:
    QString stored(const QString& code, const QString& column)
    {
        return this->value(QStringLiteral("SELECT %1 FROM %2 WHERE code = '%3'").arg(column, headerTable(), code));
    }
    // The header row as stored (identity and revision included) and its lines.
    QString document(const QString& code)
    {
        return this->value(QStringLiteral("SELECT CONCAT_WS('|', ident, rev, ccode, bigo) FROM %1 WHERE code = '%2'")
                               .arg(headerTable(), code))
            + QLatin1Char('/') + storedLines(code);
    }
};

} // namespace testsupport
