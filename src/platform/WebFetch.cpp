#include "platform/WebFetch.h"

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
    const int room = s->maxBytes - int(s->data.size());
    if (room > 0) s->data.append(ptr, int(std::min<size_t>(n, size_t(room))));
    // Stop the transfer once enough has arrived: answering less than given
    // aborts it, which the caller treats as a complete read.
    return s->data.size() >= s->maxBytes ? 0 : n;
}

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

FetchResult fetchHead(const QString& url, int maxBytes, int timeoutSeconds)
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
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_USERAGENT, "TarixCS");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(timeoutSeconds) * 2);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    const CURLcode rc = curl_easy_perform(c);
    curl_slist_free_all(headers);
    curl_easy_cleanup(c);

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
        r.status = sink.data.isEmpty() ? FetchStatus::ReadFailed : FetchStatus::Ok;
        if (r.status == FetchStatus::Ok) r.data = sink.data;
        break;
    }
    return r;
}

} // namespace web
