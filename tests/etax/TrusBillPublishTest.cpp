/*
 * Checks how invoice records become the XML request a simulated relay receives, and what is shown,
 * logged and stored on the way. A record from one helper is altered by a test, passed through a
 * login and PublishEBills, and judged by the simulator's calls and documents, the message boxes
 * and the files in the XML log folder. The expected request is one fixed text, and variants are
 * described as replacements in it, so the layout is kept in a single place. Comparisons of a whole
 * request or a log file name need the clock replaced first, since both carry the time. Rounds
 * within one test start from a new simulator wherever codes stored or calls made earlier would
 * disturb the result.
 */
#include "RelayFixture.h"

#include "core/AppState.h"
#include "core/text/Today.h"
#include "core/ui/MsgBox.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>

using namespace modTrusBill;
using relaytest::RelayTest;

namespace {

// The request's date attribute shows this moment to the minute, 202401051304, and the log file
// name to the second, 20240105_130405. Single-digit month, day, minute and second make missing
// zero padding visible.
const QDateTime kMoment(QDate(2024, 1, 5), QTime(13, 4, 5));
// 44 characters. The last 22, 2024010588130405000001, appear again as the document ID and the
// referenced ID in the expected request, so this constant and taxableRequest() have to change
// together.
const QString kCode = QStringLiteral("LLVL021234567891trus012024010588130405000001");

// The figures agree with each other: 10 x 1000 = 10000, tax 1000, total 11000. Issue and line date
// are the 3rd while the replaced clock says the 5th, so a mix-up of the two would show. Line
// indices from 1 up stay without a name, which ends the lines.
EBillRecord taxable()
{
    EBillRecord r;
    r.PubCode = kCode;
    r.IssueDate = QStringLiteral("20240103");
    r.TypeCode = QStringLiteral("0101");
    r.PurposeCode = QStringLiteral("02");
    // With this set, the sms attribute carries the buyer's telephone without its dashes:
    // 010-1234-5678 becomes 01012345678. The contact element further down keeps the dashes.
    r.SendSMS = true;
    r.Description = QStringLiteral("1월분");
    r.SuppRegNo = QStringLiteral("1234567891");
    r.SuppName = QStringLiteral("벨란상사");
    r.SuppCeo = QStringLiteral("홍길동");
    r.SuppBizType = QStringLiteral("도소매");
    r.SuppBizItem = QStringLiteral("문구");
    r.SuppAddr = QStringLiteral("서울 중구 1");
    r.SuppContact = QStringLiteral("홍길동");
    r.SuppTel = QStringLiteral("02-123-4567");
    r.SuppEmail = QStringLiteral("sell@example.kr");
    r.BuyRegNo = QStringLiteral("2208162517");
    r.BuyName = QStringLiteral("가나상사");
    r.BuyCeo = QStringLiteral("김가나");
    r.BuyBizType = QStringLiteral("제조");
    r.BuyBizItem = QStringLiteral("종이");
    r.BuyAddr = QStringLiteral("부산 2");
    r.BuyContact = QStringLiteral("김가나");
    r.BuyTel = QStringLiteral("010-1234-5678");
    r.BuyEmail = QStringLiteral("buy@example.kr");
    r.SupplyTotal = 10000;
    r.TaxTotal = 1000;
    r.GrandTotal = 11000;
    r.LineDate[0] = QStringLiteral("20240103");
    r.LineName[0] = QStringLiteral("복사지");
    r.LineQty[0] = 10;
    r.LinePrice[0] = 1000;
    r.LineAmount[0] = 10000;
    r.LineTax[0] = 1000;
    return r;
}

// The request of taxable(), lines joined by CR LF, none after the last.
QString taxableRequest()
{
    // Compared character by character, so odd white space is part of the expectation: the two
    // spaces before sms and the deeper indentation of the supplier's NameText must survive any
    // reformatting.
    static const char* const text = R"(<?xml version="1.0" encoding="UTF-8"?>
<ebconnector_rule>
<info userid = "trus01"
 systemcode="LLVL"
 date="202401051304"
/>
<ebill>
<data pubcode="LLVL021234567891trus012024010588130405000001"
 suppid="trus01" dmndid="" dmndid2=""  sms = "01012345678">
<TaxInvoice xmlns="urn:kr:or:kec:standard:Tax:ReusableAggregateBusinessInformationEntitySchemaModule:1:0" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation="urn:kr:or:kec:standard:Tax:ReusableAggregateBusinessInformationEntitySchemaModule:1:0 https://std.example/standard/Tax/TaxInvoiceSchemaModule_1.0.xsd">
  <ExchangedDocument>
    <ID>2024010588130405000001</ID>
    <IssueDateTime>20240105130405</IssueDateTime>
    <ReferencedDocument>
      <ID>2024010588130405000001</ID>
    </ReferencedDocument>
  </ExchangedDocument>
  <TaxInvoiceDocument>
    <IssueID></IssueID>
    <TypeCode>0101</TypeCode>
    <DescriptionText>1월분</DescriptionText>
    <IssueDateTime>20240103</IssueDateTime>
    <PurposeCode>02</PurposeCode>
  </TaxInvoiceDocument>
  <TaxInvoiceTradeSettlement>
    <InvoicerParty>
      <ID>1234567891</ID>
      <TypeCode>도소매</TypeCode>
         <NameText>벨란상사</NameText>
      <ClassificationCode>문구</ClassificationCode>
      <SpecifiedPerson>
        <NameText>홍길동</NameText>
      </SpecifiedPerson>
      <DefinedContact>
        <PersonNameText>홍길동</PersonNameText>
        <TelephoneCommunication>02-123-4567</TelephoneCommunication>
        <URICommunication>sell@example.kr</URICommunication>
      </DefinedContact>
      <SpecifiedAddress>
        <LineOneText>서울 중구 1</LineOneText>
      </SpecifiedAddress>
    </InvoicerParty>
    <InvoiceeParty>
      <ID>2208162517</ID>
      <TypeCode>제조</TypeCode>
      <NameText>가나상사</NameText>
      <ClassificationCode>종이</ClassificationCode>
      <SpecifiedOrganization>
        <BusinessTypeCode>01</BusinessTypeCode>
      </SpecifiedOrganization>
      <SpecifiedPerson>
        <NameText>김가나</NameText>
      </SpecifiedPerson>
      <PrimaryDefinedContact>
        <PersonNameText>김가나</PersonNameText>
        <TelephoneCommunication>010-1234-5678</TelephoneCommunication>
        <URICommunication>buy@example.kr</URICommunication>
      </PrimaryDefinedContact>
      <SpecifiedAddress>
        <LineOneText>부산 2</LineOneText>
      </SpecifiedAddress>
    </InvoiceeParty>
    <SpecifiedMonetarySummation>
      <ChargeTotalAmount>10000</ChargeTotalAmount>
      <TaxTotalAmount>1000</TaxTotalAmount>
      <GrandTotalAmount>11000</GrandTotalAmount>
    </SpecifiedMonetarySummation>
  </TaxInvoiceTradeSettlement>
  <TaxInvoiceTradeLineItem>
    <SequenceNumeric>1</SequenceNumeric>
    <InvoiceAmount>10000</InvoiceAmount>
    <ChargeableUnitQuantity>10</ChargeableUnitQuantity>
    <NameText>복사지</NameText>
    <PurchaseExpiryDateTime>20240103</PurchaseExpiryDateTime>
    <TotalTax>
      <CalculatedAmount>1000</CalculatedAmount>
    </TotalTax>
    <UnitPrice>
      <UnitAmount>1000</UnitAmount>
    </UnitPrice>
  </TaxInvoiceTradeLineItem>
</TaxInvoice>
</data>
</ebill>
</ebconnector_rule>)";
    return QString::fromUtf8(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Takes its argument by value because replace works in place. The text must hold bare line feeds:
// a CR LF already there would become CR CR LF.
QString crlf(QString s) { return s.replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }

// Adds to the relay fixture the address setting the expected request depends on, and the login and
// publication steps the tests share.
class PublishTest : public RelayTest {
protected:
    void SetUp() override
    {
        RelayTest::SetUp();
        // The start of the schema location in the expected request comes from this setting. The
        // slash at its end does not lead to a double one: the request has a single slash between
        // host and path.
        settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("TaxStandardURL"),
                              QStringLiteral("https://std.example/"));
    }

    // A simulator that knows no document yet.
    void freshRelay()
    {
        // Destroys the old simulator before the next one is built. The assignment alone would
        // construct the new one while the old still lived.
        sim.reset();
        sim = std::make_unique<testsupport::RelaySimulator>();
        // The login in publish() uses this pair, so without the user each later round would
        // already fail there.
        sim->addUser(QStringLiteral("trus01"), QStringLiteral("pw1"));
    }

    // What the issue procedures do: a login with the certificate flag, then the
    // list with an empty record at its end.
    bool publish(QVector<EBillRecord>& list)
    {
        // User and password have to be in place before the login. A test that needs another user
        // sets g_sTrusUserID and g_sTrusPwd itself and does not call this helper.
        remember(QStringLiteral("trus01"), QStringLiteral("pw1"));
        // A failed login gives false just as a refused publication does. Tests expecting false
        // therefore also look at the boxes or the simulator's calls to tell the two apart.
        if (!EnsureTrusBillLogin(1)) return false;
        // The list is the caller's own, so it is one record longer afterwards, and changes
        // PublishEBills makes to the records are visible to the test. Tests assign a new list
        // before they publish again.
        list.append(EBillRecord());
        return PublishEBills(list);
    }

    // Looks at the first Publish call and its first argument; the second argument is the message
    // type. With no such call, value(0) yields defaults and the result is an empty string, so the
    // comparison fails without an index out of range.
    QString sentRequest() const { return sim->callsOf(QStringLiteral("Publish")).value(0).args.value(0); }
};

} // namespace

TEST_F(PublishTest, TaxableInvoiceWithSmsGivesTheDocumentedRequestLogsItAndIsAccepted)
{
    const NowOverride now(kMoment);
    QVector<EBillRecord> list{taxable()};
    EXPECT_TRUE(publish(list));

    // The whole life of a connector in order: created, logged in, used once, closed. The null
    // check of g_oEBConnector below belongs to the same rule that a publication leaves no
    // connector behind.
    EXPECT_EQ(sim->ops(), (QStringList{"new", "Login", "Publish", "Close"}));
    EXPECT_EQ(sim->callsOf(QStringLiteral("Publish")).value(0).args, (QStringList{taxableRequest(), "PUB_NL_V3"}));
    QFile log(XmlLogDir() + QStringLiteral("/20240105_130405_PubLargeEBill(PUB_NL_V3).xml"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log file has one CR LF more than the text that was sent, which ends without a line
    // break.
    EXPECT_EQ(log.readAll(), taxableRequest().toUtf8() + "\r\n");
    EXPECT_EQ(QDir(XmlLogDir()).entryList(QDir::Files).size(), 1);   // no _IN / _OUT files

    // These values were read by the simulator out of the XML, so they show that the request can be
    // parsed and that the buyer, not the supplier, becomes the document's company name.
    const auto doc = sim->docs().value(kCode);
    EXPECT_EQ(doc.coname, QStringLiteral("가나상사"));
    EXPECT_EQ(doc.supprice, QStringLiteral("10000"));
    EXPECT_EQ(doc.tax, QStringLiteral("1000"));
    EXPECT_EQ(doc.status, QStringLiteral("30"));
    EXPECT_EQ(doc.nts, QStringLiteral("10"));
    EXPECT_EQ(g_oEBConnector, nullptr);
    EXPECT_EQ(boxes().count(), 0);
    EXPECT_TRUE(sim->violations().isEmpty()) << sim->violations().join('\n').toStdString();
}

// Each case changes the taxable record; the request must be the taxable one
// with exactly these lines replaced (an empty replacement drops the line).
TEST_F(PublishTest, RequestVariantsDifferFromTheTaxableOneByTheseLines)
{
    // One replacement in the expected request. The text to find must occur exactly once, so it
    // takes its tag along: 1000 alone stands in several places, <TaxTotalAmount>1000< in one.
    struct Edit {
        QString from;
        QString to;
    };
    // A change to the record and its effect on the request. The answers serve twice: they are
    // given to the boxes, and their number is the number of boxes expected, so a case without
    // answers must show none.
    struct Case {
        const char* name;
        std::function<void(EBillRecord&)> change;
        QList<Edit> edits;
        QList<int> answers = {};
    };
    const auto line = [](const char* s) { return QString::fromUtf8(s); };
    // The buyer's number decides BusinessTypeCode: ten digits give 01, thirteen digits 02,
    // thirteen nines 03, and a cleared number stays at 01. A quantity or price of 0 drops its
    // element, the price together with the enclosing UnitPrice. Quantity and price are cut, not
    // rounded: 1.239 becomes 1.23 and 1000.999 becomes 1000.99, while the amount 1500.5 passes
    // unchanged.
    const QList<Case> cases = {
        {"tax-free has no TaxTotalAmount",
         [](EBillRecord& r) { r.TypeCode = QStringLiteral("0301"); r.TaxTotal = 0; r.GrandTotal = 10000; },
         {{line("    <TypeCode>0101</TypeCode>"), line("    <TypeCode>0301</TypeCode>")},
          {line("      <TaxTotalAmount>1000</TaxTotalAmount>\r\n"), QString()},
          {line("<GrandTotalAmount>11000<"), line("<GrandTotalAmount>10000<")}}},
        {"zero-rated keeps it",
         [](EBillRecord& r) { r.TypeCode = QStringLiteral("0102"); r.TaxTotal = 0; r.GrandTotal = 10000; },
         {{line("    <TypeCode>0101</TypeCode>"), line("    <TypeCode>0102</TypeCode>")},
          {line("<TaxTotalAmount>1000<"), line("<TaxTotalAmount>0<")},
          {line("<GrandTotalAmount>11000<"), line("<GrandTotalAmount>10000<")}}},
        {"resident number",
         [](EBillRecord& r) { r.BuyRegNo = QStringLiteral("8001011234567"); },
         {{line("<ID>2208162517<"), line("<ID>8001011234567<")},
          {line("<BusinessTypeCode>01<"), line("<BusinessTypeCode>02<")}}},
        {"foreigner",
         [](EBillRecord& r) { r.BuyRegNo = QStringLiteral("9999999999999"); },
         {{line("<ID>2208162517<"), line("<ID>9999999999999<")},
          {line("<BusinessTypeCode>01<"), line("<BusinessTypeCode>03<")}}},
        {"no buyer number",
         [](EBillRecord& r) { r.BuyRegNo.clear(); },
         {{line("<ID>2208162517<"), line("<ID><")}}},
        {"sub-place numbers",
         [](EBillRecord& r) { r.SuppSubNo = QStringLiteral("0001"); r.BuySubNo = QStringLiteral("0002"); },
         {{line("      <ClassificationCode>문구</ClassificationCode>\r\n"),
           line("      <ClassificationCode>문구</ClassificationCode>\r\n"
                "      <SpecifiedOrganization>\r\n"
                "        <TaxRegistrationID>0001</TaxRegistrationID>\r\n"
                "      </SpecifiedOrganization>\r\n")},
          {line("        <BusinessTypeCode>"),
           line("        <TaxRegistrationID>0002</TaxRegistrationID>\r\n        <BusinessTypeCode>")}}},
        {"blank sub-place numbers",
         [](EBillRecord& r) { r.SuppSubNo = QStringLiteral("  "); r.BuySubNo = QStringLiteral(" "); },
         {}},
        {"quantity 0 and price 0",
         [](EBillRecord& r) { r.LineQty[0] = 0; r.LinePrice[0] = 0; },
         {{line("    <ChargeableUnitQuantity>10</ChargeableUnitQuantity>\r\n"), QString()},
          {line("    <UnitPrice>\r\n      <UnitAmount>1000</UnitAmount>\r\n    </UnitPrice>\r\n"), QString()}}},
        {"quantity and price cut to two decimals, amounts as they are",
         [](EBillRecord& r) { r.LineQty[0] = 1.239; r.LinePrice[0] = 1000.999; r.LineAmount[0] = 1500.5; },
         {{line("<ChargeableUnitQuantity>10<"), line("<ChargeableUnitQuantity>1.23<")},
          {line("<UnitAmount>1000<"), line("<UnitAmount>1000.99<")},
          {line("<InvoiceAmount>10000<"), line("<InvoiceAmount>1500.5<")}}},
        {"fifteen digits, no noise, no exponent",
         [](EBillRecord& r) {
             // In binary floating point this sum is 0.30000000000000004. Fifteen significant
             // digits bring it back to 0.3.
             r.SupplyTotal = 0.1 + 0.2;
             r.TaxTotal = -1234567.5;
             // Nineteen digits, of which fifteen are kept: 123456789012345|6789 rounds up to
             // 123456789012346, and zeros fill the remaining four places.
             r.GrandTotal = 1234567890123456789.0;
             // Common number formatting would turn this into 1e-05. The request must have it
             // written out as 0.00001.
             r.LineTax[0] = 0.00001;
         },
         {{line("<ChargeTotalAmount>10000<"), line("<ChargeTotalAmount>0.3<")},
          {line("<TaxTotalAmount>1000<"), line("<TaxTotalAmount>-1234567.5<")},
          {line("<GrandTotalAmount>11000<"), line("<GrandTotalAmount>1234567890123460000<")},
          {line("<CalculatedAmount>1000<"), line("<CalculatedAmount>0.00001<")}}},
        {"empty description and purpose",
         [](EBillRecord& r) { r.Description.clear(); r.PurposeCode.clear(); },
         {{line("    <DescriptionText>1월분</DescriptionText>\r\n"), QString()},
          {line("<PurposeCode>02<"), line("<PurposeCode>01<")}}},
        {"no SMS",
         [](EBillRecord& r) { r.SendSMS = false; },
         {{line("sms = \"01012345678\""), line("sms = \"\"")}}},
        {"an ampersand escaped",
         [](EBillRecord& r) { r.BuyName = QStringLiteral("가나 & 다라"); r.LineName[0] = QStringLiteral("A&B \"C\""); },
         {{line("<NameText>가나상사<"), line("<NameText>가나 &amp; 다라<")},
          {line("<NameText>복사지<"), line("<NameText>A&amp;B &quot;C&quot;<")}}},
        {"angle brackets answered Yes",
         [](EBillRecord& r) { r.BuyName = QStringLiteral("<가나>"); r.LineName[0] = QStringLiteral("A>B"); },
         {{line("<NameText>가나상사<"), line("<NameText>[가나]<")}, {line("<NameText>복사지<"), line("<NameText>A]B<")}},
         {msg::vbYes, msg::vbYes}},
        {"a second line",
         [](EBillRecord& r) {
             // A missing line date is accepted and gives an empty PurchaseExpiryDateTime element,
             // unlike a missing quantity or price, whose elements disappear.
             r.LineDate[1] = QString();
             r.LineName[1] = QStringLiteral("볼펜");
             r.LineQty[1] = 2;
             r.LinePrice[1] = 500;
             // The record's totals are left at 10000, 1000 and 11000 although this line adds 1000
             // and 100. The expected request keeps them too: totals are taken from the record, not
             // summed from its lines.
             r.LineAmount[1] = 1000;
             r.LineTax[1] = 100;
             // Index 2 has no name, and the first line without one ends the lines. The sequence
             // therefore stops at 2 in spite of this entry.
             r.LineName[3] = QStringLiteral("after a gap: never sent");
         },
         {{line("  </TaxInvoiceTradeLineItem>\r\n"),
           line("  </TaxInvoiceTradeLineItem>\r\n"
                "  <TaxInvoiceTradeLineItem>\r\n"
                "    <SequenceNumeric>2</SequenceNumeric>\r\n"
                "    <InvoiceAmount>1000</InvoiceAmount>\r\n"
                "    <ChargeableUnitQuantity>2</ChargeableUnitQuantity>\r\n"
                "    <NameText>볼펜</NameText>\r\n"
                "    <PurchaseExpiryDateTime></PurchaseExpiryDateTime>\r\n"
                "    <TotalTax>\r\n"
                "      <CalculatedAmount>100</CalculatedAmount>\r\n"
                "    </TotalTax>\r\n"
                "    <UnitPrice>\r\n"
                "      <UnitAmount>500</UnitAmount>\r\n"
                "    </UnitPrice>\r\n"
                "  </TaxInvoiceTradeLineItem>\r\n")}}},
    };
    const NowOverride now(kMoment);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case publishes the same code, and the relay refuses a code it already knows, so
        // every round needs a simulator without documents.
        freshRelay();
        boxes().reset();
        // One answer for each box, in order. The case with angle brackets needs two: a single Yes
        // covers both brackets of the buyer's name, the other is for the item's name.
        for (int a : c.answers) boxes().answer({a});
        QVector<EBillRecord> list{taxable()};
        c.change(list[0]);

        QString expected = taxableRequest();
        for (const Edit& e : c.edits) {
            // Counted in the text as the earlier edits left it. Without this check an edit that
            // matches nothing would change nothing and hide a mistake in the table. A failure here
            // ends the whole test, not just this case.
            ASSERT_EQ(expected.count(e.from), 1) << e.from.toStdString();
            expected.replace(e.from, e.to);
        }
        EXPECT_TRUE(publish(list));
        EXPECT_EQ(sentRequest(), expected);
        EXPECT_EQ(boxes().count(), c.answers.size());
        EXPECT_TRUE(sim->docs().contains(kCode));   // the relay parsed it
    }
}

// PublishEBills works on the caller's records in place: replaced characters and the default
// purpose are found in the list afterwards. The clock can stay real, as no request text is
// compared.
TEST_F(PublishTest, RecordsComeBackWithReplacedNamesAndTheDefaultPurpose)
{
    QVector<EBillRecord> list{taxable()};
    list[0].SuppName = QStringLiteral("<벨란>");
    list[0].PurposeCode.clear();
    boxes().answer({msg::vbYes});
    ASSERT_TRUE(publish(list));
    EXPECT_EQ(list[0].SuppName, QStringLiteral("[벨란]"));
    EXPECT_EQ(list[0].PurposeCode, QStringLiteral("01"));
    // The question quotes the name as it was before the replacement and names only the first
    // forbidden character, although the closing bracket is replaced under the same answer.
    EXPECT_EQ(boxes().last().text,
              QStringLiteral("[회사명 - <벨란>]에 제한된 특수문자(<)가 발견되었습니다.\r\n\r\n해당문자를 [로 바꾼후 발행하시겠습니까?"));
    // An ampersand reaches the relay and comes back unchanged.
    freshRelay();
    // A new list is needed: the old one holds the replaced supplier name and the empty record that
    // publish() appended.
    list = {taxable()};
    list[0].BuyName = QStringLiteral("가나 & 다라");
    ASSERT_TRUE(publish(list));
    // The request has the ampersand as &amp;, and parsing turns it back, so the relay stores the
    // plain character.
    EXPECT_EQ(sim->docs().value(kCode).coname, QStringLiteral("가나 & 다라"));
}

TEST_F(PublishTest, ARefusedCheckLogsAndSendsNothing)
{
    struct Case {
        const char* name;
        std::function<void(QVector<EBillRecord>&)> change;
        QList<int> answers;
        QString message;
    };
    const QList<Case> cases = {
        {"a seven-character date on the second line of the second record",
         [](QVector<EBillRecord>& l) {
             l[1].LineName[1] = QStringLiteral("볼펜");
             l[1].LineDate[1] = QStringLiteral("2024013");
         },
         {},
         QStringLiteral("[가나상사] 거래처 자료중  2번째 줄의 거래일자가 잘못된 형식입니다.")},
        {"a replacement declined",
         [](QVector<EBillRecord>& l) { l[1].LineName[0] = QStringLiteral("A<B"); },
         {msg::vbNo},
         QStringLiteral("[상품명 - A<B]에 제한된 특수문자(<)가 발견되었습니다.\r\n\r\n해당문자를 [로 바꾼후 발행하시겠습니까?")},
        {"a record after the end of the list is checked too",
         [](QVector<EBillRecord>& l) {
             // The empty record at index 2 ends what is sent, yet the check goes on to index 3,
             // whose nine-character date refuses the publication.
             l.append(EBillRecord());
             l.append(taxable());
             l.last().LineDate[0] = QStringLiteral("202401031");
         },
         {},
         QStringLiteral("[가나상사] 거래처 자료중  1번째 줄의 거래일자가 잘못된 형식입니다.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshRelay();
        boxes().reset();
        for (int a : c.answers) boxes().answer({a});
        QVector<EBillRecord> list{taxable(), taxable()};
        list[1].PubCode = kCode.left(40) + QStringLiteral("0002");
        c.change(list);
        // The steps of publish() are written out because that helper would append an empty record.
        // Here the list goes in as the case built it, in the first two cases with no empty record
        // at its end.
        remember(QStringLiteral("trus01"), QStringLiteral("pw1"));
        // Asserted separately, so that the false expected next can only come from PublishEBills.
        ASSERT_TRUE(EnsureTrusBillLogin(1));
        EXPECT_FALSE(PublishEBills(list));
        EXPECT_EQ(boxes().last().text, c.message);
        // No Publish among the calls, but still a Close: a refused check also gives up the
        // connector the login opened.
        EXPECT_EQ(sim->ops(), (QStringList{"new", "Login", "Close"}));
        // Passes when the log folder was never created as well as when it exists without files.
        EXPECT_FALSE(QDir(XmlLogDir()).exists() && !QDir(XmlLogDir()).entryList(QDir::Files).isEmpty());
    }
}

// A character XML forbids, in any text the request carries, stops the
// publication before anything is logged or sent: a remark holding a form feed
// made a request the relay's parser refuses.
TEST_F(PublishTest, ACharacterXmlForbidsInAnyFieldStopsThePublicationBeforeItIsSent)
{
    const QChar ff(0x0C);
    // The label is what the box must name, so each case proves which field was found. The line
    // date is 2024010 plus the form feed, eight characters in all, so its length is right and the
    // character itself has to be the reason for refusal.
    const struct {
        const char* label;
        std::function<void(EBillRecord&)> put;
    } cases[] = {
        {"비고", [&](EBillRecord& r) { r.Description += ff; }},
        {"회사명", [&](EBillRecord& r) { r.SuppName += ff; }},
        {"거래처명", [&](EBillRecord& r) { r.BuyName += ff; }},
        {"상품명", [&](EBillRecord& r) { r.LineName[0] += ff; }},
        {"거래일자", [&](EBillRecord& r) { r.LineDate[0] = QStringLiteral("2024010") + ff; }},
        {"발행코드", [&](EBillRecord& r) { r.PubCode += ff; }},
        {"작성일자", [&](EBillRecord& r) { r.IssueDate += ff; }},
        {"계산서 종류", [&](EBillRecord& r) { r.TypeCode += ff; }},
        {"영수/청구", [&](EBillRecord& r) { r.PurposeCode += ff; }},
        {"회사 등록번호", [&](EBillRecord& r) { r.SuppRegNo += ff; }},
        {"회사 대표자", [&](EBillRecord& r) { r.SuppCeo += ff; }},
        {"회사 업태", [&](EBillRecord& r) { r.SuppBizType += ff; }},
        {"회사 종목", [&](EBillRecord& r) { r.SuppBizItem += ff; }},
        {"회사 주소", [&](EBillRecord& r) { r.SuppAddr += ff; }},
        {"회사 담당자", [&](EBillRecord& r) { r.SuppContact += ff; }},
        {"회사 전화번호", [&](EBillRecord& r) { r.SuppTel += ff; }},
        {"회사 이메일", [&](EBillRecord& r) { r.SuppEmail += ff; }},
        {"회사 종사업장번호", [&](EBillRecord& r) { r.SuppSubNo += ff; }},
        {"거래처 등록번호", [&](EBillRecord& r) { r.BuyRegNo += ff; }},
        {"거래처 대표자", [&](EBillRecord& r) { r.BuyCeo += ff; }},
        {"거래처 업태", [&](EBillRecord& r) { r.BuyBizType += ff; }},
        {"거래처 종목", [&](EBillRecord& r) { r.BuyBizItem += ff; }},
        {"거래처 주소", [&](EBillRecord& r) { r.BuyAddr += ff; }},
        {"거래처 종사업장번호", [&](EBillRecord& r) { r.BuySubNo += ff; }},
        {"거래처 담당자", [&](EBillRecord& r) { r.BuyContact += ff; }},
        {"거래처 전화번호", [&](EBillRecord& r) { r.BuyTel += ff; }},
        {"거래처 이메일", [&](EBillRecord& r) { r.BuyEmail += ff; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        freshRelay();
        boxes().reset();
        QVector<EBillRecord> list{taxable()};
        c.put(list[0]);
        EXPECT_FALSE(publish(list));
        // No answer is queued, because this box offers no replacement and only tells. The
        // assertion also guards the reads of the last box below.
        ASSERT_EQ(boxes().count(), 1);
        EXPECT_TRUE(boxes().last().text.startsWith(QLatin1Char('[') + QString::fromUtf8(c.label) + QStringLiteral(" - ")))
            << boxes().last().text.toStdString();
        EXPECT_TRUE(boxes().last().text.contains(QStringLiteral("]에 제한된 특수문자(U+000C)가 발견되었습니다.")));
        EXPECT_EQ(sim->ops(), (QStringList{"new", "Login", "Close"}));
        EXPECT_FALSE(QDir(XmlLogDir()).exists() && !QDir(XmlLogDir()).entryList(QDir::Files).isEmpty());
    }
    // The remark of the report, in full.
    freshRelay();
    boxes().reset();
    QVector<EBillRecord> list{taxable()};
    // With the form feed in the middle, the box shows U+FFFD in its place, and the text behind it
    // is still quoted.
    list[0].Description = QStringLiteral("1월분") + ff + QStringLiteral("청구");
    EXPECT_FALSE(publish(list));
    EXPECT_EQ(boxes().last().text, QStringLiteral("[비고 - 1월분\uFFFD청구]에 제한된 특수문자(U+000C)가 발견되었습니다."
                                                  "\r\n\r\n해당문자를 지운 후 다시 하세요."));
    // So does the setting that names the schema's address.
    freshRelay();
    boxes().reset();
    // The box below quotes this address without its final slash, so what is checked is the value
    // prepared for the request, not the setting as saved.
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("TaxStandardURL"),
                          QStringLiteral("https://std.exa") + QChar(0x01) + QStringLiteral("mple/"));
    list = {taxable()};
    EXPECT_FALSE(publish(list));
    EXPECT_EQ(boxes().last().text, QStringLiteral("[TaxStandardURL - https://std.exa\uFFFDmple]에 제한된 특수문자(U+0001)가 "
                                                  "발견되었습니다.\r\n\r\n해당문자를 지운 후 다시 하세요."));
    EXPECT_EQ(sim->ops(), (QStringList{"new", "Login", "Close"}));
    EXPECT_FALSE(QDir(XmlLogDir()).exists() && !QDir(XmlLogDir()).entryList(QDir::Files).isEmpty());
    // Put back so that the user ID is the only text left with a forbidden character in the next
    // part.
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("TaxStandardURL"), QStringLiteral("https://std.example/"));
    // The relay user ID goes into the request too.
    freshRelay();
    // The simulator has to know this user, otherwise the login would fail and the request would
    // never be built.
    sim->addUser(QStringLiteral("trus\x01"), QStringLiteral("pw1"));
    modTrusBill::g_sTrusUserID = QStringLiteral("trus\x01");
    modTrusBill::g_sTrusPwd = QStringLiteral("pw1");
    ASSERT_TRUE(EnsureTrusBillLogin(1));
    // publish() would bring trus01 back, so the login is made directly and the empty record at the
    // end is added by hand.
    list = {taxable(), EBillRecord()};
    EXPECT_FALSE(PublishEBills(list));
    EXPECT_TRUE(boxes().last().text.startsWith(QStringLiteral("[아이디 - trus\uFFFD]"))) << boxes().last().text.toStdString();
    EXPECT_EQ(sim->ops(), (QStringList{"new", "Login", "Close"}));
}

TEST_F(PublishTest, TwoRecordsGoInOneRequestInListOrder)
{
    const NowOverride now(kMoment);
    QVector<EBillRecord> list{taxable(), taxable()};
    // Keeps the first 40 characters and changes the last four, so the code ends in 000002 instead
    // of 000001.
    list[1].PubCode = kCode.left(40) + QStringLiteral("0002");
    list[1].BuyName = QStringLiteral("다라상사");
    ASSERT_TRUE(publish(list));

    const QString request = sentRequest();
    const QString head = taxableRequest().section(QStringLiteral("<data "), 0, 0);
    // Takes the text from the first data tag up to the end of the ebill element. section() leaves
    // out the separator, so it is put back in front.
    const QString firstDoc = QStringLiteral("<data ") + taxableRequest().section(QStringLiteral("<data "), 1).section(
                                 QStringLiteral("</ebill>"), 0, 0);
    QString secondDoc = firstDoc;
    // Changes three places at once: the pubcode attribute, the document ID and the referenced ID.
    secondDoc.replace(QStringLiteral("000001"), QStringLiteral("000002"));
    secondDoc.replace(QStringLiteral("<NameText>가나상사<"), QStringLiteral("<NameText>다라상사<"));
    // Both documents share one header and one ebill element, the second directly after the first.
    EXPECT_EQ(request, head + firstDoc + secondDoc + crlf(QStringLiteral("</ebill>\n</ebconnector_rule>")));
    EXPECT_EQ(sim->docs().keys(), (QStringList{kCode, kCode.left(40) + QStringLiteral("0002")}));
    EXPECT_EQ(sim->docs().value(kCode.left(40) + QStringLiteral("0002")).coname, QStringLiteral("다라상사"));
}

TEST_F(PublishTest, AnEmptyFirstCodeStillSendsAnEmptyEbill)
{
    const NowOverride now(kMoment);
    // Sending stops at the first record with an empty code, so the filled record behind it is not
    // sent. The call still counts as a success, and a request without documents is both logged and
    // sent.
    QVector<EBillRecord> list{EBillRecord(), taxable()};
    ASSERT_TRUE(publish(list));
    EXPECT_EQ(sentRequest(), crlf(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                 "<ebconnector_rule>\n"
                                                 "<info userid = \"trus01\"\n"
                                                 " systemcode=\"LLVL\"\n"
                                                 " date=\"202401051304\"\n"
                                                 "/>\n"
                                                 "<ebill>\n"
                                                 "</ebill>\n"
                                                 "</ebconnector_rule>")));
    EXPECT_TRUE(QFile::exists(XmlLogDir() + QStringLiteral("/20240105_130405_PubLargeEBill(PUB_NL_V3).xml")));
    EXPECT_TRUE(sim->docs().isEmpty());
}

TEST_F(PublishTest, ARelayRefusalShowsItsMessageAndKeepsTheRequestFile)
{
    // The relay's plain sentence endings come out polite in the box: 아니다 becomes 아닙니다, in both
    // sentences. The error number goes into the title.
    sim->failNext(QStringLiteral("Publish"), 4, QStringLiteral("등록된 인증서가 아니다. 발행 대상이 아니다."));
    QVector<EBillRecord> list{taxable()};
    EXPECT_FALSE(publish(list));
    ASSERT_EQ(boxes().count(), 1);
    EXPECT_EQ(boxes().last().text, QStringLiteral("등록된 인증서가 아닙니다. 발행 대상이 아닙니다."));
    EXPECT_EQ(boxes().last().title, QStringLiteral("발행실패(오류번호: 4)"));
    EXPECT_EQ(boxes().last().style, msg::vbOKOnly);
    // The refused request stays in the log folder, and the connector is closed as after a success.
    EXPECT_EQ(QDir(XmlLogDir()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(sim->ops(), (QStringList{"new", "Login", "Publish", "Close"}));

    // A known code: the relay refuses the whole list.
    boxes().reset();
    freshRelay();
    list = {taxable()};
    ASSERT_TRUE(publish(list));
    // The simulator is deliberately not replaced between the two publications: it now holds this
    // code, and the second attempt is refused with number 6.
    list = {taxable()};
    EXPECT_FALSE(publish(list));
    EXPECT_EQ(boxes().last().title, QStringLiteral("발행실패(오류번호: 6)"));
}

TEST_F(PublishTest, AConnectorFailureFailsThePublicationWithOneMessage)
{
    // An exception from the connector, unlike a refusal with a number, is told through
    // ConnectorErrorText. It must produce one box, not a second one from the failed publication,
    // and leave no connector.
    sim->throwNext(QStringLiteral("Publish"), QStringLiteral("인터페이스 오류"));
    QVector<EBillRecord> list{taxable()};
    EXPECT_FALSE(publish(list));
    EXPECT_EQ(boxes().texts(), QStringList{ConnectorErrorText(QStringLiteral("인터페이스 오류"))});
    EXPECT_EQ(g_oEBConnector, nullptr);

    // Without a login nothing reaches the relay.
    boxes().reset();
    // The failure above left g_oEBConnector null, and no new login is made, so PublishEBills has
    // to notice this itself, tell it once and return false.
    list = {taxable(), EBillRecord()};
    EXPECT_FALSE(PublishEBills(list));
    EXPECT_EQ(boxes().count(), 1);
    EXPECT_TRUE(boxes().last().text.startsWith(ConnectorErrorText(QString())));
}

TEST_F(PublishTest, TheStandardsAddressDefaultsToThePublishersSite)
{
    // Overwrites the address saved in SetUp. A setting that is present but empty counts as
    // missing, and the default comes without a slash at its end.
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("TaxStandardURL"), QString());
    EXPECT_EQ(TaxStandardURL(), QStringLiteral("http://www.kec.or.kr"));
}
