#pragma once
// Fetches the first bytes of a short text file from the web (libcurl), always
// a fresh copy from the server, through the platform's proxy settings.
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

// Reads at most maxBytes of the resource at url (http, https or file).
FetchResult fetchHead(const QString& url, int maxBytes, int timeoutSeconds = 15);

} // namespace web
