#include "taxinvoice/TaxPrint.h"

#include "core/text/CKoreanString.h"
#include "core/text/LeadingNumber.h"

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
    c.blankForm = mail && !stationery && index == 0 ? 1 : 0;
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
    for (int j = 0; j < supplyText.size(); ++j) out.append({33 + kDigitPitch * (blank + j), supplyText.mid(j, 1)});
    return out;
}

QList<DigitPlace> TaxDigitPlaces(const QString& taxText)
{
    QList<DigitPlace> out;
    const int lt = int(taxText.size());
    for (int j = 0; j < lt; ++j) {
        const int box = 9 - lt + j;
        // Box −1 still lies in the field's first cell (the form's cells are
        // wider than the pitch); further left is the supply's field.
        if (box < -1) continue;
        out.append({62.9 + kDigitPitch * box, taxText.mid(j, 1)});
    }
    return out;
}

QString AmountText(Decimal amount)
{
    if (amount.isZero()) return QString();
    return amount.round(0, RoundRule::HalfAway).toString(0, true);
}

QString FooterTotalText(Decimal total)
{
    if (total.isZero()) return QString();
    return LPad(QString(QChar(0xFFE6)) + AmountText(total), 15);
}

} // namespace taxinvoice
