// The main of the binary that tests the program's own application object:
// the setup of every test binary (TestRun.h), in a shell::ProgramApplication,
// so that every event its tests deliver passes the program's notify, and
// whatever the application object puts in place at its start (the command
// gate) is its own doing, as in the program.
#include "TestRun.h"

#include "shell/ProgramApplication.h"

int main(int argc, char** argv)
{
    return testsupport::RunTests(argc, argv,
                                 [](int& c, char** v) { return std::make_unique<shell::ProgramApplication>(c, v); });
}
