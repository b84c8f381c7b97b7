// Two users on one estimate: user A deletes in a window of their own (on a
// connection of their own) while user B's window still shows the old rows.
// B's next edit is refused with the one text for another user's change and
// B's window loads the estimate again.
#include "EstimateFixture.h"
#include "OnTwoNodes.h"
#include "OtherWriter.h"
#include "SecondUser.h"

#include "core/db/RowWrite.h"
#include "estimates/EstimateStore.h"
#include "tools/WorkDocuments.h"

using esttest::EstimateTest;
using testsupport::presenter;
using testsupport::SecondUser;

namespace {

// Line grid columns: name 1, quantity 3, line number 7.
constexpr int kName = 1;
constexpr int kQnt = 3;

class EstimateTwoUsersTest : public EstimateTest {
protected:
    // The stored lines as "seq:pname:qnt", in line order.
    QString storedLines(const QString& code)
    {
        return value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(seq, ':', pname, ':', CAST(qnt AS DOUBLE)) ORDER BY seq) "
                                    "FROM estimate_d WHERE mcode = '%1'")
                         .arg(code));
    }

    // B's estimate of three lines: 볼트, 너트, 볼트, quantity 1 each.
    QString threeLines()
    {
        open();
        chooseCustomer(QStringLiteral("한빛상사"));
        typeCell(kName, 1, QStringLiteral("볼트"));
        typeCell(kName, 2, QStringLiteral("너트"));
        typeCell(kName, 3, QStringLiteral("볼트"));
        return w->code();
    }

    // User A opens the estimate and deletes line 2, or the whole estimate.
    void userADeletes(const QString& code, bool whole)
    {
        SecondUser a(db.name());
        a.act([&] {
            estimates::FrmSlip_esti other;
            other.DispData(code);
            presenter().answer({msg::vbYes});
            if (whole) {
                other.DeleteEstimate();
            } else {
                other.sheet().setActiveCell(kName, 2);
                other.DeleteLine();
            }
        });
        presenter().reset();
    }

    // User A (on their connection) makes a new estimate dated `date` of
    // customer `ccode` with the lines x and y, numbered as the window numbers
    // a new one; its code.
    QString userAMakesNew(const QString& date, const QString& ccode)
    {
        QString code;
        SecondUser a(db.name());
        a.act([&] {
            estimates::EstimateHeader h;
            h.ccode = ccode;
            h.estidate = date;
            h.title = QStringLiteral("A");
            h.amount = Decimal::fromInt(2000);
            code = estimates::InsertEstimateHeader(estimates::EstimateCodePrefix(date, g_sUserCode), h);
            for (const char* item : {"x", "y"}) {
                estimates::EstimateLine l;
                l.pcode = QStringLiteral("000000");
                l.pname = QString::fromLatin1(item);
                l.qnt = Decimal::fromInt(1);
                l.price = l.amount = Decimal::fromInt(1000);
                EXPECT_GE(estimates::InsertEstimateLine(code, l), 0);
            }
        });
        return code;
    }
    // The header row as stored (identity and revision included) and its lines.
    QString document(const QString& code)
    {
        return value(QStringLiteral("SELECT CONCAT_WS('|', ident, rev, ccode, title, amount) FROM estimate_m WHERE code = '%1'")
                         .arg(code))
            + QLatin1Char('/') + storedLines(code);
    }

    // User A deletes the estimate B shows — with its delete button, or with the
    // deletion of the work documents — and makes a new one, which takes the same
    // code. Each write of B's window is refused with the one text, the new
    // estimate stays as A made it, and B's window then shows it.
    void writesAfterCodeUsedAgain()
    {
        enum Way { Deleted, WorkDocuments };
        enum Edit { LineSaved, LineAdded, LineDeleted, HeaderChanged, EstimateDeleted };
        const char* ways[] = {"deleted with its button", "deleted with the work documents"};
        const char* edits[] = {"line saved", "line added", "line deleted", "header changed", "deleted in B's window"};
        for (Way way : {Deleted, WorkDocuments})
            for (Edit edit : {LineSaved, LineAdded, LineDeleted, HeaderChanged, EstimateDeleted}) {
                SCOPED_TRACE(std::string(ways[way]) + ", " + edits[edit]);
                db.exec("DELETE FROM estimate_m");
                const QString code = threeLines();
                // B's window at revision 0, the revision a new estimate starts at.
                db.exec("UPDATE estimate_m SET rev = 0");
                w->DispData(code);
                const QString date = header(QStringLiteral("estidate"), code);
                const QString ccode = header(QStringLiteral("ccode"), code);
                if (way == Deleted) {
                    userADeletes(code, true);
                } else {
                    SecondUser a(db.name());
                    a.act([] { ASSERT_TRUE(tools::DeleteWorkDocuments({}, nullptr).committed()); });
                }
                ASSERT_EQ(userAMakesNew(date, ccode), code) << "the code is given again";
                ASSERT_EQ(header(QStringLiteral("rev"), code), QStringLiteral("0")) << "at the revision B's window has";
                const QString made = document(code);
                ASSERT_EQ(storedLines(code), QStringLiteral("1:x:1,2:y:1"));

                presenter().reset();
                QStringList asked;
                switch (edit) {
                case LineSaved: typeCell(kQnt, 3, QStringLiteral("2")); break;
                case LineAdded: typeCell(kName, 4, QStringLiteral("너트")); break;
                case LineDeleted:
                    sp().setActiveCell(kName, 2);
                    presenter().answer({msg::vbYes});
                    w->DeleteLine();
                    asked << QStringLiteral("선택된 내역을 삭제하시겠습니까?");
                    break;
                case HeaderChanged: EXPECT_FALSE(w->UpdateMaster(QStringLiteral("title"), QStringLiteral("새 제목"), true)); break;
                case EstimateDeleted:
                    presenter().answer({msg::vbYes});
                    w->DeleteEstimate();
                    asked << QStringLiteral("현재 견적서를 삭제하시겠습니까?\r\n삭제시 모든 내역이 한꺼번에 삭제 됩니다.\r\n\r\n"
                                            "※한 줄만 삭제 할 경우는 삭제할 줄에 커서를 두고 [F4]키를 누르세요.");
                    break;
                }
                EXPECT_EQ(presenter().texts(), asked + QStringList{ChangedByOtherUserText()});
                EXPECT_EQ(document(code), made);
                // B's window is loaded again: it shows A's estimate.
                QApplication::processEvents();
                EXPECT_EQ(w->code(), code);
                EXPECT_EQ(sp().text(kName, 1), QStringLiteral("x"));
                EXPECT_EQ(sp().text(kName, 2), QStringLiteral("y"));
                EXPECT_EQ(sp().text(kName, 3), QString());
            }
    }

    // Both users change lines of one estimate, each in a window of their own. A's
    // change lands first; B's window, loaded before it, is refused with the one
    // text and loads the estimate again, and B's change then goes in. The total
    // stays the sum of the stored lines throughout, and A's change stays.
    void twoUsersChangeLines()
    {
        const struct {
            const char* what;
            int aRow;
            const char* aQnt;
            const char* afterA;   // the stored lines after A's change
            const char* totalA;   // the total then
            const char* afterB;   // the same after B's (line 2's quantity 2)
            const char* totalB;
        } cases[] = {
            {"A changes another line", 1, "4", "1:볼트:4,2:너트:1,3:볼트:1", "6350", "1:볼트:4,2:너트:2,3:볼트:1", "6700"},
            {"A changes the same line", 2, "5", "1:볼트:1,2:너트:5,3:볼트:1", "4150", "1:볼트:1,2:너트:2,3:볼트:1", "3100"},
        };
        // The total, and whether it is the sum of the stored lines.
        const QString totalIsTheLines = QStringLiteral("SELECT CONCAT(CAST(amount AS SIGNED), '/', amount = "
                                                       "(SELECT SUM(amount) FROM estimate_d WHERE mcode = m.code)) "
                                                       "FROM estimate_m m");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            db.exec("DELETE FROM estimate_m");
            const QString code = threeLines();
            ASSERT_EQ(value(totalIsTheLines), QStringLiteral("2750/1"));
            presenter().reset();
            SecondUser a(db.name());
            a.act([&] {
                estimates::FrmSlip_esti other;
                other.DispData(code);
                EXPECT_TRUE(other.UpdateDetail(code, c.aRow, QStringLiteral("qnt"), QString::fromLatin1(c.aQnt), c.aRow));
            });
            ASSERT_EQ(storedLines(code), QString::fromUtf8(c.afterA));
            const QString afterA = QString::fromLatin1(c.totalA) + QStringLiteral("/1");
            EXPECT_EQ(value(totalIsTheLines), afterA);

            typeCell(kQnt, 2, QStringLiteral("2"));
            EXPECT_EQ(presenter().texts(), QStringList{ChangedByOtherUserText()});
            EXPECT_EQ(storedLines(code), QString::fromUtf8(c.afterA));
            EXPECT_EQ(value(totalIsTheLines), afterA);
            // B's window shows the estimate as A left it.
            QApplication::processEvents();
            EXPECT_EQ(sp().text(kQnt, c.aRow), QString::fromLatin1(c.aQnt));
            EXPECT_EQ(w->htField[4]->Text(), QString::fromLatin1(c.totalA));

            presenter().reset();
            typeCell(kQnt, 2, QStringLiteral("2"));
            EXPECT_TRUE(presenter().boxes().isEmpty()) << presenter().texts().join(QStringLiteral(" / ")).toStdString();
            EXPECT_EQ(storedLines(code), QString::fromUtf8(c.afterB));
            EXPECT_EQ(value(totalIsTheLines), QString::fromLatin1(c.totalB) + QStringLiteral("/1"));
            EXPECT_EQ(w->htField[4]->Text(), QString::fromLatin1(c.totalB));
        }
    }

    // Another writer, not this program (another tool, a correction by hand),
    // changes lines and the total in one transaction while the window changes
    // the estimate. On one server it holds the header's row until the
    // window's change is seen waiting for that lock; on two nodes it commits
    // on the other node right before the window's own write of a line, after
    // the window's read. Without the revision raised the window's change goes
    // in beside the writer's, and the total stays the sum of the stored
    // lines; with it the window is refused with the one text and loads the
    // estimate again, and the same change made again goes in.
    void writerDuringTheWindowsChange()
    {
        enum Edit { LineChanged, LineAdded, LineDeleted };
        const char* const line2 = "UPDATE estimate_d SET qnt = 5, amount = 5000 WHERE mcode = '%1' AND seq = 2";
        const char* const line4 = "INSERT INTO estimate_d (mcode, seq, pcode, pname, qnt, price, amount) "
                                  "VALUES ('%1', 4, '000000', 'D', 1, 1000, 1000)";
        const struct {
            const char* what;
            const char* writes;   // the writer's lines (%1: the code)
            bool revision;        // the writer raises the revision: the window is refused at first
            Edit edit;
            const char* stored;   // the lines (seq:amount) and the total then
        } cases[] = {
            {"the writer changes the window's line", line2, false, LineChanged, "1:1000,2:2000,3:1000/4000"},
            {"the writer changes the window's line, raising the revision", line2, true, LineChanged, "1:1000,2:2000,3:1000/4000"},
            {"the writer adds a line, the window changes one", line4, false, LineChanged, "1:1000,2:2000,3:1000,4:1000/5000"},
            {"the writer changes a line, the window adds one", line2, false, LineAdded, "1:1000,2:5000,3:1000,4:350/7350"},
            {"the writer adds a line, the window adds one", line4, false, LineAdded, "1:1000,2:1000,3:1000,4:1000,5:350/4350"},
            {"the writer changes a line, raising the revision; the window adds one", line2, true, LineAdded,
             "1:1000,2:5000,3:1000,4:350/7350"},
            {"the writer changes a line, the window deletes another", line2, false, LineDeleted, "1:1000,2:5000/6000"},
            {"the writer adds a line, the window deletes another", line4, false, LineDeleted, "1:1000,2:1000,4:1000/3000"},
            {"the writer changes a line, raising the revision; the window deletes another", line2, true, LineDeleted,
             "1:1000,2:5000/6000"},
        };
        const QString code = QStringLiteral("250314010001");
        const QString stored = QStringLiteral("SELECT CONCAT((SELECT GROUP_CONCAT(CONCAT(seq, ':', CAST(amount AS SIGNED)) ORDER BY seq) "
                                              "FROM estimate_d WHERE mcode = m.code), '/', CAST(amount AS SIGNED)) "
                                              "FROM estimate_m m WHERE code = '%1'")
                                   .arg(code);
        const QString totalIsTheLines = QStringLiteral("SELECT amount = (SELECT SUM(amount) FROM estimate_d WHERE mcode = m.code) "
                                                       "FROM estimate_m m WHERE code = '%1'")
                                            .arg(code);
        const QString deleteAsked = QStringLiteral("선택된 내역을 삭제하시겠습니까?");
        open();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            db.exec("DELETE FROM estimate_m");
            db.execText(QStringLiteral("INSERT INTO estimate_m (code, ocode, ccode, estidate, amount) "
                                       "VALUES ('%1', 1, '000001', '2025-03-14', 3000);"
                                       "INSERT INTO estimate_d (mcode, seq, pcode, pname, qnt, price, amount) VALUES "
                                       "('%1', 1, '000000', 'A', 1, 1000, 1000), ('%1', 2, '000000', 'B', 1, 1000, 1000), "
                                       "('%1', 3, '000000', 'C', 1, 1000, 1000)")
                            .arg(code));
            w->DispData(code);
            ASSERT_EQ(w->code(), code);
            presenter().reset();
            const QString writes = QString::fromLatin1(c.writes).arg(code)
                + QStringLiteral("; UPDATE estimate_m m SET amount = (SELECT SUM(amount) FROM estimate_d WHERE mcode = m.code)")
                + (c.revision ? QStringLiteral(", rev = rev + 1") : QString()) + QStringLiteral(" WHERE code = '%1'").arg(code);
            const auto edit = [&] {
                switch (c.edit) {
                case LineChanged: typeCell(kQnt, 2, QStringLiteral("2")); break;
                case LineAdded: typeCell(kName, 4, QStringLiteral("너트")); break;
                case LineDeleted:
                    sp().setActiveCell(kName, 3);
                    presenter().answer({msg::vbYes});
                    w->DeleteLine();
                    break;
                }
            };
            const QStringList asked = c.edit == LineDeleted ? QStringList{deleteAsked} : QStringList();
            ASSERT_TRUE(testsupport::WriteDuring(db.name(), writes, QStringLiteral("estimate_d"), edit));
            if (c.revision) {
                EXPECT_EQ(presenter().texts(), asked + QStringList{ChangedByOtherUserText()});
                EXPECT_EQ(value(stored), QStringLiteral("1:1000,2:5000,3:1000/7000"));
                // The window shows the estimate as the writer left it.
                QApplication::processEvents();
                EXPECT_EQ(sp().text(kQnt, 2), QStringLiteral("5"));
                EXPECT_EQ(w->htField[4]->Text(), QStringLiteral("7000"));
                presenter().reset();
                edit();
            }
            EXPECT_EQ(presenter().texts(), asked);
            EXPECT_EQ(value(stored), QString::fromLatin1(c.stored));
            EXPECT_EQ(value(totalIsTheLines), QStringLiteral("1"));
            // The window shows the total stored.
            EXPECT_EQ(w->htField[4]->Text(), QString::fromLatin1(c.stored).section(QLatin1Char('/'), 1));
        }
    }
};

} // namespace

TEST_F(EstimateTwoUsersTest, AnEditOfALineAnotherUserDeletedIsRefusedAndTheEstimateReloads)
{
    const QString code = threeLines();
    userADeletes(code, false);
    ASSERT_EQ(storedLines(code), QStringLiteral("1:볼트:1,3:볼트:1"));

    // B still shows three rows and changes the quantity of the deleted one.
    typeCell(kQnt, 2, QStringLiteral("7"));
    EXPECT_EQ(presenter().texts(), QStringList{ChangedByOtherUserText()});
    EXPECT_EQ(storedLines(code), QStringLiteral("1:볼트:1,3:볼트:1"));
    QApplication::processEvents();
    EXPECT_EQ(w->code(), code);
    EXPECT_EQ(sp().text(kName, 1), QStringLiteral("볼트"));
    EXPECT_EQ(sp().text(7, 2), QStringLiteral("3"));
    EXPECT_EQ(sp().maxRows(), 3);   // two lines and the entry row
    EXPECT_EQ(w->htField[4]->Text(), QStringLiteral("2400"));

    // The same window goes on with the estimate as stored.
    presenter().reset();
    typeCell(kQnt, 2, QStringLiteral("2"));
    EXPECT_EQ(storedLines(code), QStringLiteral("1:볼트:1,3:볼트:2"));
    EXPECT_EQ(header("amount", code), QStringLiteral("3600.000"));
    EXPECT_TRUE(presenter().boxes().isEmpty()) << presenter().texts().join(QStringLiteral(" / ")).toStdString();
}

TEST_F(EstimateTwoUsersTest, WritesToAnEstimateAnotherUserDeletedAreRefusedAndANewEstimateStarts)
{
    enum Edit { LineChanged, LineAdded, TitleChanged };
    const struct {
        const char* what;
        Edit edit;
    } cases[] = {{"a line changed", LineChanged}, {"a line added", LineAdded}, {"the title changed", TitleChanged}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.exec("DELETE FROM estimate_m");
        const QString code = threeLines();
        userADeletes(code, true);
        switch (c.edit) {
        case LineChanged: typeCell(kQnt, 3, QStringLiteral("2")); break;
        case LineAdded: typeCell(kName, 4, QStringLiteral("너트")); break;
        case TitleChanged: EXPECT_FALSE(w->UpdateMaster(QStringLiteral("title"), QStringLiteral("새 제목"), true)); break;
        }
        EXPECT_EQ(presenter().texts(), QStringList{ChangedByOtherUserText()});
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM estimate_m")), QStringLiteral("0"));
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM estimate_d")), QStringLiteral("0"));
        QApplication::processEvents();
        EXPECT_EQ(w->code(), QString());
    }
}


TEST_F(EstimateTwoUsersTest, AnEstimateDeletedAndMadeAgainUnderItsCodeTakesNothingOfTheOldWindow)
{
    writesAfterCodeUsedAgain();
}

TEST_F(EstimateTwoUsersTest, TwoUsersChangingLinesOfOneEstimateKeepItsTotalTheSumOfItsLines) { twoUsersChangeLines(); }

TEST_F(EstimateTwoUsersTest, AWriterChangingLinesWhileALineChangeWaitsLeavesTheTotalTheSumOfTheLines)
{
    writerDuringTheWindowsChange();
}

// The same with the users on two nodes of a cluster.
class EstimateTwoUsersOnTwoNodes : public testsupport::OnTwoNodes<EstimateTwoUsersTest> {};

TEST_F(EstimateTwoUsersOnTwoNodes, AnEstimateDeletedAndMadeAgainUnderItsCodeTakesNothingOfTheOldWindow)
{
    writesAfterCodeUsedAgain();
}

TEST_F(EstimateTwoUsersOnTwoNodes, TwoUsersChangingLinesOfOneEstimateKeepItsTotalTheSumOfItsLines) { twoUsersChangeLines(); }

TEST_F(EstimateTwoUsersOnTwoNodes, AWriterChangingLinesOnTheOtherNodeDuringALineChangeLeavesTheTotalTheSumOfTheLines)
{
    writerDuringTheWindowsChange();
}
