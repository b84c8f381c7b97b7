#pragma once
// Hex text: every character as four upper-case hex digits, low byte first
// (TAB 0900, "A" 0041, U+AC00 00AC). The SQL log and the settings snapshots
// write it.
#include <QString>

QString StrToHexUni(const QString& text);
// Reads groups of four back; "00hh" gives U+00hh only for the printable ASCII
// characters the writers keep, otherwise U+hh00.
QString HexUniToStr(const QString& hex);
