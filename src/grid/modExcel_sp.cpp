/*
 * Exports a grid to an .xlsx file through libxlsxwriter, reading the grid only through a const
 * reference. ExportToExcelFile checks for data, asks the user unless told not to, picks an unused
 * file name and hands over to writeGrid, which lays out columns, then captions, then data rows.
 * Library errors become AppError exceptions, which unwind through the Writer that owns the
 * workbook and end in a report, a warning and the removal of the partial file. The file counts as
 * written only when closing the workbook succeeds.
 */
#include "grid/modExcel_sp.h"

#include "core/AppError.h"
#include "core/ui/MsgBox.h"
#include "grid/Spread.h"
#include "grid/modSpread60.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

#include <xlsxwriter.h>

namespace {

// Holds the clock override shared by the test setter and newExportPath. It starts as an invalid
// QDateTime, so the real clock is used until a test sets a value.
QDateTime& fixedNow()
{
    static QDateTime t;
    return t;
}

// A file name not yet in the folder: "Exp" + date and time, then "_2", "_3" ….
QString newExportPath(const QString& dir)
{
    const QDateTime now = fixedNow().isValid() ? fixedNow() : QDateTime::currentDateTime();
    const QString base = dir + QStringLiteral("/Exp") + now.toString(QStringLiteral("yyMMdd_HHmmss"));
    QString path = base + QStringLiteral(".xlsx");
    for (int n = 2; QFileInfo::exists(path); ++n) path = base + QStringLiteral("_%1.xlsx").arg(n);
    return path;
}

// Number format text of a number cell.
QByteArray numberFormat(int decPlaces, bool showSep)
{
    // With separators and 2 decimals this gives "#,##0.00"; without separators and with 0 decimals
    // it gives "0".
    QByteArray f = showSep ? "#,##0" : "0";
    if (decPlaces > 0) f += "." + QByteArray(decPlaces, '0');
    return f;
}

// Owns the workbook for one export. Sheets and formats belong to the workbook, so their pointers
// are dead once it is closed.
class Writer {
public:
    explicit Writer(const QString& path) : m_wb(workbook_new(QFile::encodeName(path).constData())) {}
    ~Writer()
    {
        if (m_wb) workbook_close(m_wb);  // only on failure paths: close() clears m_wb
    }
    bool ok() const { return m_wb != nullptr; }

    lxw_worksheet* sheet(const QString& name)
    {
        const QByteArray n = name.toUtf8();
        // A null name lets the library choose its default one. A name it rejects yields a null
        // sheet, which writeGrid turns into an error.
        return workbook_add_worksheet(m_wb, n.isEmpty() ? nullptr : n.constData());
    }

    // Answers a shared format for each combination of settings, so a large grid does not add one
    // format per cell. A bold number with 2 decimals and separators has the key "101/2/1". Plain
    // text gets nullptr, the workbook's default format.
    lxw_format* format(bool bold, bool centred, bool number, int decPlaces, bool showSep)
    {
        const QString key = QStringLiteral("%1%2%3/%4/%5").arg(bold).arg(centred).arg(number).arg(decPlaces).arg(showSep);
        if (lxw_format* f = m_formats.value(key)) return f;
        if (!bold && !centred && !number) return nullptr;
        lxw_format* f = workbook_add_format(m_wb);
        format_set_unlocked(f);
        if (bold) format_set_bold(f);
        if (centred) {
            format_set_align(f, LXW_ALIGN_CENTER);
            format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        }
        if (number) format_set_num_format(f, numberFormat(decPlaces, showSep).constData());
        m_formats.insert(key, f);
        return f;
    }

    bool close()
    {
        // workbook_close frees the workbook even when it fails, so the pointer is cleared first;
        // otherwise the destructor would close it a second time.
        lxw_workbook* wb = m_wb;
        m_wb = nullptr;
        return workbook_close(wb) == LXW_NO_ERROR;
    }

private:
    lxw_workbook* m_wb;
    QHash<QString, lxw_format*> m_formats;
};

void check(lxw_error err)
{
    if (err != LXW_NO_ERROR) throw AppError(1004, QString::fromUtf8(lxw_strerror(err)));
}

// Writes the captions and the data rows of the grid into the file.
bool writeGrid(const Spread& sp, const QString& path, const QString& sheetName, bool withCaption)
{
    Writer w(path);
    if (!w.ok()) throw AppError(75, QStringLiteral("Path/File access error"));
    lxw_worksheet* ws = w.sheet(sheetName);
    if (!ws) throw AppError(1004, QStringLiteral("Invalid sheet name"));

    const int cols = sp.maxCols();
    const int rows = sp.dataRowCnt();
    const int captionRows = withCaption ? sp.colHeaderRows() : 0;

    for (int c = 1; c <= cols; ++c) {
        lxw_row_col_options opt{};
        opt.hidden = sp.colHidden(c) ? 1 : 0;
        // Grid columns count from 1 and sheet columns from 0, hence c - 1 here and below.
        check(worksheet_set_column_opt(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), sp.colWidth(c), nullptr, &opt));
    }
    for (int k = 0; k < captionRows; ++k)
        for (int c = 1; c <= cols; ++c) {
            // The header rows, top to bottom; a header block becomes one merged range.
            const spread::Spread::Span blk = sp.colHeaderSpan(c, k);
            // Only the top left cell of a header block writes it; the cells it covers are skipped.
            // A block at column 2 that is 3 wide is written once, as sheet columns 1 to 3.
            if (blk.row != k || blk.col != c) continue;
            const QByteArray t = sp.colHeaderText(c, k).toUtf8();
            lxw_format* fmt = w.format(true, true, false, 0, false);
            // A block reaching past the last grid column is cut off there.
            const int lastCol = std::min(cols, blk.col + blk.numCols - 1);
            const int lastRow = blk.row + blk.numRows - 1;
            // The library refuses to merge a single cell, so a block of one cell is written as a
            // plain string.
            if (lastCol > c || lastRow > k)
                check(worksheet_merge_range(ws, lxw_row_t(k), lxw_col_t(c - 1), lxw_row_t(lastRow), lxw_col_t(lastCol - 1),
                                            t.constData(), fmt));
            else
                check(worksheet_write_string(ws, lxw_row_t(k), lxw_col_t(c - 1), t.constData(), fmt));
        }
    for (int r = 1; r <= rows; ++r) {
        // Data starts right below the captions: with 2 caption rows, grid row 1 becomes sheet row
        // 2, counted from 0.
        const lxw_row_t xr = lxw_row_t(captionRows + r - 1);
        if (sp.rowHidden(r)) {
            lxw_row_col_options opt{};
            opt.hidden = 1;
            check(worksheet_set_row_opt(ws, xr, LXW_DEF_ROW_HEIGHT, nullptr, &opt));
        }
        for (int c = 1; c <= cols; ++c) {
            const QString text = sp.text(c, r);
            if (text.isEmpty()) continue;
            const spread::CellStyle st = sp.cellStyle(c, r);
            const bool numberCell = st.type.kind == spread::CellTypeNumber;
            bool isNumber = false;
            const double v = text.toDouble(&isNumber);
            const lxw_col_t xc = lxw_col_t(c - 1);
            // A numeric-looking text in an ordinary cell, such as "007", stays text; it becomes a
            // number only in a number cell or a formula cell. Formula cells are written as their
            // current result, not as a formula.
            if (numberCell || (isNumber && !sp.formula(c, r).isEmpty())) {
                const int dec = numberCell ? st.type.decPlaces : 0;
                const bool sep = numberCell ? st.type.showSep : true;
                check(worksheet_write_number(ws, xr, xc, numberCell ? sp.value(c, r) : v,
                                             w.format(st.bold, false, true, dec, sep)));
            } else {
                const QByteArray t = text.toUtf8();
                check(worksheet_write_string(ws, xr, xc, t.constData(), w.format(st.bold, false, false, 0, false)));
            }
        }
    }
    // The library assembles the file on closing, so disk errors can first show up here.
    return w.close();
}

} // namespace

QString ExcelExportDir() { return paths::dataPath(QStringLiteral("ExpExcel")); }

void setExcelExportNowForTests(const QDateTime& now) { fixedNow() = now; }

QString ExportToExcelFile(const Spread& sp, const QString& sSheetName, bool /*bUnlock*/, bool bNoAsk, bool bWorkBook,
                          bool bOpen, bool bWithCaption)
{
    if (sp.dataRowCnt() == 0) {
        ShowInfoMsg(QStringLiteral("엑셀로 보낼 데이터가 없습니다.\n자료 검색후 엑셀로 보내세요."));
        return QString();
    }
    if (!bNoAsk
        && AskYesNo(QStringLiteral("엑셀로 자료를 내보내기 하시겠습니까?\n\n※내보낸 자료가 엑셀에서 편집되지 않을 경우,\n"
                                   "엑셀의 메뉴중 [도구] - [보호] -[시트보호 해제]를 클릭하세요."),
                    QString(), true)
               != msg::vbYes)
        return QString();

    QString result;
    bool written = false;
    // Stays empty until the folder exists, which tells the cleanup below whether there may be a
    // file to remove.
    QString path;
    try {
        const QString dir = ExcelExportDir();
        if (!QDir().mkpath(dir)) throw AppError(76, QStringLiteral("Path not found"));
        path = newExportPath(dir);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            // The grid has one sheet: the book export and the sheet export write the same
            // (an empty name gives "Sheet1").
            Q_UNUSED(bWorkBook);
            written = writeGrid(sp, path, sSheetName, bWithCaption);
        } catch (...) {
            // Override cursors stack, so the one set above needs exactly one restore on either way
            // out; here it happens before the outer handler reports the error.
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("ExportToExcelFile"), UnitKind::Module, QStringLiteral("modExcel"));
        written = false;
    }
    if (written) {
        result = path;
        if (bOpen) launcher::OpenWithDesktop(path);
    } else {
        // A failed export can still leave a file, since the Writer's destructor closes the
        // workbook and thereby writes what it holds. This branch is also reached without an
        // exception, when close() answers false.
        if (!path.isEmpty()) QFile::remove(path);
        ShowWarnMsg(QStringLiteral("엑셀로 내보내기에 실패했습니다."));
    }
    return result;
}
