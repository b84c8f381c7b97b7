#pragma once
// What the tax-invoice window needs of the TrusBill relay, declared here so that
// the tax-invoice subsystem does not link the e-invoice subsystem. The relay
// module of the e-invoice subsystem installs itself at start-up; until then
// (and in tests that install nothing) every operation refuses: no login, no
// issue code, no type or purpose code, no publication. A refusal can never
// mark an invoice as issued.
#include <QString>
#include <QVector>
#include <array>

// One invoice handed to the relay publication, filled by the issue procedures.
// Texts are as the relay receives them (numbers without "-", dates yyyymmdd).
struct EBillRecord {
    static constexpr int kLineCount = 100;

    QString PubCode;        // issue code; an empty one ends the list
    QString IssueDate;      // invoice date, yyyymmdd
    QString TypeCode;       // national type code, 4 characters
    QString PurposeCode;    // "01" receipt, "02" claim
    bool SendSMS = false;   // the relay also notifies the buyer's mobile number
    QString Description;    // remarks
    QString SuppRegNo;
    QString SuppName;
    QString SuppCeo;
    QString SuppBizType;    // 업태
    QString SuppBizItem;    // 종목
    QString SuppAddr;
    QString SuppContact;
    QString SuppTel;
    QString SuppEmail;
    QString SuppSubNo;      // 종사업장
    QString BuyRegNo;       // 10 digits business, 13 resident, "9999999999999" foreigner
    QString BuyName;
    QString BuyCeo;
    QString BuyBizType;
    QString BuyBizItem;
    QString BuyAddr;
    QString BuySubNo;
    QString BuyContact;
    QString BuyTel;         // also the SMS number
    QString BuyEmail;       // where the relay sends the invoice
    double SupplyTotal = 0;
    double TaxTotal = 0;
    double GrandTotal = 0;
    std::array<QString, kLineCount> LineDate{};   // yyyymmdd
    std::array<QString, kLineCount> LineName{};   // the first empty one ends the lines
    std::array<double, kLineCount> LineQty{};
    std::array<double, kLineCount> LinePrice{};
    std::array<double, kLineCount> LineAmount{};
    std::array<double, kLineCount> LineTax{};
};

namespace trusbill {

// The relay operations the issue procedures call.
class Relay {
public:
    virtual ~Relay() = default;
    // Makes sure a fresh relay login stands (certFlag 1 before a publication).
    virtual bool EnsureTrusBillLogin(qint32 certFlag) = 0;
    // The issue code of a new invoice; "" when none can be made.
    virtual QString MakePubCode(const QString& bizNo, const QString& infix1, const QString& infix2) = 0;
    virtual QString GetTaxInvoiceTypeCode(bool taxFree, bool zeroRated) = 0;
    virtual QString GetPurposeCode(bool claim) = 0;
    // True only when the relay accepted every invoice of the list; the records
    // may come back changed (replaced characters, a default purpose code).
    virtual bool PublishEBills(QVector<EBillRecord>& list) = 0;
};

// The installed relay, or the refusing default.
Relay& relay();
// Installs a relay (not owned); nullptr restores the refusing default.
void setRelay(Relay* r);

// Shorthands for relay().X(…).
inline bool EnsureTrusBillLogin(qint32 certFlag) { return relay().EnsureTrusBillLogin(certFlag); }
inline QString MakePubCode(const QString& bizNo, const QString& infix1, const QString& infix2)
{
    return relay().MakePubCode(bizNo, infix1, infix2);
}
inline QString GetTaxInvoiceTypeCode(bool taxFree, bool zeroRated) { return relay().GetTaxInvoiceTypeCode(taxFree, zeroRated); }
inline QString GetPurposeCode(bool claim) { return relay().GetPurposeCode(claim); }
inline bool PublishEBills(QVector<EBillRecord>& list) { return relay().PublishEBills(list); }

} // namespace trusbill
