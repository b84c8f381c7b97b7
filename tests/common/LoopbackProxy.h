#pragma once
// A TCP proxy on 127.0.0.1 in front of a MariaDB server (its socket file, or a
// TCP port), for what a network does to a client: it passes everything on,
// and when armed it lets the next COMMIT a client sends reach the server,
// waits for the server's answer and then resets the client's connection
// instead of passing the answer on — the COMMIT happened, the client cannot
// know; or it cuts both connections at the next COMMIT without passing it
// on — the server rolls back, the client cannot know either. The server it
// forwards new connections to can be changed meanwhile (an address that
// moves to another node of a cluster, or to no server at all).
#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace testsupport {

class LoopbackProxy {
public:
    // Forwards to the server of a socket file.
    explicit LoopbackProxy(const QString& backendSocket);
    ~LoopbackProxy();
    LoopbackProxy(const LoopbackProxy&) = delete;
    LoopbackProxy& operator=(const LoopbackProxy&) = delete;

    // "127.0.0.1:port": the host setting a client connects to.
    QString address() const;
    bool ok() const { return m_listen >= 0; }
    // New connections go to this server from now on.
    void setBackend(const QString& backendSocket);
    // While on, the address refuses new connections (nothing listens at its
    // port, as at a server's that has gone); connections already made stay.
    // Takes effect before it returns.
    void refuseConnections(bool on);
    // Closes every connection made so far on both sides, as a server that
    // stops closes its clients' (the server sees its clients gone, a client
    // its server); connections made later pass as ever. Takes effect before
    // it returns.
    void closeConnections();
    // The next COMMIT sent through the proxy is passed on and its answer
    // dropped, the client's connection reset; with thenBackend, the
    // connections that follow go to that server (the address moved).
    void dropNextCommitAnswer(const QString& thenBackend = QString())
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_moveTo = thenBackend;
        m_statementStart.clear();
        m_dropped = false;
        m_armed = true;
    }
    // The same for the next statement that begins with `start` (as sent):
    // a single write outside a transaction that the server carries out and
    // whose answer is lost; with thenBackend as above.
    void dropNextAnswerTo(const QByteArray& start, const QString& thenBackend = QString())
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_moveTo = thenBackend;
        m_statementStart = start;
        m_dropped = false;
        m_armed = true;
    }
    // The next COMMIT sent through the proxy never reaches the server: both
    // connections are cut there; with thenBackend as above.
    void cutNextCommit(const QString& thenBackend = QString())
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_moveTo = thenBackend;
        m_statementStart.clear();
        m_dropped = false;
        m_cut = true;
        m_armed = true;
    }
    // From now on, every statement request whose text holds `text` (letter
    // case ignored; "" for none) reaches the server as one it refuses (a
    // table that is not there): a statement the server cannot answer.
    void refuseStatementsHolding(const QByteArray& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_refusedText = text.toUpper();
    }
    // Whether an armed COMMIT has been passed on and its answer dropped (or cut).
    bool commitAnswerDropped() const { return m_dropped; }
    // The text of every statement request (one round trip each: a command
    // that carries one statement or several) clients sent through the proxy
    // since the last call, in the order they came, and forgets them.
    QList<QByteArray> takeRequests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_requests, {});
    }

private:
    void run();
    // Whether a complete client packet is the statement armed for.
    bool isArmedStatement(const QByteArray& payload);
    int connectBackend();
    // The listening socket at m_port (or none while refusing), from the proxy's thread.
    void followRefusal();
    // Whether closeConnections waits for the connections to be closed; the
    // proxy's thread answers it with closeDone once it has closed them.
    bool closeRequested();
    void closeDone();

    int m_listen = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    std::mutex m_mutex;
    QString m_backend;
    QString m_moveTo;
    QByteArray m_statementStart;   // the armed statement's beginning; "" for COMMIT
    QByteArray m_refusedText;      // statements holding it are refused; "" for none (upper case)
    QList<QByteArray> m_requests;  // statement requests seen (under m_mutex)
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_cut{false};
    std::atomic<bool> m_dropped{false};
    std::atomic<bool> m_stop{false};
    bool m_refuse = false;     // asked for (under m_mutex)
    bool m_refusing = false;   // in effect (under m_mutex)
    std::condition_variable m_refusal;
    bool m_closeAll = false;   // asked for, until done (under m_mutex)
    std::condition_variable m_closed;
    std::thread m_thread;
};

} // namespace testsupport
