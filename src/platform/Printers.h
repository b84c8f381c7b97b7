#pragma once
// The one list of printers of the program: the devices installed in the print
// system (CUPS, as Qt sees it) followed by a built-in PDF device, and the
// process-wide current printer (at first the system's default, else the PDF
// device). The print engine, grid printing and the print-option windows all
// read it; the network browse tree lists its installed devices.
//
// The PDF device is chosen by its fixed device name like any printer: a job on
// it writes a PDF file into the user's data folder ("PDF/"), at a nominal
// 600 dpi so that line widths given in device pixels keep their look. Its
// pages are A4 with no unprintable border. (The documents and grid prints
// draw in full-page mode, so their positions count from the paper's corner
// on a real printer too.)
//
// Tests install a stand-in source (no printer, one, several); a stand-in's
// devices usually write PDF files too, so that nothing reaches a real printer.
#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;

namespace printers {

// The device name of the built-in PDF device.
QString PdfDeviceName();
// Device pixels per inch of the PDF device.
constexpr int kPdfResolution = 600;

class Source {
public:
    virtual ~Source() = default;
    // Device names in the platform's order.
    virtual QStringList deviceNames() const = 0;
    // The device the current printer starts on; "" when there is none.
    virtual QString defaultDeviceName() const = 0;
    // A printer set up for a new job on that device (one of deviceNames());
    // nullptr when it cannot be prepared.
    virtual std::unique_ptr<QPrinter> makePrinter(const QString& deviceName) const = 0;
};

// The machine's source: the print system's printers, then the PDF device.
class MachineSource : public Source {
public:
    QStringList deviceNames() const override;
    QString defaultDeviceName() const override;
    std::unique_ptr<QPrinter> makePrinter(const QString& deviceName) const override;
};

// The source in use; the machine's one unless a stand-in is installed.
Source& source();
// Installs a source (not owned; nullptr restores the machine's) and makes its
// default device the current printer.
void setSource(Source* s);

// The device names of every printer, in the platform's order.
QStringList PrinterNames();
int PrinterCount();
// The installed devices without the built-in PDF device.
QStringList InstalledPrinterNames();
// The device name of the current printer; "" when there is no printer.
QString CurrentPrinterName();
// Makes the first printer whose device name equals the text (exact, letter
// case included) the current printer; answers false, keeping the current
// one, when none matches.
bool SelectPrinter(const QString& deviceName);
// A printer for a new job on the current printer; nullptr when there is none.
std::unique_ptr<QPrinter> MakeCurrentPrinter();

// A QPrinter that writes a PDF file: A4 portrait, no border, 600 dpi.
std::unique_ptr<QPrinter> MakePdfPrinter(const QString& file);
// The folder the PDF device writes into, and a fresh file name in it
// ("인쇄_YYYYMMDD_HHMMSS.pdf", "_2", "_3" … when taken).
QString PdfFolder();
QString NewPdfFileName();
// The file of the last job on a PDF printer made here ("" before the first).
QString LastPdfFile();

} // namespace printers
