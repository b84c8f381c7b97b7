/*
 * Reads, rounds, calculates and prints amounts held as whole thousandths. Text goes through
 * readNumber, which parse and fromText share and which differ in what they allow after the number;
 * forField first demands the stricter form of IsNumberText. Calculations widen to 128 bits, round
 * through divideRounded and return to 64 bits through narrow, the step that throws when a result
 * does not fit. Decimal and DecimalSum print through the same unitsText and shortestText, so equal
 * amounts read alike.
 */
#include "core/text/Decimal.h"

#include "core/AppError.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

using i128 = __int128;

// Kept as 128-bit values so that comparisons with wide results need no narrowing first.
constexpr i128 kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr i128 kMin64 = std::numeric_limits<std::int64_t>::min();
// Digits beyond this many would overflow the 128-bit reader; any real amount
// is far shorter.
constexpr i128 kReadLimit = i128(1) << 100;

[[noreturn]] void overflow(const char* where)
{
    throw AppError(6, QStringLiteral("Overflow"), QString::fromLatin1(where));
}

std::int64_t narrow(i128 v, const char* where)
{
    if (v > kMax64 || v < kMin64) overflow(where);
    return std::int64_t(v);
}

// Gives 1 for zero or a negative n. The largest power that fits 128 signed bits is 10^38, so
// callers must stay at or below that.
i128 pow10(int n)
{
    i128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// num / den brought to a whole number by the rule (den > 0 after the sign is
// moved to num).
i128 divideRounded(i128 num, i128 den, RoundRule rule)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Division truncates toward zero, so q is already the Trunc answer and the rules only decide
    // whether to go one further from zero. With -2500 / 1000, q is -2 and r is 500: HalfAway gives
    // -3, HalfEven stays at the even -2. Up moves 2100 / 1000 to 3, but leaves 2099 / 1000 at 2.
    i128 q = num / den;
    i128 r = num % den;
    if (r < 0) r = -r;
    bool away = false;
    switch (rule) {
    case RoundRule::HalfAway: away = 2 * r >= den; break;
    case RoundRule::Up: away = 10 * r >= den; break;
    case RoundRule::Trunc: break;
    case RoundRule::HalfEven: away = 2 * r > den || (2 * r == den && q % 2 != 0); break;
    }
    // The direction comes from num because q may be 0 and carry no sign: -600 / 1000 has to become
    // -1 under HalfAway.
    if (away && r != 0) q += num < 0 ? -1 : 1;
    return q;
}

// Must run before the scale is used as an exponent: with 4 decimals pow10 would get -1 and answer
// 1, so the wrong scale would pass unnoticed.
int checkedDecimals(int decimals, const char* where)
{
    if (decimals < 0 || decimals > Decimal::kScale)
        throw AppError(5, QStringLiteral("Invalid procedure call or argument"), QString::fromLatin1(where));
    return decimals;
}

// Thousandths brought to `decimals` (0..3) by the rule, still in thousandths.
i128 roundUnits(i128 units, int decimals, RoundRule rule)
{
    // For one decimal the step is 100: 1250 thousandths become 13 steps under HalfAway, that is
    // 1300, or 1.3.
    const i128 step = pow10(Decimal::kScale - decimals);
    return divideRounded(units, step, rule) * step;
}

QString unitsText(i128 units, int decimals, bool separators)
{
    if (decimals < Decimal::kScale) units = roundUnits(units, decimals, RoundRule::HalfAway);
    // The sign is taken after rounding, so -0.004 shown with two decimals reads "0.00" and not
    // "-0.00".
    const bool negative = units < 0;
    i128 mag = negative ? -units : units;
    i128 whole = mag / Decimal::kOne;
    const int frac = int(mag % Decimal::kOne);

    // Written backwards into a buffer wide enough for 128 bits with separators.
    char buf[96];
    char* end = buf + sizeof buf;
    char* p = end;
    const int shownFrac = decimals < Decimal::kScale ? decimals : Decimal::kScale;
    for (int i = decimals; i > Decimal::kScale; --i) *--p = '0';
    int f = frac;
    // Takes the thousandths from the last digit forward. Places beyond shownFrac are skipped, and
    // the rounding above has already made them zero.
    for (int i = Decimal::kScale; i > 0; --i) {
        const char digit = char('0' + f % 10);
        f /= 10;
        if (i <= shownFrac) *--p = digit;
    }
    if (decimals > 0) *--p = '.';
    int group = 0;
    // Runs at least once so that amounts below 1 still show a "0" before the point. The comma is
    // written only when a fourth digit follows, so none can lead the number.
    do {
        if (separators && group == 3) {
            *--p = ',';
            group = 0;
        }
        *--p = char('0' + int(whole % 10));
        whole /= 10;
        ++group;
    } while (whole > 0);
    if (negative && mag != 0) *--p = '-';
    return QString::fromLatin1(p, qsizetype(end - p));
}

QString shortestText(i128 units)
{
    // Printing with all three decimals guarantees a point, so the chopping below stops there and
    // leaves the zeros of the whole part: "100.000" becomes "100".
    QString s = unitsText(units, Decimal::kScale, false);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s;
}

// What readNumber found. The units count only when both number and inRange are true; without a
// digit, end stays 0.
struct Reading {
    bool number = false;   // at least one digit was read
    bool inRange = true;
    qsizetype end = 0;     // index after the last character that belongs to the number
    i128 units = 0;
};

// Reads the number at `text`'s start (after blanks): sign, digits with
// thousands separators before the point, one point, an exponent when one
// follows "e"/"E" with digits.
Reading readNumber(QStringView text)
{
    Reading rd;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i].isSpace()) ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';

    i128 mantissa = 0;
    int fracDigits = 0;
    bool point = false;
    auto isDigit = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; };
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            rd.number = true;
            // A mantissa below the limit can take one more digit without leaving 128 bits. Past
            // it, a digit before the point marks the number as out of range.
            if (mantissa < kReadLimit) {
                mantissa = mantissa * 10 + (c.unicode() - u'0');
                if (point) ++fracDigits;
            } else if (!point) {
                rd.inRange = false;
            }
            // digits past the reader's width after the point change nothing that shows
        } else if (c == u'.' && !point) {
            point = true;
        } else if (c == u',' && rd.number && !point && i + 1 < n && isDigit(text[i + 1])) {
            // A comma needs a digit on both sides, but group sizes are not checked here: "1,2,3"
            // reads as 123. IsNumberText is the one that checks them.
            continue;
        } else {
            break;
        }
    }
    if (!rd.number) return rd;

    int exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        // A separate index looks ahead, so that an "e" without digits after it stays outside the
        // number: "12em" ends after the 2.
        qsizetype j = i + 1;
        bool expNegative = false;
        if (j < n && (text[j] == u'-' || text[j] == u'+')) expNegative = text[j++] == u'-';
        if (j < n && isDigit(text[j])) {
            int e = 0;
            for (; j < n && isDigit(text[j]); ++j)
                if (e < 10000) e = e * 10 + (text[j].unicode() - u'0');
            exponent = expNegative ? -e : e;
            i = j;
        }
    }
    rd.end = i;

    // value = mantissa x 10^(exponent - fracDigits); wanted in thousandths.
    const int shift = exponent - fracDigits + Decimal::kScale;
    // "12.5" has mantissa 125 and one decimal, so shift is 2 and the units are 12500. "1.2345" has
    // shift -1, so 12345 / 10 is rounded half away to 1235.
    i128 units = 0;
    if (shift >= 0) {
        for (int k = 0; k < shift && rd.inRange; ++k) {
            // Testing before each multiplication stops the loop long before the 128 bits run out,
            // even with a huge exponent. A zero mantissa passes and stays zero.
            if (mantissa > kMax64) rd.inRange = false;
            mantissa *= 10;
        }
        units = mantissa;
    } else if (-shift > 38) {
        // 10^39 would not fit 128 bits, and the mantissa is far too small for the quotient to
        // round to anything but zero.
        units = 0;
    } else {
        units = divideRounded(mantissa, pow10(-shift), RoundRule::HalfAway);
    }
    if (units > kMax64) rd.inRange = false;
    rd.units = negative ? -units : units;
    return rd;
}

} // namespace

Decimal Decimal::fromInt(std::int64_t whole)
{
    // Widened before the multiplication, so that narrow sees the true product and not a wrapped
    // one.
    return fromUnits(narrow(i128(whole) * kOne, "Decimal::fromInt"));
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    const Reading rd = readNumber(text);
    if (!rd.number || !rd.inRange) return std::nullopt;
    for (qsizetype i = rd.end; i < text.size(); ++i)
        if (!text[i].isSpace()) return std::nullopt;
    return fromUnits(std::int64_t(rd.units));
}

Decimal Decimal::fromText(QStringView text)
{
    const Reading rd = readNumber(text);
    if (!rd.number) return Decimal();
    if (!rd.inRange) overflow("Decimal::fromText");
    return fromUnits(std::int64_t(rd.units));
}

Decimal Decimal::forField(QStringView text, const QString& field)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty()) return Decimal();
    // This check has to come before parse, which would accept "1e3" and "1,2,3". After it, an
    // empty result from parse can only mean that the number is out of range.
    if (!IsNumberText(t)) throw AppError(13, NotANumberText(field, text), QStringLiteral("Decimal::forField"));
    // A sign after the digits reads as one before them.
    const QChar last = t.back();
    // IsNumberText has ensured a digit and at most one sign, so moving the last character to the
    // front turns "5-" into "-5".
    const bool signAfter = last == u'-' || last == u'+';
    if (const auto d = parse(signAfter ? QString(last) + t.chopped(1).toString() : t.toString())) return *d;
    throw AppError(6, AmountTooLargeText(field), QStringLiteral("Decimal::forField"));   // a number, but out of range
}

bool IsNumberText(QStringView text)
{
    // ASCII digits alone: \d would take the digits of any script.
    static const QRegularExpression re(QStringLiteral("^([+-]?)([0-9]{1,3}(?:,[0-9]{3})+|[0-9]*)(?:\\.([0-9]*))?([+-]?)$"));
    const QRegularExpressionMatch m = re.match(text.trimmed().toString());
    if (!m.hasMatch()) return false;
    if (m.capturedLength(1) > 0 && m.capturedLength(4) > 0) return false;   // one sign
    // The pattern lets both digit groups be empty, so a lone "." or "-" matches and is turned away
    // here.
    return m.capturedLength(2) + m.capturedLength(3) > 0;                    // a digit
}

QString NotANumberText(const QString& field, QStringView text)
{
    return QStringLiteral("「") + field + QStringLiteral("」에 숫자가 아닌 값이 입력되었습니다: ") + text.toString();
}

QString AmountTooLargeText(const QString& field)
{
    return field + QStringLiteral("은(는) 15자리(999조)를 넘을 수 없습니다.");
}

Decimal Decimal::fromDouble(double value)
{
    if (!std::isfinite(value)) overflow("Decimal::fromDouble");
    // Fifteen digits drop the binary noise: 0.1 + 0.2 gives "0.3". Large values may come out with
    // an exponent, which parse reads.
    const auto d = parse(QString::number(value, 'g', 15));
    if (!d) overflow("Decimal::fromDouble");
    return *d;
}

double Decimal::toDouble() const
{
    // Through the text, so 0.1 becomes the double nearest 0.1.
    return toString().toDouble();
}

QString Decimal::toString() const { return shortestText(m_units); }

QString Decimal::toString(int decimals, bool separators) const
{
    return unitsText(m_units, decimals < 0 ? 0 : decimals, separators);
}

Decimal Decimal::round(int decimals, RoundRule rule) const
{
    checkedDecimals(decimals, "Decimal::round");
    // Rounding away from zero near the limit can leave 64 bits, hence the narrowing.
    return fromUnits(narrow(roundUnits(m_units, decimals, rule), "Decimal::round"));
}

Decimal Decimal::mul(Decimal a, Decimal b, int decimals, RoundRule rule)
{
    checkedDecimals(decimals, "Decimal::mul");
    // The exact product is in millionths; one division brings it to the
    // wanted last unit.
    const i128 product = i128(a.m_units) * b.m_units;
    // 1.5 x 2.25 to two decimals: 3375000 / 10^4 is 337.5, HalfAway makes it 338, and the next
    // line scales it to 3380 thousandths, or 3.38. Rounding to thousandths first could round
    // twice.
    const i128 lastUnits = divideRounded(product, pow10(2 * kScale - decimals), rule);
    return fromUnits(narrow(lastUnits * pow10(kScale - decimals), "Decimal::mul"));
}

Decimal Decimal::div(Decimal a, Decimal b, int decimals, RoundRule rule)
{
    checkedDecimals(decimals, "Decimal::div");
    if (b.m_units == 0) throw AppError(11, QStringLiteral("Division by zero"), QStringLiteral("Decimal::div"));
    // a / b in units of 10^-decimals: a.units x 10^decimals / b.units.
    const i128 lastUnits = divideRounded(i128(a.m_units) * pow10(decimals), b.m_units, rule);
    return fromUnits(narrow(lastUnits * pow10(kScale - decimals), "Decimal::div"));
}

Decimal Decimal::abs() const
{
    // Negated in 128 bits because the lowest 64-bit value has no positive counterpart; narrow then
    // throws.
    return fromUnits(narrow(m_units < 0 ? -i128(m_units) : i128(m_units), "Decimal::abs"));
}

Decimal Decimal::operator-() const { return fromUnits(narrow(-i128(m_units), "Decimal::operator-")); }

Decimal Decimal::operator+(Decimal other) const
{
    return fromUnits(narrow(i128(m_units) + other.m_units, "Decimal::operator+"));
}

Decimal Decimal::operator-(Decimal other) const
{
    return fromUnits(narrow(i128(m_units) - other.m_units, "Decimal::operator-"));
}

// Ask this first where a total may be too large, since value throws in that case while the texts
// still work.
bool DecimalSum::fitsDecimal() const { return m_units <= kMax64 && m_units >= kMin64; }

Decimal DecimalSum::value() const { return Decimal::fromUnits(narrow(m_units, "DecimalSum::value")); }

QString DecimalSum::toString() const { return shortestText(m_units); }

QString DecimalSum::toString(int decimals, bool separators) const
{
    return unitsText(m_units, decimals < 0 ? 0 : decimals, separators);
}

double DecimalSum::toDouble() const { return toString().toDouble(); }
