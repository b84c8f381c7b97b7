#pragma once
// Fetches the first bytes of a short text file from the web (libcurl), always
// a fresh copy from the server, through the platform's proxy settings; and
// downloads a whole file to disk.
#include <QByteArray>
#include <QString>

namespace web {

enum class FetchStatus {
    Ok,
    InitFailed,   // no transfer handle could be made
    OpenFailed,   // the address could not be reached or opened
    ReadFailed,   // the transfer broke off before any byte arrived
};

struct FetchResult {
    FetchStatus status = FetchStatus::InitFailed;
    QByteArray data;  // at most the asked number of bytes
    QString error;    // libcurl's text on failure
};

// Reads at most maxBytes of the resource at url (http, https or file; with
// httpsOnly only https, redirects included, with the server's certificate checked).
FetchResult fetchHead(const QString& url, int maxBytes, int timeoutSeconds = 15, bool httpsOnly = false);

struct DownloadResult {
    bool ok = false;
    long httpStatus = 0;   // the server's answer, 0 when none came
    QString error;         // why it failed
};

// Downloads the resource at url (http or https only, also after redirects)
// into the file at path, replacing it. A failing HTTP status (400 and above),
// more than maxBytes, a transfer that takes longer than timeoutSeconds or
// stalls, and a file that cannot be written all fail; a failed download
// leaves the file at path as it was.
DownloadResult downloadToFile(const QString& url, const QString& path, qint64 maxBytes, int timeoutSeconds = 300);

} // namespace web
