// The match-mode combo on the program's own combo.
#include "controls/SearchTypeCombo.h"
#include "controls/ZRCombo.h"

#include <gtest/gtest.h>

TEST(SearchTypeComboTest, FillsTheOwnComboAndSelectsOnlyAnExistingIndex)
{
    ZRCombo combo;
    combo.AddItem(QStringLiteral("old"), -1, QStringLiteral("9"));
    // The old row and its code must be gone after the first fill. Index 4 is one past the last of
    // the four rows, so it clears the selection that index 2 left behind.
    for (int index : {2, 4}) {
        SCOPED_TRACE(index);
        FillSearchTypeCombo(&combo, index);
        ASSERT_EQ(combo.ListCount(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(combo.List(i), SearchTypeItems()[i]);
            EXPECT_EQ(combo.List2(i), QString());
        }
        EXPECT_EQ(combo.ListIndex(), index < 4 ? index : -1);
    }
}
