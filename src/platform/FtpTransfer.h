#pragma once
// One FTP session for sending files (libcurl): log in, store files, log out.
// The data connection is active (the server connects back) unless passive mode
// is asked for; with requireTls the session is explicit FTPS with the server's
// certificate checked, and nothing (not even the account) is sent before TLS
// stands. Tests install a session factory of their own instead of the network.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace ftp {

struct Options {
    QString host;
    int port = 21;
    QString user;
    QString password;
    bool passive = false;
    bool requireTls = false;
    int connectTimeoutSec = 15;
    // Longest wait for a server answer, and for a stalled data transfer.
    int responseTimeoutSec = 60;
};

enum class Status {
    Ok,
    InitFailed,    // no transfer handle could be made
    LoginFailed,   // the server could not be reached, or refused the account
    Refused,       // the server refused to store the file (nothing was written)
    Broken,        // the transfer broke off, or fewer bytes arrived than the file holds
    LocalFile,     // the local file could not be opened
};

struct Outcome {
    Status status = Status::Ok;
    int code = 0;    // libcurl's result code; 0 for Ok
    QString text;    // libcurl's text of the failure
    bool ok() const { return status == Status::Ok; }
};

class Session {
public:
    virtual ~Session() = default;
    // Connects and logs in; a session open before is closed first.
    virtual Outcome open(const Options& options) = 0;
    // Stores the local file as a binary transfer at the remote path (from the
    // account's root, "/" separated), streamed from the file.
    virtual Outcome store(const QString& localPath, const QString& remotePath) = 0;
    // Logs out and closes the connection; nothing when none is open.
    virtual void close() = 0;
};

using SessionFactory = std::function<std::unique_ptr<Session>()>;

// A new session: libcurl's unless a factory is installed.
std::unique_ptr<Session> newSession();
// Installs a factory; an empty one restores libcurl's.
void setSessionFactory(SessionFactory factory);

} // namespace ftp
