#include "platform/Paths.h"
#include "platform/Printers.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <gtest/gtest.h>

// The machine's list: the print system's devices, then the PDF device, which
// is also the current printer when the system has no default.
TEST(Printers, MachineListEndsWithThePdfDevice)
{
    printers::setSource(nullptr);
    const QStringList names = printers::PrinterNames();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.last(), printers::PdfDeviceName());
    EXPECT_FALSE(printers::InstalledPrinterNames().contains(printers::PdfDeviceName()));
    if (QPrinterInfo::defaultPrinterName().isEmpty())
        EXPECT_EQ(printers::CurrentPrinterName(), printers::PdfDeviceName());
    EXPECT_FALSE(printers::SelectPrinter(QStringLiteral("pdf 파일")));   // exact names only
    EXPECT_TRUE(printers::SelectPrinter(printers::PdfDeviceName()));
    EXPECT_EQ(printers::CurrentPrinterName(), printers::PdfDeviceName());
}

TEST(Printers, PdfDeviceWritesIntoTheDataFolderAt600Dpi)
{
    printers::setSource(nullptr);
    ASSERT_TRUE(printers::SelectPrinter(printers::PdfDeviceName()));
    auto p = printers::MakeCurrentPrinter();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->resolution(), printers::kPdfResolution);
    EXPECT_TRUE(p->fullPage());
    const QString file = printers::LastPdfFile();
    EXPECT_EQ(QFileInfo(file).absolutePath(), paths::dataPath(QStringLiteral("PDF")));
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("인쇄_")));
    {
        QPainter painter(p.get());
        painter.drawLine(0, 0, 100, 100);
    }
    EXPECT_TRUE(QFileInfo::exists(file));
    // The next name in the same second does not overwrite it.
    EXPECT_NE(printers::NewPdfFileName(), file);
}
