/*
 * Builds the boxes shared by the conversion dialogs, proposes the invoice numbers, reads the boxes
 * into a draft and has the invoice written. A derived dialog calls buildCommonBoxes in its
 * constructor before anything else here, since the other methods use the boxes without checking
 * that they exist. It then completes the draft from draftFromBoxes and passes it to makeInvoice,
 * which sets the invoice code on success. When the outcome of a write is unknown, the dialog
 * remembers the attempt and settles it before it writes again.
 */
#include "statements/ConversionDialog.h"

#include "controls/FormHelpers.h"
#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/UnitOfWork.h"
#include "core/ui/MsgBox.h"
#include "core/ui/modFrmCtrl.h"
#include "documents/DocumentForm.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace statements {

using documents::PlaceTwips;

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

// Every position is counted from `top`, in twips, so a derived dialog moves the whole block with
// one number. The block ends 2250 twips below `top`, at the lower edge of the remark box.
void ConversionDialog::buildCommonBoxes(int top)
{
    caption(QStringLiteral("입금구분:"), 120, top);
    const char* recv[] = {"청구", "영수"};
    for (int i = 0; i < 2; ++i) {
        optRecv[i] = new QRadioButton(QString::fromUtf8(recv[i]), this);
        MakeCtlArrayMember(optRecv[i], QStringLiteral("optRecv"), i);
        PlaceTwips(optRecv[i], 1080 + i * 900, top, 850, 300);
    }
    // Index 1, the receipt, is the starting choice; draftFromBoxes turns the index into the
    // draft's `recved` value.
    optRecv[1]->setChecked(true);

    caption(QStringLiteral("발 행 일:"), 120, top + 420);
    hdField0 = new ZRDate(this);
    MakeCtlArrayMember(hdField0, QStringLiteral("hdField"), 0);
    PlaceTwips(hdField0, 1080, top + 390, 1455, 330);

    caption(QStringLiteral("책 번 호:"), 120, top + 840);
    // Index 0 is the book, 1 the number beside it and 2 the serial on the row below; the other
    // methods rely on this order.
    const int boxX[] = {1080, 1860, 1080}, boxY[] = {top + 810, top + 810, top + 1230}, boxW[] = {500, 500, 1455};
    for (int i = 0; i < 3; ++i) {
        htInputNo[i] = new ZRText(this);
        MakeCtlArrayMember(htInputNo[i], QStringLiteral("htInputNo"), i);
        htInputNo[i]->setAcceptType(zrtext::Digits);   // digits alone, however they come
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

// Runs when a number box loses the focus. An accepted number is written back in its standard form,
// the serial in one format and book and number in another; a refused one keeps its text and takes
// the focus back.
void ConversionDialog::numberBoxLeft(int index)
{
    ZRText* box = htInputNo[index];
    // A number past its column is refused by the box's name and stays for correcting.
    const std::optional<long> n = documents::NumberOfBox(box->Text(), documents::NumberBoxName(index));
    if (n) box->setText(index == 2 ? documents::SerialText(*n) : documents::BookText(*n));
    else box->setFocus(Qt::OtherFocusReason);
}

// The proposal depends on the office and on the issue date in the box, so the date must be set
// before this is called.
void ConversionDialog::NewTaxNumber(long ocode)
{
    try {
        documents::TaxNumbers t;
        // The boxes are filled only after the whole proposal was read; if the read does not
        // succeed, they keep what they held.
        if (!ReadUnlessLost(documents::NumbersNotReadText(), [&] {
                t = ProposeConversionNumbers(ocode, hdField0->Text());
                return true;
            }))
            return;
        htInputNo[2]->setText(documents::SerialText(t.serial));
        htInputNo[0]->setText(t.book);
        htInputNo[1]->setText(t.number);
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("NewTaxNumber"), UnitKind::Form, m_sUnit);
    }
}

// The numbers are checked first, so a refused one yields no draft at all rather than a partly
// filled one. Office and customer are left for the caller to set.
std::optional<InvoiceDraft> ConversionDialog::draftFromBoxes() const
{
    const std::optional<documents::BoxNumbers> numbers =
        documents::NumbersOfBoxes(htInputNo[0]->Text(), htInputNo[1]->Text(), htInputNo[2]->Text());
    if (!numbers) return std::nullopt;
    InvoiceDraft d;
    d.issueDate = hdField0->Text();
    d.taxsn = numbers->serial;
    d.bookno = numbers->book;
    d.issueno = numbers->number;
    d.bigo = txtInput0->toPlainText();
    d.recved = optRecv[0]->isChecked() ? 0 : 1;
    return d;
}

// Answers true only when an invoice is stored and m_sTaxNo holds its code. Every other ending, a
// reported exception included, answers false, and the caller then keeps the dialog open.
bool ConversionDialog::makeInvoice(const InvoiceDraft& d, const StatementSelection& select)
{
    const QString work = QStringLiteral("계산서 발행");
    try {
        // A token is left over only from a try whose outcome was unknown. Writing again without
        // asking about it could store the same conversion twice.
        if (!m_pendingToken.isEmpty()) {
            switch (RecheckUnit(m_pendingToken)) {
            // Still no answer: the token stays, so the next try begins with the same question.
            case UnitOutcome::Unknown: ShowWarnMsg(UnitUnknownText(work)); return false;
            case UnitOutcome::Committed:
                // The earlier try was stored after all: that invoice it is.
                m_sTaxNo = m_pendingCode;
                // The earlier invoice is settled, so its token goes; nothing is written from the
                // present draft, and true lets the caller finish as after a new invoice.
                m_pendingToken.clear();
                ShowInfoMsg(QStringLiteral("앞서 발행한 계산서가 저장되어 있습니다. 새 계산서는 만들지 않았습니다."));
                return true;
            // Nothing was stored by the earlier try, so the code goes on below and makes the
            // invoice from the present draft.
            case UnitOutcome::NotCommitted: m_pendingToken.clear(); break;
            }
        }
        QString code;
        UnitResult unit;
        const MakeResult made = MakeInvoiceFromStatements(d, select, g_nDecAmount, code, &unit);
        // Holds `unit` by reference, so each failure text is combined with the result that
        // MakeInvoiceFromStatements left in it.
        const auto warn = [&](const QString& text) { ShowWarnMsg(UnitFailureText(unit, text)); };
        switch (made) {
        case MakeResult::Made: m_sTaxNo = code; return true;
        case MakeResult::HeaderFailed: warn(QStringLiteral("계산서 공통정보 저장중 오류가 발생했습니다.")); break;
        case MakeResult::LineFailed: warn(QStringLiteral("계산서 내역정보 저장중 오류가 발생했습니다.")); break;
        case MakeResult::LinkFailed:
            warn(QStringLiteral("명세표에 계산서를 연결하지 못했습니다. 계산서는 저장되지 않았습니다."));
            break;
        case MakeResult::NotCommitted:
            warn(QStringLiteral("계산서를 저장하지 못했습니다. 계산서와 명세표 연결은 저장되지 않았습니다."));
            break;
        case MakeResult::NoStatements:
            ShowInfoMsg(QStringLiteral("기간내 계산서가 발행되지 않은 명세서자료가 존재하지 않습니다."));
            break;
        case MakeResult::StatementsChanged: ShowInfoMsg(StatementsChangedText()); break;
        case MakeResult::TotalTooLarge: ShowWarnMsg(documents::TotalOutOfRangeText(QStringLiteral("합계금액"))); break;
        // Token and code are kept together: the token asks about the outcome at the next try, and
        // the code becomes the dialog's answer if the invoice proves to be stored.
        case MakeResult::Unknown:
            m_pendingToken = unit.token;
            m_pendingCode = code;
            ShowWarnMsg(UnitUnknownText(work));
            break;
        case MakeResult::NoCode: break;   // the numbering has told its notice
        }
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("MakeTaxInvoice"), UnitKind::Form, m_sUnit);
    }
    return false;
}

} // namespace statements
