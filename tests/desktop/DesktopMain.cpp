// The main of the tests of the program at a desktop: the program's own
// application object, its windows registered and its translations loaded as
// its start does them, and the input method the platform gives it (none of
// the tests' stand-ins). QT_QPA_PLATFORM chooses the desktop: an X display
// (xcb, with a window manager) or offscreen.
#include "TestRun.h"

#include "shell/AppMain.h"
#include "shell/ProgramApplication.h"
#include "shell/ProgramIcon.h"
#include "shell/VersionInfo.h"

int main(int argc, char** argv)
{
    return testsupport::RunTests(
        argc, argv,
        [](int& c, char** v) {
            auto app = std::make_unique<shell::ProgramApplication>(c, v);
            shell::ApplyProgramIcon();
            shell::LoadQtTranslations();
            shell::RegisterProgramWindows();
            return app;
        },
        false);
}
