#pragma once
// Telephone number dashes and the checks of resident and business registration
// numbers and mail addresses typed into the master-data and invoice windows.
#include <QString>

// The number with its dashes: area code (02, or 3 digits for other numbers
// beginning with 0 and 9 digits or longer), middle part, last four digits.
// `tail` receives the number without its area code (the whole result when it
// has none); it is left alone when the number is too short to be split.
QString FormatPhoneNo(const QString& number, QString& tail);

// A resident registration number: 13 digits (dashes ignored) whose last digit
// is the check digit of the first twelve.
bool IDNo_Check(const QString& number);

// A plausible mail address: an at sign, a later dot, no blank, ";" or "&".
bool EMail_Check(const QString& address);

// A business registration number: exactly ten digits (dashes ignored), not all
// zeros, whose tenth digit completes the weighted check sum.
bool BizNo_Check(const QString& number);
