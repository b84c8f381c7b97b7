/*
 * Sends one finished message through an SMTP relay with libcurl and reports the outcome. Send sets
 * up a handle for a single transfer, during which libcurl calls readBody to fetch the message and
 * onDebug to hand over the relay's reply lines. Both callbacks work on local variables of Send, so
 * these must stay alive until the handle is cleaned up. The result joins libcurl's verdict with
 * the text collected in Replies.
 */
#include "platform/SmtpSend.h"

#include <curl/curl.h>
#include <cstring>
#include <mutex>

namespace smtp {
namespace {

struct Upload {
    // Borrowed, not copied: the message must stay unchanged during the transfer.
    const QByteArray* data = nullptr;
    qsizetype pos = 0;
};

// Hands out the next piece of the message. With 100000 bytes and room for 65536, the calls return
// 65536, then 34464, then 0, which tells libcurl that the upload is complete.
size_t readBody(char* buffer, size_t size, size_t nitems, void* user)
{
    auto* u = static_cast<Upload*>(user);
    const qsizetype room = qsizetype(size * nitems);
    const qsizetype n = std::min(room, u->data->size() - u->pos);
    if (n <= 0) return 0;
    std::memcpy(buffer, u->data->constData() + u->pos, size_t(n));
    u->pos += n;
    return size_t(n);
}

struct Replies {
    QString last;      // the relay's last reply line
    // Kept apart from last, because a later reply such as the one to QUIT would otherwise
    // overwrite the reason.
    QString refusal;   // its last 4xx / 5xx reply line
};

// Keeps the relay's reply lines; what the client sends (the login among it)
// is never looked at.
int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    if (type != CURLINFO_HEADER_IN) return 0;
    const QString line = QString::fromUtf8(data, qsizetype(size)).trimmed();
    if (line.isEmpty()) return 0;
    auto* r = static_cast<Replies*>(user);
    r->last = line;
    if (line.startsWith(QLatin1Char('4')) || line.startsWith(QLatin1Char('5'))) r->refusal = line;
    return 0;
}

void globalInit()
{
    // Runs the global set-up once, even when several threads send at the same time; it has to
    // precede the first handle.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QByteArray angle(const QString& address) { return "<" + address.toUtf8() + ">"; }

} // namespace

Result Send(const Relay& relay, const QString& sender, const QStringList& recipients, const QByteArray& message)
{
    Result r;
    globalInit();
    CURL* c = curl_easy_init();
    if (!c) {
        r.answer = QStringLiteral("no transfer handle");
        return r;
    }
    const QByteArray url = "smtp://" + relay.host.toUtf8() + ":" + QByteArray::number(relay.port);
    const QByteArray from = angle(sender);
    const QByteArray user = relay.user.toUtf8(), password = relay.password.toUtf8();
    curl_slist* rcpt = nullptr;
    // curl_slist_append copies the text, so the temporary may go. The list itself is not copied by
    // the handle and is freed only after the transfer.
    for (const QString& to : recipients) rcpt = curl_slist_append(rcpt, angle(to).constData());
    Upload upload{&message, 0};
    Replies replies;
    char errorBuffer[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(relay.tls == Tls::Required ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without a user name no login data is set.
    if (!relay.user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readBody);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
    // Limits the whole transfer, not just a pause, and never to less than 15 seconds: 5 becomes
    // 15, 60 stays 60.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(std::max(relay.timeoutSeconds, 15)));
    // Keeps libcurl from using signals for timeouts, which matters in a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The star turns off proxies for every host, those from environment variables included.
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    // The debug callback is called only in verbose mode; setting it also replaces the output to
    // stderr.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &replies);

    const CURLcode rc = curl_easy_perform(c);
    long code = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    curl_slist_free_all(rcpt);
    // Closing the connection can still call onDebug, so replies is read only afterwards.
    curl_easy_cleanup(c);

    r.ok = rc == CURLE_OK;
    r.code = code;
    if (r.ok) {
        r.answer = replies.last;
    } else {
        // A refusal names the relay's own words; any other failure, libcurl's.
        const QString why = errorBuffer[0] ? QString::fromUtf8(errorBuffer) : QString::fromUtf8(curl_easy_strerror(rc));
        r.answer = replies.refusal.isEmpty() ? why : replies.refusal;
        // The code is taken from the refusal line to match the answer: "550 No such user" gives
        // 550, even if a later reply had another code.
        if (!replies.refusal.isEmpty()) r.code = replies.refusal.left(3).toLong();
    }
    return r;
}

} // namespace smtp
