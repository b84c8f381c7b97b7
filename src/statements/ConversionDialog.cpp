#include "statements/ConversionDialog.h"

#include "controls/FormHelpers.h"
#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/ui/MsgBox.h"
#include "core/ui/modFrmCtrl.h"
#include "masterdata/DocumentForm.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace statements {

using masterdata::PlaceTwips;

ConversionDialog::ConversionDialog(QWidget* parent) : QDialog(parent) {}

QLabel* ConversionDialog::caption(const QString& text, int x, int y, int w)
{
    auto* l = new QLabel(text, this);
    PlaceTwips(l, x, y, w, 300);
    return l;
}

QPushButton* ConversionDialog::button(const char* name, const QString& text, int x, int y, int w)
{
    QPushButton* b = MakeButton(this, name, text);
    PlaceTwips(b, x, y, w, 420);
    return b;
}

void ConversionDialog::buildCommonBoxes(int top)
{
    caption(QStringLiteral("입금구분:"), 120, top);
    const char* recv[] = {"청구", "영수"};
    for (int i = 0; i < 2; ++i) {
        optRecv[i] = new QRadioButton(QString::fromUtf8(recv[i]), this);
        MakeCtlArrayMember(optRecv[i], QStringLiteral("optRecv"), i);
        PlaceTwips(optRecv[i], 1080 + i * 900, top, 850, 300);
    }
    optRecv[1]->setChecked(true);

    caption(QStringLiteral("발 행 일:"), 120, top + 420);
    hdField0 = new ZRDate(this);
    MakeCtlArrayMember(hdField0, QStringLiteral("hdField"), 0);
    PlaceTwips(hdField0, 1080, top + 390, 1455, 330);

    caption(QStringLiteral("책 번 호:"), 120, top + 840);
    const int boxX[] = {1080, 1860, 1080}, boxY[] = {top + 810, top + 810, top + 1230}, boxW[] = {500, 500, 1455};
    for (int i = 0; i < 3; ++i) {
        htInputNo[i] = new ZRText(this);
        MakeCtlArrayMember(htInputNo[i], QStringLiteral("htInputNo"), i);
        htInputNo[i]->setAlignment(Qt::AlignCenter);
        PlaceTwips(htInputNo[i], boxX[i], boxY[i], boxW[i], 300);
        connect(htInputNo[i], &ZRText::LostFocus, this, [this, i] { numberBoxLeft(i); });
    }
    caption(QStringLiteral("권"), 1600, top + 840, 240);
    caption(QStringLiteral("호"), 2380, top + 840, 240);
    caption(QStringLiteral("일련번호:"), 120, top + 1260);

    caption(QStringLiteral("비    고:"), 120, top + 1680);
    txtInput0 = new QPlainTextEdit(this);
    MakeCtlArrayMember(txtInput0, QStringLiteral("txtInput"), 0);
    txtInput0->setTabChangesFocus(true);
    PlaceTwips(txtInput0, 1080, top + 1650, 2800, 600);
}

void ConversionDialog::numberBoxLeft(int index)
{
    ZRText* box = htInputNo[index];
    const long n = masterdata::BoxNumber(box->Text());
    box->setText(index == 2 ? masterdata::SerialText(n) : masterdata::BookText(n));
}

void ConversionDialog::NewTaxNumber(long ocode)
{
    try {
        const masterdata::TaxNumbers t = ProposeConversionNumbers(ocode, hdField0->Text());
        htInputNo[2]->setText(masterdata::SerialText(t.serial));
        htInputNo[0]->setText(t.book);
        htInputNo[1]->setText(t.number);
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("NewTaxNumber"), UnitKind::Form, m_sUnit);
    }
}

InvoiceDraft ConversionDialog::draftFromBoxes() const
{
    InvoiceDraft d;
    d.issueDate = hdField0->Text();
    d.taxsn = masterdata::BoxNumber(htInputNo[2]->Text());
    d.bookno = masterdata::BoxNumber(htInputNo[0]->Text());
    d.issueno = masterdata::BoxNumber(htInputNo[1]->Text());
    d.bigo = txtInput0->toPlainText();
    d.recved = optRecv[0]->isChecked() ? 0 : 1;
    return d;
}

bool ConversionDialog::insertInvoice(const InvoiceDraft& d, QString& code)
{
    try {
        switch (InsertConvertedInvoice(d, g_nDecAmount, code)) {
        case MakeResult::Made: return true;
        case MakeResult::HeaderFailed: ShowWarnMsg(QStringLiteral("계산서 공통정보 저장중 오류가 발생했습니다.")); break;
        case MakeResult::LineFailed: ShowWarnMsg(QStringLiteral("계산서 내역정보 저장중 오류가 발생했습니다.")); break;
        case MakeResult::NoCode: break;   // the numbering has told its notice
        }
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("MakeTaxInvoice"), UnitKind::Form, m_sUnit);
    }
    return false;
}

} // namespace statements
