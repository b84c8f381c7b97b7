// The item grid of the tax-invoice window: its four lines' amounts and VAT,
// their saves (the first with the invoice's header), the cursor's moves and
// keys, the totals in the form's digit boxes, the VAT re-computation and the
// line delete.
#include "taxinvoice/FrmSlip_tax.h"

#include "controls/DateBox.h"
#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/modMain_SQL.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/LeadingNumber.h"
#include "core/text/modDate2.h"
#include "core/text/mdlCommonVL.h"
#include "core/ui/MsgBox.h"
#include "core/ui/VbKeys.h"
#include "core/ui/modComboBox.h"
#include "documents/DocumentForm.h"
#include "documents/DocumentParts.h"
#include "documents/DocumentUnits.h"
#include "documents/LineAmounts.h"
#include "grid/SpreadView.h"
#include "taxinvoice/FrmSlip_tax_Common.h"
#include "taxinvoice/TaxStore.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace taxinvoice {

using namespace documents;
using namespace taxwindow;

namespace {
// The won sign before the grand total, as the statement window and every
// paper have it: the one CP949 holds.
const QString kWon = QString(QChar(0xFFE6));
} // namespace

// Takes the grid's own count of rows with data and does not look at line numbers, so a row typed
// but not yet stored can count as well.
int FrmSlip_tax::lastDataRow() const { return spDetl->spread().dataRowCnt(); }

// Puts the sums of supply and VAT into row 1 of the two hidden columns, from where showTotals
// reads them.
void FrmSlip_tax::SetTotalFormulas()
{
    Spread& sp = detail();
    const QString rows = QString::number(kLines);
    for (auto [src, tgt] : {std::pair{int(cSupply), int(cSupplySum)}, {int(cVat), int(cVatSum)}}) {
        const QString c = QString::number(src);
        // Written in row and column numbers: for supply in column 7 and four lines the text is
        // SUM(R1C7:R4C7).
        sp.setFormula(tgt, 1, QStringLiteral("SUM(R1C") + c + QStringLiteral(":R") + rows + QLatin1Char('C') + c + QLatin1Char(')'));
    }
}

// Drops what was typed in rows that have no line number and so were never stored. The block ends
// at cVat, which leaves the sum formulas in row 1 untouched.
void FrmSlip_tax::ClearEmptyDetailRows()
{
    Spread& sp = detail();
    for (int r = 1; r <= sp.maxRows(); ++r)
        if (sp.text(cSeq, r).isEmpty()) sp.setTextBlock(cSeq, r, cVat, r, QString());
}

// Works out a row's supply and VAT after its quantity or price changed, given the values before.
// Returns false, with dSupply and dTax untouched, when there is nothing to compute, so the caller
// must not use them then.
bool FrmSlip_tax::CalcAmountTax(Decimal dOldQty, Decimal dOldPrice, Decimal& dSupply, Decimal& dTax, int nRow)
{
    const Spread& sp = detail();
    const Decimal q = CellNumber(sp, cQty, nRow), p = CellNumber(sp, cPrice, nRow);
    if (q == dOldQty && p == dOldPrice) return false;
    const bool product = !q.isZero() && !p.isZero();
    // Going from 2 x 1,000 to 0 x 1,000 makes product false and oldProduct true. The row is then
    // still computed, with the supply already in the cell as its amount.
    const bool oldProduct = !dOldQty.isZero() && !dOldPrice.isZero();
    // A supply typed without quantity and price stays as typed.
    if (!product && !oldProduct) return false;
    const Decimal a = CellNumber(sp, cSupply, nRow), t = CellNumber(sp, cVat, nRow);
    int mode;
    // A row that already has a supply keeps its own VAT mode, worked out from its amounts and the
    // old quantity and price. The window's options decide only for rows without a supply or
    // without a product.
    if (!a.isZero() && product) mode = lineamt::SavedLineMode(a, t, dOldQty, dOldPrice);
    else mode = chkFreeTax->isChecked() ? lineamt::voExempt : (OptVat[0]->isChecked() ? lineamt::voIncluded : lineamt::voSeparate);
    const Decimal amount = product ? lineamt::LineAmount(q, p) : a;
    const lineamt::Split s = SplitLineAmount(amount, mode, t);
    dSupply = s.supply;
    dTax = s.vat;
    return true;
}

int FrmSlip_tax::lastSavedRow() const { return lastDataRow(); }

// Handles an edited date or supply; edits of other columns pass through without effect.
void FrmSlip_tax::otherCellEdited(int col, int row)
{
    Spread& sp = detail();
    if (col == cDate) {
        QString d = sp.text(cDate, row);
        if (d.isEmpty()) return;
        if (MyFormatDate(d)) {
            // Keeps the month and day of the formatted date: 2024-03-15 becomes 03-15, since five
            // characters are taken from position 5.
            sp.setText(cDate, row, d.mid(5, 5));
        } else {
            sp.setText(cDate, row, m_sEditText);
            spDetl->setFocus();
        }
    } else if (col == cSupply) {
        // A supply typed beside quantity and price stays as typed.
        if (!CellNumber(sp, cQty, row).isZero() && !CellNumber(sp, cPrice, row).isZero()) return;
        // The question comes up only when a VAT is already there to be overwritten; with a VAT of
        // zero the split is made without asking.
        if (!CellNumber(sp, cVat, row).isZero()
            && AskYesNo(QStringLiteral("부가세를 자동으로 계산할까요?"), QString(), true) != msg::vbYes)
            return;
        // At this point the row's quantity or price is zero. CalcAmountTax needs an old pair
        // without a zero, such as 1 and 1, to get past its early returns and split the typed
        // supply.
        writeLineSplit(Decimal::fromInt(1), Decimal::fromInt(1), row);
    }
}

// A product's line starts at the base quantity of the options.
QString FrmSlip_tax::pickedQuantity() const { return Decimal::fromDouble(g_nBaseQty).toString(); }

// Purchases take the buying price of the login office.
Decimal FrmSlip_tax::pickedPrice(const PickedProduct& p) const
{
    Decimal sale;
    // For purchases the function's result is the price wanted; the sale price it also hands back
    // is not used.
    return m_nSide == kPurchase ? GetProdPrice(p.code, 0, sale) : p.salePrice;
}

// Stores one grid row. An empty cSeq means the row is new, and a new row without an invoice code
// also creates the header; other rows are inserted or updated under the existing invoice.
bool FrmSlip_tax::SaveDetail(int row)
{
    return guardedLineSave([&] {
        Spread& sp = detail();
        TaxLine line = LineOfGridRow<TaxLine>(sp, m_lines, row);
        line.dealdate = sp.text(cDate, row);
        const bool stored = !sp.text(cSeq, row).isEmpty();
        if (!TaxLineFits(line)) return false;
        if (!stored && m_sTaxCode.isEmpty()) return saveFirstLine(row, line);
        // The line of the row as the window loaded the invoice: its number is
        // the row, which the invoice's revision vouches for.
        if (!saveLine(row, !stored, TaxLineValues(line))) return false;
        // The number is written only after the save has succeeded, because a filled cSeq makes the
        // next save an update and allows the line to be deleted.
        if (!stored) {
            sp.setText(cSeq, row, QString::number(row));
            if (row >= 1 && row <= kLines) btnRowDel[row - 1]->setEnabled(true);
        }
        return true;
    });
}

// Gathers the header from the window's controls and hands the base class two steps: insert the
// header, then insert the line under the code obtained. Returns false before any insert if the
// number boxes cannot be read.
bool FrmSlip_tax::saveFirstLine(int row, const TaxLine& line)
{
    const std::optional<BoxNumbers> numbers = NumbersOfBoxes(htInputNo[0]->Text(), htInputNo[1]->Text(), htInputNo[2]->Text());
    if (!numbers) return false;
    TaxHeader h;
    h.taxsn = numbers->serial;
    h.bookno = numbers->book;
    h.issueno = numbers->number;
    h.ocode = CmbGetData(cboBPlace[0], 0);
    h.part = m_nSide;
    h.immd = 1;
    h.taxtype = chkFreeTax->isChecked() ? 0 : 1;
    h.ccode = fbCust->code();
    h.issuedate = hdField0->Text();
    // Read back from the label that showTotals fills, so the totals must be up to date before the
    // first line is saved.
    h.blank = long(LeadingNumber(lblDispTot[0]->text()));
    h.bigo = txtInput0->toPlainText();
    h.recved = optRecv[0]->isChecked() ? 0 : 1;
    return DocumentWindow::saveFirstLine(
        row, [&](bool* exhausted) { return InsertTaxHeader(DocumentCodePrefix(h.issuedate, g_sUserCode), h, exhausted); },
        [&](const QString& code) { return InsertTaxLine(code, line); });
}

// Brings the window into line with an invoice just stored. Setting m_sTaxCode makes later rows
// join this invoice instead of creating another header; the list gets its row without a new query.
void FrmSlip_tax::showStoredDocument(const QString& code, int row)
{
    m_sTaxCode = code;
    Spread& ls = list();
    const int at = InsertListRowAboveTotal(ls, lDate, lTotal);
    ls.setText(lDate, at, hdField0->Text());
    ls.setText(lSerial, at, QString::number(BoxNumber(htInputNo[2]->Text())));
    ls.setText(lCust, at, fbCust->Text());
    ls.setText(lType, at, chkFreeTax->isChecked() ? QStringLiteral("면세") : QStringLiteral("과세"));
    ls.setText(lTotal, at, grandTotal().toString());
    ls.setText(lCode, at, code);
    ls.setRowItemData(at, m_doc.identity());
    // The revision goes into a second slot of the row's data, beside the identity set just before.
    ls.setRowItemData(at, m_doc.revision(), 1);
    detail().setText(cSeq, row, QString::number(row));
    if (row >= 1 && row <= kLines) btnRowDel[row - 1]->setEnabled(true);
}

void FrmSlip_tax::detailKeyDown(int& key, int shift)
{
    // F4 alone deletes the line (Ctrl+F4 is the window's close).
    if (key == vbkey::vbKeyF4 && shift == 0) {
        // Clears the key so that it is not handled further, even when the active row turns out not
        // to be a line.
        key = 0;
        DropCellEditBeforeLineDelete(spDetl);
        const int r = detail().activeRow();
        if (r < 1 || r > kLines) return;
        DeleteLine(r - 1);
        // After the last line is deleted the window starts a new invoice, so the grid takes the
        // focus back only while a stored invoice is still shown.
        if (!m_sTaxCode.isEmpty()) spDetl->setFocus();
    }
}

// Steers Enter in the last row with data: from the item to the quantity, passing over the unit,
// and from a finished quantity or price to the item of the next row. Other moves are left to the
// grid.
void FrmSlip_tax::detailLeaveCell(int col, int row, int newCol, int newRow, bool& cancel)
{
    Q_UNUSED(newCol);
    Spread& sp = detail();
    if (newRow != row || row != lastDataRow() || !m_bEnterPressed) return;
    if (col == cItem) {
        cancel = true;
        sp.setActiveCell(cQty, row);
    } else if ((col == cQty || col == cPrice) && !CellNumber(sp, cSupply, row).isZero()) {
        cancel = true;
        // On the last line the move is already cancelled, so Enter leaves the cursor where it is.
        if (row >= kLines) return;
        // The new row takes over the date of the one above, unless it already has one.
        if (sp.text(cDate, row + 1).isEmpty()) sp.setText(cDate, row + 1, sp.text(cDate, row));
        sp.setActiveCell(cItem, row + 1);
    }
}

void FrmSlip_tax::detailAdvance(bool next)
{
    if (next) btnPrint[0]->setFocus(Qt::TabFocusReason);
    else hdField0->box()->setFocus(Qt::BacktabFocusReason);
}

// Sends the user back to a missing supplier or customer before lines can be entered, then offers
// the issue date in the first row unless the setting is 0.
void FrmSlip_tax::detailGotFocus()
{
    if (!supplierChosen()) return;
    if (fbCust->code().isEmpty()) {
        fbCust->txtName()->setFocus(Qt::OtherFocusReason);
        return;
    }
    Spread& sp = detail();
    if (sp.text(cDate, 1).isEmpty() && cfg::Get(QStringLiteral("세금계산서_발행일자인쇄")) != QStringLiteral("0"))
        sp.setText(cDate, 1, hdField0->Text().mid(5, 5));
}

// Shows the sums from the hidden cells in the form's boxes, 11 digits for the supply and 10 for
// the VAT, and keeps the list's total in step. While an invoice loads, or before it is stored, the
// list is left alone.
void FrmSlip_tax::showTotals()
{
    const Spread& sp = detail();
    const Decimal supply = Decimal::fromText(sp.text(cSupplySum, 1));
    const Decimal vat = Decimal::fromText(sp.text(cVatSum, 1));
    const Decimal total = supply + vat;
    lblDispTot[1]->setText(DigitDisplay(supply, 11));
    lblDispTot[0]->setText(QString::number(BlankCount(supply)));
    lblDispTot[2]->setText(DigitDisplay(vat, 10));
    lblDispTot[3]->setText(kWon + FormatNum(total, g_nDecAmount, true, true));
    if (!m_bLoading && !m_sTaxCode.isEmpty()) setListCell(lTotal, total.toString());
}

// Computes the VAT of stored lines again in the given mode: No limits it to the active row, Cancel
// leaves everything as it was, and any other answer takes all rows with data.
void FrmSlip_tax::RecalcVAT(int mode)
{
    if (!isVisible() || m_sTaxCode.isEmpty()) return;
    Spread& sp = detail();
    const int answer = askRecalcVat();
    int first = 1, last = lastDataRow();
    if (answer == msg::vbCancel) {
        spDetl->setFocus();
        return;
    }
    if (answer == msg::vbNo) {
        first = last = sp.activeRow();
        // A row without a line number is not stored yet, so there is nothing to compute again and
        // save.
        if (CellNumber(sp, cSeq, first).isZero()) {
            ShowInfoMsg(RecalcVatUnsavedLineText());
            spDetl->setFocus();
            return;
        }
    }
    try {
        // An unknown VAT rule leaves these lines without VAT.
        RecomputeLineVat(sp, m_lines.amounts(), first, std::min(last, kLines), mode, false,
                         [this](int row) { return SaveDetail(row); });
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("RecalcVAT"), UnitKind::Form, kUnit);
    }
    spDetl->setFocus();
}

// Deletes the line at a zero-based index after a question. If it is the only stored line, the
// whole invoice goes and the window starts a new one.
void FrmSlip_tax::DeleteLine(int index)
{
    if (index < 0 || index >= kLines || !btnRowDel[index]->isEnabled() || m_sTaxCode.isEmpty()) return;
    const int n = index + 1;
    Spread& sp = detail();
    if (sp.text(cSeq, n).isEmpty()) {
        ShowInfoMsg(QString::number(n) + QStringLiteral("번째줄은 저장된 자료가 없어 삭제할 필요가 없습니다."));
        btnRowDel[index]->setFocus();
        return;
    }
    sp.setActiveCell(std::max(1, sp.activeCol()), n);
    const int answer =
        askOverActiveRow([n] { return AskYesNo(QStringLiteral("정말로 ") + QString::number(n) + QStringLiteral("번째줄을 삭제하시겠습니까?")); });
    btnRowDel[index]->setFocus();
    if (answer != msg::vbYes) return;
    try {
        // A copy, so that the unlinking step works with the code of the invoice being deleted
        // whatever happens to the member meanwhile.
        const QString code = m_sTaxCode;
        // The delete and what goes with it are one unit; after a failure the
        // grid shows what the database holds. The saved lines are the rows
        // with a line number.
        int saved = 0;
        for (int r = 1; r <= kLines; ++r)
            if (!sp.text(cSeq, r).isEmpty()) ++saved;
        // Decided before the delete by counting line numbers, so rows typed but not stored do not
        // keep an invoice alive.
        const bool lastLine = saved <= 1;
        if (!deleteShownLine(n, lastLine, kDeleteWork, [&] { return UnlinkStatements(code); })) return;
        if (!lastLine) {
            sp.setTextBlock(cSeq, n, cVat, n, QString());
            for (int r = n; r < kLines; ++r)
                for (int c = cSeq; c <= cVat; ++c) sp.setText(c, r, sp.text(c, r + 1));
            if (n < kLines) sp.setTextBlock(cSeq, kLines, cVat, kLines, QString());
            // Numbers the moved rows again, since a stored line's number has to equal its grid row
            // for later saves and deletes, and sets each delete button by whether its row is
            // stored.
            for (int r = n; r <= kLines; ++r) {
                const bool saved = !sp.text(cSeq, r).isEmpty();
                if (saved) sp.setText(cSeq, r, QString::number(r));
                btnRowDel[r - 1]->setEnabled(saved);
            }
            SetTotalFormulas();
        } else {
            removeListRow();
            NewInvoice(1);
        }
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("btnRowDel_Click"), UnitKind::Form, kUnit);
    }
}

} // namespace taxinvoice
