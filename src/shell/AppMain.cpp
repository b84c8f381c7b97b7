#include "shell/AppMain.h"

#include <QApplication>

namespace shell {

int AppMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}

} // namespace shell
