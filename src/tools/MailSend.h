#pragma once
// What the mail window does with a mail, without widgets: the checks of the
// fields in their order, the relay's settings, the charge of one mail
// (refused when none is left, given back when the relay does not take the
// mail), the message and the usage log row written only after the relay
// accepted it.
//
// Relay settings (section "Config"): "EMailSMTP_Host" (host or host:port, port
// 587), "EMailSMTP_User", "EMailSMTP_TLS" ("1", the default: STARTTLS
// required with the certificate checked; "0": used when offered), the
// password "EMailSMTP_PWD" only in the secret store. "EMailFrom" is the fixed
// sender address, "EMailContact" the operator's name and telephone.
#include "platform/SmtpSend.h"

#include <QString>
#include <optional>

struct UnitResult;

// The account accepted by the mail login.
extern qint32 g_nLoginUserCode;
extern double g_nRestCnt;
extern QString g_sEmailUserID;
extern QString g_sEmailUserName;

namespace tools {

class EmailDB;

// The five fields in the order the window checks them.
struct MailFields {
    QString sendName, sendMail, recName, recMail, subject;
};

enum class MailField { None = -1, SendName = 0, SendMail, RecName, RecMail, Subject };

struct FieldProblem {
    MailField field = MailField::None;
    QString text;
};

// The first field that stops the send, with its message; field None when all pass.
FieldProblem CheckMailFields(const MailFields& f);
// The fixed sender address ("EMailFrom") and the contact line ("EMailContact").
QString MailSenderAddress();
QString MailContactLine();
// The recharge message.
QString RechargeText();
// The line that precedes the typed body.
QString MailFixedLine();
// The relay as the settings name it; nullopt when no host is set.
std::optional<smtp::Relay> MailRelaySettings();

// The service's writes. A lost answer is settled by what the service holds
// where a read can tell (the log's row); a count moved by one cannot be told
// from another user's move, so its outcome is then unknown. *outcome receives
// what became of the write, for the caller to tell (TellWriteNotDone).
// One unit off the account, only while one is left; false when none was taken
// (no unit left, or the database did not answer or its answer was lost:
// *unavailable says which).
bool ChargeOneMail(EmailDB& db, qint32 code, bool* unavailable = nullptr, UnitResult* outcome = nullptr);
// Gives the unit back.
bool RefundOneMail(EmailDB& db, qint32 code, UnitResult* outcome = nullptr);
// The usage log row of a sent mail: the service's date and time (the
// computer's when it answers none), fields and computer name in bigo.
bool WriteMailLog(EmailDB& db, const MailFields& f, const QString& computerName, UnitResult* outcome = nullptr);
// The statement of that row (for the given date and time).
QString MailLogSQL(EmailDB& db, const MailFields& f, const QString& computerName, const QString& date, const QString& time);

} // namespace tools
