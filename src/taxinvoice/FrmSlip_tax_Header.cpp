// The header of the tax-invoice window: the proposal of serial, book and
// number, the one-column updates of the header's fields as they are left,
// the supplier and buyer chosen, the remark, the tax-free box, claim or
// receipt and the VAT option.
#include "taxinvoice/FrmSlip_tax.h"

#include "controls/DateBox.h"
#include "controls/ZRDate.h"
#include "controls/ZRTerm.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/modComboBox.h"
#include "documents/DocumentForm.h"
#include "documents/LineAmounts.h"
#include "grid/SpreadView.h"
#include "taxinvoice/FrmSlip_tax_Common.h"
#include "taxinvoice/TaxStore.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace taxinvoice {

using namespace documents;
using namespace taxwindow;

QString FrmSlip_tax::yearOfDate() const { return hdField0->Text().left(4); }

void FrmSlip_tax::NewTaxNumber(const QString& yearText, int buttonIndex)
{
    const bool allYears = LeadingNumber(cfg::Get(u(cfg::kMCodeSetting))) != 0;
    Spread& ls = list();
    ls.setActiveCell(lDate, ls.maxRows());
    if (yearText.isEmpty()) ClearForm(buttonIndex == 1);
    m_bNumbersOwed = true;
    try {
        TaxNumbers t;
        const auto propose = [&] {
            t = ProposeTaxNumbers(CmbGetData(cboBPlace[0], 0), yearOfDate(), m_nSide, allYears);
            return true;
        };
        bool proposed = false;
        if (m_bLossTold) {
            const std::optional<UnitResult> failed = RunReads(ReadDB(), propose);
            proposed = !failed || !failed->connectionLost;
        } else {
            proposed = ReadUnlessLost(NumbersNotReadText(), propose);
        }
        if (proposed) {
            htInputNo[2]->setText(SerialText(t.serial));
            htInputNo[0]->setText(t.book);
            htInputNo[1]->setText(t.number);
            m_bNumbersOwed = false;
        }
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("NewTaxNumber"), UnitKind::Form, kUnit);
    }
    const int recv = g_nCheckReceive == 0 ? 0 : 1;
    if (!optRecv[recv]->isChecked()) {
        optRecv[recv]->setChecked(true);
        recvClicked(recv);
    }
    if (yearText.isEmpty() && isVisible() && fbCust->isVisible()) fbCust->txtName()->setFocus(Qt::OtherFocusReason);
}

bool FrmSlip_tax::UpdateTaxField(const QString& column, const QString& value, bool quoted)
{
    return updateHeaderField(QStringLiteral("UpdateTaxField"), [&](ColumnValues& values, QList<MasterRef>& refs) {
        TaxHeaderValue(column, value, quoted, values, refs);
        return true;
    });
}

void FrmSlip_tax::dateLeft()
{
    const QString text = hdField0->Text();
    const QString before = hdField0->box()->enteredText();
    // The numbers of the date's year that could not be read are proposed
    // again, the date as it was or not: the boxes do not keep another
    // year's numbers for the invoice.
    if (text == before) {
        if (m_bNumbersOwed) NewTaxNumber(text.left(4), 0);
        return;
    }
    if (!m_sTaxCode.isEmpty()) {
        if (!UpdateTaxField(QStringLiteral("issuedate"), text, true)) {
            // Not written: the box shows the date the invoice has.
            hdField0->SetText(before);
            return;
        }
        setListCell(lDate, text);
    }
    if (text.left(4) != before.left(4) || m_bNumbersOwed) NewTaxNumber(text.left(4), 0);
}

void FrmSlip_tax::numberBoxLeft(int index)
{
    ZRText* box = htInputNo[index];
    // A number past its column is refused by the box's name and stays for correcting.
    const std::optional<long> n = NumberOfBox(box->Text(), NumberBoxName(index));
    if (!n) return;
    box->setText(index == 2 ? SerialText(*n) : BookText(*n));
    if (m_sTaxCode.isEmpty() || !box->bChanged()) return;
    static const char* cols[] = {"bookno", "issueno", "taxsn"};
    if (!UpdateTaxField(u(cols[index]), QString::number(*n), false)) {
        // Not written: the box shows the number the invoice has.
        box->setText(m_sNumberEntry);
        return;
    }
    if (index == 2) setListCell(lSerial, QString::number(*n));
}

void FrmSlip_tax::officeClicked()
{
    long code = 0;
    if (!takeSelectedSupplier(m_sFocusText, code)) return;
    if (!m_sTaxCode.isEmpty()) UpdateTaxField(QStringLiteral("ocode"), QString::number(code), false);
    if (!isVisible()) return;
    NewTaxNumber(yearOfDate(), 0);
    cfg::Save(u(cfg::kTaxOffice), QString::number(code));
}

void FrmSlip_tax::selectVatOption(int index)
{
    if (index < 0 || index > 1 || OptVat[index]->isChecked()) return;
    OptVat[index]->setChecked(true);
    vatClicked(index);
}

void FrmSlip_tax::custAfterFind(bool succ)
{
    if (!succ) {
        if (fbCust->Text().isEmpty()) detail().setTextBlock(cSeq, 1, cVat, kLines, QString());
        return;
    }
    const QString code = fbCust->code();
    if (code == m_sFocusText) {
        // The same buyer again: the invoice shown stays as it is.
        ShowBuyer(code);
        return;
    }
    m_sFocusText = code;
    if (!m_sTaxCode.isEmpty()) {
        NewTaxNumber(QString(), 1);
        m_sFocusText = code;
    }
    ShowBuyer(code);
    if (chkSearch->isChecked()) followCustomer();
}

void FrmSlip_tax::followCustomer()
{
    FollowBuyer(fbCust, fbCust2, htDate, cmbPeriod);
    Refresh_Sheet(QString());
}

void FrmSlip_tax::remarkLeft()
{
    const QString text = txtInput0->toPlainText();
    if (text == m_sFocusText || m_sTaxCode.isEmpty()) return;
    // Not written: the box shows the remark the invoice has.
    if (UpdateTaxField(QStringLiteral("bigo"), text, true)) m_sFocusText = text;
    else txtInput0->setPlainText(m_sFocusText);
}

void FrmSlip_tax::freeTaxClicked()
{
    const bool free = chkFreeTax->isChecked();
    pnlVat->setEnabled(!free);
    for (QRadioButton* o : OptVat) o->setEnabled(!free);
    if (!isVisible() || m_sTaxCode.isEmpty()) return;
    if (!UpdateTaxField(QStringLiteral("taxtype"), free ? QStringLiteral("0") : QStringLiteral("1"), true)) return;
    setListCell(lType, free ? QStringLiteral("면세") : QStringLiteral("과세"));
    if (free) RecalcVAT(lineamt::voExempt);
}

void FrmSlip_tax::recvClicked(int index)
{
    if (isVisible() && !m_sTaxCode.isEmpty()) UpdateTaxField(QStringLiteral("recved"), QString::number(index), true);
}

void FrmSlip_tax::vatClicked(int index)
{
    if (!isVisible()) return;
    RecalcVAT(index);
    cfg::Save(u(cfg::kTaxVatDefault), QString::number(index));
}

} // namespace taxinvoice
