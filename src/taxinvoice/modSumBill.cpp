/*
 * Carries the rows of the aggregate tables through a private SQLite working copy and prints them
 * from there. SumBill_Init must succeed first; the writers then fill the copy, and
 * SumBill_QueryInit has to run before the first SumBill_InsDetail because it empties the detail
 * table. SumBill_Print reads the rows back and runs the same drawing once for the preview and once
 * for the printer, while the drawing half sums the totals over the same connection. The
 * connection, path, ready flag and record sets are shared by these functions, which report their
 * exceptions instead of passing them on.
 */
#include "taxinvoice/modSumBill.h"

#include "core/AppError.h"
#include "core/db/modAdoDB.h"
#include "core/db/modReport.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/LeadingNumber.h"
#include "core/text/Today.h"
#include "core/ui/MsgBox.h"
#include "printing/FrmPrintPreview.h"
#include "printing/PreviewSeam.h"
#include "printing/modPrnOption.h"
#include "printing/modSpreadPrint.h"
#include "printing/modVBPrint.h"
#include "taxinvoice/modSumBill_Form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace taxinvoice {

using namespace printing;

namespace {

const QString kUnit = QStringLiteral("modSumBill");
const QString kCrLf = QStringLiteral("\r\n");
const QString kInitTitle = QStringLiteral("합계표 초기화 실패");

// The module's state for the process.
LocalConnectionPtr m_oSumBillConn;
// Set only by a SumBill_Init that got through to its end; SumBill_Close deletes the file it names.
QString m_sTempPath;
bool m_bReady = false;
// Filled only while SumBill_Print runs, but kept here so that SumBill_Init and SumBill_Close can
// release them too.
RecordsetPtr m_rsPresenter, m_rsDetails;

AppError storeError(const localstore::Error& e) { return AppError(e.number, e.description); }

void report(const std::exception& e, const char* proc)
{
    ReportError(e, QString::fromLatin1(proc), UnitKind::Module, kUnit);
}

void exec(const QString& sql, const QVariantList& params)
{
    localstore::Error err;
    // A missing connection takes the same way out as a failed statement, so callers need only one
    // catch.
    if (!m_oSumBillConn || !m_oSumBillConn->execute(sql, params, &err)) throw storeError(err);
}

// One row of the sorted details, as the print reads it.
struct DetailRow {
    int formtype = 0;
    QString regno, cname, bigo;
    int pages = 0;
    Decimal price, vat;
};

DetailRow detailAt(const Recordset& rs, int r)
{
    // Columns are found by name, so the order in which SELECT * delivers them does not matter.
    auto field = [&](const char* name) { return rs.rawValue(r, rs.columnIndex(QString::fromLatin1(name))); };
    DetailRow d;
    d.formtype = field("formtype").toInt();
    d.regno = field("regno");
    d.cname = field("cname");
    d.bigo = field("bigo");
    d.pages = field("pages").toInt();
    // Price and vat come back as the whole units SumBill_InsDetail stored, so they are rebuilt
    // with fromUnits and not parsed as decimal text.
    d.price = Decimal::fromUnits(field("price").toLongLong());
    d.vat = Decimal::fromUnits(field("vat").toLongLong());
    return d;
}

// Draws one pass: every sheet of every kind (the preview keeps page 1).
void drawPass(SumBillSheet& sheet, const Recordset& details)
{
    // No form kind is -1, so the first row opens its sheet without a page break before it.
    int kind = -1;
    sheet.sheetNo = 1;
    sheet.rowNo = 1;
    sheet.rowsPerSheet = 10;
    sheet.serialNo = 0;
    // Relies on the rows being sorted by formtype, since each change of kind starts a new form.
    // With 35 rows of one kind, the first sheet takes 10, the second 20 and the third 5; the
    // serial number runs on to 35 and starts again only with the next kind.
    for (int r = 0; r < details.RecordCount(); ++r) {
        const DetailRow d = detailAt(details, r);
        if (d.formtype != kind) {
            if (kind != -1) {
                PrnNewPage();
                sheet.sheetNo = 1;
            }
            sheet.rowNo = 1;
            sheet.serialNo = 0;
            sheet.rowsPerSheet = 10;
            SumBill_PrintHead(sheet, d.formtype, true);
            kind = d.formtype;
        }
        if (sheet.rowsPerSheet < sheet.rowNo) {
            PrnNewPage();
            ++sheet.sheetNo;
            sheet.rowNo = 1;
            sheet.rowsPerSheet = 20;
            SumBill_PrintHead(sheet, d.formtype, false);
        }
        SumBill_PrintDetail(sheet, d.formtype, d.regno, d.cname, d.pages, d.price, d.vat, d.bigo);
        ++sheet.rowNo;
    }
}

} // namespace

QString SumBillTemplateName() { return QStringLiteral("dbSumBill.db"); }
QString SumBillWorkName() { return QStringLiteral("dbSumBill_Temp.db"); }

bool SumBill_IsReady() { return m_bReady; }
QString SumBill_WorkPath() { return m_sTempPath; }

bool SumBill_Init(const QString& sFolder, const QString& sFile, const QString& sWorkFolder)
{
    // Cleared before anything can fail, so each early return below leaves the write operations
    // refused.
    m_bReady = false;
    const QString source = QDir(sFolder).filePath(sFile);
    try {
        if (!QFileInfo(source).isFile()) {
            msg::showBox(QStringLiteral("합계표용 DB파일을 찾을 수 없습니다.") + kCrLf + source, kInitTitle, msg::vbOKOnly);
            return false;
        }
        const QString folder = sWorkFolder.isEmpty() ? UserDbsDir() : sWorkFolder;
        const QString target = QDir(folder).filePath(SumBillWorkName());
        // A copy left open by an earlier initialisation goes first.
        CloseRecordset(m_rsDetails);
        CloseRecordset(m_rsPresenter);
        CloseRecordset(m_oSumBillConn);
        if (!QDir().mkpath(folder)) throw AppError(76, QStringLiteral("Path not found"));
        // QFile::copy does not overwrite an existing file, so an older copy has to be gone before
        // the new one is made.
        if (QFileInfo::exists(target) && !QFile::remove(target)) throw AppError(70, QStringLiteral("Permission denied"));
        if (QFile::copy(source, target))
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!QFileInfo(target).isFile()) {
            msg::showBox(QStringLiteral("합계표용 DB파일 준비중 오류가 발생했습니다.") + kCrLf + source, kInitTitle,
                         msg::vbOKOnly);
            return false;
        }
        auto conn = std::make_unique<localstore::Connection>();
        localstore::Error err;
        // Opened in a local variable first: the module takes the connection, path and ready flag
        // only once both calls have succeeded.
        if (!conn->open(target, QString(), &err) || !conn->setScratch(&err)) throw storeError(err);
        m_oSumBillConn = std::move(conn);
        m_sTempPath = target;
        m_bReady = true;
        return true;
    } catch (const std::exception& e) {
        report(e, "SumBill_Init");
        return false;
    }
}

bool SumBill_EditUser(const QString& sRegNo, const QString& sCName, const QString& sPName, const QString& sAddr1,
                      const QString& sAddr2)
{
    if (!m_bReady) return false;
    try {
        // There is no WHERE because the table holds one row; an UPDATE adds none, so the template
        // has to bring it.
        exec(QStringLiteral("UPDATE presenter SET regno = ?, cname = ?, pname = ?, addr1 = ?, addr2 = ?"),
             {sRegNo, sCName, sPName, sAddr1, sAddr2});
        return true;
    } catch (const std::exception& e) {
        report(e, "SumBill_EditUser");
        return false;
    }
}

bool SumBill_QueryInit(const QString& sDate1, const QString& sDate2, QString& sDate3)
{
    if (!m_bReady) return false;
    try {
        // Rows of an earlier print would otherwise be listed and summed again with the new ones.
        exec(QStringLiteral("DELETE FROM details"), {});
        if (sDate3.isEmpty()) sDate3 = Today().toString(QStringLiteral("yyyy-MM-dd"));
        exec(QStringLiteral("UPDATE presenter SET date1 = ?, date2 = ?, date3 = ?"), {sDate1, sDate2, sDate3});
        return true;
    } catch (const std::exception& e) {
        report(e, "SumBill_QueryInit");
        return false;
    }
}

bool SumBill_InsDetail(const QString& sRegNo, const QString& sCName, int nPages, Decimal price, Decimal vat,
                       const QString& sCAlias, int nFormType, const QString& sBigo)
{
    if (!m_bReady) return false;
    try {
        // The trimmed length only sorts the row into its totals group; the number itself is stored
        // untrimmed. "123-45-67890" has 12 characters and gives personal 0.
        const qsizetype len = sRegNo.trimmed().size();
        const int personal = len == 13 || len == 14 ? 1 : 0;
        const QString alias = sCAlias.isEmpty() ? sCName : sCAlias;
        exec(QStringLiteral("INSERT INTO details (formtype, regno, cname, calias, pages, price, vat, bigo, personal)"
                            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {nFormType, sRegNo, sCName, alias, nPages, qint64(price.units()), qint64(vat.units()), sBigo, personal});
        return true;
    } catch (const std::exception& e) {
        report(e, "SumBill_InsDetail");
        return false;
    }
}

void SumBill_Print()
{
    if (!m_bReady) return;
    std::unique_ptr<FrmPrintPreview> prv;
    bool passOpen = false;
    try {
        // Sorting by formtype first is what drawPass depends on; the other columns only order the
        // rows within a kind.
        if (SumBill_OpenRs(m_oSumBillConn, m_rsPresenter, QStringLiteral("SELECT * FROM presenter"))
            && SumBill_OpenRs(m_oSumBillConn, m_rsDetails,
                              QStringLiteral("SELECT * FROM details ORDER BY formtype, calias, cname, regno"))
            && m_rsDetails->RecordCount() > 0) {
            const QString kind = QString::fromUtf8(cfg::kKindA4);
            const QString printer = cfg::Get(cfg::printerKey(kind)).trimmed();
            const PrnMargins margins = ReadPrnMargins(kind);
            // The form starts two centimetres below the top margin.
            const double left = margins.leftCm, top = margins.topCm + 2.0;
            SumBillSheet sheet;
            sheet.presenter = m_rsPresenter;
            sheet.conn = &m_oSumBillConn;
            // Pass 0 draws into the preview and pass 1 onto the printer, with the same position
            // and the same rows, so the two agree. Closing the preview without Print ends the loop
            // after pass 0.
            for (int pass = 0; pass < 2; ++pass) {
                if (pass == 0) {
                    prv = FrmPrintPreview::Load();
                    PrnInit(prv->picPaperTarget(), printer, left, top, 1, vbCentimeters);
                } else {
                    // The job is described with the plain margins, while PrnInit gets the top
                    // already moved down: a top margin of 1.0 makes the form start at 3.0.
                    PrnDescribeJob({QStringLiteral("세금계산서 합계표"), kind, margins.leftCm, margins.topCm});
                    PrnInit(nullptr, printer, left, top, 1, vbCentimeters);
                }
                // Set only after PrnInit has returned and cleared before each PrnClose, so the
                // handler below closes a pass that is open and does not close one twice.
                passOpen = true;
                drawPass(sheet, *m_rsDetails);
                if (pass == 0) {
                    const bool print = ShowPrintPreview(*prv);
                    prv.reset();
                    passOpen = false;
                    PrnClose();
                    if (!print) break;
                } else {
                    // Both answers are taken before PrnClose ends the pass.
                    const bool sent = PrnEndDoc();
                    const bool cancelled = PrnCancelled();
                    passOpen = false;
                    PrnClose();
                    // A job the user chose not to send is no failure of the device.
                    if (!sent && !cancelled) ShowInfoMsg(PrintFailedText());
                }
            }
        }
    } catch (const std::exception& e) {
        report(e, "SumBill_Print");
        // A pass that failed part-way still gives back the printer and the preview.
        if (passOpen) PrnClose();
        prv.reset();
    }
    // Reached after success, cancellation and failure alike, so no record set stays open on the
    // working file between prints.
    CloseRecordset(m_rsDetails);
    CloseRecordset(m_rsPresenter);
}

void SumBill_Close()
{
    CloseRecordset(m_rsDetails);
    CloseRecordset(m_rsPresenter);
    CloseRecordset(m_oSumBillConn);
    m_bReady = false;
    // The file is deleted only after its record sets and connection are closed. The path stays
    // set, so a second call just finds no file.
    if (!m_sTempPath.isEmpty() && QFileInfo::exists(m_sTempPath)) QFile::remove(m_sTempPath);
}

} // namespace taxinvoice
