/*
 * Keeps numbers as strings of decimal digits, so the display, rounding and completion rules never
 * pass through floating point. ReadNumber turns text into a Decimal, Decimal::rounded fixes the
 * number of decimals and NumberDisplay writes it back; live reformatting, read-out, pasting and
 * dashed numbers all build on these three. A typed character is judged by AcceptKey, a changed
 * number text by LiveReformat, a paste or drop by PasteNumber, and the finished text by
 * CompleteOnLeave. Nothing is remembered between calls: settings, text and caret come in as
 * arguments and the result goes back to the caller, though some completions also show a message.
 */
#include "controls/ZRTextRules.h"
#include "core/AppError.h"
#include "core/text/Cp949.h"
#include "core/text/Decimal.h"
#include "core/ui/MsgBox.h"

#include <QRegularExpression>

namespace zrtext {
namespace {

// ASCII digits only. QChar::isDigit also accepts digits of other scripts, which the digit
// arithmetic in incremented does not handle.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// An empty text does not count as digits, so a missing hour or minute part cannot pass.
bool allDigits(const QString& s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!isDigit(c)) return false;
    return true;
}

// The last digit always stays, so "000" becomes "0" and not an empty text.
QString stripLeadingZeros(const QString& digits)
{
    int i = 0;
    while (i < digits.size() - 1 && digits.at(i) == QLatin1Char('0')) ++i;
    return digits.mid(i);
}

// Adds one to a string of decimal digits.
QString incremented(QString digits)
{
    // The carry runs from the right: "199" becomes "200". When every digit was 9 the loop ends
    // without returning and a leading 1 makes the text one digit longer, "999" to "1000".
    int i = int(digits.size()) - 1;
    for (; i >= 0; --i) {
        if (digits.at(i) == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
        } else {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            return digits;
        }
    }
    return QLatin1Char('1') + digits;
}

QString grouped(const QString& intDigits)
{
    QString out;
    const int n = int(intDigits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in where the number of digits still to come is a multiple of three: with
        // seven digits before indexes 1 and 4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
        out += intDigits.at(i);
    }
    return out;
}

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

bool Decimal::isZero() const
{
    for (QChar c : intDigits + fracDigits)
        if (c != QLatin1Char('0')) return false;
    return true;
}

// The sign takes no part in the rounding, so halves move away from zero on both sides. Example:
// 9.995 to two decimals has 5 as its first dropped digit, so "999" is incremented to "1000" and
// split again into "10" and "00".
Decimal Decimal::rounded(int n) const
{
    if (n < 0) n = 0;
    Decimal r = *this;
    if (r.intDigits.isEmpty()) r.intDigits = QStringLiteral("0");
    if (r.fracDigits.size() <= n) {
        r.fracDigits = r.fracDigits.leftJustified(n, QLatin1Char('0'));
        return r;
    }
    const bool up = r.fracDigits.at(n) >= QLatin1Char('5');
    QString all = r.intDigits + r.fracDigits.left(n);
    if (up) all = incremented(all);
    // The split counts from the right, because a carry may have lengthened the integer part.
    r.intDigits = stripLeadingZeros(all.left(all.size() - n));
    r.fracDigits = all.right(n);
    return r;
}

std::optional<Decimal> ReadNumber(const QString& text)
{
    QString s = text.trimmed();
    // Commas are dropped wherever they stand; their grouping is not checked, so "1,2,3" reads as
    // 123.
    s.remove(QLatin1Char(','));
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?([+-]?)$"));
    const QRegularExpressionMatch m = re.match(s);
    if (!m.hasMatch()) return std::nullopt;
    const QString lead = m.captured(1), trail = m.captured(4);
    // The pattern allows a sign at either end, so "5-" reads as -5; a sign at both ends is refused
    // here.
    if (!lead.isEmpty() && !trail.isEmpty()) return std::nullopt;
    const QString i = m.captured(2), f = m.captured(3);
    // The pattern also matches an empty text, a lone sign and a lone point, none of which is a
    // number.
    if (i.isEmpty() && f.isEmpty()) return std::nullopt;
    Decimal d;
    d.negative = (lead + trail) == QStringLiteral("-");
    d.intDigits = i.isEmpty() ? QStringLiteral("0") : stripLeadingZeros(i);
    d.fracDigits = f;
    return d;
}

QString NumberDisplay(const Decimal& value, int decPlace, bool group)
{
    const int n = std::max(0, decPlace);
    const Decimal r = value.rounded(n);
    QString out = group ? grouped(r.intDigits) : r.intDigits;
    if (n > 0) out += QLatin1Char('.') + r.fracDigits;
    // The zero test uses the rounded value: -0.004 with two decimals shows as "0.00", without a
    // minus.
    if (r.negative && !r.isZero()) out.prepend(QLatin1Char('-'));
    return out;
}

QString ShowNumber(const QString& text, int decPlace)
{
    const auto d = ReadNumber(text);
    return d ? NumberDisplay(*d, decPlace) : text;
}

bool LeadingValueIsZero(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && text.at(i) == QLatin1Char(' ')) ++i;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) ++i;
    bool point = false;
    // Reading stops at the first character that cannot continue the number, a comma or second
    // point included. A text with no leading number, even an empty one, therefore counts as zero.
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('.') && !point) {
            point = true;
        } else if (isDigit(c)) {
            if (c != QLatin1Char('0')) return false;
        } else {
            break;
        }
    }
    return true;
}

KeyVerdict AcceptKey(const Settings& s, int keyAscii)
{
    const int mode = s.mode();
    // Backspace (8) and Enter (13) pass in every mode; the minus passes only in a number box,
    // where LiveReformat moves it to the front.
    const bool always = keyAscii == 8 || keyAscii == 13 || (mode == Number && keyAscii == '-');
    bool ok = false;
    switch (mode) {
    case Letters: ok = always || (keyAscii >= 'A' && keyAscii <= 'Z') || (keyAscii >= 'a' && keyAscii <= 'z'); break;
    case Number: case Telephone: case TimeOfDay: case DashedTen: case Digits: ok = always || (keyAscii >= '0' && keyAscii <= '9'); break;
    default: ok = true; break;
    }
    if (!ok) return {false, keyAscii};
    int key = keyAscii;
    // Case conversion works on one UTF-16 unit, hence the range check, and applies only in the
    // modes that take letters.
    if ((mode == AnyText || mode == Letters) && key > 0 && key <= 0xFFFF) {
        const QChar c(static_cast<char16_t>(key));
        if (s.convertCase == UpperCase) key = c.toUpper().unicode();
        else if (s.convertCase == LowerCase) key = c.toLower().unicode();
    }
    return {true, key};
}

std::optional<Reformat> LiveReformat(const QString& t, int c, int n)
{
    const int dot = int(t.indexOf(QLatin1Char('.')));
    int surplus = 0;
    // Decimals beyond n are cut off before formatting, so a surplus digit typed does not round the
    // others: "1.239" with n = 2 becomes "1.23", not "1.24".
    if (n > 0 && dot >= 0) surplus = int(t.size()) - (dot + 1) - n;

    // NumberDisplay gives zero no sign, so "-0" gets its minus back by hand and, with n = 2,
    // becomes "-0.00".
    QString s;
    if (surplus > 0) s = ShowNumber(t.left(t.size() - surplus), n);
    else if (t == QStringLiteral("-")) s = t;
    else if (t == QStringLiteral("-0")) s = QLatin1Char('-') + NumberDisplay(Decimal{false, QStringLiteral("0"), {}}, n);
    else s = ShowNumber(t, n);

    // A minus typed anywhere makes the number negative; a second one changes nothing.
    if (s.contains(QLatin1Char('-'))) s = QLatin1Char('-') + QString(s).remove(QLatin1Char('-'));
    if (s == t) return std::nullopt;

    int caret = c;
    // Growth usually means a new separator before the caret: "1234" with the caret at 4 becomes
    // "1,234" with the caret at 5. When the decimals have just been added ("5" to "5.00") the
    // caret stays before the point. Shrinking by a lost separator moves it back one.
    if (s.size() > t.size()) caret = (dot >= 0 || n == 0) ? c + 1 : c;
    else if (s.size() < t.size()) caret = surplus > 0 ? c : std::max(0, c - 1);
    caret = std::clamp(caret, 0, int(s.size()));
    return Reformat{s, caret};
}

QString ReadOut(const Settings& s, const QString& shown)
{
    if (!s.liveNumber()) return shown;
    const auto d = ReadNumber(shown);
    // The separators go but the decimals stay, so "1,234.50" reads out as "1234.50" when the box
    // has two decimals.
    return d ? NumberDisplay(*d, s.decPlace, false) : shown;
}

QString FirstLine(const QString& text)
{
    static const QRegularExpression lineEnd(QStringLiteral("[\\r\\n]"));
    const qsizetype end = text.indexOf(lineEnd);
    return end < 0 ? text : text.left(end);
}

std::optional<Reformat> PasteNumber(const Settings& s, const QString& shown, int selStart, int selLength,
                                    const QString& pasted)
{
    // The shown text without its separators, the selection mapped onto it.
    selStart = std::clamp(selStart, 0, int(shown.size()));
    selLength = std::clamp(selLength, 0, int(shown.size()) - selStart);
    const auto plain = [](const QString& t) { return QString(t).remove(QLatin1Char(',')); };
    const QString before = plain(shown.left(selStart));
    const QString after = plain(shown.mid(selStart + selLength));
    // Only the shown text loses its commas; those in the pasted text stay for IsNumberText to
    // judge.
    const QString add = FirstLine(pasted).trimmed();
    const QString result = before + add + after;
    if (!IsNumberText(result)) return std::nullopt;
    const std::optional<Decimal> value = ReadNumber(result);
    if (!value) return std::nullopt;

    // Decimals beyond the box's are taken only when they are zeros.
    const int n = std::max(0, s.decPlace);
    // With one decimal allowed, "1.50" passes and "1.55" is refused, so the rounding inside
    // NumberDisplay cannot change the value.
    if (value->fracDigits.size() > n && value->fracDigits.mid(n).contains(QRegularExpression(QStringLiteral("[1-9]"))))
        return std::nullopt;
    const int decimals = s.liveNumber() ? n : std::min(int(value->fracDigits.size()), n);
    const QString text = NumberDisplay(*value, decimals, s.liveNumber());
    // The limit is checked on the formatted text, so added separators count towards it.
    if (s.mode() == Number && ExceedsBytes(text, s.maxLength)) return std::nullopt;

    // The caret behind the pasted part: as many integer digits after it as in
    // the result (leading zeros and separators change only what lies before),
    // or as many decimals before it.
    const QString head = before + add;
    const int point = int(result.indexOf(QLatin1Char('.')));
    int caret = 0;
    if (point >= 0 && head.size() > point) {
        const int decimalsBefore = int(head.mid(point + 1).count(QRegularExpression(QStringLiteral("[0-9]"))));
        const int shownPoint = int(text.indexOf(QLatin1Char('.')));
        caret = shownPoint < 0 ? int(text.size()) : shownPoint + 1 + decimalsBefore;
    } else {
        // Example: in "1,234" the "2" is selected and "56" pasted. The result "15634" shows as
        // "15,634"; two digits follow the pasted part, so the caret steps left over "4" and "3" to
        // position 4, behind "15,6".
        const QString intTail = point >= 0 ? result.mid(head.size(), point - head.size()) : result.mid(head.size());
        int digitsAfter = int(intTail.count(QRegularExpression(QStringLiteral("[0-9]"))));
        const int shownPoint = int(text.indexOf(QLatin1Char('.')));
        caret = shownPoint < 0 ? int(text.size()) : shownPoint;
        while (caret > 0 && digitsAfter > 0) {
            --caret;
            if (text.at(caret).isDigit()) --digitsAfter;
        }
    }
    // The clamp matters when surplus zero decimals were pasted, since the shown text is then
    // shorter than the count assumes.
    return Reformat{text, std::clamp(caret, 0, int(text.size()))};
}

std::optional<QString> DropNumber(const Settings& s, const QString& dropped)
{
    const std::optional<Reformat> r = PasteNumber(s, QString(), 0, 0, dropped);
    if (!r) return std::nullopt;
    return r->text;
}

QString FormatTelNo(const QString& text)
{
    if (text.size() < 6) return text;
    QString r = text;
    // A text that does not read as a number, such as "02-1234-5678", is reduced to its digits, so
    // an already completed number is grouped afresh with the same result.
    if (!ReadNumber(r)) {
        QString digits;
        for (QChar c : r)
            if (isDigit(c)) digits += c;
        r = digits;
    }
    if (!ReadNumber(r) || r.size() <= 4) return r;
    int k = 0;
    // k is the length of the area prefix. Without one only the last four digits are split off:
    // "15881234" becomes "1588-1234".
    if (r.startsWith(QStringLiteral("02"))) k = 2;
    else if (r.startsWith(QStringLiteral("0505"))) k = 4;
    else if (r.startsWith(QLatin1Char('0')) && r.size() >= 9) k = 3;
    const int len = int(r.size());
    if (k == 0) return r.left(len - 4) + QLatin1Char('-') + r.right(4);
    const int middle = len - k - 4;
    // Reached by short numbers with a prefix: "0505123" has 7 digits, and 7 - 4 - 4 is -1.
    if (middle < 0) {
        ReportError(AppError(5, QStringLiteral("Invalid procedure call or argument")), QStringLiteral("FormatTelNo"),
                    UnitKind::UserControl, QStringLiteral("ZRText"));
        return r;
    }
    return r.left(k) + QLatin1Char('-') + r.mid(k, middle) + QLatin1Char('-') + r.right(4);
}

// "9" becomes "09:00" and "1425" becomes "14:25"; with five characters, whatever stands third is
// replaced by the colon. Any other length gives the empty text without a message.
QString FormatTime(const QString& sTime)
{
    QString t;
    switch (sTime.size()) {
    case 1: case 2: t = (allDigits(sTime) ? sTime.rightJustified(2, QLatin1Char('0')) : sTime) + QStringLiteral(":00"); break;
    case 4: t = sTime.left(2) + QLatin1Char(':') + sTime.right(2); break;
    case 5: t = sTime.at(2) == QLatin1Char(':') ? sTime : sTime.left(2) + QLatin1Char(':') + sTime.right(2); break;
    default: return QString();
    }
    if (allDigits(t.left(2)) && t.at(2) == QLatin1Char(':') && allDigits(t.right(2)) && t.left(2).toInt() <= 23
        && t.right(2).toInt() <= 59)
        return t;
    ShowInfoMsg(QStringLiteral("[") + t + QStringLiteral("]는 시간형식이 아닙니다.(00:00~23:59)") + kCrLf
                + QStringLiteral("시:분 방식으로 입력하세요.") + kCrLf + QStringLiteral("예) 14:25 또는 1425") + kCrLf
                + QStringLiteral("     01:05 또는 0105"));
    return QString();
}

QString FormatDashedTen(const QString& text)
{
    const QString rest = QString(text).remove(QLatin1Char('-'));
    const auto d = ReadNumber(rest);
    if (!d) return rest;
    const Decimal whole = d->rounded(0);
    // Padding restores the leading zeros ReadNumber removed: "1234567" becomes "000-123-4567".
    // More than ten digits widen the first group.
    const QString digits = whole.intDigits.rightJustified(10, QLatin1Char('0'));
    const int first = int(digits.size()) - 7;
    QString out = digits.left(first) + QLatin1Char('-') + digits.mid(first, 3) + QLatin1Char('-') + digits.right(4);
    if (whole.negative && !whole.isZero()) out.prepend(QLatin1Char('-'));
    return out;
}

QString CutToBytes(const QString& text, int maxBytes)
{
    int bytes = 0;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        // A surrogate pair is one character: cut before it or keep it whole.
        const int len = (text.at(i).isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        int w = 0;
        for (int k = 0; k < len; ++k) w += cp949::charWidth(text.at(i + k));
        // Stops before the character that would pass the limit, so the result may be a byte short
        // of it.
        if (bytes + w > maxBytes) break;
        bytes += w;
        i += len;
    }
    return text.left(i);
}

bool ExceedsBytes(const QString& text, int maxBytes)
{
    return maxBytes > 0 && !text.isEmpty() && cp949::byteLength(text) > maxBytes;
}

QString CompleteOnLeave(const Settings& s, const QString& text)
{
    QString t = text;
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    const int mode = s.mode();
    // A number box returns here, before the length check; blank or unreadable content becomes "0".
    if (mode == Number) return LeadingValueIsZero(t) ? QStringLiteral("0") : t;
    if (!t.isEmpty()) {
        if (mode == Telephone) t = FormatTelNo(t);
        else if (mode == TimeOfDay) t = FormatTime(t);
        else if (mode == DashedTen) t = FormatDashedTen(t);
    }
    // The length is checked after completion because the added separators count: "0212345678"
    // grows from 10 to 12 bytes.
    if (ExceedsBytes(t, s.maxLength)) {
        // The text is kept, shortened: a notice, no refusal.
        msg::showNotice(QStringLiteral("최대 입력 길이를 초과하였습니다. 입력된 자료는 길이에 맞게 자동으로 짤립니다.") + kCrLf + kCrLf
                            + QStringLiteral("현재 입력된 길이는 ") + QString::number(cp949::byteLength(t))
                            + QStringLiteral(" 이며, 최대입력 길이는 ") + QString::number(s.maxLength) + QStringLiteral(" 입니다.")
                            + kCrLf + QStringLiteral("(한글은 한 글자당 길이가 2입니다.)"),
                        QStringLiteral("입력길이 초과"), msg::vbInformation);
        t = CutToBytes(t, s.maxLength);
    }
    return t;
}

} // namespace zrtext
