/*
 * Posts ready-encoded forms over one libcurl handle that lives as long as its session, so cookies
 * set by one answer go out with the next post. An address is checked before anything is sent, the
 * handle is made on the first post that passes, and later posts set their options on it again
 * while the cookies stay. The answer's body is dropped and the last HTTP status decides success.
 * Since the handle is kept between calls, a session must not be used by two threads at once.
 */
#include "platform/WebForm.h"

#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>
#include <mutex>

namespace web {
namespace {

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The answer's page is not read: only its status counts.
size_t discard(char*, size_t size, size_t nmemb, void*) { return size * nmemb; }

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("::1")) return true;
    static const QRegularExpression v4(QStringLiteral("^127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    return v4.match(host).hasMatch();
}

} // namespace

bool IsSecureOrLoopback(const QString& url)
{
    // Strict parsing refuses a malformed address instead of repairing it; post hands libcurl the
    // original text, so a repaired form must not be what is judged.
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty()) return false;
    const QString scheme = u.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    return scheme == QLatin1String("http") && isLoopbackHost(u.host());
}

FormSession::FormSession() = default;

FormSession::~FormSession()
{
    if (m_curl) curl_easy_cleanup(static_cast<CURL*>(m_curl));
}

FormSession::Result FormSession::post(const QString& url, const QByteArray& body, int timeoutSeconds)
{
    Result r;
    if (!IsSecureOrLoopback(url)) {
        r.error = QStringLiteral("https 주소가 아닙니다: ") + url;
        return r;
    }
    globalInit();
    if (!m_curl) {
        m_curl = curl_easy_init();
        if (!m_curl) {
            r.error = QStringLiteral("전송을 준비할 수 없습니다.");
            return r;
        }
        // The cookie engine on, with no file: cookies live as long as the session.
        curl_easy_setopt(static_cast<CURL*>(m_curl), CURLOPT_COOKIEFILE, "");
    }
    CURL* c = static_cast<CURL*>(m_curl);
    // The check above lets http through only for a loopback host, so the scheme alone tells the
    // two cases apart.
    const bool loopback = QUrl(url).scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
    const QByteArray u = url.toUtf8();
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    curl_easy_setopt(c, CURLOPT_URL, u.constData());
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl keeps only the pointer, so body must stay alive and unchanged until the transfer is
    // over. The size is given separately, so a zero byte does not cut the form short.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, loopback ? "http" : "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, loopback ? "http,https" : "https");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "TarixCS");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
    const CURLcode rc = curl_easy_perform(c);
    curl_slist_free_all(headers);
    // The handle outlives this call, so it must not keep pointers to the freed list or to the
    // caller's bytes.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, nullptr);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    r.httpStatus = status;
    if (rc != CURLE_OK) {
        r.error = QString::fromUtf8(curl_easy_strerror(rc));
        return r;
    }
    // With redirects followed, this is the final answer's status: a 302 that leads to a 200 counts
    // as success.
    r.ok = status >= 200 && status < 300;
    if (!r.ok) r.error = QStringLiteral("HTTP %1").arg(status);
    return r;
}

} // namespace web
