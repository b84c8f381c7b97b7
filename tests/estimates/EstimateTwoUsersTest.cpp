// Two users on one estimate: user A deletes in a window of their own (on a
// connection of their own) while user B's window still shows the old rows.
// B's next edit is refused with the one text for another user's change and
// B's window loads the estimate again.
#include "EstimateFixture.h"
#include "SecondUser.h"

#include "core/db/RowWrite.h"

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
