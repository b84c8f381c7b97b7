#include "core/text/Base64.h"

#include "core/AppError.h"
#include "core/text/Cp949.h"

#include <QByteArray>
#include <QList>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0..63 for the alphabet, 64 for the pad character.
int valueOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 'A' && u <= 'Z') return u - 'A';
    if (u >= 'a' && u <= 'z') return u - 'a' + 26;
    if (u >= '0' && u <= '9') return u - '0' + 52;
    if (u == '+') return 62;
    if (u == '/') return 63;
    if (u == '=') return 64;
    throw AppError(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("Base64Decode"));
}

// Bytes back to text in the code page. NUL bytes stay characters of their own
// (the codec stops at NUL), everything between them is decoded as CP949.
QString bytesToText(const QByteArray& bytes)
{
    QString out;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i == bytes.size() || bytes.at(i) == '\0') {
            out += cp949::decode(bytes.constData() + start, std::size_t(i - start));
            if (i < bytes.size()) out += QChar(0);
            start = i + 1;
        }
    }
    return out;
}

} // namespace

QString Base64Encode(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        if (cp949::charWidth(c) != 1)
            throw AppError(6, QStringLiteral("Overflow"), QStringLiteral("Base64Encode"));
        bytes.append(cp949::encode(QString(c)).at(0));
    }

    QString out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    qsizetype i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint b0 = uchar(bytes[i]), b1 = uchar(bytes[i + 1]), b2 = uchar(bytes[i + 2]);
        out += QLatin1Char(kAlphabet[b0 >> 2]);
        out += QLatin1Char(kAlphabet[((b0 & 3) << 4) | (b1 >> 4)]);
        out += QLatin1Char(kAlphabet[((b1 & 15) << 2) | (b2 >> 6)]);
        out += QLatin1Char(kAlphabet[b2 & 63]);
    }
    const qsizetype rest = bytes.size() - i;
    if (rest == 1) {
        const uint b0 = uchar(bytes[i]);
        out += QLatin1Char(kAlphabet[b0 >> 2]);
        out += QLatin1Char(kAlphabet[(b0 & 3) << 4]);
        out += QStringLiteral("==");
    } else if (rest == 2) {
        const uint b0 = uchar(bytes[i]), b1 = uchar(bytes[i + 1]);
        out += QLatin1Char(kAlphabet[b0 >> 2]);
        out += QLatin1Char(kAlphabet[((b0 & 3) << 4) | (b1 >> 4)]);
        out += QLatin1Char(kAlphabet[(b1 & 15) << 2]);
        out += QLatin1Char('=');
    }
    return out;
}

QString Base64Decode(const QString& text)
{
    // Every character is mapped first, so a stray one fails even in the
    // ignored tail.
    QList<int> v;
    v.reserve(text.size());
    for (QChar c : text) v.append(valueOf(c));

    QByteArray bytes;
    bytes.reserve(v.size() / 4 * 3);
    for (qsizetype i = 0; i + 4 <= v.size(); i += 4) {
        bytes.append(char(((v[i] << 2) | (v[i + 1] >> 4)) & 0xFF));
        bytes.append(char((((v[i + 1] & 15) << 4) | (v[i + 2] >> 2)) & 0xFF));
        bytes.append(char((((v[i + 2] & 3) << 6) | v[i + 3]) & 0xFF));
        // A pad in the third or fourth place means that byte never existed.
        if (v[i + 2] == 64) bytes.chop(1);
        if (v[i + 3] == 64) bytes.chop(1);
    }
    return bytesToText(bytes);
}
