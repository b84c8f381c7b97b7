/*
 * Checks the mail fields, reads the relay from the settings, and keeps the sender's remaining
 * count and usage log in the service's database. The count and log statements pass through
 * serviceWrite, which reports a connection that would not open apart from a write that failed.
 * ChargeOneMail and RefundOneMail move the count by one, and WriteMailLog adds the row built by
 * MailLogSQL. That row takes its user from the login globals, so they must be filled before it is
 * written.
 */
#include "tools/MailSend.h"

#include "core/AppState.h"
#include "core/db/ServerAddress.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ProtectedSetting.h"
#include "core/settings/ServiceSettings.h"
#include "core/text/MduETC.h"
#include "core/text/Today.h"
#include "tools/EmailDB.h"
#include "tools/MailMessage.h"

qint32 g_nLoginUserCode = 0;
double g_nRestCnt = 0;
QString g_sEmailUserID;
QString g_sEmailUserName;

namespace tools {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString config(const char* key, const char* fallback = "")
{
    return ConfigSetting(QString::fromLatin1(key), fallback).trimmed();
}

// An address as the envelope and the header take it: the common check, and
// nothing that would end the angle brackets.
bool usableAddress(const QString& a)
{
    // A comma in a header separates addresses and a double quote opens a quoted string, so either
    // could change who the mail is addressed to.
    return EMail_Check(a) && !a.contains(QLatin1Char('<')) && !a.contains(QLatin1Char('>')) && !a.contains(QLatin1Char(','))
           && !a.contains(QLatin1Char('"'));
}
} // namespace

QString MailSenderAddress() { return config("EMailFrom"); }
QString MailContactLine() { return config("EMailContact"); }

QString RechargeText()
{
    return QStringLiteral("잔여건수가 남아있지 않아서 E-Mail 발송 할 수 없습니다.") + kCrLf + kCrLf
           + QStringLiteral("충전 후 사용 부탁드립니다.") + kCrLf + kCrLf + QStringLiteral("충전 문의 (") + MailContactLine()
           + QLatin1Char(')');
}

QString MailFixedLine() { return QStringLiteral("[본 메일은 회신이 불가능 하므로 담당자에게 전화로 연락 바랍니다.]"); }

FieldProblem CheckMailFields(const MailFields& f)
{
    // The array order decides which message appears first. The two loops over it run one after the
    // other, so an empty subject is reported before a line break in the sender's name.
    const struct {
        MailField field;
        const QString* text;
        const char* empty;
    } order[] = {
        {MailField::SendName, &f.sendName, "보내는 사람 명을 입력하세요."},
        {MailField::SendMail, &f.sendMail, "보내는 사람 메일을 입력하세요."},
        {MailField::RecName, &f.recName, "받는 사람 명을 입력하세요."},
        {MailField::RecMail, &f.recMail, "받는 사람 메일을 입력하세요."},
        {MailField::Subject, &f.subject, "제목을 입력하세요."},
    };
    for (const auto& o : order)
        if (o.text->trimmed().isEmpty()) return {o.field, QString::fromUtf8(o.empty)};
    // Header fields travel on header lines: a line break would add lines of its own.
    for (const auto& o : order)
        if (HasControlChars(*o.text)) return {o.field, QStringLiteral("메일 항목에는 줄바꿈이나 제어 문자를 쓸 수 없습니다.")};
    // Checked trimmed, because the header is built from the trimmed address as well.
    if (!usableAddress(f.sendMail.trimmed()))
        return {MailField::SendMail, QStringLiteral("보내는 사람 메일 주소가 올바르지 않습니다.")};
    if (!usableAddress(f.recMail.trimmed()))
        return {MailField::RecMail, QStringLiteral("받는 사람 메일 주소가 올바르지 않습니다.")};
    return {};
}

std::optional<smtp::Relay> MailRelaySettings()
{
    const ServerAddress a = ParseServerAddress(config("EMailSMTP_Host"), 587);
    // An address that names a local socket is no mail relay and counts as not configured.
    if (a.host.isEmpty() || !a.socket.isEmpty()) return std::nullopt;
    smtp::Relay r;
    r.host = a.host;
    r.port = int(a.port);
    r.user = config("EMailSMTP_User");
    if (!r.user.isEmpty())
        r.password = GetProtectedSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("EMailSMTP_PWD"));
    // Only the exact text "0" relaxes encryption; any other value, a mistyped one included, keeps
    // it required.
    r.tls = config("EMailSMTP_TLS", "1") == QLatin1String("0") ? smtp::Tls::WhenOffered : smtp::Tls::Required;
    r.timeoutSeconds = g_nDBTimeout;
    return r;
}

namespace {

// A write of the service's database whose lost answer is settled by probe;
// without one (a count moved by one, which no read can tell from another
// user's) it stays unknown. Not committed, with no error, when the
// connection cannot be opened (told).
UnitResult serviceWrite(EmailDB& db, const QString& sql, const WriteProbe& probe, bool* opened = nullptr)
{
    cMySQL* service = db.connection();
    // Set before the early return, so ChargeOneMail can tell a closed connection from an update
    // that matched no row.
    if (opened) *opened = service != nullptr;
    if (!service) return {};
    // A statement that changes no row counts as not done, which is how an exhausted count shows
    // up.
    return RunWrite([&] { return db.SQLExecute_EMAIL(sql) > 0; }, probe, service);
}

} // namespace

// Test and decrement are one statement, so two programs cannot both take the last unit: with
// restcnt 1, the second UPDATE finds no row with restcnt >= 1 and changes nothing.
bool ChargeOneMail(EmailDB& db, qint32 code, bool* unavailable, UnitResult* outcome)
{
    bool opened = false;
    const UnitResult r = serviceWrite(db,
                                      QStringLiteral("UPDATE emailuser SET restcnt = restcnt + (-1) WHERE code = ")
                                          + QString::number(code) + QStringLiteral(" AND restcnt >= 1"),
                                      {}, &opened);
    if (outcome) *outcome = r;
    // With no unit left, the connection opened, errNo is 0 and the outcome is known, so this gives
    // false; a connection that did not open gives true.
    if (unavailable) *unavailable = !r.committed() && (!opened || r.errNo != 0 || r.unknown());
    return r.committed();
}

// After an unknown outcome the unit may already be back, so calling again could add a second one.
bool RefundOneMail(EmailDB& db, qint32 code, UnitResult* outcome)
{
    const UnitResult r = serviceWrite(db, QStringLiteral("UPDATE emailuser SET restcnt = restcnt + 1 WHERE code = ") + QString::number(code), {});
    if (outcome) *outcome = r;
    return r.committed();
}

QString MailLogSQL(EmailDB&, const MailFields& f, const QString& computerName, const QString& date, const QString& time)
{
    const QString sep = QStringLiteral("//");
    const QString bigo = f.sendName + sep + f.sendMail + sep + f.recName + sep + f.recMail + sep + f.subject + sep + computerName;
    // Quotes and escapes one text value; the fields come from typed input, so each text in the
    // statement has to pass through here.
    auto q = [](const QString& s) { return QLatin1Char('\'') + CnvSQLData(s) + QLatin1Char('\''); };
    return QStringLiteral("INSERT INTO emaillog (regdate, regtime, gubun, inprice, appcnt, ucode, recuserid, recusername, bigo) "
                          "VALUES (")
           + q(date) + QStringLiteral(", ") + q(time) + QStringLiteral(", 0, 0, -1, ") + QString::number(g_nLoginUserCode)
           + QStringLiteral(", ") + q(g_sEmailUserID) + QStringLiteral(", ") + q(g_sEmailUserName) + QStringLiteral(", ")
           + q(bigo) + QLatin1Char(')');
}

bool WriteMailLog(EmailDB& db, const MailFields& f, const QString& computerName, UnitResult* outcome)
{
    QString date = Today().toString(QStringLiteral("yyyy-MM-dd"));
    QString time = Now().toString(QStringLiteral("HH:mm"));
    RecordsetPtr rs;
    if (db.GetRecordset_EMAIL(rs, QStringLiteral("SELECT CURDATE(), CURTIME()")) > 0 && rs && !rs->isEOF()) {
        date = rs->value(0);
        // The server's "14:05:33" becomes "14:05", the same form as the local time it replaces.
        time = rs->value(1).left(5);
    }
    CloseRecordset(rs);
    // A lost answer is settled by whether the log holds the row as written.
    const QString sql = MailLogSQL(db, f, computerName, date, time);
    // Cuts out the bare value list for the comparison: 8 is the length of "VALUES (" and
    // chopped(1) drops the closing bracket. The first match is the statement's own keyword, since
    // typed text comes only after it.
    const QString values = sql.mid(sql.indexOf(QStringLiteral("VALUES (")) + 8).chopped(1);
    cMySQL* service = db.connection();
    // The probe compares the complete list of written columns. With no connection an empty probe
    // will do, because serviceWrite returns before using it.
    const UnitResult r = serviceWrite(
        db, sql,
        service ? RowHeld(QStringLiteral("emaillog"),
                          QStringLiteral("(regdate, regtime, gubun, inprice, appcnt, ucode, recuserid, recusername, bigo) = (")
                              + values + QLatin1Char(')'),
                          service)
                : WriteProbe());
    if (outcome) *outcome = r;
    return r.committed();
}

} // namespace tools
