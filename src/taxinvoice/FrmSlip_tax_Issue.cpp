// The issue buttons of the tax-invoice window that print or e-issue through
// the service database: the click, PrintTax's checks, and the mail e-issue
// with the invoice as it writes it.
#include "taxinvoice/ETaxMail.h"
#include "taxinvoice/FrmSlip_tax.h"
#include "taxinvoice/FrmSlip_tax_Common.h"
#include "taxinvoice/TaxPrint.h"
#include "taxinvoice/TaxStore.h"
#include "taxinvoice/TrusBillIssue.h"

#include "controls/FormHelpers.h"
#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/Decimal.h"
#include "core/ui/MsgBox.h"
#include "core/ui/modComboBox.h"
#include "grid/Spread.h"
#include "grid/modSpread60.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <optional>

namespace taxinvoice {

using namespace taxwindow;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNothing = QStringLiteral("입력된 내용이 없습니다. 먼저 계산서 내역을 입력하세요.");

QString lines(std::initializer_list<QString> ls) { return QStringList(ls).join(kCrLf); }

// The paper copy of an e-issued invoice draws the form unless the user prints
// it on stationery.
int blankFormForPaperCopy()
{
    return cfg::Get(QStringLiteral("세금계산서_전자발행종이양식지")) == QLatin1String("1") ? 0 : 1;
}

QString noPointsLeft()
{
    return QStringLiteral("전자계산서 발행 가능 건수가 남아있지 않습니다.") + kCrLf + kCrLf
        + QStringLiteral("충전 후 사용 부탁드립니다.");
}

} // namespace

void FrmSlip_tax::btnPrint_Click(int index)
{
    if (index == 2) {
        relayButtonClick();
        return;
    }
    const PaperCopies c = PaperCopiesFor(GetCellText(list(), lMark, -2), cfg::Get(QString::fromUtf8(cfg::kTaxUpperOnly)),
                                         cfg::Get(QStringLiteral("세금계산서_전자발행종이양식지")), index);
    m_nFormCopies = c.copyKind;
    m_nLastCopy = c.lastCopy;
    m_nBlankForm = c.blankForm;
    PrintTax(c.index);
}

void FrmSlip_tax::PrintTax(int index)
{
    ClearEmptyDetailRows();
    if (m_sTaxCode.isEmpty()) {
        ShowInfoMsg(kNothing);
        return;
    }
    if (index == 1) {
        IssueETaxMail();
        return;
    }
    printOnPaper();
}

void FrmSlip_tax::IssueETaxMail()
{
    // 1.
    ClearEmptyDetailRows();
    // 2. A sender address the buyers' mail servers refuse.
    QString officeMail;
    if (!ReadUnlessLost(IssueNotReadText(), [&] {
            officeMail = GetSQLResult(QStringLiteral("SELECT email FROM office WHERE code = ")
                                      + QString::number(CmbGetData(cboBPlace[0], -1)));
            return true;
        }))
        return;
    if (const QString refusal = WebMailRefusal(officeMail); !refusal.isEmpty()) {
        ShowInfoMsg(refusal);
        return;
    }
    // 3.-5.
    if (m_sTaxCode.isEmpty()) {
        ShowInfoMsg(kNothing);
        return;
    }
    if (OptBMode[0]->isChecked()) {
        ShowInfoMsg(QStringLiteral("매입계산서는 전자세금계산서를 발행할 수 없습니다."));
        return;
    }
    // The service mails the invoice as stored (the grid shows its figures
    // rounded, a box a number of its own until it is left), and only the one
    // this window loaded: another user's change is told and the invoice
    // loaded again, and nothing goes to the service.
    TaxHeader stored;
    std::vector<TaxLine> storedLines;
    if (!readShownInvoice(stored, storedLines, IssueNotReadText())) return;
    const documents::LoadedDocument issued = m_doc.loaded();
    MailInvoice inv = mailInvoice(stored, storedLines);
    if (Decimal::fromText(inv.vatTotal).isZero()) {
        ShowInfoMsg(QStringLiteral("면세 계산서는 전자세금계산서를 발행할 수 없습니다."));
        return;
    }
    // 6.-9. The two parties' numbers.
    if (!CheckETaxPartyNumbers(inv.supplierNo, inv.buyerNo)) return;
    // 10. The buyer's mail address.
    if (!ReadUnlessLost(IssueNotReadText(), [&] {
            inv.buyerMail = GetSQLResult(QStringLiteral("SELECT email FROM customer WHERE code = '") + CnvSQLData(fbCust->code())
                                         + QLatin1Char('\''));
            return true;
        }))
        return;
    if (inv.buyerMail.isEmpty()
        && AskYesNo(lines({QStringLiteral("공급받는자의 이메일정보가 없습니다."), QString(),
                           QStringLiteral("그래도, 전자계산서를 발행 하시겠습니까?"), QString(), QString(),
                           QStringLiteral("※ 이메일이 없는 경우 공급받는자가 벨란소프트 홈페이지"), QString(),
                           QStringLiteral("상단의 [세금계산서 발행]코너에서 출력이 가능합니다.")}))
            != msg::vbYes)
        return;
    // 11. The lines: the service takes three of them.
    if (!inv.lines[kMailLines].seq.isEmpty()) {
        ShowInfoMsg(QStringLiteral("3건 초과인 경우 전자세금계산서를 발행할 수 없습니다."));
        return;
    }
    for (int r = 1; r <= kMailLines; ++r)
        if (const QString refusal = MailLineRefusal(inv.lines[std::size_t(r - 1)], r); !refusal.isEmpty()) {
            ShowInfoMsg(refusal);
            return;
        }
    // 12.
    if (AskYesNo(QStringLiteral("계산서를 거래처 e메일로 전송하시겠습니까?"), QStringLiteral("전자계산서 전송 여부확인"), true)
        != msg::vbYes)
        return;
    // 13. A verified member with issues left.
    if (!g_oETaxDB || !EnsureETaxMember(inv.supplierNo, cboBPlace[0]->currentText())) return;
    const QString work = QStringLiteral("전자계산서 발행");
    long idx = 0;
    // The invoice as the service got it: this issue's, or an earlier try's
    // found stored on the service.
    documents::LoadedDocument mailed = issued;
    // An earlier issue of this invoice whose outcome was unknown is asked
    // about first: it must not be issued twice.
    if (!m_pendingMail.code.isEmpty() && m_pendingMail.code == issued.code && m_pendingMail.ident == issued.ident) {
        cMySQL* service = g_oETaxDB->connection();
        if (!service) return;
        switch (RecheckMailIssue(*service, m_pendingMailIdx)) {
        case UnitOutcome::Unknown: ShowWarnMsg(UnitUnknownText(work)); return;
        case UnitOutcome::Committed:
            idx = m_pendingMailIdx;
            mailed = m_pendingMail;
            break;
        case UnitOutcome::NotCommitted: break;
        }
        m_pendingMail = {};
    }
    if (idx <= 0) {
        if (g_oETaxDB->GetLeftPoint(inv.supplierNo) <= 0) {
            ShowInfoMsg(noPointsLeft());
            return;
        }
        // 14. Earlier issues to the same buyer on the same day.
        std::optional<WaitCursor> busy(std::in_place);
        const long earlier = g_oETaxDB->GetSQLResult_ETAX(SameDayCountSQL(inv)).toLong();
        if (earlier > 0) {
            busy.reset();
            if (AskYesNo(lines({QStringLiteral("같은날 같은 거래처로 ") + QString::number(earlier)
                                    + QStringLiteral("건의 전자계산서를 발행한적이 있습니다."),
                                QString(), QStringLiteral("그래도, 전자계산서를 발행하시겠습니까?")}))
                != msg::vbYes)
                return;
            busy.emplace();
        }
        // The invoice is still stored as it was read above, after the questions.
        const documents::ChangeResult still = documents::StillAsLoaded(documents::TaxInvoiceTables(), {issued});
        if (!still.done()) {
            busy.reset();
            takeChange(still, IssueNotReadText());
            return;
        }
        // 15. One issue of the quota and the row, in one transaction of the service.
        cMySQL* service = g_oETaxDB->connection();
        if (!service) return;
        const MailIssue published = PublishMailInvoice(*service, inv);
        busy.reset();
        // 16.
        switch (published.unit.outcome) {
        case UnitOutcome::Committed: idx = published.idx; break;
        case UnitOutcome::Unknown:
            m_pendingMail = issued;
            m_pendingMailIdx = published.idx;
            ShowWarnMsg(UnitUnknownText(work));
            return;
        case UnitOutcome::NotCommitted:
            // Nothing was taken or written.
            if (published.noPoints) ShowInfoMsg(noPointsLeft());
            else ShowWarnMsg(UnitFailureText(published.unit, QStringLiteral("전자계산서 처리도중 오류가 발생했습니다.")));
            return;
        }
    }
    // 17. The invoice remembers its row (tried twice: the row is written and
    // the service mails it either way), the member its last issue.
    documents::HeaderWrite marked = documents::HeaderWrite::Failed;
    {
        WaitCursor busy;
        // The mark is the next revision of the invoice mailed (by its
        // identity) at the revision checked before its send, which this
        // window then takes while it shows that revision; it records the
        // issue also when another user changed the invoice since (told
        // below), also between an earlier try and this one.
        const QString etax = QStringLiteral("etax = ") + QString::number(idx);
        documents::StoredDocument* shown = document().loaded() == mailed ? &document() : nullptr;
        for (int attempt = 0; attempt < 2 && marked == documents::HeaderWrite::Failed; ++attempt)
            marked = documents::WriteHeaderRow(documents::TaxInvoiceTables(), mailed, etax, documents::IfChanged::Write, shown,
                                               QString(), etax);
        if (marked == documents::HeaderWrite::Done || marked == documents::HeaderWrite::Overtaken)
            SetETaxMark(list().activeRow(), 1, 1);
    }
    const QString number = QStringLiteral("(발행번호: ") + QString::number(idx) + QLatin1Char(')');
    if (marked == documents::HeaderWrite::Overtaken) {
        // What was mailed is the invoice before that change: no paper copy of
        // it is printed from what is stored now, which the window shows.
        ShowWarnMsg(lines({QStringLiteral("전자계산서는 발행되었으나, 발행하는 동안 다른 사용자가 이 계산서를 수정했습니다."),
                           QStringLiteral("발행된 전자계산서는 수정 전의 계산서입니다. 발행표시는 저장했습니다. ") + number}));
        m_reload.reload();
        return;
    }
    if (marked != documents::HeaderWrite::Done)
        ShowWarnMsg(QStringLiteral("전자계산서는 발행되었으나 계산서에 발행표시를 저장하지 못했습니다. ") + number);
    const long left = std::max(0L, g_oETaxDB->GetLeftPoint(inv.supplierNo));
    if (AskYesNo(lines({QStringLiteral("전자세금계산서가 거래처 e메일로 전송되었습니다."), QString(),
                        QStringLiteral("메일 도착까지 통상 10~20분 소요됩니다."), QString(),
                        QStringLiteral("남은 발행 가능 건수: ") + QString::number(left) + QStringLiteral("건"), QString(),
                        QString(), QStringLiteral("※ 공급자 보관용 종이 세금계산서를 출력하시겠습니까?")}))
        == msg::vbYes) {
        m_nFormCopies = 1;
        m_nLastCopy = 0;
        m_nBlankForm = blankFormForPaperCopy();
        PrintTax(0);
    }
    NewInvoice(1);
}

MailInvoice FrmSlip_tax::mailInvoice(const TaxHeader& h, const std::vector<TaxLine>& lines) const
{
    MailInvoice inv;
    inv.supplierNo = lblDispFr[0]->text();
    inv.buyerNo = lblDispTo[0]->text();
    inv.buyerName = fbCust->Text();
    inv.ceo = lblDispTo[1]->text();
    inv.addr1 = lblDispTo[2]->text();
    inv.addr2 = lblDispTo[3]->text();
    inv.bizType = lblDispTo[4]->text();
    inv.bizItem = lblDispTo[5]->text();
    FillMailInvoice(inv, h, lines);
    return inv;
}

} // namespace taxinvoice
