// The tax-invoice window around its lines, against the real server: the
// issued list with its filters, marks, acceptance colours and duplicate mode,
// loading an invoice back, deleting invoices by their e-issue mark (the
// service behind a stand-in) and lines, the removal of e-issue marks, the
// buyer look-up, and the pick window.
#include "TaxFixture.h"
#include "documents/LeavingWithCellOpen.h"

#include "ETaxDBStandIn.h"
#include "LaunchRecorder.h"
#include "core/db/Recordset.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/modComboBox.h"
#include "taxinvoice/FrmSlip_tax_sel.h"
#include "taxinvoice/TaxInvoiceWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace taxtest;

namespace {

// The service database: answers the ismailsend look-up and the acceptance rows.
class Service : public testsupport::ETaxDBStandIn {
public:
    QString mailSent;
    QStringList queries;
    QList<QPair<QString, QString>> acceptance;   // idx, admission
    QString GetSQLResult_ETAX(const QString& sql) override
    {
        queries << sql;
        return mailSent;
    }
    long GetRecordset_ETAX(RecordsetPtr& rs, const QString& sql) override
    {
        queries << sql;
        if (acceptance.isEmpty()) {
            rs.reset();
            return 0;
        }
        rs = std::make_shared<Recordset>(QVector<Recordset::Column>{{QStringLiteral("idx"), 10}, {QStringLiteral("admission"), 3}});
        for (const auto& [idx, adm] : acceptance) {
            rs->appendValue(idx);
            rs->appendValue(adm);
        }
        rs->commitRows();
        return rs->RecordCount();
    }
};

} // namespace

class TaxWindowTest : public TaxTest {
protected:
    void SetUp() override
    {
        TaxTest::SetUp();
        today = std::make_unique<TodayOverride>(QDate(2024, 5, 20));
    }
    void TearDown() override
    {
        today.reset();
        TaxTest::TearDown();
    }
    std::unique_ptr<TodayOverride> today;
};

TEST_F(TaxWindowTest, TheListFiltersMarksAndColours)
{
    invoice(QStringLiteral("240502000001"), QStringLiteral("2024-05-02"), QStringLiteral("000001"), 2, 1, 1, 1);
    invoice(QStringLiteral("240503000001"), QStringLiteral("2024-05-03"), QStringLiteral("000002"), 1, 1, 2, 2);
    invoice(QStringLiteral("240504000001"), QStringLiteral("2024-05-04"), QStringLiteral("000001"), 1, 0, 1, 1);
    invoice(QStringLiteral("240405000001"), QStringLiteral("2024-04-05"), QStringLiteral("000001"), 1, 1, 1, 3);
    invoice(QStringLiteral("240506000001"), QStringLiteral("2024-05-06"), QStringLiteral("000001"), 0, 1, 1, 4);   // no lines
    invoice(QStringLiteral("240507000001"), QStringLiteral("2024-05-07"), QStringLiteral("999999"), 1, 1, 1, 5);   // no customer
    db.exec("UPDATE taxlist_m SET etax = 5, admission = 2 WHERE code = '240502000001'");
    db.exec("UPDATE taxlist_m SET etax = -1, admission = 3, taxtype = 0 WHERE code = '240503000001'");
    open();
    EXPECT_EQ(listCodes(), (QStringList{QStringLiteral("240502000001"), QStringLiteral("240503000001")}));
    EXPECT_EQ(list().text(6, 1), QStringLiteral("메일발행"));
    EXPECT_EQ(list().cellStyle(6, 1).backColor, RGBWin(102, 202, 255));
    EXPECT_EQ(list().text(6, 2), QStringLiteral("전자발행"));
    EXPECT_EQ(list().cellStyle(6, 2).backColor, RGBWin(255, 0, 0));
    EXPECT_EQ(list().text(4, 2), QStringLiteral("면세"));
    EXPECT_EQ(list().text(5, 1), QStringLiteral("2200"));
    EXPECT_EQ(list().text(1, 3), QStringLiteral("[합 계]"));
    EXPECT_EQ(list().text(5, 3), QStringLiteral("3300"));
    EXPECT_EQ(list().activeRow(), 3);

    w->cboBPlace[1]->setCurrentIndex(CmbFindData(w->cboBPlace[1], 2));
    EXPECT_EQ(listCodes(), QStringList{QStringLiteral("240503000001")});
    w->cboBPlace[1]->setCurrentIndex(0);
    w->cboTaxType->setCurrentIndex(2);   // 과세
    EXPECT_EQ(listCodes(), QStringList{QStringLiteral("240502000001")});
    w->cboTaxType->setCurrentIndex(0);
    w->chkETax->click();                 // mail e-issues only
    EXPECT_EQ(listCodes(), QStringList{QStringLiteral("240502000001")});
    w->chkETax->click();
    // One empty bound: no date condition.
    w->htDate->SetText1(QString());
    w->btnQuery->click();
    EXPECT_EQ(listCodes().size(), 3);
    // The buyer look-up with "검색시 해당 거래처 자료만": the list follows the buyer over the period list.
    w->chkSearch->setChecked(true);
    w->cmbPeriod->setCurrentIndex(1);   // 분기
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
    EXPECT_EQ(w->htDate->Text1(), QStringLiteral("2024-04-01"));
    EXPECT_EQ(w->htDate->Text2(), QStringLiteral("2024-06-30"));
    EXPECT_EQ(listCodes(), (QStringList{QStringLiteral("240405000001"), QStringLiteral("240502000001")}));
}

TEST_F(TaxWindowTest, DuplicateModeListsRunsOfOneCustomerAndTotal)
{
    invoice(QStringLiteral("240501000001"), QStringLiteral("2024-05-01"), QStringLiteral("000001"), 2, 1, 1, 1);   // K 2,200
    invoice(QStringLiteral("240501000002"), QStringLiteral("2024-05-02"), QStringLiteral("000001"), 2, 1, 1, 2);   // K 2,200
    invoice(QStringLiteral("240501000003"), QStringLiteral("2024-05-03"), QStringLiteral("000002"), 1, 1, 1, 3);   // L
    invoice(QStringLiteral("240501000004"), QStringLiteral("2024-05-04"), QStringLiteral("000001"), 2, 1, 1, 4);   // K 2,200
    invoice(QStringLiteral("240501000005"), QStringLiteral("2024-05-05"), QStringLiteral("000001"), 1, 1, 1, 5);   // K 1,100
    open();
    w->chkRepetition->setChecked(true);
    w->btnQuery->click();
    EXPECT_EQ(listCodes(), (QStringList{QStringLiteral("240501000001"), QStringLiteral("240501000002"), QStringLiteral("240501000004")}));
    EXPECT_EQ(list().text(5, 4), QStringLiteral("6600"));
    // One invoice is never a run.
    w->Refresh_Sheet(QStringLiteral("240501000001"));
    EXPECT_TRUE(listCodes().isEmpty());
    EXPECT_EQ(list().text(1, 1), QStringLiteral("[합 계]"));
}

// Each list row names its invoice by identity, as the list read it or the
// window made it: the identity follows its row through the header-click
// sorts, and an invoice another user deleted keeps its own on its row when
// this window makes a new one under its code.
TEST_F(TaxWindowTest, EachListRowKeepsTheIdentityOfItsInvoice)
{
    const QString listed = QStringLiteral("240502000001"), reused = QStringLiteral("240520070001");   // the code this window's next invoice takes
    invoice(listed, QStringLiteral("2024-05-02"), QStringLiteral("000001"), 2);
    invoice(reused, QStringLiteral("2024-05-20"), QStringLiteral("000001"), 3);
    auto ident = [&](const QString& code) { return value(QStringLiteral("SELECT ident FROM taxlist_m WHERE code = '%1'").arg(code)); };
    const QString first = ident(listed), old = ident(reused);
    // The list's rows as "code|total|identity", from the header row to the row past the last.
    auto rows = [&] {
        QStringList out;
        for (int r = 0; r <= list().maxRows() + 1; ++r)
            out << list().text(7, r) + QLatin1Char('|') + list().text(5, r) + QLatin1Char('|') + QString::number(w->listedIdent(r));
        return out.join(QLatin1Char(' '));
    };
    auto row = [](const QString& code, int total, const QString& identity) {
        return code + QLatin1Char('|') + QString::number(total) + QLatin1Char('|') + identity;
    };
    const QString header = QStringLiteral("ROWKEY|금액|0"), outside = QStringLiteral("||0");
    open();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
    EXPECT_EQ(rows(), QStringList({header, row(listed, 2200, first), row(reused, 3300, old), row(QString(), 5500, QStringLiteral("0")), outside})
                          .join(QLatin1Char(' ')));

    // Another user deletes the last one; the next invoice made here takes its code.
    db.execText(QStringLiteral("DELETE FROM taxlist_m WHERE code = '%1'").arg(reused));
    w->spDetl->setFocus();
    nextProduct(QStringLiteral("000010"), QStringLiteral("사과"), QString(), QStringLiteral("1000"));
    typeAt(3, 1, QStringLiteral("사과"));
    ASSERT_EQ(w->TaxCode(), reused);
    const QString made = ident(reused);
    ASSERT_NE(made, old);
    const QString zero = QStringLiteral("0");
    EXPECT_EQ(rows(), QStringList({header, row(listed, 2200, first), row(reused, 3300, old), row(reused, 1100, made), row(QString(), 6600, zero),
                                   outside})
                          .join(QLatin1Char(' ')));

    list().userSort(5);   // the totals ascending, then descending
    EXPECT_EQ(rows(), QStringList({header, row(reused, 1100, made), row(listed, 2200, first), row(reused, 3300, old), row(QString(), 6600, zero),
                                   outside})
                          .join(QLatin1Char(' ')));
    list().userSort(5);
    EXPECT_EQ(rows(), QStringList({header, row(reused, 3300, old), row(listed, 2200, first), row(reused, 1100, made), row(QString(), 6600, zero),
                                   outside})
                          .join(QLatin1Char(' ')));
}

TEST_F(TaxWindowTest, LoadingAnInvoiceBack)
{
    invoice(QStringLiteral("240510070003"), QStringLiteral("2024-05-10"), QStringLiteral("000002"), 0, 1, 2, 123, 7, 12);
    db.exec("INSERT INTO taxlist_d (code, seq, dealdate, pname, unit, qnt, price, amount, tax) VALUES "
            "('240510070003', 2, '05-10', 'b', 'EA', 2, 500, 1000, 100), ('240510070003', 4, '', 'd', '', 1, 300, 300, 30)");
    db.execText(QStringLiteral("UPDATE taxlist_m SET taxtype = 0, recved = 0, bigo = '급송' WHERE code = '240510070003'"));
    open();
    ASSERT_TRUE(w->LoadTax(QStringLiteral("240510070003")));
    EXPECT_EQ(w->TaxCode(), QStringLiteral("240510070003"));
    EXPECT_EQ(w->htInputNo[0]->Text(), QStringLiteral("007"));
    EXPECT_EQ(w->htInputNo[1]->Text(), QStringLiteral("012"));
    EXPECT_EQ(w->htInputNo[2]->Text(), QStringLiteral(" 0 0 0 1 2 3 "));
    EXPECT_EQ(w->cboBPlace[0]->currentText(), QStringLiteral("지점"));
    EXPECT_FALSE(w->cboBPlace[0]->isEnabled());
    EXPECT_EQ(w->fbCust->Text(), QStringLiteral("다라상회"));
    EXPECT_EQ(w->lblDispTo[1]->text(), QStringLiteral("대표000002"));
    EXPECT_EQ(w->hdField0->Text(), QStringLiteral("2024-05-10"));
    EXPECT_TRUE(w->chkFreeTax->isChecked());
    EXPECT_FALSE(w->OptVat[0]->isEnabled());
    EXPECT_TRUE(w->optRecv[0]->isChecked());
    EXPECT_EQ(w->txtInput0->toPlainText(), QStringLiteral("급송"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("2"));
    EXPECT_EQ(cell(3, 4), QStringLiteral("d"));
    EXPECT_EQ(cell(1, 3), QString());
    EXPECT_FALSE(w->btnRowDel[0]->isEnabled());
    EXPECT_TRUE(w->btnRowDel[1]->isEnabled());
    EXPECT_TRUE(w->btnRowDel[3]->isEnabled());
    EXPECT_EQ(active(), QPoint(3, 4));
    EXPECT_EQ(w->lblDispTot[3]->text(), QString(QChar(0xFFE6)) + QStringLiteral("1,430"));
    EXPECT_TRUE(presenter().boxes().isEmpty()) << presenter().texts().join(" / ").toStdString();
    // Loading wrote nothing back.
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS('|', taxtype, recved, ocode) FROM taxlist_m")), QStringLiteral("0|0|2"));

    // A code without a header: its message, a cleared form with the office box open again.
    EXPECT_FALSE(w->LoadTax(QStringLiteral("999999999999")));
    EXPECT_EQ(presenter().last().text, QStringLiteral("계산서 자료를 찾을 수 없습니다.(코드:999999999999)"));
    EXPECT_EQ(w->TaxCode(), QString());
    EXPECT_TRUE(w->cboBPlace[0]->isEnabled());
    // The list loads the row moved to; the total row clears; a vanished invoice keeps the cursor.
    w->Refresh_Sheet();
    list().moveActiveCell(1, 1);
    EXPECT_EQ(w->TaxCode(), QStringLiteral("240510070003"));
    list().moveActiveCell(1, 2);
    EXPECT_EQ(w->TaxCode(), QString());
    db.exec("DELETE FROM taxlist_m");
    EXPECT_FALSE(list().moveActiveCell(1, 1));
    EXPECT_EQ(list().activeRow(), 2);
}

TEST_F(TaxWindowTest, DeletingInvoicesByTheirMark)
{
    Service service;
    testsupport::ScopedETaxDB guard(&service);
    testsupport::LaunchRecorder launches;
    for (int i = 1; i <= 3; ++i)
        invoice(QStringLiteral("24050") + QString::number(i) + QStringLiteral("000001"),
                QStringLiteral("2024-05-0") + QString::number(i), QStringLiteral("000001"), 1, 1, 1, i);
    db.exec("UPDATE taxlist_m SET etax = 41 WHERE code = '240502000001'");
    db.exec("UPDATE taxlist_m SET etax = -1 WHERE code = '240503000001'");
    db.exec("INSERT INTO sale_m (code, ccode, dealdate, taxlistno) VALUES ('240501000009', '000001', '2024-05-01', '240501000001')");
    open();
    w->btnRecDel->click();   // on the total row
    EXPECT_EQ(presenter().last().text, QStringLiteral("삭제할 계산서를 우측목록에서 먼저 선택하세요."));

    // Paper: No (the default) keeps it; Yes deletes it and unlinks its statements.
    list().moveActiveCell(1, 1);
    w->btnRecDel->click();
    EXPECT_EQ(presenter().last().title, QStringLiteral("계산서 삭제"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM taxlist_m")), QStringLiteral("3"));
    presenter().answer({msg::vbYes});
    QTest::keyClick(w->spMast, Qt::Key_F4);
    EXPECT_EQ(value(QStringLiteral("SELECT taxlistno FROM sale_m")), QString());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM taxlist_m")), QStringLiteral("2"));
    EXPECT_EQ(w->TaxCode(), QStringLiteral("240502000001"));   // the row now active is loaded

    // Mail e-issued and already mailed: its question (Yes default), then the service row goes.
    service.mailSent = QStringLiteral("1");
    presenter().reset();
    w->btnRecDel->click();
    EXPECT_EQ(presenter().texts().value(0), QStringLiteral("이미 상대방 메일로 전송된 자료입니다.\r\n그래도, 삭제하시겠습니까?"));
    EXPECT_EQ(service.queries.value(0), QStringLiteral("SELECT ismailsend FROM bill_publish WHERE idx = 41"));
    EXPECT_EQ(service.executed, QStringList{QStringLiteral("DELETE FROM bill_publish WHERE idx = 41")});
    EXPECT_EQ(presenter().count(), 2);   // the question and the floating notice

    // Issued through the relay: its questions; the relay's site is offered, not opened by default.
    presenter().reset();
    ASSERT_EQ(w->TaxCode(), QStringLiteral("240503000001"));
    w->btnRecDel->click();
    EXPECT_TRUE(presenter().texts().value(0).startsWith(QStringLiteral("선택된 계산서 발행 자료를 삭제 하시겠습니까?")));
    EXPECT_TRUE(presenter().texts().value(1).endsWith(QStringLiteral("지금 트러스빌로 이동하시겠습니까?")));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM taxlist_m")), QStringLiteral("0"));
    EXPECT_TRUE(launches.requests.isEmpty());
    EXPECT_EQ(w->TaxCode(), QString());
}

class TaxLeavingTest : public testsupport::LeavingWithCellOpenTest<TaxWindowTest> {
protected:
    void storeTwo(int firstLines) override
    {
        db.execText(QStringLiteral("DELETE FROM taxlist_d; DELETE FROM taxlist_m"));
        invoice(QStringLiteral("240510000001"), QStringLiteral("2024-05-10"), QStringLiteral("000001"), firstLines, 1, 1, 1);
        invoice(QStringLiteral("240511000001"), QStringLiteral("2024-05-11"), QStringLiteral("000002"), 1, 1, 1, 2);
    }
    QString shownCode() override { return w->TaxCode(); }
    int amountCol() const override { return 7; }
    int listCodeCol() const override { return 7; }
    QString tables() const override { return QStringLiteral("taxlist"); }
    QAbstractButton* rowDeleteButton(int row) override { return w->btnRowDel[row - 1]; }
};

// An amount still in its cell's editor stays with the invoice it was typed
// for, whatever leaves that invoice (LeavingWithCellOpen.h); Escape, which
// clears the content, drops it as Escape in any grid does.
TEST_F(TaxLeavingTest, AnAmountBeingTypedStaysWithItsInvoice)
{
    // The query, as a new invoice, starts with the buyer.
    auto cases = testsupport::LeavingCases(QStringLiteral("현재 화면의 계산서를 삭제하시겠습니까?"), testsupport::InTheBuyer);
    cases.push_back({"Escape", [](documents::DocumentWindow&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
                     {}, "240510000001:1:품목1:1000 240511000001:1:품목1:1000", false, testsupport::InTheBuyer});
    leaveEach(cases);
}

// F4 while an amount is still in its cell's editor deletes that line, what was
// typed dropped first; a click on the line's delete button stores it first,
// as leaving the cell does. Either way it lands neither in the line moved up nor in
// the next invoice, and answered No the line stays as stored.
TEST_F(TaxLeavingTest, DeletingALineBeingTypedInLeavesTheTextInNoOtherLine)
{
    deleteLineEach(testsupport::DeletingLineCases(), [](int row) {
        return QStringLiteral("정말로 ") + QString::number(row) + QStringLiteral("번째줄을 삭제하시겠습니까?");
    });
}

TEST_F(TaxWindowTest, DeletingLinesMovesTheLaterOnesUp)
{
    open();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
    for (int r = 1; r <= 3; ++r) {
        nextProduct(QStringLiteral("000010"), QStringLiteral("품목%1").arg(r), QString(), QString::number(1000 * r));
        typeAt(3, r, QStringLiteral("품목%1").arg(r));
    }
    const QString code = w->TaxCode();
    // An unsaved row has nothing to delete.
    w->btnRowDel[3]->setEnabled(true);
    w->btnRowDel[3]->click();
    EXPECT_EQ(presenter().last().text, QStringLiteral("4번째줄은 저장된 자료가 없어 삭제할 필요가 없습니다."));
    w->btnRowDel[3]->setEnabled(false);

    presenter().answer({msg::vbYes});
    w->btnRowDel[1]->click();
    EXPECT_EQ(presenter().last().text, QStringLiteral("정말로 2번째줄을 삭제하시겠습니까?"));
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(seq, pname) ORDER BY seq) FROM taxlist_d")), QStringLiteral("1품목1,2품목3"));
    EXPECT_EQ(cell(3, 2), QStringLiteral("품목3"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("2"));
    EXPECT_EQ(cell(3, 3), QString());
    EXPECT_FALSE(w->btnRowDel[2]->isEnabled());
    EXPECT_EQ(w->lblDispTot[3]->text(), QString(QChar(0xFFE6)) + QStringLiteral("4,400"));

    // Down to one line: deleting it deletes the invoice and starts a new one.
    presenter().answer({msg::vbYes});
    w->btnRowDel[1]->click();
    presenter().answer({msg::vbYes});
    w->btnRowDel[0]->click();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM taxlist_m")), QStringLiteral("0"));
    EXPECT_EQ(w->TaxCode(), QString());
    EXPECT_EQ(w->fbCust->code(), QStringLiteral("000001"));   // the buyer stays
    EXPECT_FALSE(listCodes().contains(code));
}

TEST_F(TaxWindowTest, RemovingEIssueMarksAsksFirst)
{
    invoice(QStringLiteral("240502000001"), QStringLiteral("2024-05-02"), QStringLiteral("000001"), 1);
    invoice(QStringLiteral("240503000001"), QStringLiteral("2024-05-03"), QStringLiteral("000001"), 1);
    db.exec("UPDATE taxlist_m SET etax = -1");
    open();
    list().setRowSelected(2, true);
    w->btnEtaxRemove->click();   // No is the default
    EXPECT_TRUE(presenter().last().text.endsWith(QStringLiteral("\r\n\r\n선택된 계산서의 전자발행 표시를 삭제하시겠습니까?")));
    EXPECT_EQ(presenter().last().style & 0xF00, int(msg::vbDefaultButton2));
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(etax) FROM taxlist_m")), QStringLiteral("-2"));
    list().setRowSelected(2, true);
    presenter().answer({msg::vbYes});
    w->btnEtaxRemove->click();
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(etax ORDER BY code) FROM taxlist_m")), QStringLiteral("-1,0"));
    EXPECT_EQ(list().text(6, 2), QString());
}

TEST_F(TaxWindowTest, TheBuyerLookUp)
{
    open();
    pickCustomer(QStringLiteral("000002"), QStringLiteral("다라상회"));   // included
    EXPECT_TRUE(w->OptVat[0]->isChecked());
    nextProduct(QStringLiteral("000010"), QStringLiteral("사과"), QString(), QStringLiteral("1000"));
    typeAt(3, 1, QStringLiteral("사과"));
    const QString code = w->TaxCode();
    // The same buyer again keeps the invoice.
    w->fbCust->txtName()->setFocus();
    w->fbCust->setText(QStringLiteral("다라"));
    pickCustomer(QStringLiteral("000002"), QStringLiteral("다라상회"));
    EXPECT_EQ(w->TaxCode(), code);
    EXPECT_EQ(cell(3, 1), QStringLiteral("사과"));
    // Another buyer begins a new invoice with that buyer.
    invoice(QStringLiteral("240101000001"), QStringLiteral("2024-05-01"), QStringLiteral("000002"), 1);
    w->fbCust->setText(QStringLiteral("가나"));
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
    EXPECT_EQ(w->TaxCode(), QString());
    EXPECT_EQ(w->fbCust->code(), QStringLiteral("000001"));
    EXPECT_TRUE(w->OptVat[1]->isChecked());
    EXPECT_EQ(value(QStringLiteral("SELECT ccode FROM taxlist_m WHERE code = '%1'").arg(code)), QStringLiteral("000002"));
    // The buyer edit button without a buyer explains itself.
    w->fbCust->setText(QString());
    w->btnCustEdit->click();
    EXPECT_EQ(presenter().last().text,
              QStringLiteral("공급받는자의 사업자 정보를 변경하는 버튼입니다.\r\n먼저 공급받는자를 입력후 엔터를 치세요."));
}

TEST_F(TaxWindowTest, AcceptedMailIssuesAreCopiedFromTheService)
{
    Service service;
    testsupport::ScopedETaxDB guard(&service);
    g_bUseETax = true;
    invoice(QStringLiteral("240502000001"), QStringLiteral("2024-05-02"), QStringLiteral("000001"), 1);
    invoice(QStringLiteral("240503000001"), QStringLiteral("2024-05-03"), QStringLiteral("000001"), 1);
    db.exec("UPDATE taxlist_m SET etax = 7 WHERE code = '240502000001'");
    db.exec("UPDATE taxlist_m SET etax = 8 WHERE code = '240503000001'");
    service.acceptance = {{QStringLiteral("7"), QStringLiteral("2")}, {QStringLiteral("8"), QStringLiteral("3")}};
    open();
    EXPECT_TRUE(service.queries.value(0).contains(QStringLiteral("from_companynum = '123-45-67890'")));
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(admission ORDER BY code) FROM taxlist_m")), QStringLiteral("2,1"));
    EXPECT_EQ(list().cellStyle(6, 1).backColor, RGBWin(102, 202, 255));
    EXPECT_EQ(list().cellStyle(6, 2).backColor, RGBWin(255, 255, 255));
    g_bUseETax = false;
}

TEST_F(TaxWindowTest, ThePickWindowOfTypedInvoices)
{
    taxinvoice::RegisterTaxInvoiceWindows();
    invoice(QStringLiteral("240502000001"), QStringLiteral("2024-05-02"), QStringLiteral("000001"), 3);
    invoice(QStringLiteral("240503000001"), QStringLiteral("2024-05-03"), QStringLiteral("000002"), 1);
    invoice(QStringLiteral("240504000001"), QStringLiteral("2024-05-04"), QStringLiteral("000001"), 1, 1, 1, 1, 1, 1, 0);   // from statements
    invoice(QStringLiteral("240505000001"), QStringLiteral("2024-05-05"), QStringLiteral("000001"), 1, 0);                 // purchase
    invoice(QStringLiteral("240506000001"), QStringLiteral("2024-05-06"), QStringLiteral("000001"), 1, 1, 2);              // office 2
    db.exec("UPDATE taxlist_d SET pname = CONCAT('z', seq) WHERE code = '240502000001'");
    // An opener as a later window would be: by name, InitForm, DoReport, modal, Result.
    QPointer<QWidget> pick = winreg::create(QStringLiteral("FrmSlip_tax_sel"));
    ASSERT_NE(pick, nullptr);
    QMetaObject::invokeMethod(pick, "InitForm", Q_ARG(int, 1));
    QMetaObject::invokeMethod(pick, "DoReport");
    auto* sel = static_cast<taxinvoice::FrmSlip_tax_sel*>(pick.data());
    EXPECT_EQ(sel->windowTitle(), QStringLiteral("임의발행한 매출계산서 검색"));
    ASSERT_EQ(sel->list().maxRows(), 2);
    EXPECT_EQ(sel->list().text(6, 1), QStringLiteral("z1 외2건"));
    EXPECT_EQ(sel->list().text(3, 1), QStringLiteral("3000"));
    EXPECT_EQ(sel->list().text(5, 1), QStringLiteral("3300"));
    EXPECT_EQ(sel->list().text(6, 2), QStringLiteral("품목1"));
    // Closed without a choice: Result stays empty; with a choice it holds the code.
    QTimer::singleShot(0, [sel] { sel->btnClose->click(); });
    static_cast<QDialog*>(sel)->exec();
    EXPECT_EQ(pick->property("Result").toString(), QString());
    sel->list().setActiveCell(1, 2);
    QTimer::singleShot(0, [sel] { sel->btnSel->click(); });
    static_cast<QDialog*>(sel)->exec();
    EXPECT_EQ(sel->Result(), QStringLiteral("240503000001"));
    delete pick.data();

    taxinvoice::FrmSlip_tax_sel purchases;
    purchases.InitForm(0);
    EXPECT_EQ(purchases.windowTitle(), QStringLiteral("임의발행한 매입계산서 검색"));
    purchases.DoReport();
    EXPECT_EQ(purchases.list().text(7, 1), QStringLiteral("240505000001"));
    taxinvoice::FrmSlip_tax_sel other;
    other.InitForm(5);
    EXPECT_EQ(other.windowTitle(), QStringLiteral("임의발행한 계산서 검색"));
    // An empty list answers the choice with its message.
    other.Choose();
    EXPECT_EQ(presenter().last().text, QStringLiteral("리스트에서 자료를 선택하세요."));
    winreg::unregisterFactory(QStringLiteral("FrmSlip_tax_sel"));
    winreg::unregisterFactory(QStringLiteral("FrmSlip_tax"));
}
