#include "platform/Paths.h"
#include "platform/WebFetch.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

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

    r = web::fetchHead(fileUrl("10.0.0.1"), 20);
    ASSERT_EQ(r.status, web::FetchStatus::Ok);
    EXPECT_EQ(r.data, QByteArray("10.0.0.1"));
}

TEST(WebFetch, UnreachableAddressesFailToOpen)
{
    EXPECT_EQ(web::fetchHead(QUrl::fromLocalFile(paths::dataPath("missing.txt")).toString(), 20).status,
              web::FetchStatus::OpenFailed);
    EXPECT_EQ(web::fetchHead(QStringLiteral("http://127.0.0.1:1/x.txt"), 20, 5).status, web::FetchStatus::OpenFailed);
    EXPECT_EQ(web::fetchHead(QStringLiteral("ftp://127.0.0.1/x.txt"), 20, 5).status, web::FetchStatus::OpenFailed);
}

} // namespace
