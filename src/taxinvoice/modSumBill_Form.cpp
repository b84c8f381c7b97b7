// The statutory aggregate tables drawn on blank paper: the frame and title,
// the submitter block, the totals block with its digit-group ticks, the detail
// table and the footer, in the order the sheet is built.
#include "taxinvoice/modSumBill_Form.h"

#include "core/AppError.h"
#include "printing/modVBPrint.h"

#include <QDate>
#include <functional>

namespace taxinvoice {

using namespace printing;

namespace {

// The same unit name as in modSumBill.cpp, so failures of the drawing are reported under the one
// module.
const QString kUnit = QStringLiteral("modSumBill");

// The words of a form kind.
struct KindWords {
    QString side;       // "입" purchases, "출" sales
    QString tax;        // "세금" for tax invoices, "" for invoices without VAT
    bool taxKind;       // kinds 0 and 1
    bool salesKind;     // kinds 1 and 3
    QString amountCaption;
};

// A kind outside 0 to 3 would be worded as purchases without VAT. Kind 3, for example, gives "출",
// an empty tax word and the caption "매출(수입)금액".
KindWords wordsOf(int kind)
{
    KindWords w;
    w.salesKind = kind == 1 || kind == 3;
    w.taxKind = kind == 0 || kind == 1;
    w.side = w.salesKind ? QStringLiteral("출") : QStringLiteral("입");
    w.tax = w.taxKind ? QStringLiteral("세금") : QString();
    w.amountCaption = w.taxKind ? QStringLiteral("공급가액")
                                : (w.salesKind ? QStringLiteral("매출(수입)금액") : QStringLiteral("매입금액"));
    return w;
}

// Listed from left to right as the ticks stand: the word at index j is centred over tick j of an
// amount column, so "천" belongs to the rightmost tick.
const QStringList& unitWords()
{
    static const QStringList words = {QStringLiteral("조"), QStringLiteral("십억"), QStringLiteral("백만"),
                                      QStringLiteral("천")};
    return words;
}

// One step of a drawing procedure: a failure is reported and the next step runs.
void step(const char* procedure, const std::function<void()>& fn)
{
    // Whatever follows a failure inside fn is skipped, so one step is the most a failure can cost.
    // A return inside fn leaves that step only, not the procedure that called it.
    TrapStep(QString::fromLatin1(procedure), UnitKind::Module, kUnit, fn);
}

// Every rule of the form is a rectangle call: a second x (or y) of -1 makes
// it a vertical (horizontal) line.
void box(double x1, double y1, double x2, double y2, int width = 2) { PrintLine_abs(x1, y1, x2, y2, width, 0, 0, 0, 0); }
void hline(double x1, double x2, double y) { box(x1, y, x2, -1); }
void vline(double x, double y1, double y2) { box(x, y1, -1, y2); }

void text(double x, double y, const QString& s, bool bold = false) { PrintText_abs(x, y, s, 0, 0, bold, QString(), 0); }
void textCentre(double centre, double y, const QString& s, bool bold = false)
{
    // The width is measured in the font set at that moment, so PrnSetFont has to come before the
    // call.
    text(centre - PrnTextWidth(s) / 2, y, s, bold);
}

// The pieces of the value's text, the last one at the right edge E, each
// further piece one step to the left, each whole inside its group's cell
// between the ticks: edges from the column's left edge over the four ticks to
// its right edge; the fifth piece (the 조 group) holds every digit above it.
void digitGroups(const double (&edges)[6], double right, double step, double top, double bottom, double y,
                 const QString& value)
{
    // The limit of five matches the five cells between six edges; a sixth piece would read before
    // the start of the array. In the total amount column "1234567" gives 567, 234 and 1, with
    // right edges 10.9, 9.8 and 8.7 in the cells 10.05 to 11.2, 8.95 to 10.0 and 7.85 to 8.9.
    const QStringList pieces = DigitGroups(value, 5);
    for (int k = 0; k < pieces.size(); ++k)
        PrintFigureInCell_abs(pieces.at(k), right - step * k, y, {edges[4 - k] + 0.05, top, edges[5 - k], bottom}, 0, true);
}
// The four inner values of these edges are the ticks SumBill_PrintHeadForm draws in the totals
// block, 6.7 + 1.1 * j for the amount and 12.5 + 1.1 * j for the tax; move both together or digits
// will cross the ticks.
const double kTotalAmountEdges[6] = {5.5, 6.7, 7.8, 8.9, 10.0, 11.2};
const double kTotalTaxEdges[6] = {11.2, 12.5, 13.6, 14.7, 15.8, 17.1};
// The same for the detail table, whose ticks stand at 8.0 + 0.9 * j and 12.5 + 0.9 * j.
const double kDetailAmountEdges[6] = {7.1, 8.0, 8.9, 9.8, 10.7, 11.6};
const double kDetailTaxEdges[6] = {11.6, 12.5, 13.4, 14.3, 15.2, 16.2};

QDate dateOf(const QString& text)
{
    // An empty or differently written date throws; the callers run inside a step, so only the text
    // of that step is missing from the sheet.
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) throw AppError(13, QStringLiteral("Type mismatch"));
    return d;
}

QString presenterField(const SumBillSheet& s, const char* name)
{
    // Without a presenter row each value is reported as an error of its own step, and the form
    // around it is still drawn.
    if (!s.presenter || s.presenter->RecordCount() == 0)
        throw AppError(3021, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    return s.presenter->rawValue(0, s.presenter->columnIndex(QString::fromLatin1(name)));
}

} // namespace

// Pieces come back units first. "-1234567.5" gives "567.5", "234", "-1"; with maxGroups 5,
// "1234567890123456" gives "456", "123", "890", "567", "1234". A maxGroups of 0 or less sets no
// limit.
QStringList DigitGroups(const QString& text, int maxGroups)
{
    // Whole digits in threes from the right; the sign goes with the leftmost
    // piece and the decimals stay with the units, so a group never takes
    // digits of another one.
    QString digits = text;
    QString sign, fraction;
    if (digits.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("-");
        digits.remove(0, 1);
    }
    if (const qsizetype dot = digits.indexOf(QLatin1Char('.')); dot >= 0) {
        fraction = digits.mid(dot);
        digits.truncate(dot);
    }
    QStringList out;
    while (!digits.isEmpty()) {
        // The last piece allowed takes all the digits left, so a long number loses none of them.
        const bool last = maxGroups > 0 && out.size() == maxGroups - 1;
        const qsizetype n = last ? digits.size() : std::min<qsizetype>(3, digits.size());
        out.append(digits.right(n));
        digits.chop(n);
    }
    // Text without whole digits, such as "" or "-", yields no pieces, and first() and last() below
    // need at least one.
    if (out.isEmpty()) return out;
    // With a single piece, first and last are the same one: "-12.5" is cut to "12" and ends as
    // "-12.5".
    out.first().append(fraction);
    out.last().prepend(sign);
    return out;
}

bool SumBill_OpenRs(const LocalConnectionPtr& conn, RecordsetPtr& rs, const QString& sql)
{
    return OpenMDBRecordset(conn, rs, sql, QStringLiteral("\r"));
}

// Draws the empty form only. SumBill_PrintHead and SumBill_PrintDetail place their values at fixed
// centimetres of their own, so a line moved here needs the matching cell moved there.
void SumBill_PrintHeadForm(const SumBillSheet& s, int nKind, bool bFirst)
{
    const char* proc = "SumBill_PrintHeadForm";
    const KindWords w = wordsOf(nKind);
    // True for the kinds without VAT, whose three section headings are printed bold.
    const bool invoice = !w.taxKind;

    // A. Frame, title and form number.
    step(proc, [&] { box(0, 0, 17.5, 23.5, 6); });
    step(proc, [&] { PrnSetFont(w.taxKind ? 13 : 16, 1); });
    step(proc, [&] {
        textCentre(8.55, 0.2,
                   QStringLiteral("매") + w.side + QStringLiteral("처별 ") + w.tax + QStringLiteral("계산서 합계표(")
                       + (bFirst ? QStringLiteral("갑") : QStringLiteral("을")) + QStringLiteral(")"),
                   true);
    });
    // The font stays in force until it is set again: the title used the larger size, and the rest
    // of the form uses this one.
    step(proc, [&] { PrnSetFont(10, -1); });
    step(proc, [&] {
        QString number;
        // Only the tax invoice forms number the first and the continuation sheet differently; the
        // others differ by side alone.
        if (w.taxKind)
            number = QStringLiteral("[별지 제20호의 ") + (nKind == 0 ? QStringLiteral("3") : QStringLiteral("2"))
                     + QStringLiteral(" 서식(") + (bFirst ? QStringLiteral("1") : QStringLiteral("2"))
                     + QStringLiteral(")] (2002.4.12. 개정)");
        else
            number = QStringLiteral("[별지 제29호서식(") + (nKind == 2 ? QStringLiteral("2") : QStringLiteral("1"))
                     + QStringLiteral(")] (2002.4.13. 개정)");
        // Lies above the frame, in the space SumBill_Print gains by starting the form below the
        // top margin.
        text(0, -0.6, number);
    });

    if (bFirst) {
        // B. The submitter block.
        step(proc, [&] { box(0.3, 2.4, 17.1, 4.9); });
        step(proc, [&] {
            // With the box edges these give the rows 2.4, 3.24, 4.07 and 4.9 that hold the
            // submitter's values in SumBill_PrintHead.
            for (double y : {3.24, 4.07}) hline(0.3, 17.1, y);
        });
        step(proc, [&] {
            for (double x : {3.5, 8.5, 11.3}) vline(x, 2.4, 4.9);
        });
        step(proc, [&] { text(0.4, 1.9, QStringLiteral("1. 제출자 인적사항"), invoice); });
        step(proc, [&] {
            text(0.65, 2.65, QStringLiteral("사업자등록번호"));
            text(8.8, 2.65, QStringLiteral("상호(법인명)"));
            text(0.65, 3.5, QStringLiteral("성명(대표자)"));
            text(8.8, 3.5, QStringLiteral("사업장소재지"));
            text(0.65, 4.3, QStringLiteral("거 래 기 간"));
            text(8.8, 4.3, QStringLiteral("작 성 일 자"));
        });
    } else {
        // C. The registration box of a continuation sheet.
        step(proc, [&] { box(9.5, 1.5, 17.1, 2.1); });
        step(proc, [&] { vline(12.5, 1.5, 2.1); });
        step(proc, [&] { text(9.6, 1.6, QStringLiteral("사업자등록번호")); });
    }

    if (bFirst) {
        // D. The totals block: two more bands for the sales kinds.
        const int R = w.salesKind ? 2 : 0;
        // The bottom edge follows from the bands of 1.1 cm: 8.2 with the total line alone, 8.2 + 2
        // * 1.1 = 10.4 with two more. A change to R has to be carried over here.
        const double B = w.salesKind ? 10.4 : 8.2;
        step(proc, [&] {
            if (w.salesKind)
                for (double y : {8.2, 9.3}) hline(0.3, 17.1, y);
        });
        step(proc, [&] { box(0.3, 6.0, 17.1, B); });
        step(proc, [&] { hline(0.3, 17.1, 7.1); });
        step(proc, [&] {
            for (double x : {2.2, 4.2, 5.5, 11.2}) vline(x, 6.0, B);
        });
        step(proc, [&] {
            for (int r = 0; r <= R; ++r) {
                // The bottom edge of band r; the ticks rise 0.6 cm from it, so those of the total
                // line run from 7.6 to 8.2.
                const double y = 8.2 + 1.1 * r;
                for (int j = 0; j < 4; ++j) {
                    vline(6.7 + 1.1 * j, y - 0.6, y);
                    if (w.taxKind) vline(12.5 + 1.1 * j, y - 0.6, y);
                }
            }
        });
        step(proc, [&] {
            for (int j = 0; j < 4; ++j) {
                // The unit words stand over the ticks, in the caption row that ends at 7.1.
                textCentre(6.7 + 1.1 * j, 6.6, unitWords().at(j));
                if (w.taxKind) textCentre(12.5 + 1.1 * j, 6.6, unitWords().at(j));
            }
        });
        step(proc, [&] {
            text(0.4, 5.4, QStringLiteral("2. 매") + w.side + w.tax + QStringLiteral("계산서 총합계"), invoice);
        });
        step(proc, [&] {
            text(0.55, 6.4, QStringLiteral("구    분"));
            text(2.5, 6.4, QStringLiteral("매") + w.side + QStringLiteral("처수"));
            text(4.5, 6.4, QStringLiteral("매수"));
            textCentre(8.2, 6.1, w.amountCaption);
            if (w.taxKind) textCentre(14.1, 6.1, QStringLiteral("세   액"));
            else textCentre(14.1, 6.4, QStringLiteral("비   고"));
            text(0.55, 7.5, QStringLiteral("합    계"));
        });
        step(proc, [&] {
            // Kind 3 has the two extra bands as well, but they stay without captions and figures;
            // only kind 1 splits its totals by type of number.
            if (nKind != 1) return;
            text(0.35, 8.35, QStringLiteral("사업자등록"));
            text(0.35, 8.85, QStringLiteral("번호발행분"));
            text(0.55, 9.45, QStringLiteral("주민등록"));
            text(0.35, 9.95, QStringLiteral("번호발행분"));
        });
    }

    // E. The detail table, its lines counted up from the bottom edge.
    const double T = bFirst ? 11.4 : 2.6;
    const double H = bFirst ? 11.4 : 2.2;
    // Has to equal the rowsPerSheet that drawPass sets for the same sheet, or rows would be
    // printed outside the lines.
    const int N = bFirst ? 10 : 20;
    step(proc, [&] { box(0.3, T, 17.1, 22.5); });
    step(proc, [&] {
        // The highest line closes the caption row: 22.5 - 9.45 = 13.05 on the first sheet and 22.5
        // - 18.9 = 3.6 on the others.
        for (int i = 1; i <= N; ++i) hline(0.3, 17.1, 22.5 - 0.945 * i);
    });
    step(proc, [&] {
        for (double x : {1.1, 3.8, 6.2, 7.1, 11.6}) vline(x, T, 22.5);
        // Separates the tax from the remark. Kinds without VAT have no tax column, so there the
        // remark takes everything right of 11.6.
        if (w.taxKind) vline(16.2, T, 22.5);
    });
    step(proc, [&] {
        for (int i = 0; i < N; ++i) {
            const double y = 22.5 - 0.945 * i;
            for (int j = 0; j < 4; ++j) {
                vline(8.0 + 0.9 * j, y - 0.5, y);
                if (w.taxKind) vline(12.5 + 0.9 * j, y - 0.5, y);
            }
        }
    });
    step(proc, [&] {
        if (bFirst)
            text(0.4, 10.8, QStringLiteral("3. 매") + w.side + QStringLiteral("처별 명세(합계금액으로 기재)"), invoice);
    });
    step(proc, [&] {
        // 12.5 on the first sheet and 3.1 on a continuation, just above the first detail row.
        const double y = H + (bFirst ? 1.1 : 0.9);
        for (int j = 0; j < 4; ++j) {
            textCentre(8.0 + 0.9 * j, y, unitWords().at(j));
            if (w.taxKind) textCentre(12.5 + 0.9 * j, y, unitWords().at(j));
        }
    });
    const double yh = H + 0.7;
    // The amount caption is raised a little above the other captions to leave room for the unit
    // words beneath it: 11.8 against 12.1 on the first sheet.
    const double ya = yh - (bFirst ? 0.3 : 0.2);
    step(proc, [&] {
        text(0.35, yh - 0.2, QStringLiteral("일련"));
        text(0.35, yh + 0.2, QStringLiteral("번호"));
        text(1.2, yh, QStringLiteral("사업자등록번호"));
        text(3.9, yh, QStringLiteral("상호(법인명)"));
        text(6.3, yh, QStringLiteral("매수"));
    });
    step(proc, [&] { textCentre(9.3, ya, w.amountCaption); });
    step(proc, [&] {
        if (w.taxKind) {
            text(13.5, ya, QStringLiteral("세  액"));
            text(16.3, yh, QStringLiteral("비고"));
        } else {
            textCentre(14.2, yh, QStringLiteral("비    고"));
        }
    });

    // F. The management-number box (left for sales, right for purchases) and the page.
    const double x0 = w.salesKind ? 0 : 9.9;
    const double x1 = w.salesKind ? 7.3 : 17.1;
    step(proc, [&] { box(x0, 23.75, x1, 24.3); });
    step(proc, [&] { vline(x0 + 3.5, 23.75, 24.3); });
    step(proc, [&] { text(x0 + 0.5, 23.85, QStringLiteral("관리번호(매") + w.side + QStringLiteral(")")); });
    step(proc, [&] { text(x0 + 5.0, 23.85, QStringLiteral("-")); });
    step(proc, [&] {
        // Counts the sheets of one kind, since drawPass starts again at 1 with each kind. The
        // number is padded to three places, so 2 is printed with two blanks before it.
        text(15.7, 22.8, QStringLiteral("( ") + QString::number(s.sheetNo).rightJustified(3, QLatin1Char(' '))
                             + QStringLiteral(")쪽"));
    });
}

// Draws the form, then the values on it. A continuation sheet gets only the period and the
// registration number; the submitter block and the totals belong to the first sheet of a kind.
void SumBill_PrintHead(SumBillSheet& s, int nKind, bool bFirst)
{
    const char* proc = "SumBill_PrintHead";
    step(proc, [&] { SumBill_PrintHeadForm(s, nKind, bFirst); });
    step(proc, [&] { PrnSetFont(12, 1); });
    step(proc, [&] {
        const QDate last = dateOf(presenterField(s, "date2"));
        // The half-year is taken from the end of the period. June gives quarter (6 - 1) / 3 + 1 =
        // 2 and half (2 - 1) / 2 + 1 = 1; July gives quarter 3 and half 2.
        const int quarter = (last.month() - 1) / 3 + 1;
        const int half = (quarter - 1) / 2 + 1;
        textCentre(8.55, 0.8,
                   QStringLiteral("( ") + QString::number(last.year()) + QStringLiteral(" 년    ") + QString::number(half)
                       + QStringLiteral(" 기)"),
                   true);
    });
    if (!bFirst) {
        // Falls in the right-hand part of the registration box, which SumBill_PrintHeadForm draws
        // from 12.5 to 17.1.
        step(proc, [&] { text(13.4, 1.6, presenterField(s, "regno"), true); });
        return;
    }
    // The submitter's values, each in its cell of the block (rows 2.4, 3.24, 4.07, 4.9).
    step(proc, [&] { PrintTextInCell_abs(presenterField(s, "regno"), 0, 3.7, 2.65, {3.5, 2.4, 8.5, 3.24}, 0, true, 0, kMinFitSize); });
    step(proc, [&] { PrintTextInCell_abs(presenterField(s, "cname"), 0, 11.5, 2.65, {11.3, 2.42, 17.1, 3.22}, 0, true, 0, 9); });
    step(proc, [&] { PrintTextInCell_abs(presenterField(s, "pname"), 0, 3.7, 3.45, {3.5, 3.26, 8.5, 4.05}, 0, true, 0, 9); });
    // Has to precede the address step, which measures its texts in the font in force.
    step(proc, [&] { PrnSetFont(9, -1); });
    step(proc, [&] {
        const QString addr1 = presenterField(s, "addr1"), addr2 = presenterField(s, "addr2");
        const double room = 17.1 - 11.5;
        // Each address line keeps its own fixed place only if both fit the 5.6 cm. If either is
        // too wide, the two go together as one text into the cell, which has to find room for
        // them.
        if (PrnTextWidth(addr1) <= room && PrnTextWidth(addr2) <= room) {
            text(11.5, 3.3, addr1, true);
            text(11.5, 3.7, addr2, true);
        } else {
            PrintTextInCell_abs(addr1 + QStringLiteral("\r\n") + addr2, 0, 11.5, 3.3, {11.3, 3.26, 17.1, 4.05}, 0, true);
        }
    });
    step(proc, [&] {
        const QString first = dateOf(presenterField(s, "date1")).toString(QStringLiteral("yyyy년MM월dd일~"));
        const QString last = dateOf(presenterField(s, "date2")).toString(QStringLiteral("yyyy년MM월dd일"));
        text(3.7, 4.35, first + last, true);
    });
    step(proc, [&] { PrnSetFont(12, -1); });
    step(proc, [&] {
        text(11.5, 4.25, dateOf(presenterField(s, "date3")).toString(QStringLiteral("yyyy년 MM월 dd일")), true);
    });

    // The totals of the kind, over all its rows: business and resident
    // numbers apart on the sales tax invoices, the total line on every kind.
    step(proc, [&] {
        RecordsetPtr totals;
        // Without a connection or a result the totals stay blank, and the sheet still gets its
        // detail rows.
        if (!s.conn
            || !SumBill_OpenRs(*s.conn, totals,
                               QStringLiteral("SELECT personal, COUNT(*) AS cnt, SUM(pages) AS sumpg, SUM(price) AS sumprice, "
                                              "SUM(vat) AS sumvat")
                                   + QStringLiteral(" FROM details") + QStringLiteral(" WHERE formtype = ")
                                   + QString::number(nKind) + QStringLiteral(" GROUP BY personal")))
            return;
        long long count = 0, pages = 0;
        // The sums are made of whole units in the file and of decimals here, so no rounding enters
        // between the group lines and the total line.
        DecimalSum amount, tax;
        const int fPersonal = totals->columnIndex(QStringLiteral("personal"));
        const int fCnt = totals->columnIndex(QStringLiteral("cnt"));
        const int fPages = totals->columnIndex(QStringLiteral("sumpg"));
        const int fPrice = totals->columnIndex(QStringLiteral("sumprice"));
        const int fVat = totals->columnIndex(QStringLiteral("sumvat"));
        for (int r = 0; r < totals->RecordCount(); ++r) {
            const long long c = totals->rawValue(r, fCnt).toLongLong();
            const long long p = totals->rawValue(r, fPages).toLongLong();
            const Decimal a = Decimal::fromUnits(totals->rawValue(r, fPrice).toLongLong());
            const Decimal t = Decimal::fromUnits(totals->rawValue(r, fVat).toLongLong());
            // Each group is one row of the result, so a type of number that does not occur leaves
            // its band empty. With 3 business and 2 resident rows, the line at 8.6 shows 3, the
            // one at 9.7 shows 2 and the total at 7.5 shows 5.
            if (nKind == 1)
                SumBill_PrintHead_Sub1(totals->rawValue(r, fPersonal).toInt() == 0 ? 8.6 : 9.7, c, p, a.toString(),
                                       t.toString(), nKind);
            count += c;
            pages += p;
            amount += a;
            tax += t;
        }
        CloseRecordset(totals);
        // Drawn after the loop, because the total line is the sum of the groups just read.
        SumBill_PrintHead_Sub1(7.5, count, pages, amount.toString(), tax.toString(), nKind);
    });
}

void SumBill_PrintHead_Sub1(double y, long long nCount, long long nPages, const QString& sAmount, const QString& sTax,
                            int nKind)
{
    const char* proc = "SumBill_PrintHead_Sub1";
    // The line's band: 1.1 cm from 0.4 above the text.
    const double top = y - 0.4, bottom = y + 0.7;
    step(proc, [&] { PrintFigureInCell_abs(QString::number(nCount), 4.0, y, {2.25, top, 4.2, bottom}, 0, true); });
    step(proc, [&] { PrintFigureInCell_abs(QString::number(nPages), 5.3, y, {4.25, top, 5.5, bottom}, 0, true); });
    step(proc, [&] { digitGroups(kTotalAmountEdges, 10.9, 1.1, top, bottom, y, sAmount); });
    step(proc, [&] {
        // On the kinds without VAT this space is the remark column, so no tax is printed there.
        if (nKind == 0 || nKind == 1) digitGroups(kTotalTaxEdges, 16.7, 1.1, top, bottom, y, sTax);
    });
}

void SumBill_PrintDetail(SumBillSheet& s, int nKind, const QString& sRegNo, const QString& sCName, int nPages,
                         Decimal price, Decimal vat, const QString& sBigo)
{
    const char* proc = "SumBill_PrintDetail";
    // Row 1 of the first sheet stands at 13.4 and row 10 at 21.905; on a continuation row 1 stands
    // at 3.9 and row 20 at 21.855. The caller advances rowNo after each call.
    const double y = (s.sheetNo == 1 ? 13.4 : 3.9) + 0.945 * (s.rowNo - 1);
    // Counted outside the steps, so a row whose drawing fails still uses up its number and the
    // later rows keep theirs.
    ++s.serialNo;
    step(proc, [&] { PrnSetFont(10, -1); });
    // The line's band: 0.945 cm from 0.35 above the text.
    const double top = y - 0.33, bottom = y + 0.575;
    step(proc, [&] { PrintFigureInCell_abs(QString::number(s.serialNo), 1.0, y, {0.35, top, 1.1, bottom}, 0, true); });
    step(proc, [&] { PrintTextInCell_abs(sRegNo, 0, 2.45, y, {1.15, top, 3.75, bottom}, 0, true, 1, kMinFitSize); });
    step(proc, [&] { PrintTextInCell_abs(sCName, 12, 3.9, y, {3.8, top, 6.2, bottom}, 0, true); });
    step(proc, [&] { PrintFigureInCell_abs(QString::number(nPages), 7.0, y, {6.25, top, 7.1, bottom}, 0, true); });
    step(proc, [&] {
        // The remark cell begins at the last column line drawn for the kind: 16.2 after the tax
        // column, 11.6 where there is none.
        const double left = nKind == 0 || nKind == 1 ? 16.2 : 11.6;
        PrintTextInCell_abs(sBigo, 0, 16.3, y, {left, y - 0.33, 17.1, y + 0.575}, 0, true, 0, 7);
    });
    step(proc, [&] { digitGroups(kDetailAmountEdges, 11.5, 0.9, top, bottom, y, price.toString()); });
    step(proc, [&] {
        if (nKind == 0 || nKind == 1) digitGroups(kDetailTaxEdges, 16.0, 0.9, top, bottom, y, vat.toString());
    });
    // Leaves size 12 behind, which is why each row sets its own size 10 first.
    step(proc, [&] { PrnSetFont(12, -1); });
}

} // namespace taxinvoice
