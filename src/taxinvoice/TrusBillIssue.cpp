/*
 * Prepares an invoice for electronic issue through the relay and records the result. Office and
 * customer are read as IssueParty values and copied into the bill record by FillIssueParties,
 * while separate checks cover the registration numbers and the issue date. Line dates are
 * completed by FilledMonthDays and brought to eight digits by RelayLineDate. MarkIssuedByRelay
 * writes the mark once the invoice has been issued.
 */
#include "taxinvoice/TrusBillIssue.h"

#include "core/AppError.h"
#include "core/db/ReadTrap.h"
#include "core/db/Recordset.h"
#include "core/db/cMySQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/MduETC.h"
#include "core/text/Today.h"
#include "core/db/RowWrite.h"
#include "documents/StoredDocument.h"
#include "core/ui/MsgBox.h"
#include "grid/Spread.h"

#include <QStringList>

namespace taxinvoice {

namespace {

IssueParty ReadParty(const QString& sql, bool customer)
{
    RecordsetPtr rs;
    // A failed query raises its cause; a lost connection is told by the
    // caller's trap alone (ReadTrap.h), another failure has shown the
    // database's box as well.
    if (GetRecordsetToRaise(rs, sql) < 0 || !rs) {
        const cMySQL& db = ReadDB();
        throw AppError(db.err_no(), db.err_description(), QStringLiteral("TrusBillIssue"));
    }
    IssueParty p;
    // An unknown code yields an empty party rather than an error. Its empty registration number is
    // then something CheckETaxPartyNumbers refuses.
    if (rs->isEOF()) return p;
    const auto f = [&rs](const char* col) { return (*rs)[QString::fromLatin1(col)]; };
    p.compsn = f("compsn");
    p.compname = f("compname");
    p.ceoname = f("ceoname");
    p.status = f("status");
    p.item = f("item");
    p.addr1 = f("addr1");
    p.addr2 = f("addr2");
    p.hpno = f("hpno");
    p.email = f("email");
    // The office query does not select this column, so it is read for customers alone.
    if (customer) p.compalias = f("compalias");
    CloseRecordset(rs);
    return p;
}

QString withoutDashes(QString s) { return s.remove(QLatin1Char('-')); }

QString lines(std::initializer_list<QString> parts) { return QStringList(parts).join(QStringLiteral("\r\n")); }

} // namespace

IssueParty ReadOfficeParty(long ocode)
{
    return ReadParty(QStringLiteral("SELECT compsn, compname, ceoname, status, item, addr1, addr2, hpno, email FROM office "
                                    "WHERE code = ")
                         + QString::number(ocode),
                     false);
}

IssueParty ReadCustomerParty(const QString& ccode)
{
    return ReadParty(QStringLiteral("SELECT compsn, compname, ceoname, status, item, addr1, addr2, hpno, email, compalias "
                                    "FROM customer WHERE code = '")
                         + CnvSQLData(ccode) + QLatin1Char('\''),
                     true);
}

void FillIssueParties(EBillRecord& r, const IssueParty& office, const IssueParty& customer)
{
    r.SuppRegNo = withoutDashes(office.compsn);
    r.SuppName = office.compname;
    r.SuppCeo = office.ceoname;
    r.SuppBizType = office.status;
    r.SuppBizItem = office.item;
    // The space is added even when the second part is empty, so the address then ends in a space.
    r.SuppAddr = office.addr1 + QLatin1Char(' ') + office.addr2;
    r.SuppContact = office.ceoname;
    r.SuppTel = office.hpno;
    r.SuppEmail = office.email;
    // Cleared explicitly so that a record used before does not carry an old value along.
    r.SuppSubNo.clear();
    r.BuyRegNo = withoutDashes(customer.compsn);
    r.BuyName = customer.compname;
    r.BuyCeo = customer.ceoname;
    r.BuyBizType = customer.status;
    r.BuyBizItem = customer.item;
    r.BuyAddr = customer.addr1 + QLatin1Char(' ') + customer.addr2;
    r.BuyContact = customer.ceoname;
    r.BuyTel = customer.hpno;
    r.BuyEmail = customer.email;
}

QString RelayLineDate(const QString& cellDate, const QString& issueDate)
{
    // Ten characters mean a full date: "2024-03-15" becomes "20240315". A shorter "03-15" takes
    // its year from the issue date, with the same result. An empty cell would give the year alone,
    // which is why blanks need FilledMonthDays first.
    if (cellDate.size() == 10) return withoutDashes(cellDate);
    return issueDate.left(4) + withoutDashes(cellDate);
}

QStringList FilledMonthDays(QStringList monthDays, const QString& issueDate)
{
    QString above;
    for (QString& md : monthDays) {
        // The issue day is not remembered as above, so it serves just the blanks before the first
        // filled line. With issue date 2024-03-31, the cells "", "03-05", "" become "03-31",
        // "03-05", "03-05".
        if (md.isEmpty()) md = above.isEmpty() ? issueDate.mid(5, 5) : above;
        else above = md;
    }
    return monthDays;
}

bool CheckETaxPartyNumbers(const QString& supplierNo, const QString& buyerNo)
{
    if (supplierNo.isEmpty()) {
        ShowInfoMsg(lines({QStringLiteral("공급자의 사업자 등록번호가 입력되지 않았기 때문에"), QString(),
                           QStringLiteral("전자계산서를 발행 할 수 없습니다."), QString(),
                           QStringLiteral("먼저 [기초등록-사용자정보 관리]에서 사업자등록번호를 입력 후 다시 시도바랍니다.")}));
        return false;
    }
    if (!BizNo_Check(supplierNo)) {
        ShowInfoMsg(lines({QStringLiteral("공급자의 사업자등록번호(") + supplierNo + QStringLiteral(")가 올바른 형식이 아니기 때문에"),
                           QStringLiteral("전자계산서를 발행 할 수 없습니다."), QString(),
                           QStringLiteral("먼저 [기초등록-사용자정보 관리]에서 사업자등록번호를 수정후 다시 시도바랍니다.")}));
        return false;
    }
    if (buyerNo.isEmpty()) {
        ShowInfoMsg(lines({QStringLiteral("공급받는자의 사업자등록번호가 입력되어 있지 않아"), QString(),
                           QStringLiteral("전자계산서를 발행할 수 없습니다.")}));
        return false;
    }
    // A malformed buyer number is the one case the user may override; the question appears only
    // when the check fails, because the right side of the || is not evaluated otherwise.
    return BizNo_Check(buyerNo)
           || AskYesNo(lines({QStringLiteral("공급받는자의 사업자등록번호(") + buyerNo + QStringLiteral(")가 올바른 형식이 아닙니다."),
                              QStringLiteral("그래도, 발행하시겠습니까?")}))
                  == msg::vbYes;
}

QString RelayIssueDateRefusal(const QString& issueDate)
{
    // Comparing as text works because year, month and day have fixed widths in this order:
    // "2024-12-31" sorts before "2025-01-01". Today itself is accepted, and an empty result means
    // no refusal.
    if (issueDate <= Today().toString(QStringLiteral("yyyy-MM-dd"))) return QString();
    return lines({QStringLiteral("국세청 신고 전자발행은 부가세법 규정에      "), QString(),
                  QStringLiteral("의거 발행일자 변경이 불가능합니다."), QString(),
                  QStringLiteral("※ 작성일자는 발행일자(오늘) 이후일 수 없습니다.    ")});
}

bool IsListTotalRow(const spread::Spread& list, int row)
{
    // Both tests are needed: the last row of a list without a total row is an ordinary invoice.
    return row == list.maxRows() && list.text(1, row) == QLatin1String("[합 계]");
}

int SelectedInvoiceRows(const spread::Spread& list)
{
    int n = 0;
    for (int r = 1; r <= list.maxRows(); ++r)
        if (list.isRowSelected(r) && !IsListTotalRow(list, r)) ++n;
    return n;
}

documents::HeaderWrite MarkIssuedByRelay(const documents::LoadedDocument& checked, const QString& pubCode,
                                         documents::StoredDocument* shown)
{
    const QString code = QLatin1Char('\'') + CnvSQLData(pubCode) + QLatin1Char('\'');
    // The same quoted code goes into the assignment and into the condition passed last, so both
    // describe one state.
    const QString set = QStringLiteral("etax = -1, etaxpubcode = ") + code;
    // The invoice was issued as checked: its mark records that, whatever
    // another user has changed in it since (told by the caller).
    documents::HeaderWrite w = documents::HeaderWrite::Failed;
    // A plain failure is tried once more; repeating is harmless since the same values are set.
    // Other outcomes, Unknown among them, end the loop at once.
    for (int attempt = 0; attempt < 2 && w == documents::HeaderWrite::Failed; ++attempt)
        w = documents::WriteHeaderRow(documents::TaxInvoiceTables(), checked, set, documents::IfChanged::Write, shown, QString(),
                                      QStringLiteral("etax = -1 AND etaxpubcode = ") + code);
    return w;
}

bool MarkIssuedByRelay(const QString& code, qint64 ident, const QString& pubCode, documents::StoredDocument* shown)
{
    const documents::HeaderWrite w = MarkIssuedByRelay(documents::LoadedDocument{code, ident, -1}, pubCode, shown);
    // Overtaken counts as success, as it does in ClearETaxMark; Gone, Failed and Unknown all
    // answer false.
    return w == documents::HeaderWrite::Done || w == documents::HeaderWrite::Overtaken;
}

} // namespace taxinvoice
