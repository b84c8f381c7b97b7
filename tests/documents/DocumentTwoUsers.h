#pragma once
// The two-user cases of a document window with a line grid (statements, tax
// invoices): user A deletes in a window of their own, on a connection of
// their own (SecondUser), while user B's window still shows the old rows.
// B's next edit is refused with the one text for another user's change, B's
// window loads the document again, nothing B typed lands on another line,
// and the same window goes on. Also when A has made a new document under
// the deleted one's code meanwhile: nothing of B's lands in it. And another
// writer, not this program, changing lines and the figure that follows them
// while B's change waits for the header's lock.
#include "OtherWriter.h"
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
    // The lines' table; the header's figure that follows the lines: its
    // column, and what it is made of the stored lines of header row `m`.
    virtual QString linesTable() const = 0;
    virtual QString figureColumn() const = 0;
    virtual QString figureOfLines() const = 0;
    // The window set so that its changes of lines keep that figure.
    virtual void figuresFollowLines() {}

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

    // Another writer, not this program (another tool, a correction by hand),
    // changes lines and the figure that follows them in one transaction while
    // B changes the document: on one server it holds the header's row until
    // B's change is seen waiting for that lock; with the users on two nodes
    // it commits on A's node right before B's first write of a line
    // (WriteDuring). Without the revision raised B's change goes in beside
    // the writer's; with it B is refused with the one text and the document
    // loads again, and the same change made again goes in. The figure stays
    // what the stored lines make throughout.
    void writerDuringTheWindowsChange()
    {
        enum Edit { LineChanged, LineAdded, LineDeleted };
        const char* const line2 = "UPDATE %2 SET qnt = 5, amount = 5000, tax = 500 WHERE code = '%1' AND seq = 2";
        // A line that moves every kind's figure (the invoice's blank count too):
        // a header written as it was would name no row to the other nodes.
        const char* const line4 =
            "INSERT INTO %2 (code, seq, pname, qnt, price, amount, tax) VALUES ('%1', 4, '밤', 1, 10000, 10000, 1000)";
        const struct {
            const char* what;
            const char* writes;   // the writer's lines (%1: the code, %2: the lines' table)
            bool revision;        // the writer raises the revision: B's change is refused at first
            Edit edit;
            const char* stored;   // the lines at the end
        } cases[] = {
            {"the writer changes B's line", line2, false, LineChanged, "1:사과:1,2:배:2,3:귤:1"},
            {"the writer changes B's line, raising the revision", line2, true, LineChanged, "1:사과:1,2:배:2,3:귤:1"},
            {"the writer adds a line, B changes one", line4, false, LineChanged, "1:사과:1,2:배:2,3:귤:1,4:밤:1"},
            {"the writer changes a line, B adds one", line2, false, LineAdded, "1:사과:1,2:배:5,3:귤:1,4:감:1"},
            {"the writer changes a line, raising the revision; B adds one", line2, true, LineAdded,
             "1:사과:1,2:배:5,3:귤:1,4:감:1"},
            {"the writer changes a line, B deletes another", line2, false, LineDeleted, "1:사과:1,2:배:5"},
            {"the writer adds a line, B deletes another", line4, false, LineDeleted, "1:사과:1,2:배:1,3:밤:1"},
            {"the writer changes a line, raising the revision; B deletes another", line2, true, LineDeleted,
             "1:사과:1,2:배:5"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            this->db.exec(QByteArray("DELETE FROM ") + headerTable().toLatin1());
            const QString code = threeLines();
            figuresFollowLines();
            const QString figureIsTheLines = QStringLiteral("SELECT %1 = %2 FROM %3 m WHERE code = '%4'")
                                                 .arg(figureColumn(), figureOfLines(), headerTable(), code);
            const QString writes = QString::fromUtf8(c.writes).arg(code, linesTable())
                + QStringLiteral("; UPDATE %1 m SET %2 = %3").arg(headerTable(), figureColumn(), figureOfLines())
                + (c.revision ? QStringLiteral(", rev = rev + 1") : QString()) + QStringLiteral(" WHERE code = '%1'").arg(code);
            QStringList asked;
            const auto edit = [&] {
                asked.clear();
                switch (c.edit) {
                case LineChanged:
                    // A line above the last one is asked about first.
                    asked << QStringLiteral("정말 수정하시겠습니까?\n이전 데이터: ") + this->cell(qtyCol(), 2);
                    presenter().answer({msg::vbYes});
                    this->typeAt(qtyCol(), 2, QStringLiteral("2"));
                    break;
                case LineAdded:
                    this->nextProduct(QStringLiteral("000019"), QStringLiteral("감"), QString(), QStringLiteral("1000"));
                    this->typeAt(itemCol(), 4, QStringLiteral("감"));
                    break;
                case LineDeleted: asked = deleteLineInWindow(3); break;
                }
            };
            presenter().reset();
            ASSERT_TRUE(WriteDuring(this->db.name(), writes, linesTable(), edit));
            if (c.revision) {
                EXPECT_EQ(presenter().texts(), asked + QStringList{ChangedByOtherUserText()});
                EXPECT_EQ(storedLines(code), QStringLiteral("1:사과:1,2:배:5,3:귤:1"));
                EXPECT_EQ(this->value(figureIsTheLines), QStringLiteral("1"));
                // B's window shows the document as the writer left it.
                QCoreApplication::processEvents();
                EXPECT_EQ(this->cell(qtyCol(), 2), QStringLiteral("5"));
                EXPECT_EQ(this->cell(itemCol(), 4), QString());
                presenter().reset();
                edit();
            }
            EXPECT_EQ(presenter().texts(), asked);
            EXPECT_EQ(storedLines(code), QString::fromUtf8(c.stored));
            EXPECT_EQ(this->value(figureIsTheLines), QStringLiteral("1"));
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
