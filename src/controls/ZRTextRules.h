#pragma once
// The input rules of the text box ZRText as plain text logic: which typed
// characters a box takes, the live number display with separators and
// decimals, the read-out of a shown number, the completion when a box is left
// (zero, telephone number, time, dashed ten-digit number) and the length limit
// counted in CP949 bytes. No widget is involved, so every rule can be driven
// directly; the box calls them from its key, change and focus handlers.
#include <QString>
#include <optional>

namespace zrtext {

// Input modes (AcceptType); any other value behaves as AnyText. Digits takes
// the digits alone and completes nothing when the box is left (registration
// numbers, whose pattern the window applies).
enum AcceptType : int { AnyText = 0, Number = 1, Letters = 2, Telephone = 3, TimeOfDay = 4, DashedTen = 5, Digits = 6 };
// ConvertCase values.
enum ConvertCase : int { KeepCase = 0, UpperCase = 1, LowerCase = 2 };

struct Settings {
    int acceptType = AnyText;
    int convertCase = KeepCase;
    bool showSeparate = false;
    int decPlace = 0;
    int maxLength = 0;   // bytes, 0 = no limit

    int mode() const { return acceptType >= AnyText && acceptType <= Digits ? acceptType : AnyText; }
    bool liveNumber() const { return mode() == Number && showSeparate; }
};

// A number read from a text: sign and decimal digits, kept exact.
struct Decimal {
    bool negative = false;
    QString intDigits;    // at least one digit
    QString fracDigits;   // may be empty

    bool isZero() const;
    // Rounded half away from zero to n decimals.
    Decimal rounded(int n) const;
};

// A text reads as a number when, with blanks at either end and its commas dropped,
// it is digits with at most one "." and at most one sign before or after them.
std::optional<Decimal> ReadNumber(const QString& text);
// "#,##0.00…" (grouped) or "0.00…" with exactly decPlace decimals; zero carries no sign.
QString NumberDisplay(const Decimal& value, int decPlace, bool grouped = true);
// The number display of a text that reads as a number; any other text unchanged.
QString ShowNumber(const QString& text, int decPlace);
// The value read from the start of a text (blanks, a sign, digits with one ".") is zero.
bool LeadingValueIsZero(const QString& text);

// The verdict on one typed character (after the host's KeyPress handler).
struct KeyVerdict {
    bool accepted = false;
    int key = 0;   // the character to insert, converted by ConvertCase
};
KeyVerdict AcceptKey(const Settings& s, int keyAscii);

// Live reformat of a number box after a change: the new text and caret, or
// nothing when the text stays as it is.
struct Reformat {
    QString text;
    int caret = 0;
};
std::optional<Reformat> LiveReformat(const QString& text, int caret, int decPlace);

// What the box's Text property answers for the shown text.
QString ReadOut(const Settings& s, const QString& shown);

// Telephone completion: 0212345678 → 02-1234-5678, 01012345678 → 010-1234-5678 …
// A number whose middle group would be negative reports the error and keeps its digits.
QString FormatTelNo(const QString& text);
// Time completion to "HH:MM"; an invalid time shows its message and gives the empty text.
QString FormatTime(const QString& sTime);
// Ten digits in the pattern "000-000-0000".
QString FormatDashedTen(const QString& text);

// The text cut to at most maxBytes CP949 bytes; never leaves half a character.
QString CutToBytes(const QString& text, int maxBytes);
// True when the byte limit applies and the text exceeds it.
bool ExceedsBytes(const QString& text, int maxBytes);

// Completion when a box is left, with its messages; the text the box then holds.
QString CompleteOnLeave(const Settings& s, const QString& text);

} // namespace zrtext
