/*
 * Decides which copies of a tax invoice are printed, where the digits of its amounts go, and which
 * texts and totals accompany them. An amount goes into its row of boxes whole or not at all, and
 * DigitBoxesNotice tells the user about those that do not fit. Nothing here draws or queries; the
 * functions only answer values.
 */
#include "taxinvoice/TaxPrint.h"

#include "core/AppState.h"
#include "core/text/LeadingNumber.h"
#include "core/text/mdlCommonVL.h"

#include <QStringList>

namespace taxinvoice {

QString MailIssueMark() { return QStringLiteral("메일발행"); }
QString RelayIssueMark() { return QStringLiteral("전자발행"); }

QString IssuedElectronicallyMark() { return QStringLiteral("[전자세금계산서 발행분]"); }

QString TaxPaperName(bool blankPaper)
{
    return blankPaper ? QStringLiteral("세금계산서(백지)") : QStringLiteral("세금계산서(양식지)");
}

PaperCopies PaperCopiesFor(const QString& mark, const QString& upperOnly, const QString& paperOnStationery, int index)
{
    PaperCopies c;
    c.index = index;
    const bool mail = mark == MailIssueMark();
    const bool stationery = paperOnStationery == QStringLiteral("1");
    if (mail || LeadingNumber(upperOnly) != 0) {
        c.copyKind = 1;
        c.lastCopy = 0;
    }
    // Only the first copy (index 0) of a mailed invoice not meant for stationery gets the blank
    // form.
    c.blankForm = mail && !stationery && index == 0 ? 1 : 0;
    // Comes last because it overrides the choices above: with this mark, stationery "1" and index
    // 2, the result is copy kind 1, last copy 0, no blank form and index 0.
    if (mark == RelayIssueMark()) {
        c.copyKind = 1;
        c.lastCopy = 0;
        c.blankForm = stationery ? 0 : 1;
        c.index = 0;
    }
    return c;
}

QList<DigitPlace> SupplyDigitPlaces(const QString& supplyText, int blank)
{
    QList<DigitPlace> out;
    // Too long a text gives no places at all, since a cut amount would read as a different one.
    if (supplyText.size() > kSupplyBoxes) return out;
    // The text starts after the given number of empty boxes: "150" with blank 2 fills boxes 2, 3
    // and 4.
    for (int j = 0; j < supplyText.size(); ++j) out.append({33 + kDigitPitch * (blank + j), supplyText.mid(j, 1)});
    return out;
}

QList<DigitPlace> TaxDigitPlaces(const QString& taxText)
{
    QList<DigitPlace> out;
    // The tax is aligned to the right, so its length sets the first box: three characters take
    // boxes 6 to 8.
    const int lt = int(taxText.size());
    if (lt > kTaxBoxes) return out;
    // Box −1 still lies in the field's first cell (the form's cells are wider
    // than the pitch), so ten characters take the ten cells.
    for (int j = 0; j < lt; ++j) out.append({62.9 + kDigitPitch * (9 - lt + j), taxText.mid(j, 1)});
    return out;
}

bool FitsDigitBoxes(Decimal total, int boxes)
{
    // Truncation leaves only a whole number unchanged; the length counts a minus sign as a
    // character too.
    return total.round(0, RoundRule::Trunc) == total && total.toString().size() <= boxes;
}

QString DigitBoxesNotice(Decimal supply, Decimal tax, const QString& paper)
{
    const QString crlf = QStringLiteral("\r\n");
    QStringList over;
    auto check = [&](const char* name, Decimal v, int boxes) {
        if (v.isZero() || FitsDigitBoxes(v, boxes)) return;
        const int chars = int(v.toString().size());
        // Length is named first, so an amount that is both too long and fractional is reported as
        // too long.
        const QString why = chars > boxes ? QString::number(chars) + QStringLiteral("자리 (칸 ") + QString::number(boxes) + QStringLiteral("개)")
                                          : QStringLiteral("소수점 이하가 있음 (칸에는 정수만)");
        over << QStringLiteral(" - ") + QString::fromUtf8(name) + QStringLiteral(" ￦") + FormatFigure(v, 0, true, true)
                    + QStringLiteral(" : ") + why;
    };
    check("공급가액", supply, kSupplyBoxes);
    check("세액", tax, kTaxBoxes);
    if (over.isEmpty()) return QString();
    return paper + QStringLiteral("의 금액 칸에 들어가지 않는 금액이 있습니다.") + crlf + crlf + over.join(crlf) + crlf + crlf
           + QStringLiteral("이 금액은 칸에 인쇄되지 않습니다. 합계금액과 품목의 금액은 그대로 인쇄됩니다.");
}

InvoiceTotals StoredTotals(const std::vector<documents::TaxLine>& lines)
{
    InvoiceTotals t;
    for (const documents::TaxLine& l : lines) {
        t.supply += l.amount;
        t.tax += l.tax;
    }
    return t;
}

QString AmountText(Decimal amount) { return FormatFigure(amount, g_nDecAmount, true, false); }

QString FooterTotalText(Decimal total)
{
    // A zero total prints as nothing, without a lone currency sign.
    if (total.isZero()) return QString();
    return QString(QChar(0xFFE6)) + AmountText(total);
}

} // namespace taxinvoice
