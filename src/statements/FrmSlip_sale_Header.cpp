// The statement window's header: the one-column updates of its fields as
// they are left (date, office, remark), the customer chosen, the VAT option,
// and the two balances.
#include "statements/FrmSlip_sale.h"

#include "controls/DateBox.h"
#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppError.h"
#include "core/db/AmountLimit.h"
#include "core/ui/MsgBox.h"
#include "documents/DocumentForm.h"
#include "statements/FrmSlip_sale_Common.h"
#include "statements/SaleStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
namespace statements {

using namespace documents;
using namespace salewindow;

int FrmSlip_sale::VatOption() const { return m_nVatOption; }

void FrmSlip_sale::selectVatOption(int index)
{
    if (index < 0 || index > 2 || OptVat[index]->isChecked()) return;
    OptVat[index]->setChecked(true);
    OptVat_Click(index);
}

namespace {

// The previous balance as the header stores it: the whole text must be a
// number that fits the column, never read as a part or as 0; a refusal is
// told by the field's name.
std::optional<Decimal> previousBalance(const ZRText* box) { return AmountForField(box->Text(), QStringLiteral("전미수")); }

} // namespace

void FrmSlip_sale::flushBalance()
{
    if (!m_bBalancePending) return;
    m_bBalancePending = false;
    if (m_bLoading || m_sSlipCode.isEmpty() || !chkAutoUncollect->isChecked()) return;
    showStoredBalance();
}

void FrmSlip_sale::showStoredBalance()
{
    // The save of the lines stored it beside them.
    if (m_storedBalance && chkAutoUncollect->isChecked()) htbaln[1]->setText(m_storedBalance->toString());
}

void FrmSlip_sale::balanceLeft(int index)
{
    if (m_sSlipCode.isEmpty()) {
        if (index == 0 && chkAutoUncollect->isChecked()) {
            const std::optional<Decimal> previous = previousBalance(htbaln[0]);
            if (previous) htbaln[1]->setText((*previous + grandTotal()).toString());
        }
        return;
    }
    if (!htbaln[index]->bChanged()) return;
    // With the balance following the lines, the previous balance's save
    // stores it too (computed from the stored lines in the same unit).
    m_storedBalance.reset();
    if (UpdateSaleField(index == 0 ? QStringLiteral("prebaln") : QStringLiteral("curbaln"), htbaln[index]->Text(), false))
        showStoredBalance();
    // Not written: the box shows the balance the statement has.
    else htbaln[index]->setText(m_sBalanceEntry);
}

bool FrmSlip_sale::UpdateSaleField(const QString& sField, const QString& vValue, bool bQuote)
{
    // The balance that follows the lines is made from the previous one.
    return updateHeaderField(
        QStringLiteral("UpdateSaleField"),
        [&](ColumnValues& values, QList<MasterRef>& refs) { return SaleHeaderValue(sField, vValue, bQuote, values, refs); },
        sField == QStringLiteral("prebaln"));
}

void FrmSlip_sale::dateLeft()
{
    const QString text = hdField0->Text();
    const QString stored = hdField0->box()->enteredText();
    if (text == stored || m_sSlipCode.isEmpty()) return;
    if (UpdateSaleField(QStringLiteral("dealdate"), text, true)) {
        setListCell(lDate, text);
        return;
    }
    // Not written: the box shows the date the statement has.
    hdField0->SetText(stored);
}

void FrmSlip_sale::officeClicked()
{
    long code = 0;
    if (!takeSelectedSupplier(m_sFocusText, code)) return;
    if (!m_sSlipCode.isEmpty()) UpdateSaleField(QStringLiteral("ocode"), QString::number(code), false);
}

void FrmSlip_sale::custAfterFind(bool succ)
{
    Spread& sp = detail();
    if (!succ) {
        if (fbCust->Text().isEmpty()) {
            sp.setTextBlock(cKey, 1, cVat, sp.maxRows(), QString());
            m_bGridCleared = true;
        }
        return;
    }
    const QString code = fbCust->code();
    if (code == m_sFocusText) {
        // The same customer again after the box was emptied, whose lines the
        // grid no longer shows: the statement is shown again as stored.
        if (!m_sSlipCode.isEmpty() && m_bGridCleared) LoadSale(m_sSlipCode);
        return;
    }
    m_sFocusText = code;
    if (!m_sSlipCode.isEmpty()) ClearForm(true);
    Refresh_Sheet();
    ShowBuyer(code);
    if (chkSearch->isChecked()) followCustomer();
}

void FrmSlip_sale::followCustomer()
{
    FollowBuyer(fbCust, fbCust2, htDate, cmbPeriod);
    Refresh_Sheet();
}

void FrmSlip_sale::EnterRemark()
{
    const std::optional<QString> answer = msg::InputBox(
        QStringLiteral("비고를 입력하세요.\r\n\r\n([취소]버튼 클릭시 비고가 삭제됩니다.)"), QString(), lblBigo->text());
    const QString typed = answer.value_or(QString());
    if (typed == lblBigo->text()) return;
    const QString remark = typed.trimmed().isEmpty() ? QString() : typed;
    // The label shows the remark once it is stored (a new statement's goes in
    // with its header); one not written leaves the stored one shown.
    if (!m_sSlipCode.isEmpty() && !UpdateSaleField(QStringLiteral("bigo"), remark, true)) return;
    lblBigo->setText(remark);
}

} // namespace statements
