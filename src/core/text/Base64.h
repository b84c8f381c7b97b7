#pragma once
// Base64 (RFC 4648 alphabet, "=" padding, no line breaks) of texts whose
// characters stand for single bytes of the code page. Used for remembered
// passwords and the hex text of settings snapshots.
#include <QString>

// Throws AppError when a character takes two bytes in the code page.
QString Base64Encode(const QString& text);

// Strict: throws AppError at the first character outside the alphabet and "="
// (blanks and line breaks included), wherever it stands. One to three
// characters after the last full group of four are otherwise ignored.
QString Base64Decode(const QString& text);
