// The statement window's line grid: the amounts and VAT of its lines, their
// saves (the first with the statement's header), the new-entry row, the
// cursor's moves and keys, the totals, the VAT re-computation and the line
// delete.
#include "statements/FrmSlip_sale.h"

#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/AmountLimit.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/mdlCommonVL.h"
#include "core/ui/MsgBox.h"
#include "core/ui/VbKeys.h"
#include "core/ui/modComboBox.h"
#include "documents/DocumentForm.h"
#include "documents/DocumentParts.h"
#include "documents/DocumentUnits.h"
#include "documents/LineAmounts.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "statements/FrmSlip_sale_Common.h"
#include "statements/SaleStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
namespace statements {

using namespace documents;
using namespace salewindow;

namespace {
// The work of a line delete in the unknown-outcome notice.
const QString kDeleteWork = QStringLiteral("명세표 줄 삭제");
} // namespace

void FrmSlip_sale::OptVat_Click(int index)
{
    m_nVatOption = index;
    if (!isVisibleNow()) return;
    cfg::Save(u(cfg::kSaleVatDefault), QString::number(index));
    if (m_sSlipCode.isEmpty()) return;
    Spread& sp = detail();
    const int answer = askRecalcVat();
    try {
        if (answer == msg::vbYes) {
            recomputeRows(1, newEntryRow(), index);
        } else if (answer == msg::vbNo) {
            const int r = sp.activeRow();
            if (CellNumber(sp, cKey, r).isZero()) {
                // The statement keeps the line highlighted while it tells why.
                sp.setOperationMode(spread::OpModeRow);
                ShowInfoMsg(RecalcVatUnsavedLineText());
                sp.setOperationMode(spread::OpModeNormal);
                spDetl->setFocus();
                return;
            }
            recomputeRows(r, r, index);
        }
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("OptVat_Click"), UnitKind::Form, kUnit);
    }
    flushBalance();
    spDetl->setFocus();
}

void FrmSlip_sale::recomputeRows(int first, int last, int mode)
{
    // An unknown VAT rule keeps the VAT the line had.
    RecomputeLineVat(detail(), m_lines.amounts(), first, last, mode, true, [this](int row) { return SaveDetail(row); });
}

int FrmSlip_sale::newEntryRow() const { return spDetl->spread().dataRowCnt(); }

void FrmSlip_sale::SetTotalFormulas()
{
    // Row 1 of each hidden column sums its source column over every row (the
    // rest of the hidden columns is never written, so only row 1 is set).
    Spread& sp = detail();
    const QString rows = QString::number(sp.maxRows());
    for (auto [src, tgt] : {std::pair{int(cSupply), int(cSupplySum)}, {int(cVat), int(cVatSum)}, {int(cQty), int(cQtySum)}}) {
        const QString c = QString::number(src);
        sp.setFormula(tgt, 1, QStringLiteral("SUM(R1C") + c + QStringLiteral(":R") + rows + QLatin1Char('C') + c + QLatin1Char(')'));
    }
}

void FrmSlip_sale::UnlockDetailRow(int nRow) { detail().setLock(-1, nRow, false); }

void FrmSlip_sale::AddNewEntryRow()
{
    Spread& sp = detail();
    const int lines = sp.dataRowCnt();
    if (sp.maxRows() == lines) sp.setMaxRows(lines + 1);
    UnlockDetailRow(lines + 1);
    showLineCount(lines);
    sp.setText(cKey, lines + 1, QStringLiteral("0"));
    SetTotalFormulas();
}

bool FrmSlip_sale::CalcAmountTax(Decimal dOldQty, Decimal dOldPrice, Decimal& dSupply, Decimal& dTax, int nRow)
{
    const Spread& sp = detail();
    const Decimal q = CellNumber(sp, cQty, nRow);
    const Decimal p = CellNumber(sp, cPrice, nRow);
    if (q == dOldQty && p == dOldPrice) return false;
    const Decimal supply = CellNumber(sp, cSupply, nRow);
    const Decimal vat = CellNumber(sp, cVat, nRow);
    const int mode = supply.isZero() ? VatOption() : lineamt::SavedLineMode(supply, vat, dOldQty, dOldPrice);
    const lineamt::Split s = SplitLineAmount(lineamt::LineAmount(q, p), mode, vat);
    dSupply = s.supply;
    dTax = s.vat;
    return true;
}

int FrmSlip_sale::lastSavedRow() const { return newEntryRow() - 1; }

// A line's edit may have changed the totals: the balance is stored now.
void FrmSlip_sale::lineEditEnded() { flushBalance(); }

// A product's line starts at quantity 1.
QString FrmSlip_sale::pickedQuantity() const { return QStringLiteral("1"); }

bool FrmSlip_sale::SaveDetail(int row)
{
    return guardedLineSave([&] {
        Spread& sp = detail();
        const bool isNew = row == newEntryRow();
        const SaleLine line = LineOfGridRow<SaleLine>(sp, m_lines, row);
        if (!SaleLineFits(line)) return false;
        if (isNew && m_sSlipCode.isEmpty()) return saveFirstLine(row, line);
        // The line of the row as the window loaded the statement: its number
        // is the row, which the statement's revision vouches for.
        if (!saveLine(row, isNew, SaleLineValues(line))) return false;
        showStoredBalance();
        if (isNew) {
            sp.setText(cKey, row, QString::number(row));
            AddNewEntryRow();
        }
        return true;
    });
}

bool FrmSlip_sale::saveFirstLine(int row, const SaleLine& line)
{
    SaleHeader h;
    h.ocode = CmbGetData(cboBPlace[0], 0);
    h.ccode = fbCust->code();
    h.dealdate = hdField0->Text();
    h.bigo = lblBigo->text();
    const std::optional<Decimal> previous = AmountForField(htbaln[0]->Text(), QStringLiteral("전미수"));
    if (!previous) return false;
    const std::optional<Decimal> current = AmountForField(htbaln[1]->Text(), QStringLiteral("미수금"));
    if (!current) return false;
    h.prebaln = *previous;
    h.curbaln = *current;
    // The balance that follows the lines starts at the previous one plus this line.
    if (chkAutoUncollect->isChecked()) {
        DecimalSum balance;
        balance += h.prebaln;
        balance += line.amount;
        balance += line.tax;
        if (!balance.fitsDecimal() || !CheckAmountFits(QStringLiteral("미수금"), balance.value())) return false;
        h.curbaln = balance.value();
        m_storedBalance = h.curbaln;
    }
    return DocumentWindow::saveFirstLine(
        row, [&](bool* exhausted) { return InsertSaleHeader(SaleCodePrefix(h.dealdate, g_sUserCode), h, exhausted); },
        [&](const QString& code) { return InsertSaleLine(code, line) == RowWrite::Done; });
}

void FrmSlip_sale::showStoredDocument(const QString& code, int row)
{
    m_sSlipCode = code;
    lblSN->setText(code.right(6).left(2) + QLatin1Char('-') + code.right(4));
    // The new statement's row goes just above the list's total row.
    Spread& ls = list();
    const int at = InsertListRowAboveTotal(ls, lDate, lTotal);
    ls.setText(lDate, at, hdField0->Text());
    ls.setText(lCust, at, fbCust->Text());
    ls.setText(lCount, at, QStringLiteral("1"));
    ls.setText(lTotal, at, grandTotal().toString());
    ls.setText(lCode, at, code);
    detail().setText(cKey, row, QString::number(row));
    AddNewEntryRow();
}

void FrmSlip_sale::detailKeyDown(int& key, int shift)
{
    // F4 alone deletes the line (Ctrl+F4 is the window's close).
    if (key == vbkey::vbKeyF4 && shift == 0) {
        key = 0;
        DropCellEditBeforeLineDelete(spDetl);
        if (detail().activeRow() < 1) return;
        DeleteLine();
        if (!m_sSlipCode.isEmpty()) spDetl->setFocus();
    }
}

void FrmSlip_sale::detailLeaveCell(int col, int row, int newCol, int newRow, bool& cancel)
{
    Spread& sp = detail();
    const int entry = newEntryRow();
    if (newRow == row) {
        if (row != entry - 1 || !m_bEnterPressed) return;
        if (col == cItem) {
            cancel = true;
            sp.setActiveCell(cQty, row);
        } else if ((col == cQty || col == cPrice) && !CellNumber(sp, cSupply, row).isZero()) {
            cancel = true;
            sp.setActiveCell(cItem, row + 1);
        }
        return;
    }
    if (newRow == entry && newCol != cItem && sp.text(cItem, entry).isEmpty()) {
        cancel = true;
        sp.setActiveCell(cItem, entry);
    }
}

void FrmSlip_sale::detailAdvance(bool next)
{
    if (next) htbaln[0]->txtBox()->setFocus(Qt::TabFocusReason);
    else fbCust->txtName()->setFocus(Qt::BacktabFocusReason);
}

void FrmSlip_sale::detailGotFocus()
{
    if (!supplierChosen()) return;
    if (fbCust->code().isEmpty()) {
        fbCust->txtName()->setFocus(Qt::OtherFocusReason);
        ShowInfoMsg(QStringLiteral("공급받는자가 입력되지 않았습니다.\r\n\r\n상호입력후 엔터키를 눌러주세요."));
    }
}

void FrmSlip_sale::showTotals()
{
    const Spread& sp = detail();
    const Decimal supply = Decimal::fromText(sp.text(cSupplySum, 1));
    const Decimal vat = Decimal::fromText(sp.text(cVatSum, 1));
    const Decimal total = supply + vat;
    lblDispTot[0]->setText(m_sCurrencySign + FormatNum(supply, g_nDecAmount, true, true));
    lblDispTot[1]->setText(m_sCurrencySign + FormatNum(vat, g_nDecAmount, true, true));
    lblDispTot[2]->setText(m_sCurrencySign + FormatNum(total, g_nDecAmount, true, true));
    if (m_bLoading) return;
    if (!m_sSlipCode.isEmpty()) setListCell(lTotal, total.toString());
    // The balance is stored once the edit that changed the totals is done
    // (both total cells change for one line); a statement still being created
    // stores it right after its header.
    if (chkAutoUncollect->isChecked()) {
        m_bBalancePending = true;
        QTimer::singleShot(0, this, &FrmSlip_sale::flushBalance);
    }
}

void FrmSlip_sale::DeleteLine()
{
    if (m_sSlipCode.isEmpty()) return;
    Spread& sp = detail();
    const int r = sp.activeRow();
    if (CellNumber(sp, cKey, r).isZero()) {
        ShowInfoMsg(QStringLiteral("삭제할 줄을 먼저 선택하세요."));
        spDetl->setFocus();
        return;
    }
    const int answer = askOverActiveRow([] { return AskYesNo(QStringLiteral("정말로 선택된 거래내역을 삭제하시겠습니까")); });
    spDetl->setFocus();
    if (answer != msg::vbYes) return;
    try {
        // The delete and the renumbering are one unit; after a failure the
        // grid shows what the database holds. The window's saved lines are
        // the rows above the new-entry row.
        const bool lastLine = newEntryRow() - 1 <= 1;
        if (!deleteShownLine(r, lastLine, kDeleteWork)) return;
        if (!lastLine) {
            SpreadDelRow(sp, r, true, false);
            const int last = newEntryRow();
            for (int i = r; i < last; ++i)
                if (!sp.text(cKey, i).isEmpty()) sp.setText(cKey, i, QString::number(i));
            sp.setText(cKey, last, QStringLiteral("0"));
            showLineCount(last - 1);
            SetTotalFormulas();
            showStoredBalance();
        } else {
            removeListRow();
            NewSlip();
        }
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("btnRowDel_Click"), UnitKind::Form, kUnit);
    }
}

} // namespace statements
