// The statement on its stationery: the half-A4 sheet of two copies and the
// full-A4 sheet, through the preview seam onto the PDF device, with the
// recording target's rows and columns: the header, lines and totals in their
// places, page flow, closing lines, options; and the batch statement window:
// its query's order, totals and print.
#include "StatementFixture.h"
#include "PdfText.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"

#include "core/settings/ConfigKeys.h"
#include "platform/SettingsStore.h"
#include "printing/modVBPrint.h"
#include "statements/FrmSlip_sale2.h"
#include "statements/StatementPrint.h"

#include <QCheckBox>
#include <QDir>
#include <algorithm>
#include <QPushButton>
#include <cmath>

using namespace statements;
using printing::DrawOp;
using printing::OpKind;
using printing::RecordedPass;
using sttest::StatementTest;
using testsupport::PreviewStandIn;
using testsupport::presenter;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
constexpr double kTol = 1e-6;
const QString kSlip = QStringLiteral("240521070001");

struct RowCol {
    double row, col;
};
RowCol at(const RecordedPass& p, const DrawOp& op) { return {(op.y1 - p.offsetY) * 6, (op.x1 - p.offsetX) * 15}; }

QList<DrawOp> textsOf(const RecordedPass& p, const QString& text, int page = 0)
{
    QList<DrawOp> out;
    for (const DrawOp& op : p.texts())
        if (op.text == text && (page == 0 || op.page == page)) out.append(op);
    return out;
}

// Where a text was printed, "row@col" each, in order.
QStringList places(const RecordedPass& p, const QString& text, int page = 0)
{
    QList<RowCol> found;
    for (const DrawOp& op : textsOf(p, text, page)) found << at(p, op);
    std::stable_sort(found.begin(), found.end(), [](const RowCol& a, const RowCol& b) { return a.row < b.row - 1e-9; });
    QStringList out;
    for (const RowCol& rc : found)
        out << QStringLiteral("%1@%2").arg(std::round(rc.row * 1000) / 1000).arg(std::round(rc.col * 1000) / 1000);
    return out;
}

// "row@col" of half-sheet item line n (from 1) of the upper copy, or of the
// lower copy with 35: in the middle of its band of the stationery.
QString line(int n, double c, double col)
{
    return QStringLiteral("%1@%2").arg(std::round((HalfSheetLineRow(n) + c) * 1000) / 1000).arg(col);
}
QString line(int n, double col) { return line(n, 0, col); }

class StatementPrintTest : public StatementTest {
protected:
    void SetUp() override
    {
        StatementTest::SetUp();
        db.execText(u("UPDATE office SET compname = '벨란상사', ceoname = '홍길동', addr1 = '서울시 강남구', addr2 = '101호', "
                      "status = '도소매', item = '공구', telno1 = '02-555-1234', fax = '02-555-5678', email = 'o@velan.kr' WHERE code = 1"));
        db.execText(u("UPDATE customer SET addr1 = '부산시 해운대구', addr2 = '2층', status = '제조', item = '기계', "
                      "telno1 = '051-123-4567', fax = '051-765-4321', email = 'c@buyer.kr' WHERE code = '000001'"));
    }
    // A statement of n lines (line k: 품목k, quantity k, price 1000, amount 1000k, VAT 100k), loaded.
    void statementOf(int n, const QString& date = QStringLiteral("2024-05-21"))
    {
        db.execText(u("INSERT INTO sale_m (code, ocode, ccode, dealdate, bigo, prebaln, curbaln) VALUES "
                      "('%1', 1, '000001', '%2', '5월분', 1000, 2500)").arg(kSlip, date));
        for (int k = 1; k <= n; ++k)
            db.execText(u("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) VALUES "
                          "('%1', %2, '품목%2', 'EA', %2, 1000, %3, %4)").arg(kSlip).arg(k).arg(k * 1000).arg(k * 100));
        open();
        ASSERT_TRUE(w->LoadSale(kSlip));
    }
    void set(const char* key, const QString& value) { cfg::Save(u(key), value); }
    void print(PreviewStandIn::Answer a = PreviewStandIn::Print)
    {
        preview.answer({a});
        w->PrintSale();
    }
    RecordedPass previewPass() const { return rec.previewPasses().value(0); }
    RecordedPass printerPass() const { return rec.printerPasses().value(0); }

    testsupport::PrinterStandIn devices;
    PreviewStandIn preview;
    printing::PassRecorder rec;
};

} // namespace

TEST_F(StatementPrintTest, TheHalfSheetCarriesBothCopies)
{
    statementOf(3);
    print();
    ASSERT_EQ(rec.previewPasses().size(), 1);
    ASSERT_EQ(rec.printerPasses().size(), 1);
    const RecordedPass pv = previewPass(), pr = printerPass();
    // The form in the preview only, with its note.
    EXPECT_EQ(textsOf(pv, u("(공급자 보관용)")).size(), 1);
    EXPECT_TRUE(textsOf(pr, u("(공급자 보관용)")).isEmpty());
    EXPECT_TRUE(preview.shown().value(0).label1.startsWith(u("- 미리보기는 실제출력위치와 다를 수 있으며, 양식은 인쇄되지 않습니다.")));
    EXPECT_FALSE(preview.shown().value(0).mailButton);
    // The shipped margins print where the preview shows.
    EXPECT_EQ(pr.offsetX, 0);
    EXPECT_EQ(pr.offsetY, 0);
    EXPECT_EQ(pv.offsetX, 0);
    EXPECT_EQ(pr.copies, 1);
    // Header, lines, closing line and totals on both copies.
    struct Item {
        const char* text;
        QStringList at;
    } items[] = {
        {"2024년 05월 21일07-0001", {u("3@16"), u("38@16")}},
        {"5월분", {u("1@46"), u("36@46")}},
        {"123-45-67890", {u("5@27"), u("40@27")}},
        {"111-11-000001", {u("5@77.5"), u("40@77.5")}},
        {"벨란상사", {u("7@15"), u("42@15")}},
        {"가나상사", {u("7@65.5"), u("42@65.5")}},
        {"서울시 강남구 101호", {u("9.1@15"), u("44.1@15")}},
        {"부산시 해운대구 2층", {u("9.1@65.5"), u("44.1@65.5")}},
        {"도소매", {u("11.2@15"), u("46.2@15")}},
        {"기계", {u("11.2@87"), u("46.2@87")}},
        {"품목1", {line(1, 9), line(1, 35, 9)}},
        {"품목3", {line(3, 9), line(3, 35, 9)}},
        {"         3", {line(3, 62), line(3, 35, 62)}},
        {"      1,000", {line(1, 74), line(2, 74), line(3, 74), line(1, 35, 74), line(2, 35, 74), line(3, 35, 74)}},
        {"        3,000", {line(3, 87), line(3, 35, 87)}},
        {"         300", {line(3, 103), line(3, 35, 103)}},
        {"==== 이 하 여 백 ====", {line(4, 20), line(4, 35, 20)}},
        {"      ￦6,000", {u("30@17"), u("65@17")}},
        {"         ￦600", {u("30@37"), u("65@37")}},
        {"      ￦6,600", {u("30@59"), u("65@59")}},
    };
    for (const Item& it : items) EXPECT_EQ(places(pr, u(it.text)), it.at) << it.text;
    // Balances only with their option.
    EXPECT_TRUE(textsOf(pr, u("      ￦1,000")).isEmpty());
    const QList<DrawOp> reg = textsOf(pr, u("123-45-67890"));
    ASSERT_FALSE(reg.isEmpty());
    EXPECT_TRUE(reg[0].bold);
    EXPECT_EQ(reg[0].fontSize, 14);
    // The pictures to look at.
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR) + u("/statements");
    QDir().mkpath(dir);
    preview.shown().value(0).page.save(dir + u("/half-preview.png"));
}

TEST_F(StatementPrintTest, TheFullSheetWithBalancesPhoneAndMail)
{
    statementOf(2);
    set("거래명세표_양식종류", u("1"));
    set("거래명세표_미수금인쇄", u("1"));
    set("거래명세표_전화번호", u("1"));
    set("거래명세표_계좌번호", u("국민 123-456"));
    set("거래명세표_일련번호인쇄", u("0"));
    print();
    const RecordedPass pv = previewPass(), pr = printerPass();
    EXPECT_EQ(textsOf(pv, u("거 래 명 세 표")).size(), 1);
    const PreviewStandIn::Shown shown = preview.shown().value(0);
    EXPECT_TRUE(shown.mailButton);
    EXPECT_EQ(g_sSubject, u("[벨란상사] - 거 래 명 세 표"));
    EXPECT_EQ(g_sRecMail, u("c@buyer.kr"));
    struct Item {
        const char* text;
        QStringList at;
    } items[] = {
        {"[송신T:02-555-1234 F:02-555-5678]", {u("5@80")}},
        {"2024년 05월 21일", {u("5.8@14.5")}},
        {"계좌번호: 국민 123-456", {u("5.8@80")}},
        {"123-45-67890", {u("7.8@27")}},
        {"111-11-000001", {u("7.8@77.5")}},
        {"가나상사", {u("10@65.5")}},
        {"서울시 강남구 101호", {u("12@15")}},
        {"품목1", {u("18.5@6")}},
        {"품목2", {u("20.5@6")}},
        {"====  이  하  여  백  ====", {u("22.5@14")}},
        {"      ￦3,000", {u("64@13")}},
        {"      ￦2,500", {u("64@74.7")}},
    };
    for (const Item& it : items) EXPECT_EQ(places(pr, u(it.text)), it.at) << it.text;
    EXPECT_TRUE(textsOf(pr, u("[수신T:051-123-4567 F:051-765-4321]")).isEmpty());
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR) + u("/statements");
    QDir().mkpath(dir);
    shown.page.save(dir + u("/full-preview.png"));
    EXPECT_TRUE(textsOf(pr, u("      ￦1,000")).isEmpty()) << "no previous balance on this sheet";
}

TEST_F(StatementPrintTest, PagesCarryTheHeaderTheRunningNumbersAndTheTotalsOnce)
{
    statementOf(20);
    set("거래명세표_거래순번인쇄", u("1"));
    for (const char* first : {"1", "0"}) {
        SCOPED_TRACE(first);
        set("거래명세표_합계첫장", u(first));
        printing::PassRecorder one;
        print();
        const RecordedPass pv = one.previewPasses().value(0), pr = one.printerPasses().value(0);
        // Page 1: lines 1-15; page 2: 16-20 with its header; the numbers run on.
        EXPECT_EQ(places(pr, u("01 품목1"), 1), (QStringList{line(1, 9), line(1, 35, 9)}));
        EXPECT_EQ(places(pr, u("15 품목15"), 1), (QStringList{line(15, 9), line(15, 35, 9)}));
        EXPECT_EQ(places(pr, u("16 품목16"), 2), (QStringList{line(1, 9), line(1, 35, 9)}));
        EXPECT_EQ(places(pr, u("111-11-000001"), 2).size(), 2);
        EXPECT_EQ(places(pr, u("==== 이 하 여 백 ===="), 2), (QStringList{line(6, 20), line(6, 35, 20)}));
        const QString total = u("    ￦231,000");
        EXPECT_EQ(textsOf(pr, total, 1).size(), QString::fromUtf8(first) == u("1") ? 2 : 0);
        EXPECT_EQ(textsOf(pr, total, 2).size(), QString::fromUtf8(first) == u("1") ? 0 : 2);
        // The preview shows the first page only.
        EXPECT_FALSE(textsOf(pv, u("15 품목15")).isEmpty());
        EXPECT_TRUE(textsOf(pv, u("16 품목16")).isEmpty());
    }
    EXPECT_EQ(testsupport::ReadPdfText(devices.lastFile()).pages, 2);
}

TEST_F(StatementPrintTest, TheQuantityTotalOfAFullPageGoesOverleaf)
{
    statementOf(15);
    set("거래명세표_수량합계인쇄", u("1"));
    set("거래명세표_미리보기생략", QString());   // empty too skips the preview
    w->PrintSale();
    EXPECT_TRUE(rec.previewPasses().isEmpty());
    const RecordedPass pr = printerPass();
    EXPECT_EQ(places(pr, u("[수량합계]"), 2), (QStringList{line(1, 9), line(1, 35, 9)}));
    EXPECT_EQ(places(pr, u("       120"), 2), (QStringList{line(1, 62), line(1, 35, 62)}));
    EXPECT_EQ(places(pr, u("==== 이 하 여 백 ===="), 2), (QStringList{line(2, 20), line(2, 35, 20)}));
    EXPECT_TRUE(places(pr, u("==== 이 하 여 백 ===="), 1).isEmpty());
}

TEST_F(StatementPrintTest, AddressesSplitPastTheirWidthAndOtherOptions)
{
    // 40 bytes stay on one line, 41 split; the customer's limit is 47.
    db.execText(u("UPDATE office SET addr1 = '서울특별시 강남구 테헤란로', addr2 = '12345-678 9층' WHERE code = 1"));      // 26 + 1 + 13 = 40
    db.execText(u("UPDATE customer SET addr1 = '부산광역시 해운대구 센텀중앙로', addr2 = '123 456층 45012호' WHERE code = '000001'"));   // 30 + 1 + 17 = 48
    statementOf(1);
    set("거래명세표_양식종류", u("7"));   // neither kind: the half sheet
    set("거래명세표_2부인쇄", u("1"));
    set("거래명세표_공급자인쇄", u("0"));
    print();
    const RecordedPass pv = previewPass(), pr = printerPass();
    EXPECT_EQ(textsOf(pv, u("(공급받는자 보관용)")).size(), 1);
    EXPECT_EQ(pr.copies, 2);
    EXPECT_EQ(places(pr, u("부산광역시 해운대구 센텀중앙로")), (QStringList{u("8.6@65.5"), u("43.6@65.5")}));
    EXPECT_EQ(places(pr, u("123 456층 45012호")), (QStringList{u("9.6@65.5"), u("44.6@65.5")}));
    EXPECT_TRUE(textsOf(pr, u("123-45-67890")).isEmpty()) << "no supplier block";
    set("거래명세표_공급자인쇄", u("1"));
    printing::PassRecorder again;
    print();
    EXPECT_EQ(places(again.printerPasses().value(0), u("서울특별시 강남구 테헤란로 12345-678 9층")),
              (QStringList{u("9.1@15"), u("44.1@15")}));
}

TEST_F(StatementPrintTest, NothingToPrintAndAPreviewClosed)
{
    open();
    w->PrintSale();
    EXPECT_EQ(presenter().last().text, u("입력된 내용이 없습니다. 먼저 명세표 내역을 입력하세요."));
    w.reset();
    statementOf(1);
    print(PreviewStandIn::Close);
    EXPECT_EQ(rec.previewPasses().size(), 1);
    EXPECT_TRUE(rec.printerPasses().isEmpty());
    EXPECT_TRUE(devices.files().isEmpty());
}

// ---- the batch statement -------------------------------------------------------------------

TEST_F(StatementPrintTest, TheBatchStatementInterleavesADaysLinesAndPrintsItsHalfSheet)
{
    // Two statements of one day (the second already invoiced), one of another day, one of another office.
    db.execText(u("INSERT INTO sale_m (code, ocode, ccode, dealdate, taxlistno) VALUES "
                  "('240503070001', 1, '000001', '2024-05-03', ''), ('240503070002', 1, '000001', '2024-05-03', '240503079999'), "
                  "('240502070001', 1, '000001', '2024-05-02', ''), ('240503070003', 2, '000001', '2024-05-03', '')"));
    db.execText(u("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) VALUES "
                  "('240503070001', 1, 'A1', 'EA', 1, 100, 100, 10), ('240503070001', 2, 'A2', 'EA', 2.5, 100, 250, 25), "
                  "('240503070002', 1, 'B1', 'EA', 3, 100, 300, 30), ('240503070002', 2, 'B2', 'EA', 4, 100, 400, 40), "
                  "('240502070001', 1, 'C1', 'EA', 5, 100, 500, 50), ('240503070003', 1, 'D1', 'EA', 6, 100, 600, 60)"));
    g_nDecQty = 1;
    FrmSlip_sale2 b;
    showActive(&b);
    b.htDate->SetText1(u("2024-05-01"));
    b.htDate->SetText2(u("2024-05-31"));
    // No customer: the query refuses.
    EXPECT_FALSE(b.LoadPeriodLines());
    EXPECT_EQ(presenter().last().text, u("먼저, 공급받는자를 입력하세요."));
    b.fbCust->setText(u("가나상사"));
    b.fbCust->setCode(u("000001"));
    b.ShowBuyer();
    ASSERT_TRUE(b.LoadPeriodLines());
    spread::Spread& sp = b.list();
    QStringList rows;
    for (int r = 1; r <= sp.maxRows(); ++r) rows << sp.text(1, r) + u(" ") + sp.text(2, r);
    EXPECT_EQ(rows, (QStringList{u("05-02 C1"), u("05-03 A1"), u("05-03 B1"), u("05-03 A2"), u("05-03 B2")}));
    EXPECT_EQ(b.lblDispTot[0]->text(), u("￦1,550"));
    EXPECT_EQ(b.lblDispTot[2]->text(), u("￦1,705"));
    EXPECT_EQ(b.lblDispTot[3]->text(), u("16")) << "the quantity with the amount decimals";
    EXPECT_EQ(b.lblDispTot[3]->property("tag").toString(), u("15.5"));
    b.htbaln[0]->setText(u("1000"));
    b.chkAutoUncollect->click();
    EXPECT_EQ(b.htbaln[1]->Text(), u("2705"));
    EXPECT_EQ(cfg::Get(QString::fromUtf8(cfg::kSaleReceivable2)), u("1"));

    b.hdField0->SetText(u("2024-05-31"));
    set("거래명세표_계좌번호", u("국민 123-456"));
    set("거래명세표_수량합계인쇄", u("1"));
    set("거래명세표_미수금인쇄", u("1"));
    preview.answer({PreviewStandIn::Print});
    b.PrintSale();
    const RecordedPass pr = printerPass();
    EXPECT_EQ(pr.offsetY, 0) << "the statement's margins, shipped as the preview";
    EXPECT_EQ(places(pr, u("2024년 05월 31일")), (QStringList{u("3@16"), u("38@16")}));
    EXPECT_EQ(places(pr, u("05-02 C1")), (QStringList{line(1, 9), line(1, 35, 9)}));
    EXPECT_EQ(places(pr, u("05-03 A1")).size(), 2);
    EXPECT_EQ(places(pr, u("      B1")), (QStringList{line(3, 9), line(3, 35, 9)}));
    EXPECT_EQ(places(pr, u("국민 123-456")), QStringList{u("35.5@9")});
    EXPECT_EQ(places(pr, u("      15.5")), (QStringList{line(6, 62), line(6, 35, 62)}));
    EXPECT_EQ(places(pr, u("      ￦1,000")), (QStringList{u("30@79.5"), u("65@79.5")}));
    EXPECT_EQ(places(pr, u("      ￦2,705")), (QStringList{u("30@100"), u("65@100")}));
    EXPECT_TRUE(preview.shown().value(0).label1.startsWith(u("- 미리보기는")));

    // A grid without rows prints nothing.
    b.ClearTotals();
    b.PrintSale();
    EXPECT_EQ(presenter().last().text, u("인쇄할 내용이 없습니다. 먼저 자료를 조회하세요."));
}
