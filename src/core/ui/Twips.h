#pragma once
// The one conversion between the twips the layouts are given in and pixels
// (15 twips per pixel), and between Windows RGB values and colours.
#include <QColor>

constexpr int kTwipsPerPixel = 15;
constexpr int TwipsToPx(int twips) { return (twips + (twips >= 0 ? kTwipsPerPixel / 2 : -kTwipsPerPixel / 2)) / kTwipsPerPixel; }
constexpr int PxToTwips(int px) { return px * kTwipsPerPixel; }

// A Windows colour value 0x00BBGGRR.
inline QColor ColorFromWin(long bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }
inline long ColorToWin(const QColor& c) { return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16); }
constexpr long RGBWin(int r, int g, int b) { return long(r) | (long(g) << 8) | (long(b) << 16); }
