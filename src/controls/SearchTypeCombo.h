#pragma once
// The match-mode combo on the program's own combo; the plain combo box is
// filled by FillSearchTypeCombo of core/db/SearchCond.h with the same items.
#include "core/db/SearchCond.h"

class ZRCombo;

// Fills the combo with the four match modes, selects nIndex when it is one of
// them and sizes the dropped list 2500 twips wide and 2000 twips high.
void FillSearchTypeCombo(ZRCombo* combo, int nIndex);
