#pragma once
// The grid toolkit's header shadow colours as start-up sets them. A stand-in
// until the grid toolkit itself holds them (src/grid replaces this file).
#include <cstdint>

// While true the grid design routines and the window style apply the shadow colours.
extern bool g_bShadowColor;

// Back colour of grid headers; 0 stands for the toolkit's default 12180665.
void SetShadowColor(std::int32_t nColor);
// Text colour of grid headers; 0 stands for the toolkit's default 407299.
void SetShadowText(std::int32_t nColor);

// The colours in effect (Windows RGB values), the defaults put in for 0.
std::int32_t ShadowBackColor();
std::int32_t ShadowTextColor();
