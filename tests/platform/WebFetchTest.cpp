/*
 * Checks fetchHead, which reads the start of an address into memory, and downloadToFile, which
 * saves a whole file. Small reads use file addresses made by fileUrl; HTTP cases talk to a
 * OneShotServer on the loopback interface, which sends prepared bytes from its own thread. No
 * outside network is needed.
 */
#include "platform/Paths.h"
#include "platform/WebFetch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Each call overwrites the same f.txt and returns the same address, so fetch it before calling
// again.
QString fileUrl(const QByteArray& content)
{
    QDir().mkpath(paths::dataDir());
    const QString p = paths::dataPath(QStringLiteral("f.txt"));
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    f.close();
    return QUrl::fromLocalFile(p).toString();
}

TEST(WebFetch, ReadsAtMostTheAskedBytes)
{
    const QByteArray thirty = "123456789012345678901234567890";
    web::FetchResult r = web::fetchHead(fileUrl(thirty), 20);
    ASSERT_EQ(r.status, web::FetchStatus::Ok) << r.error.toStdString();
    EXPECT_EQ(r.data, thirty.left(20));

    // Content shorter than the limit is returned whole and is no error.
    r = web::fetchHead(fileUrl("10.0.0.1"), 20);
    ASSERT_EQ(r.status, web::FetchStatus::Ok);
    EXPECT_EQ(r.data, QByteArray("10.0.0.1"));
}

TEST(WebFetch, UnreachableAddressesFailToOpen)
{
    EXPECT_EQ(web::fetchHead(QUrl::fromLocalFile(paths::dataPath("missing.txt")).toString(), 20).status,
              web::FetchStatus::OpenFailed);
    // Port 1 on the local machine normally has no listener, so the connection is refused at once.
    EXPECT_EQ(web::fetchHead(QStringLiteral("http://127.0.0.1:1/x.txt"), 20, 5).status, web::FetchStatus::OpenFailed);
    EXPECT_EQ(web::fetchHead(QStringLiteral("ftp://127.0.0.1/x.txt"), 20, 5).status, web::FetchStatus::OpenFailed);
}

} // namespace

namespace {

// A one-shot HTTP server on 127.0.0.1: answers the first request with the
// canned response and closes.
class OneShotServer {
public:
    // Binds and listens before the thread starts, so a client may connect as soon as the
    // constructor returns, even if accept is not yet running.
    explicit OneShotServer(QByteArray response) : m_response(std::move(response))
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname then reads the number that url()
        // puts into addresses.
        a.sin_port = 0;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_fd, 1);
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] {
            const int c = ::accept(m_fd, nullptr, nullptr);
            // accept fails when the destructor shuts the socket down before any client came; the
            // thread then simply ends.
            if (c < 0) return;
            QByteArray request;
            char buf[4096];
            // A request may arrive in pieces, so reading goes on until the blank line that ends
            // its headers, or until the client closes.
            while (!request.contains("\r\n\r\n")) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, int(n));
            }
            ::send(c, m_response.constData(), size_t(m_response.size()), MSG_NOSIGNAL);
            ::close(c);
        });
    }
    // The shutdown wakes a thread still waiting in accept; without it the join could hang when no
    // client connects. The join is required, as destroying a joinable std::thread ends the
    // program.
    ~OneShotServer()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        if (m_thread.joinable()) m_thread.join();
    }
    QString url(const char* path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(QString::fromLatin1(path)); }

private:
    QByteArray m_response;
    int m_fd = -1;
    int m_port = 0;
    std::thread m_thread;
};

// Content-Length always matches the body here; the response that is cut short is therefore written
// out by hand.
QByteArray httpResponse(int status, const QByteArray& body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

TEST(WebFetch, DownloadsAWholeFileOnlyOverHttpWithinItsLimit)
{
    QDir().mkpath(paths::dataDir());
    const QString target = paths::dataPath(QStringLiteral("got.bin"));
    const QByteArray body(5000, 'z');
    {
        // This block must come first: the file it saves is what the failure cases expect to find
        // unchanged.
        OneShotServer server(httpResponse(200, body));
        const web::DownloadResult r = web::downloadToFile(server.url("/a.zip"), target, 10000, 10);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.httpStatus, 200);
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), body);
    }
    // Each case breaks one condition: a status of 404, 5000 bytes against a limit of 4999, and
    // 9000 bytes announced with only 5 sent.
    struct Case {
        const char* name;
        QByteArray response;
        qint64 max;
    } failures[] = {
        {"an error page", httpResponse(404, "<html>not found</html>"), 10000},
        {"more than the limit", httpResponse(200, body), 4999},
        {"a body cut short", "HTTP/1.1 200 OK\r\nContent-Length: 9000\r\nConnection: close\r\n\r\nshort", 10000},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        // A new server for each case, since one answers a single request.
        OneShotServer server(c.response);
        const web::DownloadResult r = web::downloadToFile(server.url("/a.zip"), target, c.max, 10);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), body);   // the earlier download stays as it was
    }
    // Only the web: a local file address is refused.
    EXPECT_FALSE(web::downloadToFile(fileUrl("local"), paths::dataPath(QStringLiteral("other.bin")), 100, 5).ok);
    // A refused download must not leave even an empty target file behind.
    EXPECT_FALSE(QFileInfo::exists(paths::dataPath(QStringLiteral("other.bin"))));
}

TEST(WebFetch, HttpsOnlyReadsNothingThatCameOtherwise)
{
    // The same address text over http and from a file: read when any way
    // will do, never when only https will.
    {
        OneShotServer server(httpResponse(200, "10.0.0.9"));
        EXPECT_EQ(web::fetchHead(server.url("/cs_manageip.txt"), 20, 5).data, QByteArray("10.0.0.9"));
    }
    // The same answer was just read successfully without the last argument, so the failure here
    // comes from the https-only flag and not from the server.
    OneShotServer server(httpResponse(200, "10.0.0.9"));
    const web::FetchResult overHttp = web::fetchHead(server.url("/cs_manageip.txt"), 20, 5, true);
    EXPECT_EQ(overHttp.status, web::FetchStatus::OpenFailed);
    EXPECT_TRUE(overHttp.data.isEmpty());
    // A file address gives OpenFailed too, with no data, although the file exists.
    const web::FetchResult fromFile = web::fetchHead(fileUrl("10.0.0.9"), 20, 5, true);
    EXPECT_EQ(fromFile.status, web::FetchStatus::OpenFailed);
    EXPECT_TRUE(fromFile.data.isEmpty());
}
