// The estimate window driven as a user drives it, against the real server:
// the header, the line grid, the saves as fields and cells are left, keys and
// clicks right after the product question, the deletes and the loading of a
// saved estimate.
#include "AfterQuestion.h"
#include "CommandPress.h"
#include "EstimateFixture.h"

#include "core/db/RowWrite.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/WindowFactories.h"
#include "controls/DateBox.h"
#include "grid/modSpread60.h"
#include "masterdata/FrmProd_sel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using esttest::EstimateTest;
using esttest::Statements;
using testsupport::presenter;

namespace {

const QString kCode1 = QStringLiteral("250314010001");

// What a recorder saw, each unit's marker in the same words.
QStringList sent(const Statements& st)
{
    static const QRegularExpression marker(QStringLiteral("^INSERT INTO unit_marks \\(token\\) VALUES \\('[0-9a-f]{32}'\\)$"));
    QStringList out = st.all();
    for (QString& s : out) s.replace(marker, QStringLiteral("INSERT INTO unit_marks (token) VALUES ('…')"));
    return out;
}

// One change of the estimate kCode1 as a unit of work: its revision checked
// (the estimate of that identity at revision rev), the body, the COMMIT.
QStringList unitOf(const QString& ident, int rev, const QStringList& body)
{
    return QStringList{QStringLiteral("START TRANSACTION"),
                       QStringLiteral("INSERT INTO unit_marks (token) VALUES ('…')"),
                       QStringLiteral("UPDATE estimate_m SET rev = rev + 1 WHERE code = '250314010001' AND ident = %1 AND rev = %2")
                           .arg(ident)
                           .arg(rev)}
        + body + QStringList{QStringLiteral("COMMIT")};
}

QStringList lineTexts(spread::Spread& sp, int row)
{
    QStringList out;
    for (int c = 1; c <= 8; ++c) out << sp.text(c, row);
    return out;
}

} // namespace

TEST_F(EstimateTest, AFreshWindowWaitsForItsCustomerBeforeTheGridTakesALine)
{
    auto& w = open();
    EXPECT_EQ(w.lblCode->text(), QString());
    EXPECT_EQ(w.hdField[0]->Text(), QStringLiteral("2025-03-14"));
    EXPECT_EQ(w.hdField[1]->Text(), QStringLiteral("2025-03-14"));
    EXPECT_EQ(w.htField[4]->shownText(), QStringLiteral("0"));
    EXPECT_EQ(w.lblHanKum->text(), QString());
    EXPECT_EQ(w.cboField[0]->currentText(), QString());
    EXPECT_EQ(w.cboField[1]->currentText(), QString());
    EXPECT_TRUE(w.OptVat[0]->isChecked());
    EXPECT_FALSE(w.btnNew->isEnabled());
    EXPECT_FALSE(w.btnRecDel->isEnabled());
    EXPECT_EQ(sp().maxRows(), 0);
    EXPECT_EQ(w.cboField[0]->count(), 3);
    EXPECT_EQ(w.cboField[0]->itemText(2), QStringLiteral("1.계약금:  2.중도금:  3.잔금: "));
    EXPECT_EQ(w.cboField[0]->itemText(2).size(), 22);
    EXPECT_EQ(w.cboField[1]->itemText(0), QStringLiteral("1개월"));

    chooseCustomer(QStringLiteral("한빛상사"));
    EXPECT_EQ(w.fbCust->code(), QStringLiteral("000001"));
    EXPECT_EQ(w.pnlInfo[0]->text(), QStringLiteral("02-123-4567"));
    EXPECT_EQ(w.pnlInfo[1]->text(), QStringLiteral("02-765-4321"));
    EXPECT_EQ(sp().maxRows(), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM estimate_m"), QStringLiteral("0"));
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(EstimateTest, TheFirstLineSavesHeaderAndLineAndTheCursorWalksNameQuantityNextLine)
{
    auto& w = open();
    chooseCustomer(QStringLiteral("한빛상사"));
    // Typed before the first line: written with the header, not on leaving.
    Statements st;
    leaveField(w.htField[3], [&] { typeInto(w.htField[3], QStringLiteral("공구 납품")); });
    EXPECT_TRUE(st.writes().isEmpty());

    typeCell(1, 1, QStringLiteral("볼트"));
    EXPECT_EQ(w.lblCode->text(), kCode1);
    EXPECT_TRUE(w.btnNew->isEnabled());
    EXPECT_TRUE(w.btnRecDel->isEnabled());
    EXPECT_EQ(header("ccode", kCode1), QStringLiteral("000001"));
    EXPECT_EQ(header("ocode", kCode1), QStringLiteral("1"));
    EXPECT_EQ(header("estidate", kCode1), QStringLiteral("2025-03-14"));
    EXPECT_EQ(header("title", kCode1), QStringLiteral("공구 납품"));
    EXPECT_EQ(header("vattype", kCode1), QStringLiteral("1"));
    EXPECT_EQ(header("state", kCode1), QStringLiteral("0"));
    EXPECT_EQ(header("amount", kCode1), QStringLiteral("1200.000"));
    EXPECT_EQ(line("CONCAT_WS('|', pcode, pname, pnorm, unit, qnt, price, amount)", kCode1, 1),
              QStringLiteral("000101|볼트|M8|EA|1.000|1200.000|1200.000"));
    EXPECT_EQ(lineTexts(sp(), 1), (QStringList{QStringLiteral("볼트"), QStringLiteral("M8"), QStringLiteral("1"),
                                               QStringLiteral("EA"), QStringLiteral("1200"), QStringLiteral("1200"),
                                               QStringLiteral("1"), QStringLiteral("000101")}));
    EXPECT_EQ(w.htField[4]->Text(), QStringLiteral("1200"));
    EXPECT_EQ(w.lblHanKum->text(), QStringLiteral("일금일천이백원정"));
    EXPECT_EQ(sp().maxRows(), 2);
    EXPECT_EQ(cursor(), qMakePair(3, 1));

    // The quantity saves the line's amount and moves the total; Enter lands in the next entry row.
    st.clear();
    typeCell(3, 1, QStringLiteral("3"));
    EXPECT_EQ(line("qnt", kCode1, 1), QStringLiteral("3.000"));
    EXPECT_EQ(line("amount", kCode1, 1), QStringLiteral("3600.000"));
    EXPECT_EQ(header("amount", kCode1), QStringLiteral("3600.000"));
    EXPECT_EQ(sp().text(6, 1), QStringLiteral("3600"));
    EXPECT_EQ(w.htField[4]->Text(), QStringLiteral("3600"));
    EXPECT_EQ(cursor(), qMakePair(1, 2));
    // Only the line's change: one unit of work checked against the estimate
    // the window loaded, the quantity with the amount it makes, and the total
    // moved by the stored lines inside it: the header joined with its lines,
    // all locked (the lines read once the header's lock is held), the line,
    // then the total with the revision.
    const QString ident = header(QStringLiteral("ident"), kCode1);
    EXPECT_EQ(sent(st),
              (QStringList{QStringLiteral("START TRANSACTION"), QStringLiteral("INSERT INTO unit_marks (token) VALUES ('…')"),
                           QStringLiteral("SELECT COALESCE(SUM(d.amount), 0) AS sum_supply, 0 AS sum_tax, "
                                          "SUM(IF(d.seq = 1, d.amount, 0)) AS line_supply, 0 AS line_tax, "
                                          "COUNT(IF(d.seq = 1, 1, NULL)) AS line_found, h.* FROM estimate_m AS h "
                                          "LEFT JOIN estimate_d AS d ON d.mcode = h.code WHERE h.code = '250314010001' "
                                          "GROUP BY h.code FOR UPDATE"),
                           QStringLiteral("UPDATE estimate_d SET qnt = 3, amount = 3600 WHERE mcode = '250314010001' AND seq = 1"),
                           QStringLiteral("UPDATE estimate_m SET amount = 3600, rev = rev + 1 WHERE code = '250314010001' AND ident = %1 "
                                          "AND rev = 0")
                               .arg(ident),
                           QStringLiteral("COMMIT")}));

    typeCell(1, 2, QStringLiteral("너트"));
    EXPECT_EQ(line("seq", kCode1, 2), QStringLiteral("2"));
    EXPECT_EQ(header("amount", kCode1), QStringLiteral("3950.000"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM estimate_m"), QStringLiteral("1"));
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(EstimateTest, AmountsAreQuantityTimesPriceRoundedHalfAwayFromZero)
{
    g_nDecPrice = 1;
    db.execText(QStringLiteral("UPDATE product_d SET saleprice = 1000.5 WHERE pcode = '000101'"));
    auto& w = open();
    chooseCustomer(QStringLiteral("한빛상사"));
    typeCell(1, 1, QStringLiteral("볼트"));
    // 1 × 1000.5 is made whole too.
    EXPECT_EQ(line("amount", kCode1, 1), QStringLiteral("1001.000"));
    typeCell(3, 1, QStringLiteral("3"));
    EXPECT_EQ(line("amount", kCode1, 1), QStringLiteral("3002.000"));
    EXPECT_EQ(header("amount", kCode1), QStringLiteral("3002.000"));
    EXPECT_EQ(w.htField[4]->Text(), QStringLiteral("3002"));
    typeCell(3, 1, QStringLiteral("-3"));
    EXPECT_EQ(line("amount", kCode1, 1), QStringLiteral("-3002.000"));
    EXPECT_EQ(header("amount", kCode1), QStringLiteral("-3002.000"));
}

TEST_F(EstimateTest, ANameTypedFreelyIsAnUnregisteredProductAndACancelledPickRestoresTheName)
{
    auto& w = open();
    chooseCustomer(QStringLiteral("한빛상사"));
    presenter().answer({msg::vbNo});   // register it? No: use it as typed
    typeCell(1, 1, QStringLiteral("특수가공"));
    ASSERT_EQ(w.lblCode->text(), kCode1);
    EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("검색한 상품이 등록되어 있지 않습니다.")));
    EXPECT_EQ(line("CONCAT_WS('|', pcode, pname, qnt, price, amount)", kCode1, 1),
              QStringLiteral("000000|특수가공|1.000|0.000|0.000"));
    EXPECT_EQ(header("amount", kCode1), QStringLiteral("0.000"));

    typeCell(5, 1, QStringLiteral("2500"));
    EXPECT_EQ(line("CONCAT_WS('|', price, amount)", kCode1, 1), QStringLiteral("2500.000|2500.000"));
    EXPECT_EQ(header("amount", kCode1), QStringLiteral("2500.000"));

    // Another name, then Cancel: the name comes back and nothing is written.
    Statements st;
    presenter().answer({msg::vbCancel});
    typeCell(1, 1, QStringLiteral("없는상품"));
    EXPECT_EQ(sp().text(1, 1), QStringLiteral("특수가공"));
    EXPECT_EQ(sp().text(8, 1), QStringLiteral("000000"));
    EXPECT_TRUE(st.writes().isEmpty());
    EXPECT_EQ(line("pname", kCode1, 1), QStringLiteral("특수가공"));
}

TEST_F(EstimateTest, ChangingARegisteredProductsNormIsAsked)
{
    product(QStringLiteral("000103"), QStringLiteral("볼트"), QStringLiteral("M10"), QStringLiteral("0001"), {1}, 0,
            QStringLiteral("1500"));
    open();
    chooseCustomer(QStringLiteral("한빛상사"));
    product(QStringLiteral("000104"), QStringLiteral("와셔"), QStringLiteral("W8"));
    typeCell(1, 1, QStringLiteral("와셔"));
    ASSERT_EQ(line("pcode", kCode1, 1), QStringLiteral("000104"));
    presenter().reset();

    struct Case {
        int answer;
        QString typed;
        QString pnorm;   // stored afterwards
        QString pcode;
    } cases[] = {
        {msg::vbNo, QStringLiteral("W10"), QStringLiteral("W8"), QStringLiteral("000104")},
        {msg::vbYes, QStringLiteral("W10"), QStringLiteral("W10"), QStringLiteral("000000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        presenter().reset();
        presenter().answer({c.answer});
        typeCell(2, 1, c.typed);
        ASSERT_EQ(presenter().count(), 1);
        EXPECT_EQ(presenter().last().text,
                  QStringLiteral("규격을 직접 수정할 경우 납품처리시 재고관리가 제대로 되지 않습니다.\r\n\r\n"
                                 "임의발행한 상품이 아닐 경우는 상품명칸에서 검색을 하세요.\r\n\r\n그래도, 수정을 하시겠습니까?"));
        EXPECT_EQ(presenter().last().style & 0xF00, int(msg::vbDefaultButton2));
        EXPECT_EQ(line("pnorm", kCode1, 1), c.pnorm);
        EXPECT_EQ(line("pcode", kCode1, 1), c.pcode);
        EXPECT_EQ(sp().text(2, 1), c.pnorm);
        EXPECT_EQ(sp().text(8, 1), c.pcode);
    }
    // The name and norm of a registered product give its code.
    presenter().reset();
    sp().setText(1, 1, QStringLiteral("볼트"));
    typeCell(2, 1, QStringLiteral("M10"));
    EXPECT_EQ(line("pcode", kCode1, 1), QStringLiteral("000103"));

    // A norm typed first on the entry row: warned as an unregistered
    // row, then told to begin with the product.
    presenter().reset();
    presenter().answer({msg::vbYes});
    typeCell(2, 2, QStringLiteral("X1"));
    EXPECT_EQ(presenter().texts().value(1), QStringLiteral("품목을 먼저 입력하세요."));
    EXPECT_EQ(sp().text(2, 2), QString());
    EXPECT_EQ(cursor(), qMakePair(1, 2));
    EXPECT_EQ(value("SELECT COUNT(*) FROM estimate_d"), QStringLiteral("1"));
}

TEST_F(EstimateTest, DeletedLinesLeaveGapsAndTheNextLineTakesTheNextNumber)
{
    auto& w = open();
    chooseCustomer(QStringLiteral("한빛상사"));
    typeCell(1, 1, QStringLiteral("볼트"));
    typeCell(1, 2, QStringLiteral("너트"));
    typeCell(1, 3, QStringLiteral("볼트"));
    ASSERT_EQ(header("amount", kCode1), QStringLiteral("2750.000"));

    // F4 on the entry row, then No, then Yes on line 2 under the whole-row highlight.
    presenter().reset();
    sp().setActiveCell(1, 4);
    key(Qt::Key_F4);
    EXPECT_EQ(presenter().last().text, QStringLiteral("삭제할 행을 먼저 선택하세요."));
    int modeDuringQuestion = -1;
    presenter().onBox = [&](const msg::BoxRequest&) { modeDuringQuestion = sp().operationMode(); };
    presenter().answer({msg::vbNo});
    sp().setActiveCell(1, 2);
    key(Qt::Key_F4);
    EXPECT_EQ(presenter().last().text, QStringLiteral("선택된 내역을 삭제하시겠습니까?"));
    EXPECT_EQ(presenter().last().title, QStringLiteral("견적내역 삭제"));
    EXPECT_EQ(presenter().last().style & 0xF00, int(msg::vbDefaultButton2));
    EXPECT_EQ(modeDuringQuestion, int(spread::OpModeRow));
    EXPECT_EQ(sp().operationMode(), int(spread::OpModeNormal));
    EXPECT_EQ(value("SELECT COUNT(*) FROM estimate_d"), QStringLiteral("3"));

    presenter().answer({msg::vbYes});
    key(Qt::Key_F4);
    presenter().onBox = nullptr;
    EXPECT_EQ(value("SELECT GROUP_CONCAT(seq ORDER BY seq) FROM estimate_d"), QStringLiteral("1,3"));
    EXPECT_EQ(header("amount", kCode1), QStringLiteral("2400.000"));
    EXPECT_EQ(w.htField[4]->Text(), QStringLiteral("2400"));
    EXPECT_EQ(sp().maxRows(), 3);
    EXPECT_EQ(sp().text(7, 2), QStringLiteral("3"));

    typeCell(1, 3, QStringLiteral("너트"));
    EXPECT_EQ(value("SELECT GROUP_CONCAT(seq ORDER BY seq) FROM estimate_d"), QStringLiteral("1,3,4"));
}

TEST_F(EstimateTest, AnEmptiedEstimateTakesItsNextLineUnderItsOwnCode)
{
    auto& w = open();
    chooseCustomer(QStringLiteral("한빛상사"));
    typeCell(1, 1, QStringLiteral("볼트"));
    presenter().answer({msg::vbYes});
    sp().setActiveCell(1, 1);
    key(Qt::Key_F4);
    ASSERT_EQ(value("SELECT COUNT(*) FROM estimate_d"), QStringLiteral("0"));
    ASSERT_EQ(sp().maxRows(), 1);
    EXPECT_EQ(w.htField[4]->Text(), QStringLiteral("0"));

    typeCell(1, 1, QStringLiteral("너트"));
    EXPECT_EQ(w.lblCode->text(), kCode1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM estimate_m"), QStringLiteral("1"));
    EXPECT_EQ(line("pname", kCode1, 1), QStringLiteral("너트"));
    EXPECT_EQ(header("amount", kCode1), QStringLiteral("350.000"));
}

TEST_F(EstimateTest, HeaderFieldsAreWrittenWhenLeftChangedAndOnlyThen)
{
    auto& w = open();
    chooseCustomer(QStringLiteral("한빛상사"));
    typeCell(1, 1, QStringLiteral("볼트"));
    ASSERT_EQ(w.lblCode->text(), kCode1);

    Statements st;
    // Entered and left unchanged: nothing.
    leaveField(w.txtBigo);
    leaveField(w.htField[3]);
    leaveField(w.cboField[0]);
    leaveField(w.hdField[1]->box());
    EXPECT_TRUE(st.writes().isEmpty());

    struct Case {
        const char* name;
        QWidget* field;
        std::function<void()> change;
        QString statement;
    } cases[] = {
        {"memo", w.txtBigo, [&] { w.txtBigo->setPlainText(QStringLiteral("납기 협의\r\n현장 인도")); },
         QStringLiteral("UPDATE estimate_m SET bigo = '납기 협의\r\n현장 인도' WHERE code = '250314010001'")},
        {"title", w.htField[3], [&] { typeInto(w.htField[3], QStringLiteral("공구")); },
         QStringLiteral("UPDATE estimate_m SET title = '공구' WHERE code = '250314010001'")},
        {"refer", w.htField[0], [&] { typeInto(w.htField[0], QStringLiteral("김과장's")); },
         QStringLiteral("UPDATE estimate_m SET refer = '김과장''s' WHERE code = '250314010001'")},
        {"paytype", w.cboField[0], [&] {
             // The list opened with the focus; a pick closes it.
             EXPECT_TRUE(w.cboField[0]->view()->isVisible());
             w.cboField[0]->view()->setCurrentIndex(w.cboField[0]->model()->index(1, 0));
             QTest::keyClick(w.cboField[0]->view(), Qt::Key_Return);
         },
         QStringLiteral("UPDATE estimate_m SET paytype = '어음' WHERE code = '250314010001'")},
        {"validate", w.cboField[1], [&] {
             w.cboField[1]->hidePopup();
             w.cboField[1]->setEditText(QStringLiteral("2개월"));
         },
         QStringLiteral("UPDATE estimate_m SET validate = '2개월' WHERE code = '250314010001'")},
        {"derivedate", w.hdField[1]->box(), [&] { w.hdField[1]->SetText(QStringLiteral("2025-04-01")); },
         QStringLiteral("UPDATE estimate_m SET derivedate = '2025-04-01' WHERE code = '250314010001'")},
        {"estidate", w.hdField[0]->box(), [&] { w.hdField[0]->SetText(QStringLiteral("2025-03-20")); },
         QStringLiteral("UPDATE estimate_m SET estidate = '2025-03-20' WHERE code = '250314010001'")},
        {"amount", w.htField[4], [&] {
             w.htField[4]->txtBox()->selectAll();
             typeInto(w.htField[4], QStringLiteral("1500000"));
         },
         QStringLiteral("UPDATE estimate_m SET amount = 1500000 WHERE code = '250314010001'")},
    };
    // Each field one change of the estimate, checked against the revision the window has.
    const QString ident = header(QStringLiteral("ident"), kCode1);
    int rev = header(QStringLiteral("rev"), kCode1).toInt();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        st.clear();
        leaveField(c.field, c.change);
        EXPECT_EQ(sent(st), unitOf(ident, rev++, {c.statement}));
    }
    EXPECT_EQ(header("bigo", kCode1), QStringLiteral("납기 협의\r\n현장 인도"));
    EXPECT_EQ(header("refer", kCode1), QStringLiteral("김과장's"));
    EXPECT_EQ(header("amount", kCode1), QStringLiteral("1500000.000"));
    EXPECT_EQ(w.lblHanKum->text(), QStringLiteral("일금일백오십만원정"));
    // The code keeps its date when the estimate date changes.
    EXPECT_EQ(w.lblCode->text(), kCode1);
    // The typed total is the base later lines move on from.
    typeCell(1, 2, QStringLiteral("너트"));
    EXPECT_EQ(header("amount", kCode1), QStringLiteral("1500350.000"));
}

TEST_F(EstimateTest, TheVatOptionIsWrittenWhenChosenAndLoadedWithoutWriting)
{
    auto& w = open();
    chooseCustomer(QStringLiteral("한빛상사"));
    typeCell(1, 1, QStringLiteral("볼트"));
    Statements st;
    w.OptVat[1]->click();
    EXPECT_EQ(header("vattype", kCode1), QStringLiteral("0"));
    w.OptVat[2]->click();
    EXPECT_EQ(header("vattype", kCode1), QStringLiteral("2"));
    w.OptVat[0]->click();
    EXPECT_EQ(header("vattype", kCode1), QStringLiteral("1"));
    EXPECT_EQ(st.writes().size(), 3);

    struct Case {
        QString stored;
        int option;
    } cases[] = {{QStringLiteral("0"), 1}, {QStringLiteral("1"), 0}, {QStringLiteral("2"), 2}, {QStringLiteral("7"), 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        db.execText(QStringLiteral("UPDATE estimate_m SET vattype = %1").arg(c.stored));
        st.clear();
        w.DispData(kCode1);
        EXPECT_TRUE(w.OptVat[c.option]->isChecked());
        EXPECT_TRUE(st.writes().isEmpty());
    }
    // A new estimate keeps the choice.
    w.OptVat[1]->click();
    w.btnNew->click();
    EXPECT_TRUE(w.OptVat[1]->isChecked());
    EXPECT_EQ(w.lblCode->text(), QString());
}

TEST_F(EstimateTest, AnotherCustomerBeginsTheNextEstimateAndLeavesTheSavedOneAsItWas)
{
    auto& w = open();
    chooseCustomer(QStringLiteral("한빛상사"));
    typeCell(1, 1, QStringLiteral("볼트"));
    leaveField(w.htField[3], [&] { typeInto(w.htField[3], QStringLiteral("1차")); });
    w.hdField[1]->SetText(QString());

    chooseCustomer(QStringLiteral("누리전자"));
    EXPECT_EQ(w.lblCode->text(), QString());
    EXPECT_EQ(w.fbCust->code(), QStringLiteral("000002"));
    EXPECT_EQ(w.htField[3]->Text(), QString());
    EXPECT_EQ(w.hdField[1]->Text(), QStringLiteral("2025-03-14"));
    EXPECT_EQ(w.htField[4]->Text(), QStringLiteral("0"));
    EXPECT_EQ(sp().maxRows(), 1);
    EXPECT_FALSE(w.btnRecDel->isEnabled());
    EXPECT_EQ(header("CONCAT_WS('|', ccode, title, amount)", kCode1), QStringLiteral("000001|1차|1200.000"));

    typeCell(1, 1, QStringLiteral("너트"));
    EXPECT_EQ(w.lblCode->text(), QStringLiteral("250314010002"));
    EXPECT_EQ(header("ccode", QStringLiteral("250314010002")), QStringLiteral("000002"));
}

// The new-estimate button takes no focus from a cell being edited: a quantity
// still in its editor is stored in the estimate it was typed for before the
// window begins a new one, by a click on the button, a press and then the
// release, and by its access key alike, and no editor is left open. The
// keyboard is then in the new estimate's customer box, where the window puts
// it: a name typed next goes there.
TEST_F(EstimateTest, AQuantityBeingTypedIsStoredBeforeANewEstimateBegins)
{
    const struct {
        const char* name;
        std::function<void(estimates::FrmSlip_esti&)> press;
    } presses[] = {
        {"a click on the button", [](estimates::FrmSlip_esti& w) { QTest::mouseClick(w.btnNew, Qt::LeftButton); }},
        {"a press on the button, then the release", [](estimates::FrmSlip_esti& w) { testsupport::pressThenRelease(w.btnNew); }},
        {"its access key",
         [](estimates::FrmSlip_esti&) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
             QTest::qWait(300);   // the button's click follows its access key after a moment
         }},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.name);
        db.execText(QStringLiteral("DELETE FROM estimate_d; DELETE FROM estimate_m"));
        auto& w = open();
        chooseCustomer(QStringLiteral("한빛상사"));
        typeCell(1, 1, QStringLiteral("볼트"));
        ASSERT_EQ(w.lblCode->text(), kCode1);
        ASSERT_TRUE(testsupport::typeLeavingEditorOpen(w.spList, 3, 1, QStringLiteral("5")));
        presenter().reset();
        p.press(w);
        QApplication::processEvents();
        EXPECT_EQ(w.spList->editor(), nullptr);
        EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(w.lblCode->text(), QString());
        EXPECT_EQ(sp().maxRows(), 0);
        EXPECT_EQ(header("amount", kCode1), QStringLiteral("6000.000"));
        EXPECT_EQ(value("SELECT GROUP_CONCAT(CONCAT_WS('|', mcode, seq, qnt, amount)) FROM estimate_d"),
                  QStringLiteral("250314010001|1|5.000|6000.000"));
        ASSERT_EQ(QApplication::focusWidget(), w.fbCust->txtName());
        for (QChar ch : QStringLiteral("누리"))
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        EXPECT_EQ(w.fbCust->Text(), QStringLiteral("누리"));
    }
}

// F4 while a quantity is still in its cell's editor deletes that line, what
// was typed dropped first (never stored, not even in the line itself), the
// question asked as ever; answered No, the line stays as stored. The box is
// answered in place and as a real box that takes the activation (and the
// editor's focus) while it is up; afterwards the user begins a new estimate,
// which ends any edit still open.
TEST_F(EstimateTest, F4WhileTypingDropsTheTextAndDeletesTheLine)
{
    const struct {
        const char* name;
        QStringList names;   // the estimate's lines
        int row;             // the line typed in
        int answer;
        const char* lines;   // seq|name|quantity|amount of the stored lines
        const char* total;
    } cases[] = {
        {"a line in the middle, answered Yes", {"볼트", "너트", "볼트"}, 2, msg::vbYes,
         "1|볼트|1.000|1200.000,3|볼트|1.000|1200.000", "2400.000"},
        {"a line in the middle, answered No", {"볼트", "너트", "볼트"}, 2, msg::vbNo,
         "1|볼트|1.000|1200.000,2|너트|1.000|350.000,3|볼트|1.000|1200.000", "2750.000"},
        {"the last of three lines, answered Yes", {"볼트", "너트", "볼트"}, 3, msg::vbYes,
         "1|볼트|1.000|1200.000,2|너트|1.000|350.000", "1550.000"},
        {"the only line, answered Yes", {"볼트"}, 1, msg::vbYes, "", "0.000"},
        {"the only line, answered No", {"볼트"}, 1, msg::vbNo, "1|볼트|1.000|1200.000", "1200.000"},
    };
    for (const auto& c : cases)
        for (const bool boxTakesActivation : {false, true}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(boxTakesActivation ? "the box takes the activation" : "the box answered in place");
            db.execText(QStringLiteral("DELETE FROM estimate_d; DELETE FROM estimate_m"));
            auto& w = open();
            chooseCustomer(QStringLiteral("한빛상사"));
            for (int r = 1; r <= c.names.size(); ++r) typeCell(1, r, c.names[r - 1]);
            ASSERT_EQ(w.lblCode->text(), kCode1);
            ASSERT_TRUE(testsupport::typeLeavingEditorOpen(w.spList, 3, c.row, QStringLiteral("5")));
            presenter().reset();
            presenter().setBoxesTakeActivation(boxTakesActivation);
            presenter().answer({c.answer});
            QTest::keyClick(w.spList->editor(), Qt::Key_F4);
            QApplication::processEvents();
            ASSERT_TRUE(testsupport::activateAgain(&w));
            EXPECT_EQ(w.spList->editor(), nullptr);
            EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("선택된 내역을 삭제하시겠습니까?")});
            EXPECT_EQ(w.lblCode->text(), kCode1);

            QTest::mouseClick(w.btnNew, Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("선택된 내역을 삭제하시겠습니까?")});
            EXPECT_EQ(w.lblCode->text(), QString());
            EXPECT_EQ(value("SELECT GROUP_CONCAT(code, '|', amount) FROM estimate_m"), kCode1 + QLatin1Char('|') + c.total);
            EXPECT_EQ(value("SELECT GROUP_CONCAT(CONCAT_WS('|', seq, pname, qnt, amount) ORDER BY seq) FROM estimate_d"),
                      QString::fromUtf8(c.lines));
        }
}

TEST_F(EstimateTest, DeletingTheEstimateIsAskedWithNoAsTheDefault)
{
    auto& w = open();
    chooseCustomer(QStringLiteral("한빛상사"));
    w.DeleteEstimate();
    EXPECT_EQ(presenter().last().text, QStringLiteral("삭제할 자료를 먼저 검색하세요."));
    typeCell(1, 1, QStringLiteral("볼트"));
    typeCell(1, 2, QStringLiteral("너트"));

    presenter().reset();
    presenter().answer({msg::vbNo});
    w.btnRecDel->click();
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().title, QStringLiteral("견적서 삭제"));
    EXPECT_EQ(presenter().last().text,
              QStringLiteral("현재 견적서를 삭제하시겠습니까?\r\n삭제시 모든 내역이 한꺼번에 삭제 됩니다.\r\n\r\n"
                             "※한 줄만 삭제 할 경우는 삭제할 줄에 커서를 두고 [F4]키를 누르세요."));
    EXPECT_EQ(presenter().last().style & 0xF00, int(msg::vbDefaultButton2));
    EXPECT_EQ(w.lblCode->text(), kCode1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM estimate_d"), QStringLiteral("2"));

    presenter().answer({msg::vbYes});
    w.btnRecDel->click();
    EXPECT_EQ(value("SELECT COUNT(*) FROM estimate_m"), QStringLiteral("0"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM estimate_d"), QStringLiteral("0"));
    EXPECT_EQ(w.lblCode->text(), QString());
    EXPECT_EQ(w.fbCust->Text(), QString());
    EXPECT_EQ(sp().maxRows(), 0);
    EXPECT_FALSE(w.btnRecDel->isEnabled());
}

TEST_F(EstimateTest, ASavedEstimateLoadsAndAMissingCodeLeavesTheWindowBlank)
{
    db.execText(QStringLiteral(
        "INSERT INTO estimate_m (code, ocode, ccode, estidate, derivedate, title, amount, vattype, refer, validate, paytype, bigo, state) "
        "VALUES ('250301010007', 1, '000001', '2025-03-01', '', '배관 자재', 4750, 0, '박대리', '1개월', '현금', '메모', 0)"));
    db.execText(QStringLiteral("INSERT INTO estimate_d (mcode, seq, pcode, pname, pnorm, unit, qnt, price, amount) VALUES "
                               "('250301010007', 2, '000101', '볼트', 'M8', 'EA', 3, 1200, 3600), "
                               "('250301010007', 5, '000000', '시공비', '', '식', 1, 1150, 1150)"));
    auto& w = open();
    Statements st;
    w.DispData(QStringLiteral("250301010007"));
    EXPECT_TRUE(st.writes().isEmpty());
    EXPECT_EQ(w.lblCode->text(), QStringLiteral("250301010007"));
    EXPECT_EQ(w.fbCust->Text(), QStringLiteral("한빛상사"));
    EXPECT_EQ(w.fbCust->code(), QStringLiteral("000001"));
    EXPECT_EQ(w.pnlInfo[0]->text(), QStringLiteral("02-123-4567"));
    EXPECT_EQ(w.hdField[0]->Text(), QStringLiteral("2025-03-01"));
    EXPECT_EQ(w.hdField[1]->Text(), QString());
    EXPECT_EQ(w.htField[3]->Text(), QStringLiteral("배관 자재"));
    EXPECT_EQ(w.htField[4]->Text(), QStringLiteral("4750"));
    EXPECT_EQ(w.lblHanKum->text(), QStringLiteral("일금사천칠백오십원정"));
    EXPECT_TRUE(w.OptVat[1]->isChecked());
    EXPECT_EQ(w.htField[0]->Text(), QStringLiteral("박대리"));
    EXPECT_EQ(w.cboField[0]->currentText(), QStringLiteral("현금"));
    EXPECT_EQ(w.cboField[1]->currentText(), QStringLiteral("1개월"));
    EXPECT_EQ(w.txtBigo->toPlainText(), QStringLiteral("메모"));
    EXPECT_EQ(sp().maxRows(), 3);
    EXPECT_EQ(lineTexts(sp(), 2), (QStringList{QStringLiteral("시공비"), QString(), QStringLiteral("1"), QStringLiteral("식"),
                                               QStringLiteral("1150"), QStringLiteral("1150"), QStringLiteral("5"),
                                               QStringLiteral("000000")}));
    EXPECT_EQ(cursor(), qMakePair(1, 3));
    // A header and its lines, whatever their number.
    EXPECT_EQ(st.all().filter(QStringLiteral("estimate_d")).size(), 1);

    // A saved estimate without lines: the notice and one entry row.
    db.execText(QStringLiteral("DELETE FROM estimate_d"));
    presenter().reset();
    w.DispData(QStringLiteral("250301010007"));
    EXPECT_EQ(sp().maxRows(), 1);
    EXPECT_EQ(presenter().shown().last().kind, testsupport::Shown::Float);
    EXPECT_EQ(presenter().shown().last().text, QStringLiteral("검색된 결과가 없습니다."));

    presenter().reset();
    w.DispData(QStringLiteral("991231019999"));
    EXPECT_EQ(presenter().last().text, QStringLiteral("견적서 자료를 찾을 수 없습니다.(코드:991231019999)"));
    EXPECT_EQ(w.lblCode->text(), QString());
    EXPECT_EQ(w.fbCust->Text(), QString());
    EXPECT_EQ(w.htField[3]->Text(), QString());
    EXPECT_EQ(sp().maxRows(), 0);
}

TEST_F(EstimateTest, TwoUsersOfOneUserCodeSavingFirstLinesAtOnceBothGetTheirEstimate)
{
    auto& w = open();
    chooseCustomer(QStringLiteral("한빛상사"));
    // Right before this window's header goes out, another workstation of
    // user 01 stores the same code, and right before the second line's unit,
    // another user adds a line of the same number to this estimate (a change
    // of the estimate: its revision raised). (The first line goes with its
    // header in one unit: nobody else sees that header before both are stored.)
    bool headerTaken = false, lineTaken = false;
    esttest::BeforeEachStatement other([&](const QString& sql) {
        if (!headerTaken && sql.startsWith(QStringLiteral("INSERT INTO estimate_m"))) {
            headerTaken = true;
            db.execText(QStringLiteral("INSERT INTO estimate_m (code, ccode, estidate) VALUES ('%1', '000002', '2025-03-14')").arg(kCode1));
        }
        if (headerTaken && !lineTaken && sql.startsWith(QStringLiteral("UPDATE estimate_m SET rev"))) {
            lineTaken = true;
            db.execText(QStringLiteral("INSERT INTO estimate_d (mcode, seq, pname) VALUES ('250314010002', 2, '다른 줄');"
                                       "UPDATE estimate_m SET rev = rev + 1 WHERE code = '250314010002'"));
        }
    });
    typeCell(1, 1, QStringLiteral("볼트"));
    EXPECT_EQ(presenter().count(), 0);
    EXPECT_EQ(w.lblCode->text(), QStringLiteral("250314010002"));
    EXPECT_EQ(header("ccode", QStringLiteral("250314010002")), QStringLiteral("000001"));
    EXPECT_EQ(header("ccode", kCode1), QStringLiteral("000002"));
    EXPECT_EQ(line("pname", QStringLiteral("250314010002"), 1), QStringLiteral("볼트"));
    EXPECT_EQ(sp().text(7, 1), QStringLiteral("1"));
    // The window's line is refused and the estimate shown as stored; typed
    // again, it follows the other user's line.
    typeCell(1, 2, QStringLiteral("볼트"));
    EXPECT_TRUE(lineTaken);
    EXPECT_EQ(presenter().texts(), QStringList{ChangedByOtherUserText()});
    QApplication::processEvents();
    EXPECT_EQ(line("pname", QStringLiteral("250314010002"), 3), QString());
    EXPECT_EQ(sp().text(1, 2), QStringLiteral("다른 줄"));
    presenter().reset();
    typeCell(1, 3, QStringLiteral("볼트"));
    EXPECT_EQ(presenter().count(), 0);
    EXPECT_EQ(line("pname", QStringLiteral("250314010002"), 3), QStringLiteral("볼트"));
    EXPECT_EQ(sp().text(7, 3), QStringLiteral("3"));
}

TEST_F(EstimateTest, AFailedHeaderInsertClearsTheCodeAndTheCellGetsItsTextBack)
{
    auto& w = open();
    chooseCustomer(QStringLiteral("한빛상사"));
    // Every serial of today's prefix is taken: the numbering says so and nothing is inserted.
    db.execText(QStringLiteral("INSERT INTO estimate_m (code) VALUES ('250314019999')"));
    typeCell(1, 1, QStringLiteral("볼트"));
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("해당 순번이 최대값을 넘어 자동으로 값을 구할 수가 없습니다.")});
    EXPECT_EQ(w.lblCode->text(), QString());
    EXPECT_EQ(lineTexts(sp(), 1).join(QString()), QString());
    EXPECT_EQ(sp().maxRows(), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM estimate_m"), QStringLiteral("1"));

    // A header that cannot be stored (a customer that is not there): the
    // save's warning, no code.
    presenter().reset();
    db.execText(QStringLiteral("DELETE FROM estimate_m"));
    w.fbCust->setCode(QStringLiteral("0000001"));
    typeCell(1, 1, QStringLiteral("볼트"));
    EXPECT_EQ(presenter().texts().last(), QStringLiteral("자료 저장중 Master에서 오류가 발생했습니다."));
    EXPECT_EQ(w.lblCode->text(), QString());
    EXPECT_EQ(sp().text(1, 1), QString());
    EXPECT_EQ(value("SELECT COUNT(*) FROM estimate_m"), QStringLiteral("0"));
}

TEST_F(EstimateTest, TheWindowKeepsItsMinimumSizeAndItsButtonsFollowTheRegistry)
{
    auto& w = open();
    w.resize(TwipsToPx(3000), TwipsToPx(3000));
    EXPECT_EQ(w.size(), QSize(TwipsToPx(4635), TwipsToPx(5000)));
    w.resize(TwipsToPx(6000), TwipsToPx(4800));
    EXPECT_EQ(w.size(), QSize(TwipsToPx(6000), TwipsToPx(4800)));
    EXPECT_EQ(w.spList->width(), w.pnlList->width() - 2 * w.spList->x());

    EXPECT_TRUE(w.UpdateMaster(QStringLiteral("title"), QStringLiteral("x"), true) == false);
    EXPECT_EQ(presenter().last().text, QStringLiteral("전표코드 정의 오류입니다."));

    // The search waits for the pick window; F3 does nothing meanwhile.
    winreg::unregisterFactory(QStringLiteral("FrmEsti_sel"));
    EXPECT_FALSE(w.btnFind->isEnabled());
    presenter().reset();
    QTest::keyClick(w.spList, Qt::Key_F3);
    EXPECT_EQ(forms::find(QStringLiteral("FrmEsti_sel")), nullptr);
    int reports = 0;
    {
        winreg::ScopedFactory pick(QStringLiteral("FrmEsti_sel"), [&](QWidget* p) {
            auto* sel = new QWidget(p);
            ++reports;
            return sel;
        });
        EXPECT_TRUE(w.btnFind->isEnabled());
        QTest::keyClick(w.spList, Qt::Key_F3);
        EXPECT_NE(forms::find(QStringLiteral("FrmEsti_sel")), nullptr);
        showActive(&w);
        QTest::keyClick(w.spList, Qt::Key_F3);
        EXPECT_EQ(reports, 1);
        forms::unload(QStringLiteral("FrmEsti_sel"));
    }
    EXPECT_FALSE(w.btnFind->isEnabled());
}

TEST_F(EstimateTest, UpEnterAndClicksKeepTheEntryRowTypedFromItsProduct)
{
    open();
    chooseCustomer(QStringLiteral("한빛상사"));
    typeCell(1, 1, QStringLiteral("볼트"));
    typeCell(3, 1, QStringLiteral("2"));
    ASSERT_EQ(cursor(), qMakePair(1, 2));

    // Up from the entry row lands in the quantity above; down again, into the entry row's name.
    key(Qt::Key_Up);
    EXPECT_EQ(cursor(), qMakePair(3, 1));
    key(Qt::Key_Down);
    EXPECT_EQ(cursor(), qMakePair(1, 2));
    // A move to another column of the entry row stays in its name.
    key(Qt::Key_Right);
    EXPECT_EQ(cursor(), qMakePair(1, 2));
    // Enter on a saved line's quantity without a change goes on along the row.
    sp().setActiveCell(3, 1);
    enter();
    EXPECT_EQ(cursor(), qMakePair(1, 2));

    // Enter on the empty name opens the product search; the product chosen there is saved.
    withModal<QDialog>([&] { enter(); },
                       [](QDialog* pick) {
                           auto* sel = static_cast<masterdata::FrmProd_sel*>(pick);
                           spread::Spread& list = sel->productList();
                           for (int r = 1; r <= list.maxRows(); ++r)
                               if (list.searchRow(r, 0, list.maxCols(), QStringLiteral("너트"), spread::SearchWhole) > 0)
                                   list.setActiveCell(4, r);
                           sel->findChild<QPushButton*>(QStringLiteral("btnSel"))->click();
                       });
    EXPECT_EQ(line("pname", kCode1, 2), QStringLiteral("너트"));
    EXPECT_EQ(cursor(), qMakePair(3, 2));
    EXPECT_EQ(header("amount", kCode1), QStringLiteral("2750.000"));
}

TEST_F(EstimateTest, NumberCellsTakeOnlyNumbersAndTheStoresRefuseOthersNamingTheField)
{
    auto& w = open();
    chooseCustomer(QStringLiteral("한빛상사"));
    typeCell(1, 1, QStringLiteral("볼트"));
    ASSERT_EQ(line("CONCAT_WS('|', qnt, price, amount)", kCode1, 1), QStringLiteral("1.000|1200.000|1200.000"));

    // Typed into the quantity and price cells: what is no number never gets in.
    struct Typed {
        int col;
        const char* text;
        const char* stored;
    } typed[] = {
        {3, "abc", "1.000|1200.000|1200.000"},
        {3, "- 5", "1.000|1200.000|1200.000"},
        {5, "원", "1.000|1200.000|1200.000"},
        {3, "2abc", "2.000|1200.000|2400.000"},
        {5, "1,5o0", "2.000|1200.000|2400.000"},   // "1,50": a separator out of its place makes no number
        {5, "15o0", "2.000|150.000|300.000"},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        typeCell(t.col, 1, QString::fromUtf8(t.text));
        EXPECT_EQ(line("CONCAT_WS('|', qnt, price, amount)", kCode1, 1), QString::fromUtf8(t.stored));
    }
    EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(QStringLiteral(" / ")).toStdString();

    // Handed to the stores as text: refused with the field named, nothing written.
    struct Handed {
        bool line;
        const char* column;
        const char* text;
    } handed[] = {
        {true, "qnt", "12abc"}, {true, "price", "abc"}, {true, "amount", "- 5"},
        {false, "amount", "12abc"}, {false, "amount", "1 000"},
    };
    for (const Handed& h : handed) {
        SCOPED_TRACE(std::string(h.column) + " " + h.text);
        presenter().reset();
        const QString column = QString::fromUtf8(h.column), text = QString::fromUtf8(h.text);
        EXPECT_FALSE(h.line ? w.UpdateDetail(kCode1, 1, column, text, 1) : w.UpdateMaster(column, text, false));
        EXPECT_EQ(line("CONCAT_WS('|', qnt, price, amount)", kCode1, 1), QStringLiteral("2.000|150.000|300.000"));
        EXPECT_EQ(header("amount", kCode1), QStringLiteral("300.000"));
        ASSERT_EQ(presenter().count(), 1);
        EXPECT_TRUE(presenter().last().text.contains(QStringLiteral("「") + column
                                                     + QStringLiteral("」에 숫자가 아닌 값이 입력되었습니다: ") + text))
            << presenter().last().text.toStdString();
    }
}

using testsupport::AfterQuestion;

// After the product question: the keys and the click land in the cell the
// user meant.
class KeysAfterTheQuestion : public EstimateTest, public ::testing::WithParamInterface<AfterQuestion> {};

TEST_P(KeysAfterTheQuestion, LandInTheCellTheUserMeant)
{
    const AfterQuestion& c = GetParam();
    auto& w = open();
    chooseCustomer(QStringLiteral("한빛상사"));
    for (int r = 1; r < c.row; ++r) typeCell(1, r, QStringLiteral("너트"));
    testsupport::PickStandIns picks;
    // The product the edit window saves when the question is answered Yes.
    product(QStringLiteral("000050"), QStringLiteral("배송비"), QString(), QStringLiteral("0001"), {1}, 0, QStringLiteral("2000"));
    ASSERT_NO_FATAL_FAILURE(testsupport::TypeAfterQuestion(c, picks, &w, w.spList, {1, 3, 5}));
    EXPECT_EQ(line("CONCAT_WS('|', pcode, pname, unit, CAST(qnt AS DOUBLE), CAST(price AS DOUBLE), CAST(amount AS DOUBLE))",
                   kCode1, c.row),
              QString::fromUtf8(c.line));
}

INSTANTIATE_TEST_SUITE_P(
    Estimate, KeysAfterTheQuestion,
    ::testing::Values(AfterQuestion{"KeysAfterNoOnTheFirstLine", 1, msg::vbNo, false, "5", "000000|배송비||5|0|0"},
                      AfterQuestion{"ClickAfterNoOnTheThirdLine", 3, msg::vbNo, true, "3000", "000000|배송비||1|3000|3000"},
                      AfterQuestion{"KeysAfterYesOnTheThirdLine", 3, msg::vbYes, false, "5", "000050|배송비|회|5|2000|10000"},
                      AfterQuestion{"ClickAfterYesOnTheFirstLine", 1, msg::vbYes, true, "2500", "000050|배송비|회|1|2500|2500"}),
    testsupport::AfterQuestionName);
