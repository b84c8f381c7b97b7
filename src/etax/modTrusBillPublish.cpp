// The publication request of the relay: one request ("PUB_NL_V3") carrying a
// national-standard TaxInvoice document per invoice.
#include "etax/modTrusBill.h"

#include "core/AppError.h"
#include "core/settings/ServiceSettings.h"
#include "core/text/Today.h"
#include "core/text/mdlCommonVL.h"
#include "core/ui/MsgBox.h"

#include <QStringList>
#include <cmath>

namespace modTrusBill {

namespace {

const QString kPublishOp = QStringLiteral("PUB_NL_V3");
const QString kUnit = QStringLiteral("modTrusBill");
const QString kStandardUrn =
    QStringLiteral("urn:kr:or:kec:standard:Tax:ReusableAggregateBusinessInformationEntitySchemaModule:1:0");
const QString kSchemaInstance = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString kSchemaFile = QStringLiteral("/standard/Tax/TaxInvoiceSchemaModule_1.0.xsd");
// The standard publisher's site while no setting names another.
const char* const kDefaultStandardURL = "http://www.kec.or.kr";
// Lines read of a record: indexes 0 to 98.
constexpr int kLastLine = 98;

// A number as the general format writes it: at most 15 significant digits, a
// point only before a fraction, no separators and never an exponent.
QString GeneralNumber(double v)
{
    // Infinity and NaN have no digits to write; the exception ends PublishRequest, and
    // BuildAndPublish reports it before anything is logged or sent.
    if (!std::isfinite(v)) throw AppError(6, QStringLiteral("Overflow"), kUnit);
    // "d.dddddddddddddde±x": the 15 significant digits and the exponent.
    const QString sci = QString::number(v, 'e', 14);
    const bool negative = sci.startsWith(QLatin1Char('-'));
    const int ePos = sci.indexOf(QLatin1Char('e'));
    QString digits = sci.mid(negative ? 1 : 0, ePos - (negative ? 1 : 0));
    digits.remove(QLatin1Char('.'));
    // Traces: 1234.5 prints as 1.23450000000000e+03, giving digits 12345 and exponent 3, so four
    // integer digits and "1234.5". 1500000 gives 15 and 6, and is padded to seven digits. 0.05
    // gives 5 and -2, so intDigits is -1 and one zero follows "0.".
    const int exponent = sci.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) digits.chop(1);
    // Returns before the sign is put back, so negative zero reads "0" as well.
    if (digits == QLatin1String("0")) return QStringLiteral("0");
    const int intDigits = exponent + 1;
    QString out;
    if (intDigits <= 0)
        out = QStringLiteral("0.") + QString(-intDigits, QLatin1Char('0')) + digits;
    else if (intDigits >= digits.size())
        out = digits + QString(intDigits - digits.size(), QLatin1Char('0'));
    else
        out = digits.left(intDigits) + QLatin1Char('.') + digits.mid(intDigits);
    return negative ? QLatin1Char('-') + out : out;
}

// "03" foreigner, "02" resident registration number, "01" business.
QString BusinessTypeCode(const QString& regNo)
{
    // Must precede the length test, because this number also has 13 digits. regNo is expected
    // without dashes: a dashed resident number is 14 characters long and would read as "01".
    if (regNo == QLatin1String("9999999999999")) return QStringLiteral("03");
    return regNo.size() == 13 ? QStringLiteral("02") : QStringLiteral("01");
}

// The lines of one request, joined by CR LF at the end.
class RequestText {
public:
    // Taken as it stands, without escaping: a caller that puts a value into the line passes it
    // through quoted first.
    void line(const QString& text) { m_lines << text; }
    // An element with a value at a nesting level (two blanks per level).
    void value(int level, const QString& tag, const QString& text) { valueIndented(level * 2, tag, text); }
    void valueIndented(int blanks, const QString& tag, const QString& text)
    {
        // The text is escaped here, so callers hand over the raw value; escaping it beforehand
        // would double the entities.
        m_lines << QString(blanks, QLatin1Char(' ')) + QLatin1Char('<') + tag + QLatin1Char('>') + XmlEscape(text)
                       + QStringLiteral("</") + tag + QLatin1Char('>');
    }
    void open(int level, const QString& tag) { m_lines << QString(level * 2, QLatin1Char(' ')) + QLatin1Char('<') + tag + QLatin1Char('>'); }
    void close(int level, const QString& tag)
    {
        m_lines << QString(level * 2, QLatin1Char(' ')) + QStringLiteral("</") + tag + QLatin1Char('>');
    }
    QString text() const { return m_lines.join(QStringLiteral("\r\n")); }

private:
    QStringList m_lines;
};

QString quoted(const QString& value) { return QLatin1Char('"') + XmlEscape(value) + QLatin1Char('"'); }

// The texts of a record that go into the request besides the names, with
// the field each is named by in a refusal.
const std::pair<QString EBillRecord::*, const char*> kRecordTexts[] = {
    {&EBillRecord::PubCode, "발행코드"},
    {&EBillRecord::IssueDate, "작성일자"},
    {&EBillRecord::TypeCode, "계산서 종류"},
    {&EBillRecord::PurposeCode, "영수/청구"},
    {&EBillRecord::Description, "비고"},
    {&EBillRecord::SuppRegNo, "회사 등록번호"},
    {&EBillRecord::SuppCeo, "회사 대표자"},
    {&EBillRecord::SuppBizType, "회사 업태"},
    {&EBillRecord::SuppBizItem, "회사 종목"},
    {&EBillRecord::SuppAddr, "회사 주소"},
    {&EBillRecord::SuppContact, "회사 담당자"},
    {&EBillRecord::SuppTel, "회사 전화번호"},
    {&EBillRecord::SuppEmail, "회사 이메일"},
    {&EBillRecord::SuppSubNo, "회사 종사업장번호"},
    {&EBillRecord::BuyRegNo, "거래처 등록번호"},
    {&EBillRecord::BuyCeo, "거래처 대표자"},
    {&EBillRecord::BuyBizType, "거래처 업태"},
    {&EBillRecord::BuyBizItem, "거래처 종목"},
    {&EBillRecord::BuyAddr, "거래처 주소"},
    {&EBillRecord::BuySubNo, "거래처 종사업장번호"},
    {&EBillRecord::BuyContact, "거래처 담당자"},
    {&EBillRecord::BuyTel, "거래처 전화번호"},
    {&EBillRecord::BuyEmail, "거래처 이메일"},
};

// Checks of every record; false after a refused character, a declined
// replacement or the message on a malformed line date.
bool CheckRecords(QVector<EBillRecord>& list)
{
    if (!CheckXmlText(g_sTrusUserID, QStringLiteral("아이디"))) return false;
    // The setting that names the schema's address goes into every document.
    if (!CheckXmlText(TaxStandardURL(), QStringLiteral("TaxStandardURL"))) return false;
    // Covers the whole list, also records behind an empty PubCode that PublishRequest will not
    // write. Names already changed stay changed when a later check fails.
    for (EBillRecord& r : list) {
        if (!CheckXmlChars(r.SuppName, QStringLiteral("회사명"))) return false;
        if (!CheckXmlChars(r.BuyName, QStringLiteral("거래처명"))) return false;
        // The pointers to members let one loop read all the listed fields; a new text field
        // written by WriteTaxInvoice needs an entry in that table to be checked.
        for (const auto& [field, label] : kRecordTexts)
            if (!CheckXmlText(r.*field, QString::fromUtf8(label))) return false;
        // The lines end at the first empty name, or after index 98. WriteTaxInvoice uses the same
        // condition, so the lines it writes have been checked here.
        for (int j = 0; j <= kLastLine && !r.LineName[j].isEmpty(); ++j) {
            if (!CheckXmlChars(r.LineName[j], QStringLiteral("상품명"))) return false;
            if (!CheckXmlText(r.LineDate[j], QStringLiteral("거래일자"))) return false;
            // Only the length is tested; an empty date passes and is later written as an empty
            // element.
            const qsizetype len = r.LineDate[j].size();
            if (len != 8 && len != 0) {
                msg::showBox(QLatin1Char('[') + r.BuyName + QStringLiteral("] 거래처 자료중  ") + QString::number(j + 1)
                                 + QStringLiteral("번째 줄의 거래일자가 잘못된 형식입니다."),
                             QString(), msg::vbOKOnly);
                return false;
            }
        }
    }
    return true;
}

// The representative, the contact and the address of a party, in that order.
void WritePartyPerson(RequestText& t, const QString& contactTag, const QString& ceo, const QString& contact,
                      const QString& tel, const QString& email, const QString& addr)
{
    // The two parties differ here only in the name of the contact element, hence contactTag. The
    // caller must have the party element open at level 2, since these stand at level 3.
    t.open(3, QStringLiteral("SpecifiedPerson"));
    t.value(4, QStringLiteral("NameText"), ceo);
    t.close(3, QStringLiteral("SpecifiedPerson"));
    t.open(3, contactTag);
    t.value(4, QStringLiteral("PersonNameText"), contact);
    t.value(4, QStringLiteral("TelephoneCommunication"), tel);
    t.value(4, QStringLiteral("URICommunication"), email);
    t.close(3, contactTag);
    t.open(3, QStringLiteral("SpecifiedAddress"));
    t.value(4, QStringLiteral("LineOneText"), addr);
    t.close(3, QStringLiteral("SpecifiedAddress"));
}

void WriteTaxInvoice(RequestText& t, EBillRecord& r, const QDateTime& now)
{
    // For a code from MakePubCode, 22 characters reach back to the date when the two infixes total
    // four characters and the counter has four digits: 8 + 4 + 6 + 4. A shorter code is taken
    // whole.
    const QString docId = r.PubCode.right(22);
    // schemaLocation holds a pair, the namespace and the address of its schema, parted by a blank.
    // kSchemaFile brings the slash, which is why TaxStandardURL strips trailing ones.
    const QString schema = kStandardUrn + QLatin1Char(' ') + TaxStandardURL() + kSchemaFile;
    t.line(QStringLiteral("<TaxInvoice xmlns=") + quoted(kStandardUrn) + QStringLiteral(" xmlns:xsi=")
           + quoted(kSchemaInstance) + QStringLiteral(" xsi:schemaLocation=") + quoted(schema) + QLatin1Char('>'));

    t.open(1, QStringLiteral("ExchangedDocument"));
    t.value(2, QStringLiteral("ID"), docId);
    // The moment the request was built, shared by all its documents; the invoice's own date
    // follows below from r.IssueDate.
    t.value(2, QStringLiteral("IssueDateTime"), now.toString(QStringLiteral("yyyyMMddHHmmss")));
    t.open(2, QStringLiteral("ReferencedDocument"));
    t.value(3, QStringLiteral("ID"), docId);
    t.close(2, QStringLiteral("ReferencedDocument"));
    t.close(1, QStringLiteral("ExchangedDocument"));

    // Written into the caller's record, not just the document, so the record afterwards agrees
    // with what was sent.
    if (r.PurposeCode.isEmpty()) r.PurposeCode = QStringLiteral("01");
    t.open(1, QStringLiteral("TaxInvoiceDocument"));
    t.value(2, QStringLiteral("IssueID"), QString());
    t.value(2, QStringLiteral("TypeCode"), r.TypeCode);
    if (!r.Description.isEmpty()) t.value(2, QStringLiteral("DescriptionText"), r.Description);
    t.value(2, QStringLiteral("IssueDateTime"), r.IssueDate);
    t.value(2, QStringLiteral("PurposeCode"), r.PurposeCode);
    t.close(1, QStringLiteral("TaxInvoiceDocument"));

    t.open(1, QStringLiteral("TaxInvoiceTradeSettlement"));
    t.open(2, QStringLiteral("InvoicerParty"));
    t.value(3, QStringLiteral("ID"), r.SuppRegNo);
    t.value(3, QStringLiteral("TypeCode"), r.SuppBizType);
    // The relay's documented layout has the supplier's name nine blanks in.
    t.valueIndented(9, QStringLiteral("NameText"), r.SuppName);
    t.value(3, QStringLiteral("ClassificationCode"), r.SuppBizItem);
    // A number of blanks only counts as none, and the whole element is left out; otherwise the
    // text goes in untrimmed.
    if (!r.SuppSubNo.trimmed().isEmpty()) {
        t.open(3, QStringLiteral("SpecifiedOrganization"));
        t.value(4, QStringLiteral("TaxRegistrationID"), r.SuppSubNo);
        t.close(3, QStringLiteral("SpecifiedOrganization"));
    }
    WritePartyPerson(t, QStringLiteral("DefinedContact"), r.SuppCeo, r.SuppContact, r.SuppTel, r.SuppEmail, r.SuppAddr);
    t.close(2, QStringLiteral("InvoicerParty"));

    t.open(2, QStringLiteral("InvoiceeParty"));
    t.value(3, QStringLiteral("ID"), r.BuyRegNo);
    t.value(3, QStringLiteral("TypeCode"), r.BuyBizType);
    t.value(3, QStringLiteral("NameText"), r.BuyName);
    t.value(3, QStringLiteral("ClassificationCode"), r.BuyBizItem);
    // Unlike the supplier's, this element is written even when BuySubNo is blank, because
    // BusinessTypeCode always has a value.
    t.open(3, QStringLiteral("SpecifiedOrganization"));
    if (!r.BuySubNo.trimmed().isEmpty()) t.value(4, QStringLiteral("TaxRegistrationID"), r.BuySubNo);
    t.value(4, QStringLiteral("BusinessTypeCode"), BusinessTypeCode(r.BuyRegNo));
    t.close(3, QStringLiteral("SpecifiedOrganization"));
    WritePartyPerson(t, QStringLiteral("PrimaryDefinedContact"), r.BuyCeo, r.BuyContact, r.BuyTel, r.BuyEmail,
                     r.BuyAddr);
    t.close(2, QStringLiteral("InvoiceeParty"));

    t.open(2, QStringLiteral("SpecifiedMonetarySummation"));
    t.value(3, QStringLiteral("ChargeTotalAmount"), GeneralNumber(r.SupplyTotal));
    // The first two characters decide: "0101" and "0102" carry a tax total, while "0301", the
    // tax-free code of GetTaxInvoiceTypeCode, leaves the element out.
    const QString kind = r.TypeCode.left(2);
    if (kind == QLatin1String("01") || kind == QLatin1String("02"))
        t.value(3, QStringLiteral("TaxTotalAmount"), GeneralNumber(r.TaxTotal));
    t.value(3, QStringLiteral("GrandTotalAmount"), GeneralNumber(r.GrandTotal));
    t.close(2, QStringLiteral("SpecifiedMonetarySummation"));
    t.close(1, QStringLiteral("TaxInvoiceTradeSettlement"));

    for (int j = 0; j <= kLastLine && !r.LineName[j].isEmpty(); ++j) {
        t.open(1, QStringLiteral("TaxInvoiceTradeLineItem"));
        // Line numbers run from 1 without gaps, as the loop stops at the first empty name rather
        // than skipping it.
        t.value(2, QStringLiteral("SequenceNumeric"), QString::number(j + 1));
        t.value(2, QStringLiteral("InvoiceAmount"), GeneralNumber(r.LineAmount[j]));
        // A zero quantity is left out rather than written as 0, and so is a zero price below;
        // amount and tax are written even when zero.
        if (r.LineQty[j] != 0)
            t.value(2, QStringLiteral("ChargeableUnitQuantity"), GeneralNumber(TruncNum(r.LineQty[j], 2)));
        t.value(2, QStringLiteral("NameText"), r.LineName[j]);
        t.value(2, QStringLiteral("PurchaseExpiryDateTime"), r.LineDate[j]);
        t.open(2, QStringLiteral("TotalTax"));
        t.value(3, QStringLiteral("CalculatedAmount"), GeneralNumber(r.LineTax[j]));
        t.close(2, QStringLiteral("TotalTax"));
        if (r.LinePrice[j] != 0) {
            t.open(2, QStringLiteral("UnitPrice"));
            t.value(3, QStringLiteral("UnitAmount"), GeneralNumber(TruncNum(r.LinePrice[j], 2)));
            t.close(2, QStringLiteral("UnitPrice"));
        }
        t.close(1, QStringLiteral("TaxInvoiceTradeLineItem"));
    }
    t.line(QStringLiteral("</TaxInvoice>"));
}

QString PublishRequest(QVector<EBillRecord>& list, const QDateTime& now)
{
    RequestText t;
    t.line(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    t.line(QStringLiteral("<ebconnector_rule>"));
    // One tag spread over four lines: it stays open until the line with "/>", so only attributes
    // may be added in between.
    t.line(QStringLiteral("<info userid = ") + quoted(g_sTrusUserID));
    t.line(QStringLiteral(" systemcode=") + quoted(QStringLiteral("LLVL")));
    t.line(QStringLiteral(" date=") + quoted(now.toString(QStringLiteral("yyyyMMddHHmm"))));
    t.line(QStringLiteral("/>"));
    t.line(QStringLiteral("<ebill>"));
    for (EBillRecord& r : list) {
        // Ends the list instead of skipping the record: those behind it are not sent even if they
        // have a code.
        if (r.PubCode.isEmpty()) break;
        t.line(QStringLiteral("<data pubcode=") + quoted(r.PubCode));
        QString sms = r.SendSMS ? r.BuyTel : QString();
        // Left empty unless SendSMS is set; "02-123-4567" goes out as "021234567".
        sms.remove(QLatin1Char('-'));
        t.line(QStringLiteral(" suppid=") + quoted(g_sTrusUserID) + QStringLiteral(" dmndid=\"\" dmndid2=\"\" ")
               + QStringLiteral(" sms = ") + quoted(sms) + QLatin1Char('>'));
        WriteTaxInvoice(t, r, now);
        t.line(QStringLiteral("</data>"));
    }
    t.line(QStringLiteral("</ebill>"));
    t.line(QStringLiteral("</ebconnector_rule>"));
    return t.text();
}

} // namespace

QString TaxStandardURL()
{
    // A setting of blanks or slashes alone shrinks to nothing and falls back to the default below.
    QString url = ConfigSetting(QStringLiteral("TaxStandardURL"), kDefaultStandardURL).trimmed();
    while (url.endsWith(QLatin1Char('/'))) url.chop(1);
    // The schema's address cannot be left out of a document.
    return url.isEmpty() ? QString::fromLatin1(kDefaultStandardURL) : url;
}

bool BuildAndPublish(QVector<EBillRecord>& list)
{
    // Needs a login made beforehand, and leaves the instance standing on its way out;
    // PublishEBills releases it.
    ConnectorOperation op;
    if (!CheckRecords(list)) return false;

    QString request;
    // Building the request is no connector call, so an AppError from it is caught here and goes to
    // ReportError instead of the connector's box.
    try {
        request = PublishRequest(list, Now());
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("BuildAndPublish"), UnitKind::Module, kUnit);
        return false;
    }
    // Saved before sending: without a copy nothing is published. The request declares UTF-8, so
    // logBytes writes it as such.
    if (SaveXmlLog(request, QStringLiteral("PubLargeEBill(") + kPublishOp + QLatin1Char(')')).isEmpty()) return false;

    qint32 result = 0;
    QString message;
    if (!CallConnector([&] { LiveConnector().Publish(request, kPublishOp, result, message); })) return false;
    // A call that returned is not yet an acceptance; only result 1 is. Any other value, 0
    // included, shows the relay's message.
    if (result == 1) return true;
    message.replace(QStringLiteral("아니다"), QStringLiteral("아닙니다"));
    msg::showBox(message, QStringLiteral("발행실패(오류번호: ") + QString::number(result) + QLatin1Char(')'), msg::vbOKOnly);
    return false;
}

bool PublishEBills(QVector<EBillRecord>& list)
{
    // Spans publication and release, so a Close that fails after a failed Publish adds no second
    // box.
    ConnectorOperation op;
    const bool accepted = BuildAndPublish(list);
    // The relay has issued what it accepted, even when closing the instance
    // fails afterwards: the caller must record it.
    ReleaseConnector();
    return accepted;
}

} // namespace modTrusBill
