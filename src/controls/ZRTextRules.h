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

// The first line of a text that arrives whole (a single-line box takes no more).
QString FirstLine(const QString& text);

// Text pasted into a number box (the paste keys, the field's menu, the middle
// button's selection): it replaces the selection [selStart, selStart +
// selLength) of the shown text, which is read without the box's own "," (its
// first line, blanks around it dropped). The result must be one number
// (IsNumberText of core/text/Decimal.h, the language a store reads) with no
// more decimals than the box shows, unless the surplus is zeros, and must fit
// MaxLength as the box shows it: it is then the new text, shown as the box
// shows a number (grouped with ShowSeparate, else plain), with the caret
// behind the pasted part. Nothing for any other result: the paste is
// refused, never read as a part of itself or rounded into another number.
std::optional<Reformat> PasteNumber(const Settings& s, const QString& shown, int selStart, int selLength,
                                    const QString& pasted);
// A drop onto a number box replaces its text: the dropped text when it is one
// number the box takes whole (as PasteNumber into an empty box), shown as the
// box shows it; nothing otherwise.
std::optional<QString> DropNumber(const Settings& s, const QString& dropped);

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
