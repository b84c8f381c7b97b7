/*
 * Measures, cuts, splits and pads text by the bytes its characters take in CP949, asking cp949 for
 * widths instead of encoding. LeftByte does the cutting for SplitByByte and LPad, while
 * FitByteWidth makes its own walk. As a character is one or two bytes wide, a cut misses its mark
 * by one byte at most.
 */
#include "core/text/CKoreanString.h"

#include "core/AppError.h"
#include "core/text/Cp949.h"

int LenByte(const QString& text) { return cp949::byteLength(text); }

QString LeftByte(const QString& text, int n, bool noTrailingBlank)
{
    // Walks the characters rather than cutting the encoded bytes, so that
    // characters the code page lacks come back as they were, not as "?".
    int width = 0;
    qsizetype count = 0;
    for (; count < text.size(); ++count) {
        const int w = cp949::charWidth(text[count]);
        if (width + w > n) break;
        width += w;
    }
    QString head = text.left(count);
    // Being short of n here means a two-byte character met one free byte: "가나" at 3 keeps 가 and
    // gets a blank.
    if (count < text.size() && width < n && !noTrailingBlank) head += QLatin1Char(' ');
    return head;
}

int SplitByByte(const QString& text, int n, QStringList& pieces)
{
    pieces.clear();
    QString rest = text;
    while (!rest.isEmpty()) {
        // No blank may be added here: rest advances by the piece's length, so a blank would skip a
        // character.
        QString piece = LeftByte(rest, n, true);
        // Too narrow for even one character: take it alone rather than loop forever.
        if (piece.isEmpty()) piece = rest.left(1);
        pieces.append(piece);
        rest = rest.mid(piece.size());
    }
    if (pieces.isEmpty()) pieces.append(QString());
    return int(pieces.size());
}

QString LPad(const QString& text, int n, const QString& pad)
{
    try {
        const int w = LenByte(text);
        if (n < w) return LeftByte(text, n, false);
        if (pad.isEmpty())
            throw AppError(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("LPad"));
        return QString(n - w, pad.at(0)) + text;
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("LPad"), UnitKind::ClassModule, QStringLiteral("CKoreanString"));
        return QString();
    }
}

QString FitByteWidth(const QString& text, int n)
{
    if (n <= 0) return QString();
    int sum = 0;
    qsizetype walked = 0;
    while (walked < text.size() && sum < n) sum += cp949::charWidth(text[walked++]);
    if (sum == n) return text.left(walked);
    // The last character walked overshot by one byte, so it was a two-byte one.
    if (sum == n + 1) return text.left(walked - 1) + QLatin1Char(' ');
    return text;
}

bool ContainsText(const QString& text, const QString& part)
{
    return !part.isEmpty() && text.contains(part);
}
