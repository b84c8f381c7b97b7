#include "LoopbackProxy.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <vector>

namespace testsupport {

namespace {

// One client's connection and its connection to the server.
struct Pair {
    int client = -1;
    int server = -1;
    QByteArray fromClient;    // bytes of the client's current packets not yet parsed
    bool dropAnswer = false;  // the COMMIT has gone to the server: its answer goes nowhere
    QByteArray fromServer;    // the answer being dropped, until its last packet has come
};

// Reads a length-encoded integer at `at`, moving past it; false when it does not fit.
bool skipLenEnc(const QByteArray& b, int& at)
{
    if (at >= b.size()) return false;
    const uchar c = uchar(b[at]);
    at += c < 0xfb ? 1 : c == 0xfc ? 3 : c == 0xfd ? 4 : 9;
    return at <= b.size();
}

// Whether the server's packets in `answer` hold the end of the answer to a
// request (of one statement or several): an error, or an OK or EOF packet
// after which no further result follows. Answers to the statements before
// the last are skipped.
bool answerEnded(QByteArray& answer)
{
    while (answer.size() >= 4) {
        const int len = uchar(answer[0]) | uchar(answer[1]) << 8 | uchar(answer[2]) << 16;
        if (answer.size() < 4 + len) return false;
        const QByteArray payload = answer.mid(4, len);
        answer.remove(0, 4 + len);
        if (payload.isEmpty()) continue;
        const uchar kind = uchar(payload[0]);
        if (kind == 0xff) return true;
        int status = -1;
        if (kind == 0x00) {
            int at = 1;
            if (skipLenEnc(payload, at) && skipLenEnc(payload, at) && at + 2 <= payload.size())
                status = uchar(payload[at]) | uchar(payload[at + 1]) << 8;
        } else if (kind == 0xfe && payload.size() < 9 && payload.size() >= 5) {
            status = uchar(payload[3]) | uchar(payload[4]) << 8;
        }
        // SERVER_MORE_RESULTS_EXIST: the answer of a further statement follows.
        if (status >= 0 && !(status & 0x0008)) return true;
    }
    return false;
}

bool sendAll(int fd, const char* p, ssize_t n)
{
    while (n > 0) {
        const ssize_t w = ::send(fd, p, size_t(n), MSG_NOSIGNAL);
        if (w <= 0) return false;
        p += w;
        n -= w;
    }
    return true;
}

// Closes a socket so that its peer sees a reset, not an orderly end.
void resetClose(int fd)
{
    linger l{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::close(fd);
}

// A client's query packet (the first of its command) carrying `sql`.
QByteArray queryPacket(const QByteArray& sql)
{
    const int len = int(sql.size()) + 1;
    QByteArray packet;
    packet += char(len & 0xff);
    packet += char((len >> 8) & 0xff);
    packet += char((len >> 16) & 0xff);
    packet += char(0);
    packet += char(0x03);
    return packet + sql;
}

// Whether a complete client packet is a query of COMMIT alone.
bool isCommit(const QByteArray& payload)
{
    // COMMIT alone, or at the end of a request of several statements (a
    // unit that travels in one request).
    if (payload.size() <= 1 || payload.at(0) != 0x03) return false;
    const QByteArray text = payload.mid(1).trimmed().toUpper();
    return text == "COMMIT" || text.endsWith(";\nCOMMIT");
}

// A socket listening on 127.0.0.1 at `port` (0: a free one, put into
// `port`); -1 when none could be made.
int listenAt(int& port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}

} // namespace

bool LoopbackProxy::isArmedStatement(const QByteArray& payload)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_statementStart.isEmpty()) return isCommit(payload);
    // The statement alone, or one of several in the request (a unit's body
    // that travels with its opening or its COMMIT).
    return payload.size() > 1 && payload.at(0) == 0x03
        && (payload.mid(1).startsWith(m_statementStart) || payload.contains(";\n" + m_statementStart));
}

LoopbackProxy::LoopbackProxy(const QString& backendSocket) : m_backend(backendSocket)
{
    m_listen = listenAt(m_port);
    if (m_listen < 0) return;
    if (::pipe(m_wake) != 0) {
        ::close(m_listen);
        m_listen = -1;
        return;
    }
    m_thread = std::thread([this] { run(); });
}

LoopbackProxy::~LoopbackProxy()
{
    m_stop = true;
    if (m_wake[1] >= 0) {
        const char c = 0;
        (void)!::write(m_wake[1], &c, 1);
    }
    if (m_thread.joinable()) m_thread.join();
    for (int fd : {m_listen, m_wake[0], m_wake[1]})
        if (fd >= 0) ::close(fd);
}

QString LoopbackProxy::address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

void LoopbackProxy::setBackend(const QString& backendSocket)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_backend = backendSocket;
}

void LoopbackProxy::refuseConnections(bool on)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_refuse = on;
    const char c = 0;
    (void)!::write(m_wake[1], &c, 1);
    m_refusal.wait(lock, [this] { return m_refusing == m_refuse; });
}

void LoopbackProxy::followRefusal()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_refuse == m_refusing) return;
    if (m_refuse) {
        ::close(m_listen);
        m_listen = -1;
    } else {
        // The same port again.
        m_listen = listenAt(m_port);
    }
    m_refusing = m_refuse;
    m_refusal.notify_all();
}

void LoopbackProxy::closeConnections()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_closeAll = true;
    const char c = 0;
    (void)!::write(m_wake[1], &c, 1);
    m_closed.wait(lock, [this] { return !m_closeAll; });
}

bool LoopbackProxy::closeRequested()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_closeAll;
}

void LoopbackProxy::closeDone()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closeAll = false;
    m_closed.notify_all();
}

int LoopbackProxy::connectBackend()
{
    QByteArray path;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        path = m_backend.toLocal8Bit();
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    if (path.size() >= int(sizeof a.sun_path)) {
        ::close(fd);
        return -1;
    }
    std::copy(path.constBegin(), path.constEnd(), a.sun_path);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void LoopbackProxy::run()
{
    std::vector<Pair> pairs;
    char buf[65536];
    while (!m_stop) {
        followRefusal();
        if (closeRequested()) {
            for (const Pair& p : pairs) {
                ::close(p.client);
                ::close(p.server);
            }
            pairs.clear();
            closeDone();
        }
        // A negative descriptor (nothing listening) is left out of the poll.
        std::vector<pollfd> fds{{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        for (const Pair& p : pairs) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        if (::poll(fds.data(), nfds_t(fds.size()), 1000) <= 0) continue;
        if (fds[1].revents & POLLIN) {
            char drained[64];
            (void)!::read(m_wake[0], drained, sizeof drained);
        }
        std::vector<Pair> kept;
        for (size_t i = 0; i < pairs.size(); ++i) {
            Pair& p = pairs[i];
            const short fromClient = fds[2 + 2 * i].revents, fromServer = fds[3 + 2 * i].revents;
            bool open = true;
            if (fromClient & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(p.client, buf, sizeof buf, 0);
                if (n <= 0) {
                    open = false;
                } else {
                    // The client's packets: 3 bytes of length, 1 of sequence, the
                    // payload. Each goes on to the server once it is whole.
                    p.fromClient.append(buf, int(n));
                    QByteArray out;
                    bool cut = false;
                    while (p.fromClient.size() >= 4) {
                        const int len = uchar(p.fromClient[0]) | uchar(p.fromClient[1]) << 8 | uchar(p.fromClient[2]) << 16;
                        if (p.fromClient.size() < 4 + len) break;
                        QByteArray packet = p.fromClient.left(4 + len);
                        if (p.fromClient.at(3) == 0 && len > 1 && p.fromClient.at(4) == 0x03) {
                            std::lock_guard<std::mutex> lock(m_mutex);
                            m_requests << p.fromClient.mid(5, len - 1);
                            if (!m_refusedText.isEmpty() && p.fromClient.mid(5, len - 1).toUpper().contains(m_refusedText))
                                packet = queryPacket("SELECT * FROM proxy_refused_statement");
                        }
                        if (m_armed && isArmedStatement(p.fromClient.mid(4, len))) {
                            m_armed = false;
                            cut = m_cut.exchange(false);
                            p.dropAnswer = !cut;
                        }
                        out += packet;
                        p.fromClient.remove(0, 4 + len);
                    }
                    if (cut) {
                        // The COMMIT goes nowhere: the server sees its client gone.
                        {
                            std::lock_guard<std::mutex> lock(m_mutex);
                            if (!m_moveTo.isEmpty()) m_backend = m_moveTo;
                        }
                        // Marked before the client can see it: a caller that
                        // returns on the reset reads the mark set.
                        m_dropped = true;
                        resetClose(p.client);
                        resetClose(p.server);
                        continue;
                    }
                    open = sendAll(p.server, out.constData(), out.size());
                }
            }
            if (open && (fromServer & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(p.server, buf, sizeof buf, 0);
                if (n <= 0) {
                    open = false;
                } else if (p.dropAnswer) {
                    // Once the server has answered the COMMIT (at the end of
                    // a request of several statements: the last answer), the
                    // client never hears it.
                    p.fromServer.append(buf, int(n));
                    if (!answerEnded(p.fromServer)) {
                        kept.push_back(p);
                        continue;
                    }
                    {
                        std::lock_guard<std::mutex> lock(m_mutex);
                        if (!m_moveTo.isEmpty()) m_backend = m_moveTo;
                    }
                    m_dropped = true;
                    resetClose(p.client);
                    ::close(p.server);
                    continue;
                } else {
                    open = sendAll(p.client, buf, n);
                }
            }
            if (open) {
                kept.push_back(p);
            } else {
                ::close(p.client);
                ::close(p.server);
            }
        }
        // A new client, polled from the next round on.
        if (fds[0].revents & POLLIN) {
            const int c = ::accept(m_listen, nullptr, nullptr);
            if (c >= 0) {
                const int s = connectBackend();
                if (s < 0) ::close(c);
                else kept.push_back({c, s, {}, false});
            }
        }
        pairs.swap(kept);
    }
    for (const Pair& p : pairs) {
        ::close(p.client);
        ::close(p.server);
    }
}

} // namespace testsupport
