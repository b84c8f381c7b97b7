/*
 * Refills the combo from the shared item list; an index outside it, such as -1, selects nothing.
 */
#include "controls/SearchTypeCombo.h"

#include "controls/ZRCombo.h"

void FillSearchTypeCombo(ZRCombo* combo, int nIndex)
{
    combo->Clear();
    for (const QString& item : SearchTypeItems()) combo->AddItem(item);
    if (nIndex >= 0 && nIndex < combo->ListCount()) combo->setListIndex(nIndex);
    combo->SetListSize(2500, 2000);
}
