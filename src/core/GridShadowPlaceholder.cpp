/*
 * Keeps the header shadow colours in two process-wide values, where 0 means unset and is swapped
 * for the default only on reading, so a stored 0 restores the default.
 */
#include "core/GridShadowPlaceholder.h"

namespace {
constexpr std::int32_t kDefaultBack = 12180665;
constexpr std::int32_t kDefaultText = 407299;
std::int32_t g_nShadowBack = 0;
std::int32_t g_nShadowText = 0;
} // namespace

bool g_bShadowColor = false;

void SetShadowColor(std::int32_t nColor) { g_nShadowBack = nColor; }
void SetShadowText(std::int32_t nColor) { g_nShadowText = nColor; }
std::int32_t ShadowBackColor() { return g_nShadowBack ? g_nShadowBack : kDefaultBack; }
std::int32_t ShadowTextColor() { return g_nShadowText ? g_nShadowText : kDefaultText; }
