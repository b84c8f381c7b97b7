// The estimate print: the whole A4 page drawn in centimetres, first into the
// preview, then, after the user's Print, onto the printer; the seal picture
// and the mail details of the preview.
#include "estimates/FrmSlip_esti.h"

#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMain_SQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/LeadingNumber.h"
#include "core/text/mdlCommonVL.h"
#include "core/ui/MsgBox.h"
#include "documents/DocumentParts.h"
#include "estimates/EstimatePrint.h"
#include "estimates/EstimateStore.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "printing/FrmPrintPreview.h"
#include "printing/PreviewSeam.h"
#include "printing/modPrnOption.h"
#include "printing/modSpreadPrint.h"
#include "printing/modVBPrint.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace estimates {

using namespace printing;

namespace {

const QString kUnit = QStringLiteral("FrmSlip_esti");
const QString kKindA4 = QString::fromUtf8(cfg::kKindA4);
// The table starts at 7.8 cm, so 20 rows of 0.8 cm end at 7.8 + 16 = 23.8, where the totals row
// begins. That 23.8 and the 24.6 below it are written out as plain numbers in the drawing code, so
// a change to either constant has to be carried through there as well.
constexpr int kLinesPerPage = 20;
constexpr double kLinePitch = 0.8;
// The customer's name prints at 16 points up to this width (cm).
constexpr double kCustNameWidth = 6.2;
// The memo box: six lines of 92 bytes at 10 points.
constexpr int kMemoLines = 6;
constexpr int kMemoBytes = 92;

QString setting(const char* key) { return cfg::Get(QString::fromUtf8(key)); }
// Goes by the leading number of the setting, whereas the totals switch in PrintEsti is compared
// with the exact text "1".
bool settingIsOne(const char* key) { return LeadingNumber(setting(key)) == 1; }

// One step of the page frame: a failure is reported and drawing goes on.
void formStep(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        // The exception ends only the step it came from. The steps after it still run, so one bad
        // value costs its own block and not the page.
        ReportError(e, QStringLiteral("PrintEsti_Form"), UnitKind::Module, kUnit);
    }
}

// A field of the supplier's office row; "" when there is no row.
QString officeField(const RecordsetPtr& rs, const char* name)
{
    // A missing row and a missing column both give "", so PrintEsti asks its question about the
    // registration number in these cases too.
    if (!rs || rs->isEOF()) return QString();
    const int i = rs->columnIndex(QString::fromLatin1(name));
    return i < 0 ? QString() : rs->value(i);
}

void line(double x1, double y1, double x2, double y2, int width) { PrintLine_abs(x1, y1, x2, y2, width); }
void centred(double x, double y, const QString& text, int size = 10, bool bold = false)
{
    // The last argument says what x means: 0 the left edge, 1 the centre, 2 the right end of the
    // text. The three helpers differ in nothing else.
    PrintText_abs(x, y, text, 0, size, bold, QString(), 1);
}
void left(double x, double y, const QString& text, int size = 10, bool bold = false)
{
    PrintText_abs(x, y, text, 0, size, bold, QString(), 0);
}
void rightAt(double x, double y, const QString& text, int size = 10, bool bold = false)
{
    PrintText_abs(x, y, text, 0, size, bold, QString(), 2);
}

} // namespace

// Checks and reads everything first, then runs the same drawing code twice: pass 0 into the
// preview and pass 1 onto the printer. The members set before the loop (columns, page count,
// stored figures, names) are what PrintEsti_Form and PrintEsti_Data draw from, so they have to be
// filled before the first PrintEsti_Form call. A return before the loop leaves nothing drawn.
void FrmSlip_esti::PrintEsti()
{
    if (code().isEmpty()) {
        ShowInfoMsg(QStringLiteral("등록된 견적 내역이 없습니다. 견적 내역을 등록하신 후 인쇄를 하세요."));
        return;
    }
    if (!PrinterInstalled()) return;

    // The options are read at each run.
    const QString printer = cfg::Get(cfg::printerKey(kKindA4)).trimmed();
    const PrnMargins margins = ReadPrnMargins(kKindA4);
    const double marginLeft = margins.leftCm, marginTop = margins.topCm;
    // The supplier as stored now; printed without its registration number
    // only when the user says so. A lost connection leaves the estimate
    // unread as well: nothing prints.
    if (!ReadUnlessLost(documents::PaperNotReadText(), [this] {
            ReloadSupplier();
            return ReadDB().err_no() == 0;
        }))
        return;
    if (settingIsOne(cfg::kEstiPrintSupplier) && officeField(m_rsSupplier, "compsn").trimmed().isEmpty()
        && AskYesNo(documents::SupplierNumberMissingQuestion()) != msg::vbYes)
        return;
    // Kept in a member so that both passes, and the total-amount row and the totals row within
    // them, follow the same answer.
    m_printTotals = setting(cfg::kEstiPrintTotal) == QStringLiteral("1");
    const QString sealPath = cfg::Get(QStringLiteral("견적서_공급자도장경로"));
    // The picture stays in picSign between prints, so it is loaded here only when the configured
    // path differs from the last one.
    if (sealPath != m_sealPath) {
        m_sealPath = sealPath;
        LoadSealImg();
    }
    m_sealFlag = int(LeadingNumber(setting(cfg::kEstiPrintSeal)));
    // Both reads come before any drawing, so a failed one ends the run without a half-filled page.
    if (!readStoredFigures() || !readPrintedNames()) return;

    const spread::Spread& sp = sheet();
    std::array<double, kPrintColumns> widths{};
    for (int i = 0; i < kPrintColumns; ++i) {
        const int col = kPrintGridCols[i];
        // A hidden grid column goes into the layout with width 0; the drawing code then asks
        // printed(i) before it touches a column.
        widths[i] = sp.colHidden(col) ? 0 : sp.colWidth(col);
    }
    m_printCols = LayoutPrintColumns(widths);
    m_pageCount = EstimatePageCount(sp.maxRows());
    // The sums are members and would carry over from an earlier print, so they start afresh here.
    // They are cleared before the pass loop and not inside it, because pass 1 prints what pass 0
    // added up.
    m_qtySum = DecimalSum();
    m_amountSum = DecimalSum();

    for (int pass = 0; pass < 2; ++pass) {
        std::unique_ptr<FrmPrintPreview> prv;
        if (pass == 0) {
            prv = FrmPrintPreview::Load();
            SetMailInfo(*prv);
            PrnInit(prv->picPaperTarget(), printer, marginLeft, marginTop, 1, vbCentimeters);
        } else {
            PrnDescribeJob({QStringLiteral("견적서"), kKindA4, marginLeft, marginTop});
            // With no picture as the target, the same drawing calls go to the printer.
            PrnInit(nullptr, printer, marginLeft, marginTop, 1, vbCentimeters);
        }
        m_pageNo = 1;
        int lineNo = 1;
        PrintEsti_Form();
        // The last grid row is left out here, as in readPrintedNames. With maxRows() at 46, rows 1
        // to 45 print as 20, 20 and 5 lines on three pages.
        for (int row = 1; row <= sp.maxRows() - 1; ++row) {
            if (lineNo > kLinesPerPage) {
                PrnNewPage();
                ++m_pageNo;
                lineNo = 1;
                PrintEsti_Form();
            }
            PrintEsti_Data(row, lineNo);
            ++lineNo;
            // The sums of the preview pass serve the printer pass too.
            if (pass == 0) {
                const LineFigures f = printedFigures(row);
                m_qtySum += f.qnt;
                m_amountSum += f.amount;
            }
        }
        // Marks the first free row as the end of the entries. After 5 rows lineNo is 6, so the
        // text stands at 8.05 + 4.0 = 12.05, inside the row from 11.8 to 12.6. A full last page
        // has no free row and gets no mark.
        formStep([&] {
            if (lineNo <= kLinesPerPage)
                left(m_printCols.left[0] + 0.2, 8.05 + (lineNo - 1) * kLinePitch, QStringLiteral("==== 이 하 여 백 ===="), 9);
            // The totals on the last page only, each whole in its cell of the totals row (the quantity's
            // column, and the price and amount columns together, between their rules).
            if (m_printTotals) {
                const PrintColumns& c = m_printCols;
                if (c.printed(3))
                    PrintFigureInCell_abs(FormatFigure(m_qtySum, g_nDecQty, true, true), c.left[4] - 0.1, 24.05,
                                          {c.left[3], 23.8, c.left[4], 24.6}, 10, true);
                // This is the sum of the stored lines, while the total-amount row at the top
                // prints the amount stored in the estimate's header. They are two separate values,
                // and nothing here compares them.
                if (c.printed(5))
                    PrintFigureInCell_abs(FormatFigure(m_amountSum, g_nDecAmount, true, true), 17.9, 24.05,
                                          {c.left[4], 23.8, 18, 24.6}, 10, true);
            }
        });
        if (pass == 1) {
            // A job the user chose not to send is no failure of the device.
            if (!PrnEndDoc() && !PrnCancelled()) ShowInfoMsg(PrintFailedText());
        } else {
            // The preview is destroyed before PrnClose on both routes. When the user does not
            // print, the method ends here; otherwise the loop goes on to pass 1, which draws
            // everything again.
            const bool print = ShowPrintPreview(*prv);
            prv.reset();
            if (!print) {
                PrnClose();
                return;
            }
        }
        PrnClose();
    }
}

// Draws what every page repeats, in centimetres on a frame 18 wide and 27 high. PrintEsti calls it
// at the top of each page, before that page's lines, with m_printCols, m_pageNo and m_pageCount
// already set. Each block is its own formStep, so a block must not rely on an earlier one having
// finished; those that measure text therefore set their font themselves.
void FrmSlip_esti::PrintEsti_Form()
{
    const PrintColumns& c = m_printCols;
    // 1. The seal.
    formStep([&] {
        // Drawn before everything else, so rules and texts that cross the seal are laid over it.
        const QImage seal = picSign->pixmap().toImage();
        if (!seal.isNull() && m_sealFlag == 1) PrintPicture_abs(seal, 16.2, 1.6, 1.78f, 1.78f);
    });
    // 2. Frame and rules.
    formStep([&] {
        PrintLine_abs(0, 0, 18, 27, 6, 0, 0);
        line(0, 1, 18, 1, 3);
        // These rules start at 8.5 and not at 8, which leaves the strip between the two upright
        // rules open for the label written downwards in it.
        for (int y = 2; y <= 5; ++y) line(8.5, y, 18, y, 3);
        line(0, 6, 18, 6, 6);
        line(0, 7, 18, 7, 6);
        line(0, 7.8, 18, 7.8, 3);
        line(8, 1, 8, 6, 3);
        line(8.5, 1, 8.5, 6, 3);
        line(10.3, 1, 10.3, 6, 3);
        line(13.9, 4, 13.9, 6, 3);
        line(14.4, 4, 14.4, 6, 3);
        line(14.8, 2, 14.8, 3, 3);
        line(15.3, 2, 15.3, 3, 3);
        line(3.2, 6, 3.2, 7, 3);
        for (int k = 1; k <= kLinesPerPage; ++k) line(0, 7.8 + kLinePitch * k, 18, 7.8 + kLinePitch * k, 3);
        line(0, 24.6, 18, 24.6, 6);
        // The rules left of columns 3 and 4 run on to 24.6 and so fence in the quantity cell of
        // the totals row. The others stop at 23.8, which leaves the label on the left and the
        // amount on the right in undivided cells.
        for (int i = 0; i < kPrintColumns; ++i)
            if (c.printed(i)) line(c.left[i], 7, c.left[i], i == 3 || i == 4 ? 24.6 : 23.8, 3);
        line(0.6, 24.6, 0.6, 27, 3);
    });
    formStep([&] { PrnSetFont(10, 0); });
    // 4. The title row.
    formStep([&] {
        if (settingIsOne(cfg::kEstiPrintNo)) left(0.4, 0.5, EstimateNoText(code()));
    });
    formStep([&] {
        const QString title = LeadingNumber(setting(cfg::kEstiTitleMode)) == 0 ? QStringLiteral("견  적  서")
                                                                              : setting(cfg::kEstiUserTitle);
        // Between the number and the page marker.
        PrintTextInCell_abs(title, 0, 9.0, 0.1, {3.7, 0.05, 14.3, 0.95}, 22, true, 1, 12);
    });
    formStep([&] {
        // The page count is worked out before the drawing starts, because page 1 already has to
        // show it.
        rightAt(17.8, 0.5, QLatin1Char('(') + QString::number(m_pageNo) + QLatin1Char('/') + QString::number(m_pageCount)
                               + QStringLiteral(")쪽"));
    });
    // 5. The customer block.
    const int dateMode = EstimateDateMode(setting(cfg::kEstiDateMode));
    formStep([&] { left(0.4, 1.3, EstimateDateText(hdField[0]->Text(), dateMode), 10, true); });
    formStep([&] {
        const QString& name = m_printCustName;
        // The font is set first because the width is measured in the current one. A name of the
        // full 6.2 cm, ending at 6.5, starts at 0.3 and stays clear of the word that follows it at
        // 6.7.
        PrnSetFont(16, 1);
        if (PrnTextWidth(name) <= kCustNameWidth) {
            rightAt(6.5, 1.8, name, 16, true);
            return;
        }
        // Smaller, then on two lines, between the date and the underline.
        PrintTextInCell_abs(name, 0, 6.5, 1.9, {6.5 - kCustNameWidth, 1.65, 6.5, 2.4}, 11, true, 2);
    });
    formStep([&] { line(0.4, 2.4, 7.6, 2.4, 2); });
    formStep([&] {
        left(6.7, 2.0, QStringLiteral("귀하"));
        // Each line of the customer block in its half-centimetre row, left of the supplier block.
        const auto row = [](double y, const QString& text) {
            // The cells meet without overlapping: the row at 2.8 covers 2.75 to 3.25, and the row
            // at 3.3 begins at 3.25. The right edge of 7.9 stays just inside the rule at 8.
            PrintTextInCell_abs(text, 0, 0.4, y, {0.4, y - 0.05, 7.9, y + 0.45}, 10, false, 0, 8);
        };
        row(2.8, QStringLiteral("전화: ") + pnlInfo[0]->text() + QStringLiteral("  팩스: ") + pnlInfo[1]->text());
        row(3.3, QStringLiteral("제목: ") + htField[3]->Text());
        row(3.8, QStringLiteral("참조: ") + htField[0]->Text());
        row(4.3, QStringLiteral("지불조건: ") + cboField[0]->currentText());
        row(4.8, QStringLiteral("유효기간: ") + cboField[1]->currentText() + QStringLiteral("  납품예정일:")
                     + DeliveryDateText(hdField[1]->Text(), dateMode));
        left(0.4, 5.4, QStringLiteral("아래와 같이 견적합니다."), 10, true);
    });
    // 6. The supplier block: the labels always, the office's values on request.
    formStep([&] {
        const struct {
            double x, y;
            const char* text;
        } labels[] = {{8.25, 2.1, "공"},       {8.25, 3.35, "급"},      {8.25, 4.6, "자"},       {9.4, 1.3, "등록번호"},
                      {9.4, 2.1, "상    호"}, {9.4, 2.5, "(법인명)"}, {15.05, 2.1, "성"},      {15.05, 2.5, "명"},
                      {9.4, 3.1, "사 업 장"}, {9.4, 3.5, "주    소"}, {9.4, 4.3, "업    태"}, {14.15, 4.1, "종"},
                      {14.15, 4.5, "목"},      {9.4, 5.3, "전    화"}, {14.15, 5.1, "팩"},      {14.15, 5.5, "스"}};
        for (const auto& l : labels) centred(l.x, l.y, QString::fromUtf8(l.text));
    });
    formStep([&] {
        if (!settingIsOne(cfg::kEstiPrintSupplier) || !m_rsSupplier || m_rsSupplier->isEOF()) return;
        const Recordset& r = *m_rsSupplier;
        const auto field = [&r](const char* name) {
            const int i = r.columnIndex(QString::fromLatin1(name));
            return i < 0 ? QString() : r.value(i);
        };
        // Each value in its cell of the block (rows of one centimetre from 1 to 6).
        PrintTextInCell_abs(field("compsn"), 0, 10.6, 1.3, {10.6, 1.0, 17.9, 2.0}, 14, true, 0, kMinFitSize);
        PrintTextInCell_abs(field("compname"), 18, 10.6, 2.3, {10.6, 2.0, 14.8, 3.0}, 12, true);
        PrintTextInCell_abs(field("ceoname"), 12, 15.55, 2.3, {15.55, 2.0, 17.9, 3.0}, 10, false);
        const QString addr1 = field("addr1"), addr2 = field("addr2");
        PrnSetFont(10, 0);
        // Both address lines must fit in 17.9 - 10.6 = 7.3 cm to be printed as they are. If either
        // is wider, the two are joined and fitted together into the one-centimetre row, so that
        // they keep a common size.
        if (PrnTextWidth(addr1) <= 17.9 - 10.6 && PrnTextWidth(addr2) <= 17.9 - 10.6) {
            left(10.6, 3.1, addr1);
            left(10.6, 3.5, addr2);
        } else {
            PrintTextInCell_abs(addr1 + QStringLiteral("\r\n") + addr2, 0, 10.6, 3.1, {10.6, 3.02, 17.9, 3.98}, 10);
        }
        PrintTextInCell_abs(field("status"), 16, 10.6, 4.3, {10.6, 4.0, 13.9, 5.0}, 10, false);
        PrintTextInCell_abs(field("item"), 16, 14.65, 4.3, {14.65, 4.0, 17.9, 5.0}, 10, false);
        left(10.6, 5.3, field("telno1"));
        left(14.65, 5.3, field("fax"));
    });
    // 7. The total-amount row.
    formStep([&] {
        centred(1.6, 6.15, QStringLiteral("합 계 금 액"));
        // The third wording is the fallback: it prints whenever neither of the first two buttons
        // is checked.
        const QString mode = OptVat[0]->isChecked()   ? QStringLiteral("VAT포함")
                             : OptVat[1]->isChecked() ? QStringLiteral("VAT별도")
                                                      : QStringLiteral("면   세");
        centred(1.6, 6.55, QStringLiteral("( ") + mode + QStringLiteral(" )"));
    });
    formStep([&] {
        if (!m_printTotals) return;
        // The stored total in words (none for a total with a fraction) and in figures.
        const QString t = (AmountToKorean(m_printTotal.toString()) + QStringLiteral(" (￦")
                           + FormatFigure(m_printTotal, g_nDecAmount, true, true) + QLatin1Char(')'))
                              .trimmed();
        // Measured at the size and weight it would print in. Centred on 10.6, a text of 14.5 cm
        // reaches from 3.35 to 17.85, just between the rule at 3.2 and the frame at 18.
        PrnSetFont(14, 1);
        if (PrnTextWidth(t) <= 14.5) centred(10.6, 6.25, t, 14, true);
        else PrintTextInCell_abs(t, 0, 10.6, 6.3, {3.3, 6.05, 17.9, 6.95}, 12, true, 1, 8);
    });
    // 8. The column captions.
    formStep([&] {
        for (int i = 0; i < kPrintColumns; ++i)
            if (c.printed(i)) centred(c.left[i] + c.width[i] / 2, 7.25, QString::fromUtf8(kPrintCaptions[i]));
    });
    // 9. The totals label.
    formStep([&] { centred(1.2, 24.05, QStringLiteral("합 계"), 10, true); });
    // 10. The memo box, its text on page 1.
    formStep([&] {
        centred(0.3, 25.2, QStringLiteral("메"));
        centred(0.3, 26.0, QStringLiteral("모"));
        if (m_pageNo != 1) return;
        // The lines are counted with the same 92-byte width the block is printed with, so a memo
        // that passes this test fits its six lines.
        const QString memo = memoText();
        if (MemoLineCount(memo, kMemoBytes) <= kMemoLines) {
            double end = 0;
            PrintTextBlock_abs(0.8, 24.7, memo, kMemoLines, kMemoBytes, 0, 10, false, end, false);
        } else {
            // More than the box's six lines: smaller, all of it.
            PrintTextInCell_abs(memo, 0, 0.8, 24.7, {0.8, 24.65, 17.9, 26.97}, 10);
        }
    });
}

// Prints one grid row. nRow picks the data and counts through the whole estimate; nLine is the
// place on the current page, from 1 to kLinesPerPage, and sets only the height. Texts come from
// the grid, but quantity, price and amount come from the stored lines through printedFigures.
void FrmSlip_esti::PrintEsti_Data(int nRow, int nLine)
{
    try {
        const spread::Spread& sp = sheet();
        const PrintColumns& c = m_printCols;
        const LineFigures figures = printedFigures(nRow);
        const int size = int(LeadingNumber(setting(cfg::kEstiFontSize)));
        PrnSetFont(size, 0);
        // The text is centred on the middle of its row, 8.2 for the first, so the font must be set
        // before its height is measured. For nLine 3 the middle is 8.2 + 1.6 = 9.8, in the row
        // from 9.4 to 10.2.
        const double y = 8.2 - PrnTextHeight(QStringLiteral("A")) / 2 + (nLine - 1) * kLinePitch;
        // The line's row of the table between two column edges.
        const double rowTop = 7.8 + (nLine - 1) * kLinePitch;
        const auto band = [rowTop](double l, double r) { return CellEdges{l, rowTop, r, rowTop + kLinePitch}; };
        // Numbered by grid row, so the count runs on over the pages: the first line of page 2
        // shows 21.
        centred(0.3, y, QString::number(nRow), size);
        for (int i = 0; i < kPrintColumns; ++i) {
            if (!c.printed(i)) continue;
            const double l = c.left[i], w = c.width[i], r = c.right(i);
            const int col = kPrintGridCols[i];
            switch (i) {
            case 0: {
                QString name = GetCellText(sp, col, nRow);
                // The map has no entries when the barcode option is off, so the name then prints
                // alone, as it does for an empty barcode.
                if (const auto barcode = m_printBarcodes.find(nRow); barcode != m_printBarcodes.end() && !barcode->second.isEmpty())
                    name = barcode->second + QLatin1Char(' ') + name;
                PrintTextInCell_abs(name, PrnBytesInWidth(name, w - 0.1), l + 0.1, y, band(l, r), size, false);
                break;
            }
            case 1:
                // With the option off the column keeps its caption and rules and only the text is
                // left out.
                if (settingIsOne(cfg::kEstiPrintNorm)) {
                    const QString norm = GetCellText(sp, col, nRow);
                    PrintTextInCell_abs(norm, PrnBytesInWidth(norm, w - 0.1), l + 0.1, y, band(l, r), size, false);
                }
                break;
            case 2: PrintTextInCell_abs(GetCellText(sp, col, nRow), 0, l + w / 2, y, band(l, r), size, false, 1, 7); break;
            // The stored figures right-aligned, whole, between their column's rules.
            case 3:
                PrintFigureInCell_abs(FormatFigure(figures.qnt, g_nDecQty, true, true), r - 0.1, y, band(l, r), size);
                break;
            case 4:
                PrintFigureInCell_abs(FormatFigure(figures.price, g_nDecPrice, true, true), r - 0.1, y, band(l, r), size);
                break;
            default:
                PrintFigureInCell_abs(FormatFigure(figures.amount, g_nDecAmount, true, false), r - 0.1, y, band(l, r), size);
                break;
            }
        }
    } catch (const std::exception& e) {
        // A failure costs the rest of this row only. PrintEsti goes on with the next one and still
        // adds this row's figures to the sums.
        ReportError(e, QStringLiteral("PrintEsti_Data"), UnitKind::Module, kUnit);
    }
}

// Fills m_printTotal and m_printLines from the database, so that unsaved edits in the grid do not
// reach the printed figures. Returns false when the read failed or takeChange refuses the result,
// and PrintEsti then stops.
bool FrmSlip_esti::readStoredFigures()
{
    m_printLines.clear();
    // The estimate this window loaded, as stored: another user's change is
    // told, the estimate loaded again, and nothing prints.
    RecordsetPtr header, lines;
    documents::ChangeResult read;
    try {
        // The callback reads header and lines together, and readAsLoaded takes its answer as
        // success or failure. An AppError or a missing header row counts as a failed read, while
        // another exception passes to the outer catch and is reported there.
        read = m_doc.readAsLoaded([&] {
            // A failed read is told with what it leaves undone.
            try {
                header = ReadEstimateHeader(code());
                lines = ReadEstimateLines(code());
            } catch (const AppError&) {
                return false;
            }
            return header && !header->isEOF();
        });
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("PrintEsti"), UnitKind::Form, kUnit);
        return false;
    }
    if (!takeChange(read, documents::PaperNotReadText())) return false;
    // The header is used without another check, so this line relies on takeChange returning true
    // only after a successful read.
    m_printTotal = Decimal::fromText((*header)[QStringLiteral("amount")]);
    CloseRecordset(header);
    for (; lines && !lines->isEOF(); lines->MoveNext()) {
        const Recordset& r = *lines;
        // Keyed by the stored seq and not by position, so a grid row finds its figures through
        // GetRowSeq wherever it stands. If a seq came twice, the later line would replace the
        // earlier one.
        m_printLines[long(LeadingNumber(r[QStringLiteral("seq")]))] = {
            Decimal::fromText(r[QStringLiteral("qnt")]), Decimal::fromText(r[QStringLiteral("price")]),
            Decimal::fromText(r[QStringLiteral("amount")])};
    }
    CloseRecordset(lines);
    return true;
}

// Reads the customer's name and, if the option is on, one barcode for each printed row by the
// product code in grid column 8. It is done once before the passes, so preview and printer show
// the same names. Both members are cleared first, so nothing is left from an earlier print.
bool FrmSlip_esti::readPrintedNames()
{
    m_printCustName.clear();
    m_printBarcodes.clear();
    const spread::Spread& sp = sheet();
    const bool barcodes = settingIsOne(cfg::kEstiBarcode);
    try {
        return ReadUnlessLost(documents::PaperNotReadText(), [&] {
            m_printCustName = GetCustName(fbCust->code());
            if (barcodes)
                for (int row = 1; row <= sp.maxRows() - 1; ++row)
                    m_printBarcodes[row] = GetSQLResult(QStringLiteral("SELECT bcode FROM product_m WHERE code = ")
                                                        + SqlText(GetCellText(sp, 8, row)));
            return true;
        });
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("PrintEsti"), UnitKind::Form, kUnit);
        return false;
    }
}

// A row whose seq has no stored line gets default figures instead of an error. The printed lines
// and the sums both come through here, so the totals row adds up exactly what the columns show.
LineFigures FrmSlip_esti::printedFigures(int row) const
{
    const auto it = m_printLines.find(GetRowSeq(row));
    return it == m_printLines.end() ? LineFigures{} : it->second;
}

void FrmSlip_esti::LoadSealImg() { LoadSealPicture(picSign, m_sealPath, kUnit); }

// Looks up sender and recipient for the preview's mail view. A name or address that is not found
// stays empty, and an error is reported without stopping the preview, which still receives
// whatever was read before it.
void FrmSlip_esti::SetMailInfo(FrmPrintPreview& prv)
{
    QString sendName, sendMail, recName, recMail;
    try {
        RecordsetPtr rs;
        if (GetRecordset(rs, QStringLiteral("SELECT compname, email FROM office WHERE code = ")
                                 + QString::number(SupplierOfficeCode())) > 0 && rs && !rs->isEOF()) {
            sendName = rs->value(0);
            sendMail = rs->value(1);
        }
        CloseRecordset(rs);
        if (GetRecordset(rs, QStringLiteral("SELECT compname, email FROM customer WHERE code = ") + SqlText(fbCust->code())) > 0
            && rs && !rs->isEOF()) {
            recName = rs->value(0);
            recMail = rs->value(1);
        }
        CloseRecordset(rs);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("SetMailInfo"), UnitKind::Form, kUnit);
    }
    prv.SyncSendMailView(sendName, sendMail, recName, recMail,
                         QLatin1Char('[') + sendName + QStringLiteral("] - 견 적 서"), true);
}

} // namespace estimates
