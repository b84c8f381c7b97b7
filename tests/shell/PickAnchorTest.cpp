// The main window hands its toolbar to the pick driver as the anchor of the
// pick and edit windows.
#include "MainWindowFixture.h"

#include "core/ui/FindPick.h"

#include <QToolBar>

using testsupport::MainWindowTest;

TEST_F(MainWindowTest, ToolbarIsThePickAnchor)
{
    recreateMain();
    ASSERT_NE(main().toolbar(), nullptr);
    EXPECT_EQ(pick::MainToolbar(), main().toolbar());
}
