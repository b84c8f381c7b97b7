// The tax-invoice window's document and its list: clearing and loading an
// invoice, the issued list with its duplicate runs and e-issue marks (and
// the service's acceptance read back), a new invoice, the query, and the
// delete of an invoice or of its e-issue marks.
#include "taxinvoice/FrmSlip_tax.h"

#include "controls/FormHelpers.h"
#include "controls/ZRDate.h"
#include "controls/ZRTerm.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/MsgBox.h"
#include "core/ui/modComboBox.h"
#include "documents/DocumentForm.h"
#include "documents/DocumentUnits.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "taxinvoice/FrmSlip_tax_Common.h"
#include "taxinvoice/TaxStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>
#include <vector>

namespace taxinvoice {

using namespace documents;
using namespace taxwindow;

void FrmSlip_tax::ClearForm(bool bKeepBuyer)
{
    // The invoice the window leaves: its list row takes the revision this
    // window's own changes gave it (a write from the list is then not
    // refused for them).
    if (!m_doc.isNew()) {
        Spread& ls = list();
        for (int r = 1; r <= ls.maxRows(); ++r)
            if (ls.rowItemData(r) == m_doc.identity()) ls.setRowItemData(r, m_doc.revision(), 1);
    }
    cboBPlace[0]->setEnabled(true);
    m_sTaxCode.clear();
    m_doc.clear();
    m_firstLineSave.clear();
    for (ZRText* box : htInputNo) box->setText(QString());
    if (!bKeepBuyer) {
        for (QLabel* l : lblDispTo) l->clear();
        fbCust->setText(QString());
        fbCust->setCode(QString());
    }
    hdField0->ToDay();
    lblDispTot[0]->setText(QStringLiteral("0"));
    txtInput0->setPlainText(QString());
    Spread& sp = detail();
    sp.setTextBlock(cSeq, 1, cVat, kLines, QString());
    sp.setActiveCell(cDate, 1);
    for (QPushButton* b : btnRowDel) b->setEnabled(false);
}

void FrmSlip_tax::ShowListTotal() { addListTotalRow(); }

void FrmSlip_tax::fillListRows(const QString& sql, int& row)
{
    Spread& ls = list();
    RecordsetPtr rs;
    if (GetRecordset(rs, sql) <= 0 || !rs) return;
    const Recordset& r = *rs;
    // The fields by position (error 3265 when one is missing); each value is
    // read once, the cells sharing the record set's texts, the numbers read
    // as the numbers it keeps.
    auto field = [&r](const QString& name) { return r.Fields(name).index(); };
    const int fDate = field(QStringLiteral("issuedate")), fSerial = field(QStringLiteral("taxsn")), fCust = field(QStringLiteral("compname")),
              fType = field(QStringLiteral("taxtype")), fTotal = field(QStringLiteral("sumamt")), fCode = field(QStringLiteral("code")),
              fIdent = field(QStringLiteral("ident")), fRev = field(QStringLiteral("rev")), fETax = field(QStringLiteral("etax")),
              fAdmission = field(QStringLiteral("admission"));
    const int records = r.RecordCount();
    ls.setMaxRows(ls.maxRows() + records);
    for (int k = 0; k < records; ++k) {
        ++row;
        ls.setText(lDate, row, r, k, fDate);
        ls.setText(lSerial, row, r, k, fSerial);
        ls.setText(lCust, row, r, k, fCust);
        ls.setText(lType, row, r.wholeNumber(k, fType) == 0 ? QStringLiteral("면세") : QStringLiteral("과세"));
        ls.setText(lTotal, row, r, k, fTotal);
        ls.setText(lCode, row, r, k, fCode);
        ls.setRowItemData(row, r.wholeNumber(k, fIdent));
        ls.setRowItemData(row, r.wholeNumber(k, fRev), 1);
        SetETaxMark(row, int(r.wholeNumber(k, fETax)), int(r.wholeNumber(k, fAdmission)));
    }
    CloseRecordset(rs);
}

void FrmSlip_tax::Refresh_Sheet(const QString& sCode) { refreshList(sCode, false); }

void FrmSlip_tax::refreshList(const QString& sCode, bool bIgnoreFilters)
{
    SyncETaxAdmission();
    WaitCursor wait;
    Spread& ls = list();
    ls.setReDraw(false);
    ls.setMaxRows(0);
    ListFilter f;
    f.code = sCode;
    f.from = htDate->Text1();
    f.to = htDate->Text2();
    f.ccode = fbCust2->code();
    f.ocode = cboBPlace[1]->currentIndex() > 0 ? CmbGetData(cboBPlace[1], 0) : 0;
    f.part = m_nSide;
    f.taxType = cboTaxType->currentIndex() > 0 ? cboTaxType->currentIndex() - 1 : -1;
    int row = 0;
    if (bIgnoreFilters) {
        fillListRows(ListSql(f, false), row);
    } else if (!chkRepetition->isChecked()) {
        fillListRows(ListSql(f, chkETax->isChecked()), row);
    } else {
        RecordsetPtr rs;
        std::vector<std::pair<QString, QString>> scanned;
        if (GetRecordset(rs, DuplicateScanSql(f)) > 0 && rs)
            for (; !rs->isEOF(); rs->MoveNext())
                scanned.emplace_back((*rs)[QStringLiteral("compname")], (*rs)[QStringLiteral("sumamt")]);
        CloseRecordset(rs);
        for (const auto& [name, total] : DuplicateRuns(scanned)) {
            fillListRows(ListSql(f, false, &name, &total), row);
            if (row == 0) break;
        }
    }
    ShowListTotal();
    ls.setActiveCell(lDate, ls.maxRows());
    ls.setReDraw(true);
}

void FrmSlip_tax::SetETaxMark(int nRow, int nETax, int nAdmission)
{
    Spread& ls = list();
    ls.setText(lMark, nRow, ETaxMarkText(nETax));
    ls.setBackColor(lMark, nRow, AdmissionColour(nAdmission));
}

void FrmSlip_tax::SyncETaxAdmission()
{
    if (!g_bUseETax || !g_oETaxDB) return;
    const QString from = htDate->Text1(), to = htDate->Text2();
    RecordsetPtr svc;
    const long n = g_oETaxDB->GetRecordset_ETAX(
        svc, QStringLiteral("SELECT idx, admission FROM bill_publish WHERE CONCAT(year, '-', month, '-', day) BETWEEN '")
                 + g_oETaxDB->CnvSQLData_ETAX(from) + QStringLiteral("' AND '") + g_oETaxDB->CnvSQLData_ETAX(to)
                 + QStringLiteral("' AND from_companynum = '") + g_oETaxDB->CnvSQLData_ETAX(lblDispFr[0]->text())
                 + QStringLiteral("' ORDER BY idx"));
    if (n <= 0 || !svc) return;
    QHash<QString, QString> accepted;
    for (svc->MoveFirst(); !svc->isEOF(); svc->MoveNext()) {
        const QString idx = (*svc)[QStringLiteral("idx")];
        if (!accepted.contains(idx)) accepted.insert(idx, (*svc)[QStringLiteral("admission")]);
    }
    CloseRecordset(svc);
    RecordsetPtr rs;
    GetRecordset(rs, QStringLiteral("SELECT code, ident, etax FROM taxlist_m WHERE issuedate BETWEEN '") + CnvSQLData(from)
                         + QStringLiteral("' AND '") + CnvSQLData(to)
                         + QStringLiteral("' AND admission <> 2 AND etax <> 0 ORDER BY etax"));
    if (!rs) return;
    for (; !rs->isEOF(); rs->MoveNext()) {
        const QString etax = QString::number(long(LeadingNumber((*rs)[QStringLiteral("etax")])));
        if (LeadingNumber(accepted.value(etax)) != 2) continue;
        // The acceptance copied is another revision of the invoice read here
        // (its identity: never one made later under its code), while it
        // still carries the issue whose acceptance it is; the one this window
        // shows goes on with it while the window had it as stored.
        const QString code = (*rs)[QStringLiteral("code")];
        const qint64 ident = (*rs)[QStringLiteral("ident")].toLongLong();
        WriteHeaderRow(TaxInvoiceTables(), LoadedDocument{code, ident, -1}, QStringLiteral("admission = 2"), IfChanged::Write,
                       &document(), QStringLiteral(" AND admission <> 2 AND etax = ") + etax, QStringLiteral("admission = 2"));
    }
    CloseRecordset(rs);
}

bool FrmSlip_tax::LoadTax(const QString& code) { return loadTax(code, nullptr, nullptr); }

bool FrmSlip_tax::loadTax(const QString& code, TaxHeader* read, std::vector<TaxLine>* readLines)
{
    const QString sCode = code;   // a copy: the caller may pass the window's own code
    if (!clearForLoad(sCode)) return true;
    // The revision first, then what it vouches for.
    TaxHeader h;
    const StoredDocument::Read rev = m_doc.load(sCode);
    const ReadResult found = rev == StoredDocument::Read::Failed  ? ReadResult::Failed
        : rev == StoredDocument::Read::Missing                    ? ReadResult::Missing
                                                                   : ReadTaxHeader(sCode, h);
    if (found != ReadResult::Found) {
        // A failed query has been told by the query layer.
        m_doc.clear();
        if (found == ReadResult::Missing)
            ShowInfoMsg(QStringLiteral("계산서 자료를 찾을 수 없습니다.(코드:") + sCode + QLatin1Char(')'));
        m_bLoading = false;
        return false;
    }
    const std::vector<TaxLine> lines = ReadTaxLines(h.code);
    if (ReadDB().err_no() != 0) {
        // Lines that could not be read show no invoice (the query layer told
        // why): its header alone would take new lines over the stored ones.
        m_doc.clear();
        m_bLoading = false;
        return false;
    }
    if (!totalsHeld(TotalsOutOfRange(lines))) return false;
    m_sTaxCode.clear();
    cboBPlace[0]->setEnabled(false);
    showStoredParties(h.ocode, h.ccode, h.issuedate);
    if (chkFreeTax->isChecked() != (h.taxtype == 0)) {
        chkFreeTax->setChecked(h.taxtype == 0);
        freeTaxClicked();
    }
    htInputNo[0]->setText(BookText(h.bookno));
    htInputNo[1]->setText(BookText(h.issueno));
    htInputNo[2]->setText(SerialText(h.taxsn));
    m_bNumbersOwed = false;   // the invoice's own
    txtInput0->setPlainText(h.bigo);
    const int recv = h.recved == 0 ? 0 : 1;
    if (!optRecv[recv]->isChecked()) {
        optRecv[recv]->setChecked(true);
        recvClicked(recv);
    }
    m_sTaxCode = h.code;
    Spread& sp = detail();
    sp.setReDraw(false);
    int last = 1;
    for (const TaxLine& l : lines) {
        if (l.seq < 1 || l.seq > kLines) continue;
        sp.setText(cSeq, l.seq, QString::number(l.seq));
        sp.setText(cDate, l.seq, l.dealdate);
        ShowLineInGrid(sp, m_lines, l);
        btnRowDel[l.seq - 1]->setEnabled(true);
        last = l.seq;
    }
    sp.setReDraw(true);
    sp.setActiveCell(cItem, last);
    m_bLoading = false;
    if (read) *read = h;
    if (readLines) *readLines = lines;
    return true;
}

bool FrmSlip_tax::readShownInvoice(TaxHeader& h, std::vector<TaxLine>& lines, const QString& failText)
{
    const ChangeResult r = m_doc.readAsLoaded([&] {
        if (ReadTaxHeader(m_doc.code(), h) != ReadResult::Found) return false;
        lines = ReadTaxLines(m_doc.code());
        return ReadDB().err_no() == 0;
    });
    return takeChange(r, failText);
}

bool FrmSlip_tax::loadListedDocument(const QString& code) { return LoadTax(code); }

qint64 FrmSlip_tax::listedIdent(int row) const { return spMast->spread().rowItemData(row); }

LoadedDocument FrmSlip_tax::listedDocument(int row) const
{
    const Spread& ls = spMast->spread();
    return {ls.text(lCode, row), ls.rowItemData(row), long(ls.rowItemData(row, 1))};
}

void FrmSlip_tax::deleteListedDocument() { DeleteInvoice(); }

void FrmSlip_tax::refreshDocumentList() { Refresh_Sheet(QString()); }

void FrmSlip_tax::newDocument() { NewInvoice(1); }

void FrmSlip_tax::NewInvoice(int index) { NewTaxNumber(QString(), index); }

void FrmSlip_tax::Query()
{
    // A list that cannot be read for a lost connection starts no new invoice.
    if (!ReadUnlessLost(QStringLiteral("저장된 자료를 읽지 못해 목록을 조회하지 못했습니다."), [this] {
            Refresh_Sheet(QString());
            return ReadDB().err_no() == 0;
        }))
        return;
    NewInvoice(1);
}

void FrmSlip_tax::DeleteInvoice()
{
    const QString code = listedCode();
    if (code.isEmpty()) {
        ShowInfoMsg(QStringLiteral("삭제할 계산서를 우측목록에서 먼저 선택하세요."));
        return;
    }
    const QString mark = GetCellText(list(), lMark, -2);
    const QString failed = QStringLiteral("삭제도중 오류가 발생하였습니다.");
    try {
        QString etax;
        if (mark == QStringLiteral("메일발행")) {
            const std::optional<UnitResult> unread = RunReads(ReadDB(), [&] {
                etax = TaxETaxValue(code);
                return true;
            });
            if (unread && unread->connectionLost) {
                ShowInfoMsg(DeleteNotDoneText(*unread, failed, kDeleteWork));
                return;
            }
            const QString sent = g_oETaxDB
                ? g_oETaxDB->GetSQLResult_ETAX(QStringLiteral("SELECT ismailsend FROM bill_publish WHERE idx = ")
                                               + QString::number(long(LeadingNumber(etax))))
                : QString();
            const QString question = LeadingNumber(sent) == 1
                ? QStringLiteral("이미 상대방 메일로 전송된 자료입니다.\r\n그래도, 삭제하시겠습니까?")
                : QStringLiteral("아직 상대방 메일로 전송되지 않았습니다.\r\n계산서 삭제시 메일전송도 취소됩니다.\r\n"
                                 "그래도, 계산서를 삭제하시겠습니까?");
            if (AskYesNo(question, QString(), true) != msg::vbYes) return;
        } else if (mark == QStringLiteral("전자발행")) {
            if (AskYesNo(QStringLiteral("선택된 계산서 발행 자료를 삭제 하시겠습니까?\r\n\r\n(국세청에 전자신고된 계산서를 삭제하면 "
                                        "트러스빌\r\n 홈페이지에서 자료를 별도로 발급취소 하셔야 합니다.)\r\n\r\n"),
                         QString(), true)
                != msg::vbYes)
                return;
        } else if (AskYesNo(QStringLiteral("현재 화면의 계산서를 삭제하시겠습니까?"), QStringLiteral("계산서 삭제")) != msg::vbYes) {
            spMast->setFocus();
            return;
        }
        // The invoice as this window loaded it (another user's change since
        // is refused), its lines and its statements' links go together or
        // not at all.
        if (code != m_doc.code() && !LoadTax(code)) return;
        const ChangeResult r = m_doc.deleteDocument([&] { return UnlinkStatements(code); });
        if (r.outcome == Change::Failed) {
            ShowInfoMsg(DeleteNotDoneText(r.unit, failed, kDeleteWork));
            return;
        }
        if (!takeChange(r, QString())) return;
        if (mark == QStringLiteral("메일발행")) {
            // A lost answer is settled by whether the issued row is gone.
            const QString row = QStringLiteral("idx = ") + QString::number(long(LeadingNumber(etax)));
            UnitResult removed;
            if (g_oETaxDB)
                removed = g_oETaxDB->WriteSettled_ETAX(QStringLiteral("DELETE FROM bill_publish WHERE ") + row,
                                                       QStringLiteral("bill_publish"), row, true);
            if (!removed.committed())
                TellWriteNotDone(removed, QStringLiteral("전자계산서 삭제를 실패하였습니다."), QStringLiteral("전자계산서 삭제"));
        } else if (mark == QStringLiteral("전자발행")) {
            if (AskYesNo(QStringLiteral("PC에 저장된 계산서 자료가 삭제되었습니다.\r\n\r\n국세청신고 자료는 발급취소 되지 않았으므로 발급 "
                                        "취소시\r\n트러스빌 홈페이지에서 자료를 별도로 발급취소 하셔야 합니다.\r\n\r\n(트러스빌에서 "
                                        "발급취소 하지 않으면 PC전산상과\r\n실제 국세청신고 내용에 차이가 발생합니다.)\r\n\r\n"
                                        "지금 트러스빌로 이동하시겠습니까?"))
                == msg::vbYes)
                OpenTrusBillSite();
        }
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("btnRecDel_Click"), UnitKind::Form, kUnit);
        return;
    }
    showListedAfterDelete();
}

void FrmSlip_tax::RemoveETaxMarks()
{
    // The Part's notice is a question here: removing the marks cannot be undone.
    if (AskYesNo(QStringLiteral("[전자발행삭제]는 타리계산서 상의 전자발행내역만 삭제하는 기능힙니다.\r\n\r\n"
                                "※ 실제 전자세금계산서 발행취소는 트러스빌 홈페이지에서 해 주셔야 합니다.\r\n\r\n"
                                "선택된 계산서의 전자발행 표시를 삭제하시겠습니까?"))
        != msg::vbYes)
        return;
    // Each invoice as the list showed it; the one shown as the window loaded
    // it. One changed or gone meanwhile keeps what it holds, and the user
    // is told; the list shows them as stored again.
    Spread& ls = list();
    bool overtaken = false;
    for (int r = 1; r <= ls.maxRows(); ++r) {
        if (!ls.isRowSelected(r)) continue;
        const QString code = GetCellText(ls, lCode, r);
        if (!code.isEmpty() && ClearETaxMark(listedDocument(r), &document()) == RowWrite::Gone) overtaken = true;
    }
    if (overtaken) ShowChangedByOtherUser();
    Query();
}

} // namespace taxinvoice
