/*
 * Turns values into display text and rounds them. A double takes its pattern from GetDecFormat,
 * and FormatWithDecPattern rounds it through RoundNum before placing the digits; the exact types
 * format themselves, with only the count of decimals chosen here. All three rounding functions
 * share roundThroughText, so its overflow error can also come out of formatting a double. No state
 * is kept.
 */
#include "core/text/mdlCommonVL.h"

#include "core/AppError.h"
#include "core/text/Decimal.h"

#include <algorithm>
#include <cmath>

QString NullToStr(const QVariant& value)
{
    // A null of a numeric type would otherwise read as "0".
    if (value.isNull()) return QString();
    return value.toString();
}

QString GetFirstWord(const QString& text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank <= 0) return QString();
    return text.left(blank).trimmed();
}

QString GetAfterFirstWord(const QString& text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    // For "abc" this gives the whole text and GetFirstWord gives "", so the word appears in just
    // one of the two parts.
    if (blank < 0) return text;
    return text.mid(blank + 1);
}

QString AddParen(const QString& text, const QVariant& value)
{
    const QString v = NullToStr(value);
    if (v.isEmpty()) return text;
    return text + QLatin1Char('(') + v + QLatin1Char(')');
}

QString AmountToKorean(const QString& amount, bool spaced)
{
    static const char16_t* const numerals[] = {u"", u"일", u"이", u"삼", u"사", u"오", u"육", u"칠", u"팔", u"구"};

    QString digits = amount.trimmed();
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return QString();
    while (digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    // Counted after the leading zeros are gone, so they do not use up the 14 places, and a text of
    // zeros ends here as empty.
    const int d = int(digits.size());
    if (d == 0 || d > 14) return QString();

    // Whether any digit of the four places ending at `low` (counted from the
    // units as 1) is not zero.
    auto groupHasValue = [&](int low) {
        for (int p = low; p < low + 4 && p <= d; ++p)
            if (digits[d - p] != QLatin1Char('0')) return true;
        return false;
    };

    QString words;
    // p is the place counted from the units. "10500" gives 일 and 만 at place 5, nothing at 4, and
    // 오백 at 3: 일만오백.
    for (int p = d; p >= 1; --p) {
        const int digit = digits[d - p].digitValue();
        if (digit != 0) {
            words += QString::fromUtf16(numerals[digit]);
            switch (p % 4) {
            case 2: words += QStringLiteral("십"); break;
            case 3: words += QStringLiteral("백"); break;
            case 0: words += QStringLiteral("천"); break;
            default: break;
            }
        }
        // A group of four zeros gets no unit word: 100000000 is 일억, without 만. Place 13 needs no
        // such test, because with at most 14 digits its group holds the leading digit, which is
        // not zero.
        if (p == 5 && groupHasValue(5)) words += QStringLiteral("만");
        if (p == 9 && groupHasValue(9)) words += QStringLiteral("억");
        if (p == 13) words += QStringLiteral("조");
    }
    if (spaced) return QStringLiteral("일금 ") + words + QStringLiteral(" 원정");
    return QStringLiteral("일금") + words + QStringLiteral("원정");
}

QString GetDecFormat(int decimals, bool separators, bool showZero)
{
    // With decimals the integer place is "0" even without showZero, so that a half reads "0.50"
    // and not ".50".
    const QString integerPart = (showZero || decimals > 0) ? QStringLiteral("0") : QStringLiteral("#");
    QString pattern = separators ? QStringLiteral("#,##") + integerPart : integerPart;
    if (decimals > 0) pattern += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return pattern;
}

QString FormatWithDecPattern(double value, const QString& pattern)
{
    const qsizetype dot = pattern.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    const bool grouping = intPart.contains(QLatin1Char(','));
    // "0" places are the digits that must appear, "#" places the ones that may: "#,##0.00" gives
    // minInt 1, minFrac 2 and maxFrac 2.
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const int minFrac = int(fracPart.count(QLatin1Char('0')));
    const int maxFrac = minFrac + int(fracPart.count(QLatin1Char('#')));

    const double rounded = RoundNum(value, maxFrac);
    // The sign is left off here so that padding and grouping see digits only. It is added last
    // from the rounded value, so -0.004 at two decimals gives "0.00" without a minus.
    QString text = QString::number(std::fabs(rounded), 'f', maxFrac);
    QString whole = text;
    QString frac;
    if (maxFrac > 0) {
        whole = text.left(text.indexOf(QLatin1Char('.')));
        frac = text.mid(text.indexOf(QLatin1Char('.')) + 1);
        while (frac.size() > minFrac && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    }
    // "#" places show nothing for a zero integer part; "0" places pad with zeros.
    if (whole == QLatin1String("0")) whole.clear();
    if (whole.size() < minInt) whole = QString(minInt - whole.size(), QLatin1Char('0')) + whole;
    // Works from the right, so an inserted comma does not shift the positions still to come:
    // 1234567 takes commas at 4 and 1.
    if (grouping)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(','));

    QString out = whole;
    if (!frac.isEmpty()) out += QLatin1Char('.') + frac;
    if (rounded < 0 && !out.isEmpty()) out.prepend(QLatin1Char('-'));
    return out;
}

QString FormatNum(double value, int decimals, bool separators, bool showZero)
{
    if (value == 0 && !showZero) return QString();
    // The unrounded value decides: 2 shows as "2", but 2.001 with two decimals shows as "2.00".
    const int shown = (value == std::trunc(value)) ? 0 : decimals;
    return FormatWithDecPattern(value, GetDecFormat(shown, separators, showZero));
}

QString FormatNum(const Decimal& value, int decimals, bool separators, bool showZero)
{
    if (value.isZero() && !showZero) return QString();
    // Equal to its own truncation means no fraction, tested without leaving the exact type.
    const bool whole = value.round(0, RoundRule::Trunc) == value;
    return value.toString(whole ? 0 : qBound(0, decimals, Decimal::kScale), separators);
}

namespace {

// The decimals a value's shortest text holds.
int ownDecimals(const QString& shortest)
{
    const qsizetype dot = shortest.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(shortest.size() - dot - 1);
}

template <typename Exact>
QString figureText(const Exact& value, int decimals, bool separators, bool showZero)
{
    if (value.isZero() && !showZero) return QString();
    const int own = ownDecimals(value.toString());
    // The value's own decimals are a lower bound, so a small request cannot round the figure.
    return value.toString(own == 0 ? 0 : std::max(own, qBound(0, decimals, Decimal::kScale)), separators);
}

} // namespace

QString FormatFigure(const Decimal& value, int decimals, bool separators, bool showZero)
{
    return figureText(value, decimals, separators, showZero);
}

QString FormatFigure(const DecimalSum& value, int decimals, bool separators, bool showZero)
{
    return figureText(value, decimals, separators, showZero);
}

namespace {

// Scales, nudges by `add` away from zero, writes the result as its 15-digit
// decimal text (dropping floating-point noise such as 100.49999999999999),
// reads it back, drops the fraction and scales back.
double roundThroughText(double value, double decimals, double add, const char* procedure)
{
    // A negative count rounds left of the point: 1250 with -2 becomes 12.5, then 13, then 1300.
    const double p = std::pow(10.0, decimals);
    double e = value * p;
    e += value >= 0 ? add : -add;
    // Stops a NaN as well as an infinity.
    if (!std::isfinite(e)) throw AppError(6, QStringLiteral("Overflow"), QString::fromLatin1(procedure));
    // 1.005 at two decimals scales to 100.49999999999999; with 0.5 added, truncating directly
    // would leave 100, while the 15-digit text reads 101 and gives 1.01.
    const double viaText = QString::number(e, 'g', 15).toDouble();
    return std::trunc(viaText) / p;
}

} // namespace

double RoundNum(double value, double decimals) { return roundThroughText(value, decimals, 0.5, "RoundNum"); }
// At one decimal 1.21 becomes 12.1 + 0.9 = 13 and gives 1.3, while 1.205 reaches only 12.95 and
// gives 1.2.
double RoundUpNum(double value, double decimals) { return roundThroughText(value, decimals, 0.9, "RoundUpNum"); }
// Nothing is added, but the text step still matters: 1.15 scales to 114.99999999999999 and would
// otherwise lose a cent at two decimals.
double TruncNum(double value, double decimals) { return roundThroughText(value, decimals, 0.0, "TruncNum"); }
