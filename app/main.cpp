// The program's entry: start-up, the message loop, shut-down.
#include "shell/AppMain.h"

int main(int argc, char** argv)
{
    return shell::AppMain(argc, argv);
}
