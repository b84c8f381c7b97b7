/*
 * Runs blocking libcurl transfers on the calling thread: one gathers the first bytes of a resource
 * in memory, the other streams a whole body into a temporary file that takes the target's place on
 * commit. Each call makes its own easy handle and keeps a sink on its stack, which libcurl fills
 * through a write callback. A callback stops a transfer by returning fewer bytes than it was
 * given, so the caller looks at the sink as well as the curl code to learn why it ended. The
 * one-time global initialisation is the only state calls share.
 */
#include "platform/WebFetch.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <curl/curl.h>
#include <mutex>

namespace web {
namespace {

struct Sink {
    QByteArray data;
    int maxBytes = 0;
};

size_t onData(char* ptr, size_t size, size_t nmemb, void* user)
{
    auto* s = static_cast<Sink*>(user);
    const size_t n = size * nmemb;
    // With maxBytes 100 and 90 bytes held, a block of 30 adds only 10; the sink is then full and
    // the callback answers 0.
    const int room = s->maxBytes - int(s->data.size());
    if (room > 0) s->data.append(ptr, int(std::min<size_t>(n, size_t(room))));
    // Stop the transfer once enough has arrived: answering less than given
    // aborts it, which the caller treats as a complete read.
    return s->data.size() >= s->maxBytes ? 0 : n;
}

// call_once makes threads that arrive together wait until the first has finished, so no handle is
// made here before libcurl is set up.
void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

FetchResult fetchHead(const QString& url, int maxBytes, int timeoutSeconds, bool httpsOnly)
{
    FetchResult r;
    globalInit();
    CURL* c = curl_easy_init();
    if (!c) {
        r.status = FetchStatus::InitFailed;
        return r;
    }
    Sink sink;
    sink.maxBytes = maxBytes;
    const QByteArray u = url.toUtf8();
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(c, CURLOPT_URL, u.constData());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    // file is allowed as the starting address only; a redirect from a web server cannot lead to a
    // local file.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, httpsOnly ? "https" : "http,https,file");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, httpsOnly ? "https" : "http,https");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "TarixCS");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(timeoutSeconds));
    // This limit covers the whole transfer, connecting included: with timeoutSeconds 15,
    // connecting may take 15 seconds and everything together 30.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(timeoutSeconds) * 2);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    const CURLcode rc = curl_easy_perform(c);
    // libcurl does not copy the header list, so it may be freed only after the transfer has run.
    curl_slist_free_all(headers);
    curl_easy_cleanup(c);

    // A write error with a full sink is the stop onData asked for, so it counts as success. A body
    // of exactly maxBytes ends this way too.
    if (rc == CURLE_OK || (rc == CURLE_WRITE_ERROR && sink.data.size() >= maxBytes)) {
        r.status = FetchStatus::Ok;
        r.data = sink.data;
        return r;
    }
    r.error = QString::fromUtf8(curl_easy_strerror(rc));
    switch (rc) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_FILE_COULDNT_READ_FILE:
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED:
        r.status = FetchStatus::OpenFailed;
        break;
    default:
        // A transfer that breaks off for another reason after some bytes still counts as Ok and
        // hands over what came, with libcurl's text left in r.error. A timeout is in the list
        // above, so it gives OpenFailed and no data even when bytes had arrived.
        r.status = sink.data.isEmpty() ? FetchStatus::ReadFailed : FetchStatus::Ok;
        if (r.status == FetchStatus::Ok) r.data = sink.data;
        break;
    }
    return r;
}

namespace {

struct FileSink {
    QSaveFile* file = nullptr;
    qint64 written = 0;
    qint64 maxBytes = 0;
    bool tooLarge = false;
    bool writeFailed = false;
};

size_t onFileData(char* ptr, size_t size, size_t nmemb, void* user)
{
    auto* s = static_cast<FileSink*>(user);
    const size_t n = size * nmemb;
    // Tested before writing, so the file never grows past the limit: with maxBytes 1000 and 900
    // written, a block of 200 is refused whole, while one of 100 still fits.
    if (s->written + qint64(n) > s->maxBytes) {
        s->tooLarge = true;
        return 0;
    }
    if (s->file->write(ptr, qint64(n)) != qint64(n)) {
        s->writeFailed = true;
        return 0;
    }
    s->written += qint64(n);
    return n;
}

} // namespace

DownloadResult downloadToFile(const QString& url, const QString& path, qint64 maxBytes, int timeoutSeconds)
{
    DownloadResult r;
    globalInit();
    // QSaveFile writes beside the target and renames on commit; each return before commit drops
    // the temporary file and leaves path untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        r.error = file.errorString();
        return r;
    }
    CURL* c = curl_easy_init();
    if (!c) {
        r.error = QStringLiteral("no transfer handle");
        return r;
    }
    FileSink sink;
    sink.file = &file;
    sink.maxBytes = maxBytes;
    const QByteArray u = url.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, u.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    // Turns a status of 400 or above into a curl error, so a server's error page is not saved as
    // the download.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    // Refuses at once when the server announces too large a size; a body sent without a length is
    // caught by onFileData instead.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes));
    curl_easy_setopt(c, CURLOPT_USERAGENT, "TarixCS");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(timeoutSeconds));
    // A transfer slower than 1 byte a second for half a minute has stalled.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onFileData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    const CURLcode rc = curl_easy_perform(c);
    // Must be read before the handle is cleaned up. It is read on failure too, so the caller gets
    // the status along with the error text.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.httpStatus);
    curl_easy_cleanup(c);

    if (rc != CURLE_OK) {
        // The sink's flags are asked first, because libcurl reports both cases merely as a write
        // error.
        r.error = sink.tooLarge ? QStringLiteral("larger than %1 bytes").arg(maxBytes)
                  : sink.writeFailed ? file.errorString()
                                     : QString::fromUtf8(curl_easy_strerror(rc));
        file.cancelWriting();
        return r;
    }
    if (!file.commit()) {
        r.error = file.errorString();
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace web
