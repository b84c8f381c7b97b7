/*
 * Decides what a number cell's editor may hold and what value an edit or paste leaves. While the
 * user types, the validator maps JudgeNumberEntry's verdict to Qt's states. At the end
 * NumberCellValue turns the text into its plain form, which is what the range check expects.
 * Pasted text is cut to its first line and takes the same conversion.
 */
#include "grid/NumberCellInput.h"

#include "controls/ZRTextRules.h"
#include "core/text/Decimal.h"

namespace spread {

NumberEntry JudgeNumberEntry(const QString& text)
{
    if (IsNumberText(text)) return NumberEntry::Number;
    // The start of a number: blanks around, digits and separators (in their
    // places only once the number is whole), one point, one sign before or after.
    const QString t = QString(text).remove(QLatin1Char(',')).trimmed();
    int signs = 0, points = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) continue;
        if (c == QLatin1Char('.')) {
            if (++points > 1) return NumberEntry::Refused;
            continue;
        }
        if (c == QLatin1Char('-') || c == QLatin1Char('+')) {
            // After trimming, a sign may stand only at either end: "-5" and "5-" pass this test,
            // "1-2" is refused.
            if (++signs > 1 || (i != 0 && i != t.size() - 1)) return NumberEntry::Refused;
            continue;
        }
        return NumberEntry::Refused;
    }
    return NumberEntry::Partial;
}

std::optional<QString> NumberCellValue(const QString& text)
{
    // Blank succeeds with "", which empties the cell; nullopt makes Spread::endUserEdit keep the
    // old value.
    if (text.trimmed().isEmpty()) return QString();
    // The language the number boxes take whole and a store reads.
    if (!IsNumberText(text)) return std::nullopt;
    const std::optional<zrtext::Decimal> d = zrtext::ReadNumber(text);
    if (!d) return std::nullopt;
    return zrtext::NumberDisplay(*d, int(d->fracDigits.size()), false);
}

bool NumberInCellRange(const QString& plain, double min, double max)
{
    const double v = plain.toDouble();
    return v >= min && v <= max;
}

QString NumberOutOfRangeText(const QString& header, double min, double max)
{
    const auto bound = [](double v) { return Decimal::fromDouble(v).toString(0, true); };
    const QString where = header.trimmed().isEmpty() ? QStringLiteral("이 칸에는 ")
                                                     : QStringLiteral("「") + header.trimmed() + QStringLiteral("」에는 ");
    return where + bound(min) + QStringLiteral(" ~ ") + bound(max) + QStringLiteral(" 사이의 수만 입력할 수 있습니다.");
}

std::optional<QString> PastedNumber(const QString& clipboard)
{
    QString line = clipboard;
    const qsizetype end = line.indexOf(QLatin1Char('\n'));
    if (end >= 0) line.truncate(end);
    line.remove(QLatin1Char('\r'));
    // NumberCellValue would accept a blank line as an empty value; stopping here keeps it from
    // counting as a pasted number.
    if (line.trimmed().isEmpty()) return std::nullopt;
    return NumberCellValue(line);
}

QValidator::State NumberCellValidator::validate(QString& input, int&) const
{
    switch (JudgeNumberEntry(input)) {
    case NumberEntry::Number: return Acceptable;
    case NumberEntry::Partial: return Intermediate;
    default: return Invalid;
    }
}

} // namespace spread
