#pragma once
// Text measured in bytes of the Korean code page (CP949): a Hangul syllable or
// any other double-byte character is two bytes wide, ASCII one, a character
// the code page lacks one. Cuts never leave half a character: when a cut falls
// inside a two-byte character, that character is left out (and, where the
// routine says so, one blank takes its place so the width still comes out exact).
#include <QString>
#include <QStringList>

// Width of the text in bytes.
int LenByte(const QString& text);

// The longest leading part at most n bytes wide. When the cut would split a
// two-byte character, that character is left out and, unless noTrailingBlank
// is set, one blank is appended (the result is then exactly n bytes wide).
QString LeftByte(const QString& text, int n, bool noTrailingBlank = false);

// Splits the text into pieces at most n bytes wide, in order; answers the count
// (at least 1: the empty text gives one empty piece). A width too small for the
// next character gives that character as a piece of its own.
int SplitByByte(const QString& text, int n, QStringList& pieces);

// The text right-aligned in n bytes with copies of pad's first character in
// front; a text wider than n is cut with LeftByte (blank allowed) instead.
// An empty pad is a caller's error: it is reported and the answer is "".
QString LPad(const QString& text, int n, const QString& pad = QStringLiteral(" "));

// The text cut to n bytes; a cut inside a two-byte character drops it and
// appends one blank. A narrower text comes back unchanged.
QString FitByteWidth(const QString& text, int n);

// True when the text contains the part; false for an empty part.
bool ContainsText(const QString& text, const QString& part);
