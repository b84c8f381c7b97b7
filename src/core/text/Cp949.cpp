/*
 * Converts between CP949 bytes and UTF-16 through two lookup tables, one for each direction, and
 * answers width questions from the same tables. The first non-ASCII character or byte that needs
 * them fills them through iconv, so pure ASCII text never pays for it. Decoding looks up a byte
 * pair, while encoding, the width functions and asStored start from the character's code, where 0
 * means that it has none.
 */
#include "core/text/Cp949.h"

#include <array>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <mutex>

namespace cp949 {
namespace {

struct Tables {
    // decode[(lead << 8) | trail] -> UTF-16 unit, 0 when undefined.
    std::unique_ptr<char16_t[]> dec{new char16_t[65536]()};
    // encode[utf16] -> (lead << 8) | trail, 0 when no double-byte form.
    std::unique_ptr<uint16_t[]> enc{new uint16_t[65536]()};
};

// The call_once lets several threads ask first at the same time: one fills the tables, the others
// wait, and afterwards they are only read.
const Tables& tables()
{
    static Tables t;
    static std::once_flag once;
    std::call_once(once, [] {
        iconv_t cd = iconv_open("UTF-16LE", "CP949");
        if (cd == iconv_t(-1)) return;
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x41; trail <= 0xFE; ++trail) {
                char in[2] = {char(lead), char(trail)};
                char out[8];
                char* ip = in;
                char* op = out;
                size_t il = 2, ol = sizeof out;
                // Clears any conversion state a rejected pair left behind, so that each pair is
                // tried afresh.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                // Accepts a pair only when both bytes were consumed and gave exactly one UTF-16
                // unit.
                if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || il != 0 || sizeof out - ol != 2) continue;
                const char16_t u = char16_t(uint8_t(out[0]) | (uint8_t(out[1]) << 8));
                const int code = (lead << 8) | trail;
                t.dec[code] = u;
                // If two pairs decode to the same character, the lower code is kept for encoding.
                if (t.enc[u] == 0) t.enc[u] = uint16_t(code);
            }
        }
        iconv_close(cd);
        // CP949 has no won sign of its own; legacy data uses the full-width one.
        if (t.enc[0x20A9] == 0) t.enc[0x20A9] = t.enc[0xFFE6];
    });
    return t;
}

} // namespace

std::size_t decodeInto(const char* data, std::size_t len, char16_t* out)
{
    if (!data) return 0;
    char16_t* o = out;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto* end = p + len;
    const Tables* t = nullptr;
    while (p < end) {
        // Runs of ASCII are widened in a tight loop.
        while (p < end && *p < 0x80) {
            if (*p == 0) return std::size_t(o - out);
            *o++ = *p++;
        }
        if (p >= end) break;
        if (!t) t = &tables();
        if (p + 1 < end) {
            const char16_t u = t->dec[(*p << 8) | p[1]];
            if (u) {
                *o++ = u;
                p += 2;
                continue;
            }
        }
        *o++ = 0xFFFD;
        // Only the lead byte is given up, so the byte after it is read anew: 81 20 gives U+FFFD
        // and then a blank. Each unit written uses up at least one byte, which is why len units of
        // room suffice.
        ++p;
    }
    return std::size_t(o - out);
}

QString decode(const char* data, std::size_t len)
{
    if (!data || len == 0) return QString();
    QString out(qsizetype(len), Qt::Uninitialized);
    out.truncate(qsizetype(decodeInto(data, len, reinterpret_cast<char16_t*>(out.data()))));
    return out;
}

QByteArray encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    const Tables* t = nullptr;
    for (QChar qc : text) {
        const char16_t u = qc.unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        if (!t) t = &tables();
        const uint16_t code = t->enc[u];
        if (code) {
            out.append(char(code >> 8));
            out.append(char(code & 0xFF));
        } else {
            out.append('?');
        }
    }
    return out;
}

QString asStored(const QString& text)
{
    QString out = text;
    const Tables* t = nullptr;
    for (QChar& qc : out) {
        const char16_t u = qc.unicode();
        if (u < 0x80) continue;
        if (!t) t = &tables();
        if (const uint16_t code = t->enc[u]) qc = QChar(t->dec[code]);
    }
    return out;
}

bool encodable(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x80 || tables().enc[u] != 0;
}

qsizetype firstUnencodable(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!encodable(text[i])) return i;
    return -1;
}

int charWidth(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80) return 1;
    // An unencodable character counts one byte because encode writes it as a single '?', which
    // keeps byteLength equal to the size of encode's result.
    return tables().enc[u] ? 2 : 1;
}

int byteLength(const QString& text)
{
    int n = 0;
    for (QChar c : text) n += charWidth(c);
    return n;
}

} // namespace cp949
