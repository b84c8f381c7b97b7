/*
 * Strips typed numbers and addresses down to what counts, then cuts them up or tests them by
 * length, digits and a weighted sum. The number checks run allDigits before digitAt, which turns a
 * character into a value without testing it. Nothing is kept between calls.
 */
#include "core/text/MduETC.h"

namespace {

// Compares with ASCII "0" to "9", so digits of other scripts fail, as does an empty text.
bool allDigits(const QString& s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return !s.isEmpty();
}

int digitAt(const QString& s, int i) { return s[i].unicode() - '0'; }

// The wildcard test of the address check: "*" matches any run, also an empty
// one; every other character matches itself.
bool likePattern(QStringView text, QStringView pattern)
{
    if (pattern.isEmpty()) return text.isEmpty();
    if (pattern.front() == QLatin1Char('*')) {
        // Runs up to and including text.size(), so that a closing "*" can match an empty rest.
        for (qsizetype i = 0; i <= text.size(); ++i)
            if (likePattern(text.mid(i), pattern.mid(1))) return true;
        return false;
    }
    return !text.isEmpty() && text.front() == pattern.front() && likePattern(text.mid(1), pattern.mid(1));
}

} // namespace

QString FormatPhoneNo(const QString& number, QString& tail)
{
    if (number.size() < 6) return number;
    QString digits;
    for (QChar c : number)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    const qsizetype len = digits.size();
    if (len <= 4) return digits;

    qsizetype area = 0;
    // "02" is tested first, or "0212345678" would split as 021-234-5678 instead of 02-1234-5678. A
    // shorter number with another leading zero has no area code: "01234567" becomes "0123-4567".
    if (digits.startsWith(QLatin1String("02"))) area = 2;
    else if (digits.startsWith(QLatin1Char('0')) && len >= 9) area = 3;

    // "02" and three digits leave no room for a middle part: keep the digits.
    if (area > 0 && len < area + 4) return digits;

    const QString last4 = digits.right(4);
    if (area == 0) {
        const QString result = digits.left(len - 4) + QLatin1Char('-') + last4;
        tail = result;
        return result;
    }
    tail = digits.mid(area, len - area - 4) + QLatin1Char('-') + last4;
    return digits.left(area) + QLatin1Char('-') + tail;
}

bool IDNo_Check(const QString& number)
{
    const QString s = QString(number).remove(QLatin1Char('-')).trimmed();
    if (s.size() != 13 || !allDigits(s)) return false;
    static const int weights[12] = {2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5};
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += digitAt(s, i) * weights[i];
    // The result lies in 1..11 but must be one digit: remainder 1 gives 10, taken as 0, and
    // remainder 0 gives 11, taken as 1.
    int c = 11 - sum % 11;
    if (c == 10) c = 0;
    else if (c == 11) c = 1;
    return digitAt(s, 12) == c;
}

bool EMail_Check(const QString& address)
{
    if (address.isEmpty()) return false;
    const QString s = address.trimmed();
    if (likePattern(s, u"*@*.") || likePattern(s, u"*@.*") || likePattern(s, u"@*.*") || !likePattern(s, u"*@*.*"))
        return false;
    return !s.contains(QLatin1Char(' ')) && !s.contains(QLatin1Char(';')) && !s.contains(QLatin1Char('&'));
}

bool BizNo_Check(const QString& number)
{
    const QString s = QString(number).remove(QLatin1Char('-')).trimmed();
    // Only ten digits make a number; "0000000000" passes the sum but names no business.
    if (s.size() != 10 || !allDigits(s) || s == QLatin1String("0000000000")) return false;
    static const int weights[8] = {1, 3, 7, 1, 3, 7, 1, 3};
    int sum = 0;
    for (int i = 0; i < 8; ++i) sum += digitAt(s, i) * weights[i];
    // The ninth digit counts five times, and both digits of that product are added: 7 gives 35,
    // which adds 3 + 5 = 8.
    const int p = digitAt(s, 8) * 5;
    sum += p / 10 + p % 10;
    return (sum + digitAt(s, 9)) % 10 == 0;
}
