// The relay e-issue of the tax-invoice window: the invoice shown, or the
// invoices selected in the issued list, sent through the TrusBill relay in one
// request (core/TrusBillRelay.h); on acceptance the invoices are marked, a
// paper copy for the supplier is offered, and the relay's list may be opened.
#include "taxinvoice/FrmSlip_tax.h"
#include "taxinvoice/FrmSlip_tax_Common.h"
#include "taxinvoice/TaxStore.h"
#include "taxinvoice/TrusBillIssue.h"

#include "controls/FormHelpers.h"
#include "controls/ZRDate.h"
#include "controls/ucFindBox.h"
#include "core/AppError.h"
#include "core/TrusBillRelay.h"
#include "core/db/UnitOfWork.h"
#include "core/db/cMySQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/MsgBox.h"
#include "core/ui/WindowNames.h"
#include "core/ui/modComboBox.h"
#include "grid/Spread.h"
#include "grid/modSpread60.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace taxinvoice {

using namespace taxwindow;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kRelayMark = QStringLiteral("전자발행");
// etax of an invoice issued through the relay.
constexpr int kRelayIssued = -1;

// An invoice is issued through the relay once.
void TellAlreadyIssued() { ShowInfoMsg(QStringLiteral("이미 전자발행된 계산서 입니다.")); }

QString lines(std::initializer_list<QString> parts) { return QStringList(parts).join(kCrLf); }

// The window's party blocks as the checks see them, and the rows behind them.
struct Parties {
    IssueParty office;
    IssueParty customer;
};

// Something saved to issue, and a sales invoice.
bool CheckInvoice(FrmSlip_tax& w)
{
    if (w.TaxCode().isEmpty()) {
        ShowInfoMsg(QStringLiteral("입력된 내용이 없습니다. 먼저 계산서 내역을 입력하세요."));
        return false;
    }
    if (w.Side() == kPurchase) {
        ShowInfoMsg(QStringLiteral("매입계산서는 전자세금계산서를 발행할 수 없습니다."));
        return false;
    }
    return true;
}

// The office and customer rows of the invoice shown; nullopt after a failed
// query. A connection lost on the way and not made again is told once, with
// its cause and that nothing was sent; another failure by the database's box
// and the report line.
std::optional<Parties> ReadParties(FrmSlip_tax& w, const QString& procedure)
{
    try {
        std::optional<Parties> parties;
        if (!ReadUnlessLost(IssueNotReadText(), [&] {
                parties = Parties{ReadOfficeParty(CmbGetData(w.cboBPlace[0], -1)), ReadCustomerParty(w.fbCust->code())};
                return true;
            }))
            return std::nullopt;
        return parties;
    } catch (const AppError& e) {
        ReportError(e, procedure, UnitKind::Form, kUnit);
        return std::nullopt;
    }
}

// The parties: their numbers as the window shows them, the mail addresses,
// the buyer's representative and, for the SMS, mobile number of the rows behind them.
bool CheckParties(FrmSlip_tax& w, const Parties& p)
{
    if (!CheckETaxPartyNumbers(w.lblDispFr[0]->text(), w.lblDispTo[0]->text())) return false;
    if (p.office.email.isEmpty()) {
        ShowInfoMsg(QStringLiteral("공급자의 이메일정보가 없습니다."));
        return false;
    }
    if (p.customer.email.isEmpty()) {
        ShowInfoMsg(QStringLiteral("공급받는자의 이메일정보가 없습니다."));
        return false;
    }
    if (p.customer.ceoname.isEmpty()) {
        ShowInfoMsg(QStringLiteral("공급받는자의 대표자명이 없습니다."));
        return false;
    }
    if (w.chkSMS->isChecked() && p.customer.hpno.isEmpty()) {
        ShowInfoMsg(lines({QStringLiteral("공급받는자의 휴대폰번호가 입력되지 않았습니다."), QString(),
                           QLatin1Char('[') + p.customer.compalias + QStringLiteral("]의 핸드폰번호 입력 후 재전송 바랍니다")}));
        return false;
    }
    return true;
}

// An issue cannot be undone: no invoice dated after today goes to the relay.
bool CheckIssueDate(FrmSlip_tax& w)
{
    const QString refusal = RelayIssueDateRefusal(w.hdField0->Text());
    if (refusal.isEmpty()) return true;
    ShowInfoMsg(refusal);
    SetFocusSafe(w.hdField0);
    return false;
}

// The record of an invoice as stored (its parties the rows of the window's
// office and buyer, its SMS choice the window's); with fillDates its lines
// without a month-day take the one the relay button shows them with. False
// (after its message) when its issue code would not fit the invoice's column.
bool FillRecord(FrmSlip_tax& w, const Parties& p, const QString& buyerSubNo, const TaxHeader& h, const std::vector<TaxLine>& lines,
                bool fillDates, EBillRecord& r)
{
    // The lines of numbers 1, 2 … up to the first number without a line; the
    // totals of all four.
    std::vector<const TaxLine*> sent;
    DecimalSum supply, tax;
    for (int seq = 1; seq <= kLines; ++seq) {
        const auto it = std::find_if(lines.begin(), lines.end(), [seq](const TaxLine& l) { return l.seq == seq; });
        if (it == lines.end()) continue;
        supply += it->amount;
        tax += it->tax;
        if (int(sent.size()) == seq - 1) sent.push_back(&*it);
    }
    r.SupplyTotal = supply.toDouble();
    r.TaxTotal = tax.toDouble();
    QString supplierNo = p.office.compsn;
    r.PubCode = trusbill::MakePubCode(supplierNo.remove(QLatin1Char('-')), QStringLiteral("88"), QStringLiteral("00"));
    if (r.PubCode.size() > kPubCodeWidth) {
        ShowInfoMsg(QStringLiteral("발행코드가 50자를 넘어 발행할 수 없습니다. (트러스빌 아이디 최대 12자)"));
        return false;
    }
    r.IssueDate = QString(h.issuedate).remove(QLatin1Char('-'));
    r.TypeCode = trusbill::GetTaxInvoiceTypeCode(tax.isZero(), false);
    r.PurposeCode = trusbill::GetPurposeCode(h.recved == 0);
    r.SendSMS = w.chkSMS->isChecked();
    FillIssueParties(r, p.office, p.customer);
    r.BuySubNo = buyerSubNo;
    DecimalSum grand = supply;
    grand += tax;
    r.GrandTotal = grand.toDouble();
    // The remark as stored, its lines as the relay's documents separate them.
    r.Description = QString(h.bigo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), kCrLf);
    QStringList monthDays;
    for (const TaxLine* l : sent) monthDays << l->dealdate;
    if (fillDates) monthDays = FilledMonthDays(monthDays, h.issuedate);
    for (std::size_t j = 0; j < sent.size(); ++j) {
        const TaxLine& l = *sent[j];
        r.LineDate[j] = RelayLineDate(monthDays.at(int(j)), h.issuedate);
        r.LineName[j] = l.pname;
        r.LineQty[j] = l.qnt.toDouble();
        r.LinePrice[j] = l.price.toDouble();
        r.LineAmount[j] = l.amount.toDouble();
        r.LineTax[j] = l.tax.toDouble();
    }
    return true;
}

// The list row of an invoice, by its identity: two rows may hold one code
// (one another user deleted, one made later under its code). 0 when it is
// not listed.
int ListRowOf(FrmSlip_tax& w, const documents::LoadedDocument& invoice)
{
    const spread::Spread& ls = w.list();
    for (int r = 1; r <= ls.maxRows(); ++r)
        if (w.listedIdent(r) == invoice.ident && ls.text(lCode, r) == invoice.code) return r;
    return 0;
}

struct Issued {
    int row = 0;   // its list row, 0 when not listed
    documents::LoadedDocument invoice;   // as its record was read and checked
};

// The accepted invoices are marked, each by the identity and at the
// revision it was issued as; those whose mark did not stick are told, and
// those another user changed after the check (marked all the same). Answers
// the invoices another user changed.
QList<documents::LoadedDocument> RecordIssues(FrmSlip_tax& w, const QList<Issued>& issued, const QVector<EBillRecord>& records)
{
    QStringList unmarked, changed;
    QList<documents::LoadedDocument> overtaken;
    for (int i = 0; i < issued.size(); ++i) {
        const documents::LoadedDocument& inv = issued[i].invoice;
        const QString line = inv.code + QStringLiteral(" : ") + records[i].PubCode;
        switch (MarkIssuedByRelay(inv, records[i].PubCode, &w.document())) {
        case documents::HeaderWrite::Done:
            // The list row goes on with the revision the mark gave it.
            if (issued[i].row > 0 && w.listedIdent(issued[i].row) == inv.ident) w.list().setRowItemData(issued[i].row, inv.rev + 1, 1);
            break;
        case documents::HeaderWrite::Overtaken:
            changed << line;
            overtaken << inv;
            break;
        default: unmarked << line; continue;
        }
        if (issued[i].row > 0) w.SetETaxMark(issued[i].row, -1, 1);
    }
    if (!unmarked.isEmpty())
        ShowWarnMsg(QStringLiteral("전자발행은 되었으나 다음 계산서에 발행표시를 저장하지 못했습니다.") + kCrLf + kCrLf
                    + unmarked.join(kCrLf));
    if (!changed.isEmpty())
        ShowWarnMsg(QStringLiteral("전자발행은 되었으나, 발행하는 동안 다른 사용자가 다음 계산서를 수정했습니다.") + kCrLf
                    + QStringLiteral("발행된 전자계산서는 수정 전의 계산서입니다. 발행표시는 저장했습니다.") + kCrLf + kCrLf
                    + changed.join(kCrLf));
    return overtaken;
}

bool AskPaperCopy()
{
    return AskYesNo(QStringLiteral("※ 공급자 보관용 종이 세금계산서를 출력하시겠습니까?")) == msg::vbYes;
}

void AskToOpenRelayList(bool bulk)
{
    QStringList text{QStringLiteral("거래처 e메일로 전자세금계산서가 전송되었습니다."), QString()};
    if (!bulk) text << QStringLiteral("거래처가 수신 승인한 전자계산서는 익월10일전 국세청에 자동 통보됩니다") << QString();
    text << QStringLiteral("전자계산서 진행상태는 [전자세금계산서관리]에서 조회 가능합니다.") << QString()
         << QStringLiteral("지금 바로 조회 하시겠습니까?");
    if (AskYesNo(text.join(kCrLf)) == msg::vbYes) FormFocus(QString::fromUtf8(winname::kTrusBillManage));
}

bool AskToIssue()
{
    return AskYesNo(QStringLiteral("국세청 신고용 전자계산서를 발행 하겠습니까?"), QStringLiteral("전자계산서"), true) == msg::vbYes;
}

void WarnNotIssued() { ShowWarnMsg(QStringLiteral("전자계산서 처리도중 오류가 발생했습니다.")); }

// The window's busy pointer while the records are filled; the relay's own
// wait and the message boxes show the normal pointer.
class BusyPointer {
public:
    explicit BusyPointer(QWidget* w) : m_w(w) { m_w->setCursor(Qt::WaitCursor); }
    ~BusyPointer() { release(); }
    void release() { m_w->unsetCursor(); }

private:
    QWidget* m_w;
};

// The supplier's copy of the invoice shown, on paper: the upper copy alone,
// the statutory form drawn unless the e-issue paper is pre-printed stationery.
void PrintSupplierCopy(FrmSlip_tax& w)
{
    w.m_nFormCopies = 1;
    w.m_nLastCopy = 0;
    w.m_nBlankForm = cfg::Get(QStringLiteral("세금계산서_전자발행종이양식지")) == QLatin1String("1") ? 0 : 1;
    w.PrintTax(0);
}

} // namespace

void FrmSlip_tax::IssueETaxTrusBill()
{
    ClearEmptyDetailRows();
    if (!CheckInvoice(*this)) return;
    const std::optional<Parties> parties = ReadParties(*this, QStringLiteral("IssueETaxTrusBill"));
    if (!parties || !CheckParties(*this, *parties)) return;

    QString subNo;
    if (chkTaxRegID->isChecked()) {
        subNo = msg::InputBox(QStringLiteral("종사업장 번호 4자리를 입력하세요")).value_or(QString());
        if (subNo.size() != 4) {
            ShowInfoMsg(QStringLiteral("종사업장 내역이 없으면 체크박스를 해제하시고 다시 처리해주세요!"));
            return;
        }
    }
    if (!AskToIssue()) return;
    if (!trusbill::EnsureTrusBillLogin(1)) return;

    // The invoice as stored, while it is the one shown (else told and loaded
    // again, and nothing goes to the relay).
    TaxHeader stored;
    std::vector<TaxLine> lines;
    if (!readShownInvoice(stored, lines, IssueNotReadText())) return;
    // Issued through the relay since the list read it (by another
    // workstation): not sent again, its issue code kept.
    if (stored.etax == kRelayIssued) {
        TellAlreadyIssued();
        return;
    }
    const documents::LoadedDocument invoice = m_doc.loaded();
    BusyPointer busy(this);
    QVector<EBillRecord> records(2);
    if (!FillRecord(*this, *parties, subNo, stored, lines, true, records[0])) return;
    busy.release();
    if (!trusbill::PublishEBills(records)) {
        WarnNotIssued();
        return;
    }
    records.resize(1);
    // An invoice another user changed while it was issued is shown as stored
    // now; its paper copy would not be what was issued.
    if (RecordIssues(*this, {Issued{ListRowOf(*this, invoice), invoice}}, records).isEmpty()) {
        const msg::ToldWatch paper;
        if (AskPaperCopy()) PrintSupplierCopy(*this);
        // A paper copy whose read met a lost connection has told it: the
        // new invoice's numbers, which the same loss leaves unread, are
        // proposed again as the date box is left, without a second box.
        m_bLossTold = paper.told() && ConnectionLost(ReadDB());
        NewInvoice(1);
        m_bLossTold = false;
    } else {
        m_reload.reload();
    }
    AskToOpenRelayList(false);
}

void FrmSlip_tax::IssueETaxTrusBillBulk()
{
    if (SelectedInvoiceRows(list()) == 0) return;
    if (!AskToIssue()) return;
    if (!trusbill::EnsureTrusBillLogin(1)) return;

    BusyPointer busy(this);
    spread::Spread& ls = list();
    // Each row names the invoice the list showed (its identity); the one the
    // window shows, as the window loaded it.
    const documents::LoadedDocument shown = m_doc.loaded();
    QVector<EBillRecord> records;
    QList<Issued> issued;
    for (int row = 1; row <= ls.maxRows(); ++row) {
        // The list's total row is no invoice, though the list selects it with its active cell.
        if (!ls.isRowSelected(row) || IsListTotalRow(ls, row)) continue;
        if (ls.text(lMark, row) == kRelayMark) {
            TellAlreadyIssued();
            return;
        }
        const QString code = ls.text(lCode, row);
        const qint64 listed = listedIdent(row);
        // The invoice as stored, read by its load after the revision it took:
        // the check before the send finds whether they are still that revision.
        TaxHeader stored;
        std::vector<TaxLine> lines;
        bool loaded = false;
        // A connection lost on the way and not made again is told once, with
        // its cause.
        const std::optional<UnitResult> unread = RunReads(ReadDB(), [&] {
            loaded = loadTax(code, &stored, &lines);
            return loaded && ReadDB().isConnected();
        });
        if (unread && unread->connectionLost) {
            busy.release();
            ShowWarnMsg(UnitFailureText(*unread, IssueNotReadText()));
            return;
        }
        if (loaded
            && (m_doc.identity() != listed
                || (code == shown.code && listed == shown.ident && m_doc.revision() != shown.rev))) {
            busy.release();
            m_reload.changedByOtherUser();
            return;
        }
        // Issued through the relay since the list read it (by another
        // workstation): the run ends, nothing sent, its issue code kept.
        if (loaded && stored.etax == kRelayIssued) {
            busy.release();
            TellAlreadyIssued();
            return;
        }
        ClearEmptyDetailRows();
        if (!CheckIssueDate(*this) || !CheckInvoice(*this)) return;
        const std::optional<Parties> parties = ReadParties(*this, QStringLiteral("IssueETaxTrusBillBulk"));
        if (!parties || !CheckParties(*this, *parties)) return;
        EBillRecord r;
        if (!FillRecord(*this, *parties, QString(), stored, lines, false, r)) return;
        records << r;
        issued << Issued{row, m_doc.loaded()};
    }
    busy.release();

    // Every invoice is still stored as its record was read (a question over a
    // later one may have waited meanwhile), in one statement.
    QList<documents::LoadedDocument> read;
    for (const Issued& i : issued) read << i.invoice;
    if (!takeChange(documents::StillAsLoaded(documents::TaxInvoiceTables(), read), IssueNotReadText())) return;
    records.append(EBillRecord());
    if (!trusbill::PublishEBills(records)) {
        WarnNotIssued();
        return;
    }
    records.removeLast();
    const QList<documents::LoadedDocument> overtaken = RecordIssues(*this, issued, records);
    if (AskPaperCopy()) {
        for (const Issued& i : issued) {
            // Each invoice is printed as it stands, with the setting as it is
            // now (one made later under the code of an issued one is not, nor
            // one another user changed while it was issued).
            if (overtaken.contains(i.invoice)) continue;
            if (LoadTax(i.invoice.code) && m_doc.identity() == i.invoice.ident) PrintSupplierCopy(*this);
        }
    }
    NewInvoice(1);
    AskToOpenRelayList(true);
}

} // namespace taxinvoice
