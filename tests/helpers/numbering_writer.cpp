// One user numbering customers: `numbering_writer SOCKET DATABASE COUNT NAME`
// inserts COUNT customers through GetNextCode and InsertWithNextCode on a
// connection of its own, as one running program would. Every box the helpers
// would show is written to stderr; the exit code is 0 only when all COUNT rows
// were stored and no box was shown.
#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"
#include "CountingPresenter.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: numbering_writer SOCKET DATABASE COUNT NAME\n");
        return 2;
    }
    CountingPresenter presenter;
    msg::setPresenter(&presenter);
    if (!DBInit(QString::fromLocal8Bit(argv[1]), QStringLiteral("root"), QString(), QString::fromLocal8Bit(argv[2]))) return 1;
    const int count = QByteArray(argv[3]).toInt();
    const QString name = QString::fromLocal8Bit(argv[4]);
    int stored = 0;
    for (int i = 0; i < count; ++i) {
        const QString code = InsertWithNextCode(
            [] { return GetNextCode(QStringLiteral("customer"), QStringLiteral("code"), 6); },
            [&](const QString& c) {
                return QStringLiteral("INSERT INTO customer (code, compname) VALUES ('%1', '%2')")
                    .arg(CnvSQLData(c), CnvSQLData(name + QString::number(i)));
            });
        if (!code.isEmpty()) ++stored;
    }
    DBClose();
    std::printf("%d\n", stored);
    return stored == count && presenter.boxes == 0 ? 0 : 1;
}
