/*
 * Turns a stored tax invoice into a row of the mail service's bill_publish table and charges it to
 * the supplier's quota. FillMailInvoice sets the invoice's own fields, while the party fields come
 * from the caller. The refusal functions hand back a message or an empty text and show nothing
 * themselves, and the SQL functions just build text. PublishMailInvoice runs the quota UPDATE and
 * the INSERT as one unit of work, with the new row's id as the proof of success. The SQL builders
 * escape through g_oETaxDB, which must exist before they are called.
 */
#include "taxinvoice/ETaxMail.h"
#include "taxinvoice/TaxStore.h"

#include "core/ETaxDB.h"
#include "core/db/cMySQL.h"
#include "core/AppState.h"
#include "core/settings/ConfigKeys.h"
#include "core/settings/ServiceSettings.h"
#include "core/text/CKoreanString.h"
#include "core/text/Decimal.h"

namespace taxinvoice {

namespace {

// These limits count bytes, not characters: a Hangul syllable takes two in CP949, so 20 bytes are
// the ten Hangul that MailLineRefusal's message names.
constexpr int kNameBytes = 20;
constexpr int kSpecBytes = 10;
constexpr int kQtyBytes = 6;
constexpr int kRemarkBytes = 16;
const QString kCrLf = QStringLiteral("\r\n");

QString quoted(const QString& s) { return QLatin1Char('\'') + g_oETaxDB->CnvSQLData_ETAX(s) + QLatin1Char('\''); }

// The item name and its standard as the service keeps them.
void splitItem(const QString& name, QString& item, QString& standard)
{
    // Cleared before the early return, so that a short name leaves no standard from an earlier
    // call.
    standard.clear();
    if (LenByte(name) <= kNameBytes) {
        item = name;
        return;
    }
    QString inner;
    // A long name gives up its parenthesised text as the standard if that has at most 10 bytes.
    // With a longer one the standard stays empty, and the item is still the part SplitByDelims
    // returned.
    item = SplitByDelims(name, QStringLiteral("("), QStringLiteral(")"), inner);
    if (LenByte(inner) <= kSpecBytes) standard = inner;
}

} // namespace

void FillMailInvoice(MailInvoice& inv, const TaxHeader& h, const std::vector<TaxLine>& lines)
{
    inv.bookNo = BookText(h.bookno);
    inv.issueNo = BookText(h.issueno);
    inv.serialNo = SerialText(h.taxsn);
    inv.issueDate = h.issuedate;
    inv.remark = h.bigo;
    inv.claim = h.recved == 0;
    DecimalSum supply, vat;
    // Empties the rows first: a MailInvoice filled a second time must not keep lines of the
    // invoice before.
    inv.lines = {};
    for (const TaxLine& l : lines) {
        // seq serves as the index, so 1 to 4 go to rows 0 to 3. A line outside that range is left
        // out of the totals as well as the rows.
        if (l.seq < 1 || l.seq > int(inv.lines.size())) continue;
        supply += l.amount;
        vat += l.tax;
        MailLine& m = inv.lines[std::size_t(l.seq - 1)];
        m.seq = QString::number(l.seq);
        m.date = l.dealdate;
        m.item = l.pname;
        m.qty = l.qnt.toString();
        m.price = l.price.toString();
        m.supply = l.amount.toString();
        m.vat = l.tax.toString();
    }
    inv.supplyTotal = supply.toString();
    inv.vatTotal = vat.toString();
    // (A window shows no invoice whose sums go beyond a Decimal.)
    inv.blankCount = supply.fitsDecimal() ? QString::number(BlankCount(supply.value())) : QString();
}

QString WebMailRefusal(const QString& officeMail)
{
    const QString name = WebMailWarnName(), domain = WebMailWarnDomain();
    // The empty domain has to be ruled out before endsWith, since every text ends with an empty
    // one and each sender would be refused.
    if (name.isEmpty() || domain.isEmpty() || !officeMail.trimmed().endsWith(domain, Qt::CaseInsensitive)) return QString();
    return QStringList{QStringLiteral("보내는 사람의 메일 주소가 ") + name + QStringLiteral("(") + domain
                           + QStringLiteral(") 메일입니다."),
                       QStringLiteral("전자계산서(ETax)발송 / 출력물 EMail 전송 기능 등이 "),
                       QStringLiteral("상대방의 메일서버 보안 설정에 따라서 전송이 안될 수 도 있습니다.   "),
                       QStringLiteral("보내는 사람 메일 주소를 변경 후 사용 하세요.")}
        .join(kCrLf + kCrLf);
}

QString MailLineRefusal(const MailLine& line, int row)
{
    // A name over 20 bytes still passes when the item part that SplitByDelims returns fits; the
    // length of the parenthesised text does not matter here.
    if (LenByte(line.item) > kNameBytes) {
        QString inner;
        if (LenByte(SplitByDelims(line.item, QStringLiteral("("), QStringLiteral(")"), inner)) > kNameBytes)
            return QString::number(row) + QStringLiteral("번째줄의 상품명이 너무 길니다. 최대 한글10자까지 가능합니다.");
    }
    // The quantity's decimal point and sign count too: "999999" passes with six bytes, "1000.25"
    // is refused with seven.
    if (LenByte(line.qty) > kQtyBytes)
        return QStringLiteral("전자계산서 발행은 최대수량으로 [999,999]까지만을 지원합니다.    ") + kCrLf + kCrLf
            + QString::number(row) + QStringLiteral(" 번째줄의 수량이 너무 큽니다");
    return QString();
}

QStringList MailLineColumns(const MailLine& line)
{
    // An empty seq marks a row FillMailInvoice did not fill. Eight texts are still returned,
    // because BillPublishInsertSQL reads positions 0 to 7 of every row.
    if (line.seq.isEmpty()) return QStringList(8, QString());
    QString item, standard;
    splitItem(line.item, item, standard);
    // "03-15" gives month "03" and day "15"; a date shorter than five characters gives an empty
    // day.
    return {line.date.left(2), line.date.size() >= 5 ? line.date.right(2) : QString(), item, standard, line.qty, line.price,
            line.supply, line.vat};
}

QString BillPublishInsertSQL(const MailInvoice& inv)
{
    // Only the value "0" switches a number off; its columns are then still written, with empty
    // text.
    const bool bookNo = cfg::Get(QStringLiteral("세금계산서_책번호인쇄")) != QLatin1String("0");
    const bool serial = cfg::Get(QStringLiteral("세금계산서_일련번호인쇄")) != QLatin1String("0");
    const QString supply = Decimal::fromText(inv.supplyTotal).toString();
    const QString vat = Decimal::fromText(inv.vatTotal).toString();
    DecimalSum total;
    total += Decimal::fromText(inv.supplyTotal);
    total += Decimal::fromText(inv.vatTotal);

    QStringList columns{QStringLiteral("from_companynum"), QStringLiteral("volume"), QStringLiteral("pageName"),
                        QStringLiteral("serialNum"), QStringLiteral("companyNum"), QStringLiteral("companyName"),
                        QStringLiteral("chiefName"), QStringLiteral("companyAddr"), QStringLiteral("opt_1"),
                        QStringLiteral("opt_2"), QStringLiteral("year"), QStringLiteral("month"), QStringLiteral("day"),
                        QStringLiteral("blankNum"), QStringLiteral("offerPrice"), QStringLiteral("billPrice")};
    // Values pair with columns by position, so both lists must grow in the same order: 16 here, 3
    // x 8 for the lines and 4 at the end make 44. An issue date "2024-03-15" is cut into "2024",
    // "03" and "15".
    QStringList values{quoted(inv.supplierNo),
                       quoted(bookNo ? inv.bookNo : QString()),
                       quoted(bookNo ? inv.issueNo : QString()),
                       quoted(serial ? QString(inv.serialNo).remove(QLatin1Char(' ')) : QString()),
                       quoted(inv.buyerNo),
                       quoted(inv.buyerName),
                       quoted(inv.ceo),
                       quoted(inv.addr1 + QLatin1Char(' ') + inv.addr2),
                       quoted(inv.bizType),
                       quoted(inv.bizItem),
                       quoted(inv.issueDate.left(4)),
                       quoted(inv.issueDate.mid(5, 2)),
                       quoted(inv.issueDate.mid(8, 2)),
                       quoted(inv.blankCount),
                       quoted(supply),
                       quoted(vat)};
    const char* lineColumns[] = {"month_", "day_", "item_", "standard_", "cnt_", "unitPrice_", "offerPrice_", "billPrice_"};
    for (int n = 1; n <= kMailLines; ++n) {
        const QStringList v = MailLineColumns(inv.lines[std::size_t(n - 1)]);
        for (int i = 0; i < 8; ++i) {
            columns << QString::fromLatin1(lineColumns[i]) + QString::number(n);
            values << quoted(v.at(i));
        }
    }
    columns << QStringLiteral("bigo") << QStringLiteral("totalPrice") << QStringLiteral("irecved")
            << QStringLiteral("receive_mail");
    // A long remark is cut to 16 bytes, not refused. irecved is 0 for a claim and 1 for a receipt,
    // the reverse of the test in FillMailInvoice.
    values << quoted(LeftByte(inv.remark, kRemarkBytes, true)) << quoted(total.toString())
           << QString::number(inv.claim ? 0 : 1) << quoted(inv.buyerMail);
    return QStringLiteral("INSERT INTO bill_publish(") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES(")
        + values.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString SameDayCountSQL(const MailInvoice& inv)
{
    // Cuts the date just as the INSERT does, so the texts compare equal. The invoice's own number
    // is no condition: other invoices of that day count too.
    return QStringLiteral("SELECT COUNT(*) AS cnt FROM bill_publish") + QStringLiteral(" WHERE companyNum = ")
        + quoted(inv.buyerNo) + QStringLiteral(" AND year = ") + quoted(inv.issueDate.left(4)) + QStringLiteral(" AND month = ")
        + quoted(inv.issueDate.mid(5, 2)) + QStringLiteral(" AND day = ") + quoted(inv.issueDate.mid(8, 2))
        + QStringLiteral(" AND from_companynum = ") + quoted(inv.supplierNo);
}

QString TakeIssuePointSQL(const QString& supplierNo)
{
    // The day of the member's last issue goes with the issue it took.
    return QStringLiteral("UPDATE bill_velan SET leftpoint = leftpoint - 1, lastbilldate = CURDATE() WHERE companyNum = ")
        + quoted(supplierNo)
        + QStringLiteral(" AND leftpoint > 0");
}

QString ReturnIssuePointSQL(const QString& supplierNo)
{
    // Adds the issue back but leaves lastbilldate as it is.
    return QStringLiteral("UPDATE bill_velan SET leftpoint = leftpoint + 1 WHERE companyNum = ") + quoted(supplierNo);
}

namespace {

// Whether row idx of bill_publish is on the service; nullopt when it cannot be read.
std::optional<bool> publishedRow(cMySQL& service, long idx)
{
    // Without an id no row was written, which is a definite no. A failed query gives nullopt
    // instead, so that an unreachable server is not taken for a missing row.
    if (idx <= 0) return false;
    RecordsetPtr rs = service.queryNoBox(QStringLiteral("SELECT COUNT(*) FROM bill_publish WHERE idx = ") + QString::number(idx));
    if (!rs || rs->isEOF()) return std::nullopt;
    return rs->value(0).toLong() > 0;
}

} // namespace

MailIssue PublishMailInvoice(cMySQL& service, const MailInvoice& inv)
{
    // Both lambdas hold out by reference: the body stores the new id in it and the probe reads
    // that id later, so out must outlive the unit of work.
    MailIssue out;
    UnitOptions o;
    o.db = &service;
    // The service database has no marker table: the row itself tells.
    o.probe = [&] { return publishedRow(service, out.idx); };
    out.unit = RunUnitOfWork(
        [&] {
            out.idx = 0;
            out.noPoints = false;
            service.query(TakeIssuePointSQL(inv.supplierNo));
            const long taken = service.affected_rows();
            // 0 changed rows means that the condition leftpoint > 0 found nothing to take. A
            // negative count is a failed statement and must not be reported as a used-up quota.
            if (taken <= 0) {
                out.noPoints = taken == 0;
                return false;
            }
            service.query(BillPublishInsertSQL(inv));
            if (service.affected_rows() <= 0) return false;
            out.idx = service.insert_id();
            return out.idx > 0;
        },
        o);
    return out;
}

// Writes nothing; an idx of 0 or less is answered as not there without a query.
UnitOutcome RecheckMailIssue(cMySQL& service, long idx)
{
    return SettleLostWrite([&] { return publishedRow(service, idx); }, &service);
}

} // namespace taxinvoice
