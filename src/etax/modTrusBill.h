#pragma once
// The one door to the TrusBill relay: the relay login of the running program,
// the connector instance of the current operation, the status query and the
// transmission to the National Tax Service, the log copies of requests and
// answers, and the code conversions the issue procedures and the relay windows
// use. Nothing of the module's state is written to disk.
//
// Every operation runs as a fresh login (EnsureTrusBillLogin), one request and
// ReleaseConnector. A connector call that fails as a call shows
// "EB_Connector.dll 모듈에서 오류가 발생하였습니다.", two line breaks and the
// error's description, once per operation; the operation then fails and the
// program goes on. Callers add no message of their own.
#include "core/TrusBillRelay.h"
#include "etax/EB_Connector.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace modTrusBill {

// The connector instance of the current login, or none.
extern std::unique_ptr<EB_Connector> g_oEBConnector;
// The user ID and password of the last login the relay accepted; both empty
// when none is remembered.
extern QString g_sTrusUserID;
extern QString g_sTrusPwd;
// Issue counter of the run: raised by one for each issue code and never reset
// by a login (every operation logs in anew, so a reset would let two issues in
// one second share a code).
extern qint32 g_nPubSeq;

// Settings application and section of the relay login window.
inline const char* const kSettingsApp = "전자계산서_TRUS";
inline const char* const kSettingsSection = "Config";
// Name of the relay login window in the window registry.
inline const char* const kLoginWindow = "FrmTrusBill_Login";

// A fresh login with the remembered pair, else the login window; true when a
// login stands. Callers run it right before every relay operation.
bool EnsureTrusBillLogin(qint32 certFlag);
// Clears the remembered pair, shows the login window modally with its CertFlag
// and answers whether a pair stands when it closes.
bool ShowTrusBillLogin(qint32 certFlag);
// One login attempt on a new connector instance. A refusal with a positive
// result shows the relay's message ("로그인 실패 (오류번호:" + result + ")");
// every failure clears the remembered pair.
bool TrusBillLogin(const QString& userID, const QString& password, qint32 certFlag);
// Closes and drops the current instance, when there is one.
void ReleaseConnector();

// Status query of the relay (dates yyyymmdd, coRegNo digits only or empty).
// Answers the path of the answer's log file ("" on failure) and, through
// answerText, the answer itself, which the caller parses (its declaration is
// of no account once it is text).
QString GetEbillStatus(const QString& fromDate, const QString& toDate, const QString& taxKind,
                       const QString& coRegNo, const QString& docStatus, const QString& pubType,
                       QString* answerText = nullptr);
// Asks the relay to send the listed issued invoices to the National Tax
// Service; answers the path of the answer's log file, "" on failure. An empty
// list fails before anything is logged or sent.
QString NtsSend(const QStringList& pubCodes);

// Writes one log copy into the per-user folder "전자계산서_XML" (folder 0700,
// files 0600): "yyyymmdd_hhmmss_" + name + ".xml", "_2", "_3" … added before
// ".xml" when that name is taken (nothing is overwritten). The text is written
// in the encoding its declaration names (UTF-8, else the system code page
// CP949) and followed by CR LF. Answers the full path; "" after a message
// naming the file when it cannot be written.
QString SaveXmlLog(const QString& text, const QString& name);
// The folder of the log copies.
QString XmlLogDir();

// "LLVL" + "02" + bizNo + user ID + yyyymmdd + infix1 + hhmmss + infix2 + the
// raised counter, at least 4 digits.
QString MakePubCode(const QString& bizNo, const QString& infix1, const QString& infix2);
// Name of a document status; an unlisted code answers itself.
QString GetDocStatusName(const QString& code);
// Name of a transmission status; an unlisted code answers "".
QString GetNtsStatusName(const QString& code);
// "0101" taxable, "0102" zero-rated, "0301" tax-free (zeroRated has no effect there).
QString GetTaxInvoiceTypeCode(bool taxFree, bool zeroRated);
// "02" claim (청구), "01" receipt (영수).
QString GetPurposeCode(bool claim);
// Refuses a name holding a character no XML document may carry (see
// CheckXmlText), then offers to replace "<" by "[" and ">" by "]"; false when
// it refused or the user declined.
bool CheckXmlChars(QString& text, const QString& label);
// Whether text can go into a request: XML 1.0 forbids the control characters
// but tab, line feed and carriage return, U+FFFE, U+FFFF and a lone
// surrogate. Such a character is refused with a box naming the field and the
// character ("[" + label + " - " + text + "]에 제한된 특수문자(U+000C)가
// 발견되었습니다." …); false then. Every value a request carries is checked
// before anything is logged or sent.
bool CheckXmlText(const QString& text, const QString& label);

// Publication of invoices (operation "PUB_NL_V3"): BuildAndPublish on the
// list, then ReleaseConnector; true only when the relay accepted the request.
bool PublishEBills(QVector<EBillRecord>& list);
// Checks every record (names through CheckXmlChars, line dates of 8 or 0
// characters), writes one request with a TaxInvoice document per record up to
// the first empty PubCode, keeps its log copy and hands it to the relay. The
// records may come back changed: replaced angle brackets, an empty
// PurposeCode set to "01". A refusal of the relay shows its message (title
// "발행실패(오류번호: " + result + ")").
bool BuildAndPublish(QVector<EBillRecord>& list);
// The address of the tax-invoice standard's publisher ("Config" /
// "TaxStandardURL", no trailing "/"), the base of the schema location.
QString TaxStandardURL();

// A value made safe for an element's text or a double-quoted attribute:
// & < > " and ' become entity references. Every value put into a request
// goes through it, after CheckXmlText has passed it.
QString XmlEscape(const QString& value);

// The connector's error box text for a failed call.
QString ConnectorErrorText(const QString& description);

// Groups the connector calls of one operation: the first call that fails as a
// call shows the connector's error box, later failures of the same operation
// (a Close after a failed query) show nothing more. Operations nest: only the
// outermost one starts a fresh report.
class ConnectorOperation {
public:
    ConnectorOperation();
    ~ConnectorOperation();
    ConnectorOperation(const ConnectorOperation&) = delete;
    ConnectorOperation& operator=(const ConnectorOperation&) = delete;
    // Whether a call of this operation has failed as a call.
    bool failed() const;
};

// The instance of the current login; throws (a failed call) when there is none.
EB_Connector& LiveConnector();

// Runs one connector call inside the current operation; false when it failed
// as a call (reported as above).
bool CallConnector(const std::function<void()>& call);

// Forgets everything of the module: no instance, no pair, the counter at 0 (tests).
void ResetForTests();

} // namespace modTrusBill
