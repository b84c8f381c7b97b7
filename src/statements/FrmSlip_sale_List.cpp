// The statement window's document and its list: clearing and loading a
// statement, the statement list of a period, a new statement, the query and
// the delete of a statement.
#include "statements/FrmSlip_sale.h"

#include "controls/FormHelpers.h"
#include "controls/ZRDate.h"
#include "controls/ZRTerm.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/MsgBox.h"
#include "core/ui/modComboBox.h"
#include "documents/DocumentForm.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "statements/FrmSlip_sale_Common.h"
#include "statements/SaleStore.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
namespace statements {

using namespace documents;
using namespace salewindow;

namespace {
// The work of a statement's delete in the unknown-outcome notice.
const QString kDeleteSlipWork = QStringLiteral("명세표 삭제");
} // namespace

void FrmSlip_sale::ClearForm(bool bKeepCust)
{
    m_sSlipCode.clear();
    m_doc.clear();
    m_storedBalance.reset();
    m_firstLineSave.clear();
    lblSN->clear();
    lblDispTax->setText(QStringLiteral("(계산서 미발행분)"));
    SetTextColour(lblDispTax, Qt::black);
    lblDispTax->setProperty("tag", QString());
    if (!bKeepCust) {
        for (QLabel* l : lblDispTo) l->clear();
        fbCust->setText(QString());
        fbCust->setCode(QString());
    }
    hdField0->ToDay();
    lblBigo->clear();
    htbaln[0]->setText(QStringLiteral("0"));
    htbaln[1]->setText(QStringLiteral("0"));
    Spread& sp = detail();
    const bool redraw = sp.reDraw();
    sp.setReDraw(false);
    sp.setMaxRows(kMinDetailRows);
    ClearSheet(sp);
    sp.setLock(-1, -1, true);
    AddNewEntryRow();
    sp.setReDraw(redraw);
    sp.setActiveCell(cItem, 1);
    lblListCnt->setText(QStringLiteral("000"));
    m_bGridCleared = false;
}

void FrmSlip_sale::showLineCount(int lines)
{
    lblListCnt->setText(QStringLiteral("%1").arg(lines, 3, 10, QLatin1Char('0')));
    // A statement being loaded shows the count its list row already has.
    if (!m_bLoading && !m_sSlipCode.isEmpty() && lines > 0) setListCell(lCount, QString::number(lines));
}

bool FrmSlip_sale::LoadSale(const QString& code)
{
    // A copy: the caller may pass the window's own code, which clearing empties.
    const QString sCode = code;
    if (!clearForLoad(sCode)) return true;
    // The revision first, then what it vouches for.
    SaleHeader h;
    const StoredDocument::Read rev = m_doc.load(sCode);
    if (rev != StoredDocument::Read::Found || !ReadSaleHeader(sCode, h)) {
        m_doc.clear();
        // A failed query has been told by the query layer.
        if (rev == StoredDocument::Read::Missing || (rev == StoredDocument::Read::Found && ReadDB().err_no() == 0))
            ShowInfoMsg(QStringLiteral("명세표 자료를 찾을 수 없습니다.(코드:") + sCode + QLatin1Char(')'));
        m_bLoading = false;
        return false;
    }
    const std::vector<SaleLine> lines = ReadSaleLines(h.code);
    if (ReadDB().err_no() != 0) {
        // Lines that could not be read show no statement (the query layer
        // told why): its header alone would take new lines over the stored ones.
        m_doc.clear();
        m_bLoading = false;
        return false;
    }
    if (!totalsHeld(TotalsOutOfRange(lines))) return false;
    m_sSlipCode.clear();
    const long serial = long(LeadingNumber(h.code.right(6)));
    lblSN->setText(QStringLiteral("%1-%2").arg(serial / 10000, 2, 10, QLatin1Char('0')).arg(serial % 10000, 4, 10, QLatin1Char('0')));
    if (!h.taxlistno.isEmpty()) {
        lblDispTax->setText(QStringLiteral("(계산서 발행분)"));
        SetTextColour(lblDispTax, Qt::red);
        lblDispTax->setProperty("tag", h.taxlistno);
    }
    showStoredParties(h.ocode, h.ccode, h.dealdate);
    lblBigo->setText(h.bigo);
    htbaln[0]->setText(h.prebaln.toString());
    htbaln[1]->setText(h.curbaln.toString());
    m_sSlipCode = h.code;

    Spread& sp = detail();
    sp.setReDraw(false);
    int most = 0;
    for (const SaleLine& l : lines) most = std::max(most, l.seq);
    if (most > kMinDetailRows) sp.setMaxRows(most);
    for (const SaleLine& l : lines) {
        if (l.seq < 1) continue;
        ShowLineInGrid(sp, m_lines, l);
        sp.setText(cKey, l.seq, h.code);
        UnlockDetailRow(l.seq);
    }
    sp.setReDraw(true);
    AddNewEntryRow();
    sp.setActiveCell(cItem, newEntryRow());
    m_bLoading = false;
    return true;
}

void FrmSlip_sale::AddListTotalRow() { addListTotalRow(); }

void FrmSlip_sale::Refresh_Sheet(bool)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Spread& ls = list();
    ls.setReDraw(false);
    ls.setMaxRows(0);
    const long ocode = cboBPlace[1]->currentIndex() > 0 ? CmbGetData(cboBPlace[1], 0) : 0;
    RecordsetPtr rs;
    GetRecordset(rs, SaleListSql(htDate->Text1(), htDate->Text2(), fbCust2->code(), ocode));
    if (rs) {
        const int n = rs->RecordCount();
        ls.setMaxRows(n);
        if (n > 0) {
            // The record set's texts go into the cells without copies of their own.
            const int fields[] = {rs->Fields(QStringLiteral("dealdate")).index(), rs->Fields(QStringLiteral("compname")).index(),
                                  rs->Fields(QStringLiteral("cnt")).index(), rs->Fields(QStringLiteral("sumamt")).index(),
                                  rs->Fields(QStringLiteral("code")).index()};
            const int cols[] = {lDate, lCust, lCount, lTotal, lCode};
            for (int k = 0; k < 5; ++k) ls.setColumn(cols[k], 1, *rs, fields[k]);
        }
    }
    AddListTotalRow();
    ls.setActiveCell(lDate, ls.maxRows());
    CloseRecordset(rs);
    ls.setReDraw(true);
    QApplication::restoreOverrideCursor();
}

bool FrmSlip_sale::loadListedDocument(const QString& code) { return LoadSale(code); }

void FrmSlip_sale::deleteListedDocument() { DeleteSlip(); }

void FrmSlip_sale::refreshDocumentList() { Refresh_Sheet(); }

void FrmSlip_sale::newDocument() { NewSlip(); }

void FrmSlip_sale::NewSlip()
{
    Spread& ls = list();
    ls.setActiveCell(lDate, ls.maxRows());
    ClearForm(false);
    if (isVisibleNow() && fbCust->isVisible()) fbCust->txtName()->setFocus(Qt::OtherFocusReason);
}

void FrmSlip_sale::Query()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Refresh_Sheet();
    NewSlip();
    if (isVisibleNow()) spMast->setFocus();
    QApplication::restoreOverrideCursor();
}

void FrmSlip_sale::DeleteSlip()
{
    const QString code = listedCode();
    if (code.isEmpty()) {
        ShowInfoMsg(QStringLiteral("삭제할 명세표를 우측목록에서 먼저 선택하세요."));
        return;
    }
    if (AskYesNo(QStringLiteral("현재 화면의 명세표를 삭제하시겠습니까?"), QStringLiteral("명세표 삭제")) != msg::vbYes) {
        spMast->setFocus();
        return;
    }
    // The statement as this window loaded it: another user's change since is refused.
    if (code != m_doc.code() && !LoadSale(code)) return;
    const ChangeResult r = m_doc.deleteDocument();
    if (r.outcome == Change::Failed) {
        if (r.unit.connectionLost) ShowWarnMsg(DeleteNotDoneText(r.unit, QStringLiteral("삭제도중 오류가 발생하였습니다."), kDeleteSlipWork));
        else ShowInfoMsg(QStringLiteral("삭제도중 오류가 발생하였습니다."));
        return;
    }
    if (!takeChange(r, QString())) return;
    showListedAfterDelete();
}

} // namespace statements
