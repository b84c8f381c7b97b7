/*
 * Uploads local files to an FTP server through one libcurl handle per session. open logs in and
 * leaves the connection on the handle; store then sets the options afresh and sends one file, and
 * close or the destructor ends the session. Results come back as an Outcome that tells a refused
 * store from a transfer broken under way. newSession hands out these sessions unless another
 * factory is installed.
 */
#include "platform/FtpTransfer.h"

#include <QFile>
#include <QUrl>
#include <curl/curl.h>
#include <mutex>

namespace ftp {
namespace {

void globalInit()
{
    // Sessions opened on several threads still run curl's global set-up just once, and before
    // their first handle exists.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Outcome failure(Status status, CURLcode rc)
{
    return Outcome{status, int(rc), QString::fromUtf8(curl_easy_strerror(rc))};
}

// Failures before any byte of the file could go: the server refused the store
// (or the data connection). Everything else broke a transfer under way.
bool refusedBeforeData(CURLcode rc)
{
    switch (rc) {
    case CURLE_UPLOAD_FAILED:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_PRET_FAILED:
    case CURLE_QUOTE_ERROR:
    // Connecting and logging in can fail during a store too, since curl connects again when the
    // kept connection has gone.
    case CURLE_COULDNT_CONNECT:
    case CURLE_LOGIN_DENIED:
    case CURLE_USE_SSL_FAILED:
        return true;
    default:
        return false;
    }
}

size_t readFromFile(char* buffer, size_t size, size_t nitems, void* user)
{
    auto* f = static_cast<QFile*>(user);
    const qint64 n = f->read(buffer, qint64(size * nitems));
    // QFile answers -1 on a read error; handing curl 0 would look like the end of the file.
    if (n < 0) return CURL_READFUNC_ABORT;
    return size_t(n);
}

class CurlSession : public Session {
public:
    ~CurlSession() override { close(); }

    Outcome open(const Options& options) override
    {
        // Opening again drops the earlier handle, which would otherwise leak.
        close();
        globalInit();
        m_curl = curl_easy_init();
        if (!m_curl) return failure(Status::InitFailed, CURLE_FAILED_INIT);
        m_options = options;
        QUrl base;
        base.setScheme(QStringLiteral("ftp"));
        base.setHost(options.host);
        base.setPort(options.port);
        m_base = base.toEncoded();
        if (m_base.isEmpty() || !base.isValid() || options.host.isEmpty()) {
            // With the handle gone, a later store answers LoginFailed instead of using a
            // half-opened session.
            close();
            return failure(Status::LoginFailed, CURLE_URL_MALFORMAT);
        }
        // The login alone: the root listed with no body.
        setCommon((m_base + '/').constData());
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
        const CURLcode rc = curl_easy_perform(m_curl);
        if (rc != CURLE_OK) {
            close();
            return failure(Status::LoginFailed, rc);
        }
        return {};
    }

    Outcome store(const QString& localPath, const QString& remotePath) override
    {
        if (!m_curl) return failure(Status::LoginFailed, CURLE_FAILED_INIT);
        QFile file(localPath);
        if (!file.open(QIODevice::ReadOnly)) return Outcome{Status::LocalFile, 0, file.errorString()};
        const qint64 size = file.size();
        // The whole path goes to the server in one STOR, starting at the
        // account's root ("%2F" is the leading "/" inside the address).
        QString path = remotePath;
        while (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
        const QByteArray url = m_base + "/%2F" + QUrl::toPercentEncoding(path, "/");
        // The handle keeps its logged-in connection across the reset.
        curl_easy_reset(m_curl);
        // The reset also cleared the login, TLS and time limits, so they are set again for each
        // store.
        setCommon(url.constData());
        curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
        curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, 0L);
        curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, readFromFile);
        curl_easy_setopt(m_curl, CURLOPT_READDATA, &file);
        curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
        const CURLcode rc = curl_easy_perform(m_curl);
        curl_off_t sent = 0;
        curl_easy_getinfo(m_curl, CURLINFO_SIZE_UPLOAD_T, &sent);
        if (rc != CURLE_OK) return failure(refusedBeforeData(rc) ? Status::Refused : Status::Broken, rc);
        // Success needs the full size measured before the transfer: 900 of 1000 bytes sent counts
        // as broken even when curl reports no error.
        if (sent != size) return failure(Status::Broken, CURLE_PARTIAL_FILE);
        return {};
    }

    void close() override
    {
        if (m_curl) curl_easy_cleanup(m_curl);   // sends QUIT on a live connection
        // A null handle makes a second close harmless, as when the destructor follows an explicit
        // one.
        m_curl = nullptr;
    }

private:
    void setCommon(const char* url)
    {
        // curl copies string options, so these buffers and the caller's url need not outlive this
        // call.
        const QByteArray user = m_options.user.toUtf8(), password = m_options.password.toUtf8();
        curl_easy_setopt(m_curl, CURLOPT_URL, url);
        curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(m_curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(m_curl, CURLOPT_PASSWORD, password.constData());
        // A direct connection: no proxy from the environment.
        curl_easy_setopt(m_curl, CURLOPT_PROXY, "");
        // "-" selects active mode and lets curl pick the local address the server connects back
        // to.
        if (!m_options.passive) curl_easy_setopt(m_curl, CURLOPT_FTPPORT, "-");
        if (m_options.requireTls) {
            // Control and data connections must both be encrypted; a server without TLS fails the
            // call rather than continuing in plain text.
            curl_easy_setopt(m_curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
            curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L);
        }
        // At least one second, because curl reads 0 as its own default or as no limit.
        const long response = qMax(1, m_options.responseTimeoutSec);
        curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, long(qMax(1, m_options.connectTimeoutSec)));
        curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, response);
        // This option takes milliseconds: 30 seconds go in as 30000.
        curl_easy_setopt(m_curl, CURLOPT_ACCEPTTIMEOUT_MS, response * 1000);
        // A transfer that moves nothing for that long is given up.
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, response);
        // Keeps curl from using signals for timeouts, which is unsafe in a program with several
        // threads.
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    }

    CURL* m_curl = nullptr;
    Options m_options;
    QByteArray m_base;
};

SessionFactory& factory()
{
    // Built at first use and empty until a factory is set, in which case newSession makes a
    // CurlSession.
    static SessionFactory f;
    return f;
}

} // namespace

std::unique_ptr<Session> newSession()
{
    if (factory()) return factory()();
    return std::make_unique<CurlSession>();
}

void setSessionFactory(SessionFactory f) { factory() = std::move(f); }

} // namespace ftp
