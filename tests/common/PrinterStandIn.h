#pragma once
// A stand-in printer list for tests: a fixed list of device names (none, one,
// several, with or without the built-in PDF device) and a default. Every
// device prints into a PDF file of its own in the test's data folder
// ("printed/<device>_<n>.pdf"), so nothing ever reaches a real printer and a
// test can read what each device received.
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "printing/modVBPrint.h"

#include <QPrinter>
#include <QStringList>

namespace testsupport {

class PrinterStandIn : public printers::Source {
public:
    explicit PrinterStandIn(QStringList names = {printers::PdfDeviceName()}, QString defaultName = QString())
        : m_names(std::move(names)), m_default(defaultName.isNull() ? m_names.value(0) : std::move(defaultName))
    {
        printers::setSource(this);
    }
    ~PrinterStandIn() override { printers::setSource(nullptr); }
    PrinterStandIn(const PrinterStandIn&) = delete;
    PrinterStandIn& operator=(const PrinterStandIn&) = delete;

    QStringList deviceNames() const override { return m_names; }
    QString defaultDeviceName() const override { return m_default; }
    std::unique_ptr<QPrinter> makePrinter(const QString& deviceName) const override
    {
        const QString file = paths::dataPath(QStringLiteral("printed/%1_%2.pdf").arg(deviceName).arg(++m_jobs));
        m_files.append(file);
        return printers::MakePdfPrinter(file);
    }
    // The files written so far, one per job, in order.
    const QStringList& files() const { return m_files; }
    QString lastFile() const { return m_files.value(m_files.size() - 1); }
    // What the program tells after a job the PDF device wrote: its file.
    QStringList pdfSaved() const { return {printing::PdfSavedText(lastFile())}; }

private:
    QStringList m_names;
    QString m_default;
    mutable int m_jobs = 0;
    mutable QStringList m_files;
};

} // namespace testsupport
