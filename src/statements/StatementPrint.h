#pragma once
// A statement on pre-printed stationery: the half-A4 sheet of two copies (15
// lines a page) or the full-A4 sheet (21 lines a page). Only the statement's
// texts are printed; the stationery's picture is drawn under them in the
// preview. The statement window and the batch statement window fill a sheet
// (texts, lines, totals) and run the same layout; the options are read from
// the settings at each print.
//
// Positions are the print engine's rows (1/6 inch) and columns (1/15 inch);
// numbers are right-aligned by padding to a width in CP949 bytes.
#include "core/settings/ConfigKeys.h"
#include "core/text/Decimal.h"
#include "documents/DocumentLines.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace printing { class FrmPrintPreview; class PrintTarget; }

namespace statements {

enum PaperKind : int { kHalfA4 = 0, kFullA4 = 1 };

struct StatementPrintOptions {
    int paperKind = kHalfA4;      // a stored kind other than 0 or 1 prints as 0
    bool printDate = true;
    bool printSerial = true;
    bool printPhone = false;
    bool printSupplier = true;
    bool printLineNo = false;
    bool printAmounts = true;
    bool printBalances = false;
    bool printQtyTotal = false;
    bool totalsFirstPage = true;
    QString account;
    QString currency;
    double sealDiameter = 1.7;   // cm
    QString sealPath;
    double offsetX = 0, offsetY = 0;   // inches, the printer pass's
    bool skipPreview = false;
    int copies = 1;
    QString printer;
};
// "거래명세표_…" as they stand.
StatementPrintOptions ReadStatementPrintOptions();
// Whether a statement may print with the supplier's registration number as
// given: yes when it is not empty or the supplier is not printed; otherwise
// the user is asked (default No).
bool SupplierNumberConfirmed(const StatementPrintOptions& options, const QString& number);
// The stationery's name in the question before a job that would put data off the paper.
QString StatementPaperName(int paperKind);

// What a sheet prints: the texts as the window shows them, the lines and
// their figures as stored (never a grid's cell rounded to the window's
// decimals).
struct StatementSheet {
    QString dateLine;             // "yyyy년 mm월 dd일" (and the serial)
    QString remark;
    QString supplierName, customerName;
    QString fr[8], to[8];         // number, representative, address 1 and 2, type, item, telephone, fax
    struct Line {
        QString text;             // the name as printed after the running number
        QString unit;
        Decimal qty, price, amount, vat;
    };
    std::vector<Line> lines;
    DecimalSum supply, vat, qtySum;    // of the lines
    QString prevBalance, curBalance;   // the balances' numbers
    QImage seal;
    bool accountLabel = true;     // "계좌번호: " before the account text
};

// A line on the sheet: its name printed as text, its unit and its figures
// (the stored ones); the sheet's sums take its figures.
void AddStoredLine(StatementSheet& sheet, const QString& text, const documents::DocumentLine& line);

// The row of item line n (from 1) of the half sheet's upper copy: in the
// middle of the line's band of the stationery (the lower copy's is 35 rows lower).
double HalfSheetLineRow(int n);

// "yyyy년 mm월 dd일" of a "YYYY-MM-DD" date.
QString StatementDateText(const QString& date);
// The preview's note for the half-A4 stationery.
QString HalfSheetPreviewNote();

class StatementPrinter {
public:
    StatementPrinter(StatementPrintOptions options, StatementSheet sheet);

    // One run: into the preview's page picture, or onto the printer (nullptr).
    // False when the printer refused the job (told to the user).
    bool PrintSaleDoc(std::shared_ptr<printing::PrintTarget> target);
    void PrnSaleHeader();
    void PrnSaleDetails(const StatementSheet::Line& line);
    void PrnSaleTotals(bool bLast);
    void PrnSaleClosing();
    void PrnSaleNewPage();

    const StatementPrintOptions& options() const { return m_opt; }

private:
    bool full() const { return m_opt.paperKind == kFullA4; }
    QString lineText(const QString& text) const;

    StatementPrintOptions m_opt;
    StatementSheet m_sheet;
    bool m_bToPrinter = false;
    int m_nLinesPerPage = 15;
    int m_nPageLineCnt = 0;
    int m_nLineNo = 0;
};

// The two passes: the preview (prepared by the window: its note, its mail
// details) unless the options skip it, then the printer after Print.
// Answers whether the statement reached the printer.
bool PrintStatement(StatementPrinter& printer, const std::function<void(printing::FrmPrintPreview&)>& preparePreview);

} // namespace statements
