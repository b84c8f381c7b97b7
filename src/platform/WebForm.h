#pragma once
// Posting HTML forms to a web site the way a browser does (libcurl): one
// session keeps the cookies its answers set, in memory only, and sends them
// with its next requests, so a post after a login counts as the logged-in
// user's. Forms carry passwords and the user's text, so they go only over
// https, or over plain http to this machine (a local stand-in).
#include <QByteArray>
#include <QString>

namespace web {

// Whether a form may be sent to url: https, or http to 127.0.0.1, ::1 or localhost.
bool IsSecureOrLoopback(const QString& url);

class FormSession {
public:
    FormSession();
    ~FormSession();
    FormSession(const FormSession&) = delete;
    FormSession& operator=(const FormSession&) = delete;

    struct Result {
        bool ok = false;       // the server answered 2xx in time
        long httpStatus = 0;   // the last answer's status, 0 when none came
        QString error;         // why it failed
    };

    // POSTs the bytes (already form-encoded) with the Content-Type
    // "application/x-www-form-urlencoded". Redirects are followed (as a
    // browser does, the post becoming a read) but only to https, or to plain
    // http when the address itself is a loopback one. A transfer longer than
    // timeoutSeconds fails.
    Result post(const QString& url, const QByteArray& body, int timeoutSeconds = 30);

private:
    void* m_curl = nullptr;
};

} // namespace web
