/*
 * Writes each UTF-16 unit as four hex digits and reads such groups back. The byte order depends on
 * the character: units below 16 and from 256 up are written low byte first, those between as "00"
 * and the byte. The reader therefore has to decide what a leading "00" means, which it does
 * through isKept.
 */
#include "core/text/HexText.h"

namespace {

const char kDigits[] = "0123456789ABCDEF";

void appendByte(QString& out, unsigned b)
{
    out += QLatin1Char(kDigits[(b >> 4) & 0xF]);
    out += QLatin1Char(kDigits[b & 0xF]);
}

// The characters a "00hh" group stands for as themselves.
bool isKept(unsigned c)
{
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    static const char kOthers[] = " @\"-_=+\\|[]{}<>,./?~!$#%^&*():;'";
    for (const char* p = kOthers; *p; ++p)
        if (unsigned(static_cast<unsigned char>(*p)) == c) return true;
    return false;
}

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

// Two hex digits at i as a byte; -1 when they are not hex.
int byteAt(const QString& s, int i)
{
    const int hi = hexValue(s.at(i)), lo = hexValue(s.at(i + 1));
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

} // namespace

QString StrToHexUni(const QString& text)
{
    QString out;
    out.reserve(text.size() * 4);
    for (QChar ch : text) {
        const unsigned c = ch.unicode();
        if (c < 16) {
            out += QLatin1Char('0');
            out += QLatin1Char(kDigits[c]);
            // A tab becomes "0900", low byte first, unlike "A", which becomes "0041".
            out += QLatin1String("00");
        } else if (c < 256) {
            out += QLatin1String("00");
            appendByte(out, c);
        } else {
            appendByte(out, c & 0xFF);
            appendByte(out, c >> 8);
        }
    }
    return out;
}

QString HexUniToStr(const QString& hex)
{
    QString out;
    out.reserve(hex.size() / 4 + 1);
    // A tail shorter than four digits is ignored, which also keeps byteAt's two-digit reads inside
    // the text.
    for (int i = 0; i + 4 <= hex.size(); i += 4) {
        const QString group = hex.mid(i, 4);
        // Tested before the general reading, which would make the single character U+0A0D of it.
        if (group.compare(QLatin1String("0D0A"), Qt::CaseInsensitive) == 0) {
            out += QLatin1String("\r\n");
            continue;
        }
        const int first = byteAt(hex, i), second = byteAt(hex, i + 2);
        if (first < 0 || second < 0) continue;   // not hex: nothing to read
        if (first != 0) {
            out += QChar(char16_t((second << 8) | first));
        } else if (isKept(unsigned(second))) {
            out += QChar(char16_t(second));
        } else {
            // Not a kept character, so the group is read low byte first: "00AC" gives U+AC00, 가.
            out += QChar(char16_t(second << 8));
        }
    }
    return out;
}
