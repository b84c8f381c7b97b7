#include "shell/AppMain.h"
#include "shell/modMain.h"

#include <QApplication>

namespace shell {

int AppMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    return modMain::Main();
}

} // namespace shell
