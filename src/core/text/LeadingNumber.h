#pragma once
// The numeric value at the start of a text, as settings and option values are
// read: blanks skipped, an optional sign, digits with one decimal point;
// 0 when the text does not start with a number ("abc" -> 0, "12ab" -> 12).
#include <QString>

inline double LeadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
    bool digits = false, point = false;
    while (i < t.size()) {
        if (t[i].isDigit() && t[i].unicode() < 128) digits = true;
        else if (t[i] == QLatin1Char('.') && !point) point = true;
        else break;
        ++i;
    }
    if (!digits) return 0;
    return t.left(i).toDouble();
}
