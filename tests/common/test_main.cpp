// The main of every test binary: its tests in a headless QApplication (see
// TestRun.h). A binary that tests the program's own application object has a
// main of its own.
#include "TestRun.h"

#include "controls/CommandGate.h"

int main(int argc, char** argv)
{
    return testsupport::RunTests(argc, argv, [](int& c, char** v) {
        auto app = std::make_unique<QApplication>(c, v);
        // As the program's application object does.
        commandgate::Install();
        return app;
    });
}
