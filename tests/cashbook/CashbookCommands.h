#pragma once
// A command of the cash-book windows given as a user gives it (its key, a
// click, a press and then the release) and what it did, seen from outside:
// the statements sent, the previews and papers printed, the files exported
// and opened, the modal windows shown (closed at once) and the windows opened.
#include "CashbookFixture.h"
#include "CommandPress.h"
#include "GridPreviewStandIn.h"
#include "LaunchRecorder.h"
#include "PdfText.h"
#include "PrinterStandIn.h"
#include "controls/WidgetTestUtil.h"

#include "core/AppState.h"
#include "core/db/cMySQL.h"
#include "core/ui/FormRegistry.h"
#include "grid/modExcel_sp.h"
#include "platform/Launcher.h"
#include "printing/cFpPreview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QKeyCombination>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace cbtest {

using testsupport::Way;

// The export's question.
inline const QString kExportQuestion = QStringLiteral("엑셀로 자료를 내보내기 하시겠습니까?\n\n※내보낸 자료가 엑셀에서 편집되지 않을 경우,\n"
                                                      "엑셀의 메뉴중 [도구] - [보호] -[시트보호 해제]를 클릭하세요.");

// What a command does when it runs.
enum class Does { Query, Print, Export, Delete, Accounts, OpenReport };
// Where the focus is once it has run: back in the box, in the list, or
// another window's (a window it opened).
enum class Focus { Box, List, Elsewhere };

template <class W>
struct Command {
    const char* name;
    QKeyCombination key;   // Qt::Key_unknown: none (an option without an access key)
    std::function<QAbstractButton*(W&)> button;
    Does does;
    QStringList after;     // the list once it ran on the corrected period (a query, a delete)
    Focus focus;
    QString stored;        // what is stored or written once it ran (null: as before)
};

// The print and export stand-ins a case runs with.
struct Desk {
    Desk()
    {
        fp.SetAppName(g_sAppName);
        g_oFpPreview = &fp;
    }
    ~Desk() { g_oFpPreview = nullptr; }
    testsupport::PrinterStandIn printers;
    testsupport::GridPreviewStandIn preview;
    testsupport::LaunchRecorder launches;
    cFpPreview fp;
};

inline QStringList exportFiles() { return QDir(ExcelExportDir()).entryList(QDir::Files, QDir::Name); }

inline QStringList loadedNames()
{
    QStringList out;
    for (QWidget* w : forms::loaded()) out << forms::nameOf(w);
    return out;
}

// What a command did.
struct Seen {
    QStringList sent;       // statements
    int previews = 0;
    QStringList papers;     // the words of each paper printed
    QStringList exported;   // files written to the export folder
    QList<launcher::Request> launched;
    QStringList modals;     // modal windows shown
    QStringList opened;     // windows loaded by name
};

// Gives the command (an access key clicks its button a moment after it is
// pressed: the click has come on return) and lets its events run.
inline void press(Way way, QKeyCombination key, QAbstractButton* button)
{
    if (way == Way::Key && !QApplication::focusWidget()) {
        ADD_FAILURE() << "no control has the focus to take the key";
        return;
    }
    testsupport::giveCommand(way, key, button);
    settle();
}

template <class W>
Seen give(Desk& desk, W& w, const Command<W>& c, Way way)
{
    const int previews = int(desk.preview.shown().size());
    const int papers = int(desk.printers.files().size());
    const int launches = int(desk.launches.requests.size());
    const QStringList files = exportFiles();
    const QStringList loaded = loadedNames();
    Seen seen;
    // A modal window the command shows is noted and closed.
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&seen] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            seen.modals << d->objectName();
            d->reject();
        }
    });
    closer.start();
    {
        StatementRecorder rec;
        press(way, c.key, c.button(w));
        seen.sent = rec.statements();
    }
    closer.stop();
    seen.previews = int(desk.preview.shown().size()) - previews;
    for (const QString& f : desk.printers.files().mid(papers))
        seen.papers << testsupport::ReadPdfText(f).texts().join(QLatin1Char(' '));
    for (const QString& f : exportFiles())
        if (!files.contains(f)) seen.exported << f;
    seen.launched = desk.launches.requests.mid(launches);
    for (const QString& n : loadedNames())
        if (!loaded.contains(n)) seen.opened << n;
    return seen;
}

template <class W>
std::function<QAbstractButton*(W&)> member(QPushButton* W::*b)
{
    return [b](W& w) -> QAbstractButton* { return w.*b; };
}

} // namespace cbtest
