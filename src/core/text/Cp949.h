#pragma once
// CP949 (Unified Hangul Code) at the database boundary and in byte-width
// measures. Table-driven, with an ASCII fast path; built once from glibc iconv.
#include <QByteArray>
#include <QString>
#include <cstddef>

namespace cp949 {

// Bytes to text. Stops at the first NUL byte. Malformed bytes become U+FFFD.
QString decode(const char* data, std::size_t len);
// The same into a buffer of at least `len` units; answers the units written.
std::size_t decodeInto(const char* data, std::size_t len, char16_t* out);
inline QString decode(const QByteArray& b) { return decode(b.constData(), std::size_t(b.size())); }

// Text to bytes. ₩ (U+20A9), which CP949 lacks, is written as ￦ (A3DC);
// other characters without a CP949 form become '?'.
QByteArray encode(const QString& text);

// The text as a CP949 column gives it back once stored: each character with
// a CP949 form as that form reads (₩ as ￦), every other one left as it is
// (no stored text holds it).
QString asStored(const QString& text);

// Whether a UTF-16 unit has a CP949 form (ASCII, a double-byte character, or
// ₩ written as ￦). Half of a surrogate pair never has one.
bool encodable(QChar c);
// The index of the first unit of the text that has no CP949 form; -1 when
// the whole text has one.
qsizetype firstUnencodable(const QString& text);

// Bytes one character takes in CP949 (1 or 2).
int charWidth(QChar c);
// Bytes the whole text takes in CP949.
int byteLength(const QString& text);

} // namespace cp949
