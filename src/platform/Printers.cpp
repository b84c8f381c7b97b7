/*
 * Offers one printer list and one current printer on top of an exchangeable source of devices.
 * Names flow from the source through PrinterNames to selection, and MakeCurrentPrinter hands the
 * chosen name back to the source, which builds the QPrinter. The source pointer, the current name
 * and the last PDF file live in a single process-wide State.
 */
#include "platform/Printers.h"

#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace printers {

namespace {

MachineSource& machine()
{
    static MachineSource m;
    return m;
}

struct State {
    Source* source = nullptr;   // nullptr: the machine's
    // Kept apart from the name, because an empty current name is a valid answer of a source
    // without printers.
    bool currentKnown = false;
    QString current;
    QString lastPdf;
};

State& state()
{
    static State s;
    return s;
}

// The current printer is read from the source the first time it is asked for.
QString& current()
{
    State& s = state();
    if (!s.currentKnown) {
        s.current = source().defaultDeviceName();
        s.currentKnown = true;
    }
    return s.current;
}

} // namespace

QString PdfDeviceName() { return QStringLiteral("PDF 파일"); }

QStringList MachineSource::deviceNames() const
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    // Should the print system have a device of the same name, it is dropped, so the built-in one
    // is listed once and last.
    names.removeAll(PdfDeviceName());
    names.append(PdfDeviceName());
    return names;
}

QString MachineSource::defaultDeviceName() const
{
    const QString sys = QPrinterInfo::defaultPrinterName();
    return sys.isEmpty() ? PdfDeviceName() : sys;
}

std::unique_ptr<QPrinter> MachineSource::makePrinter(const QString& deviceName) const
{
    // Must come before the lookup, since the built-in device is unknown to QPrinterInfo.
    if (deviceName == PdfDeviceName()) return MakePdfPrinter(NewPdfFileName());
    const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
    if (info.isNull()) return nullptr;
    auto p = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    return p;
}

Source& source()
{
    Source* s = state().source;
    return s ? *s : static_cast<Source&>(machine());
}

// The pointer is stored first because source() must already answer with the new source when its
// default is asked for. An earlier selection is lost. The caller keeps the object alive until
// another source is set.
void setSource(Source* s)
{
    State& st = state();
    st.source = s;
    st.current = source().defaultDeviceName();
    st.currentKnown = true;
}

QStringList PrinterNames() { return source().deviceNames(); }

int PrinterCount() { return int(PrinterNames().size()); }

QStringList InstalledPrinterNames()
{
    QStringList names = PrinterNames();
    names.removeAll(PdfDeviceName());
    return names;
}

QString CurrentPrinterName()
{
    // A device that left the print system is no current printer any more.
    const QString& cur = current();
    const QStringList names = PrinterNames();
    if (names.contains(cur)) return cur;
    // The stored name is not changed here, so a device that comes back is current again without a
    // new selection.
    return names.isEmpty() ? QString() : source().defaultDeviceName();
}

bool SelectPrinter(const QString& deviceName)
{
    for (const QString& n : PrinterNames()) {
        if (n == deviceName) {   // exact: letter case and blanks count
            // Writing through the reference from current() changes the shared state; on no match
            // it is never touched.
            current() = n;
            return true;
        }
    }
    return false;
}

std::unique_ptr<QPrinter> MakeCurrentPrinter()
{
    const QString name = CurrentPrinterName();
    if (name.isEmpty()) return nullptr;
    return source().makePrinter(name);
}

std::unique_ptr<QPrinter> MakePdfPrinter(const QString& file)
{
    // Opening a file for writing does not create its folder, so the folder is made first.
    QDir().mkpath(QFileInfo(file).absolutePath());
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(file);
    p->setResolution(kPdfResolution);
    p->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                 QPageLayout::Millimeter));
    p->setFullPage(true);
    p->setCreator(QStringLiteral("벨란Soft"));
    // Noted when the printer is made, before the job has drawn anything.
    state().lastPdf = file;
    return p;
}

QString PdfFolder() { return paths::dataPath(QStringLiteral("PDF")); }

QString NewPdfFileName()
{
    const QString base = PdfFolder() + QStringLiteral("/인쇄_")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString name = base + QStringLiteral(".pdf");
    // Two jobs within one second share the time stamp: with "….pdf" on disk the next name is
    // "…_2.pdf", then "…_3.pdf".
    for (int n = 2; QFileInfo::exists(name); ++n) name = base + QLatin1Char('_') + QString::number(n) + QStringLiteral(".pdf");
    return name;
}

QString LastPdfFile() { return state().lastPdf; }

} // namespace printers
