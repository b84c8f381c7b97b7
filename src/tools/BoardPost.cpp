/*
 * Builds CP949 form bodies and sends them through one web session per BoardSession. Both login()
 * and post() first get their URL from address(), which answers an empty string with a reason when
 * the host is not configured or not acceptable, and then nothing is sent. The caller logs in
 * before posting on the same object, because the login cookies live in m_session.
 */
#include "tools/BoardPost.h"

#include "core/AppState.h"
#include "core/settings/ProtectedSetting.h"
#include "core/settings/ServiceSettings.h"
#include "core/text/Cp949.h"
#include "core/ui/modGoURL.h"
#include "platform/AppDefaults.h"

namespace tools::board {

namespace {
constexpr int kTimeoutSeconds = 20;

// Works on the encoded bytes, not on characters, so one Hangul syllable gives two escapes: "가" is
// B0 A1 in CP949 and becomes "%B0%A1", while "a b" becomes "a+b".
QByteArray formValue(const QString& value)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char ch : cp949::encode(value)) {
        // Plain char may be signed; without the cast a byte such as 0xB0 would be negative and b
        // >> 4 would index before the start of hex.
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '*' || b == '-' || b == '.'
            || b == '_') {
            out += char(b);
        } else if (b == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        }
    }
    return out;
}
} // namespace

QString LoginPath() { return QStringLiteral("/html/program_login.php"); }
QString PostPath() { return QStringLiteral("/html/asBoardProcess.php"); }

QByteArray PostAnsiData(const QList<QPair<QString, QString>>& fields)
{
    QByteArray body;
    // The separator precedes the first field too, so a login body starts with "&id=".
    for (const auto& [name, value] : fields) body += '&' + formValue(name) + '=' + formValue(value);
    return body;
}

QByteArray LoginBody(const QString& id, const QString& password)
{
    return PostAnsiData({{QStringLiteral("id"), id}, {QStringLiteral("passwd"), password}});
}

QByteArray SuggestionBody(const QString& title, const QString& subject, const QString& content)
{
    return PostAnsiData({{QStringLiteral("mode"), QStringLiteral("insert")},
                         {QStringLiteral("subject"), QStringLiteral("[") + title + QStringLiteral("]_") + subject},
                         {QStringLiteral("content"), content},
                         {QStringLiteral("Msw1"), QStringLiteral("100")}});
}

QString BoardSession::address(const QString& path, QString* why) const
{
    // Trailing slashes go because both paths begin with one; otherwise the URL would hold
    // "//html".
    QString host = defaults::Get(QStringLiteral("외부연결"), QStringLiteral("WebServer")).trimmed();
    while (host.endsWith(QLatin1Char('/'))) host.chop(1);
    if (host.isEmpty()) {
        if (why) *why = NotConfiguredText(QStringLiteral("개선건의 게시판"), QStringLiteral("WebServer"));
        return QString();
    }
    const QString url = host + path;
    // The account's password and the user's text go only over https (or to this machine).
    if (!web::IsSecureOrLoopback(url)) {
        if (why) *why = QStringLiteral("게시판 주소가 https가 아닙니다: ") + host;
        return QString();
    }
    return url;
}

bool BoardSession::login(QString* why)
{
    // Cleared before anything can fail, so a failed repeat login does not leave the earlier
    // success standing.
    m_loggedIn = false;
    const QString url = address(LoginPath(), why);
    if (url.isEmpty()) return false;
    const QString id = ConfigSetting(QStringLiteral("Board_UserID"), "");
    const QString pwd = GetProtectedSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("Board_PWD"));
    const web::FormSession::Result r = m_session.post(url, LoginBody(id, pwd), kTimeoutSeconds);
    if (!r.ok && why) *why = QStringLiteral("게시판 로그인 실패: ") + r.error;
    m_loggedIn = r.ok;
    return r.ok;
}

bool BoardSession::post(const QString& title, const QString& subject, const QString& content, QString* why)
{
    const QString url = address(PostPath(), why);
    if (url.isEmpty()) return false;
    const web::FormSession::Result r = m_session.post(url, SuggestionBody(title, subject, content), kTimeoutSeconds);
    if (!r.ok && why) *why = r.error;
    return r.ok;
}

} // namespace tools::board
