/*
 * Checks how the text of a Linux mount table becomes a network tree browsed in the manner of the
 * Windows WNet calls. parseNetworkMounts turns cifs and nfs lines into server, share and mount
 * point; LinuxEnumerator takes the path of such a file and lists servers at the root, then the
 * shares below a server entry handed back to it. Both tests use the same mount text.
 */
#include "platform/NetEnum.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace netenum;

namespace {

// Four of the eight lines count: three are local file systems, and //broken names a server without
// a share.
const char* kMounts =
    "/dev/sda1 / ext4 rw,relatime 0 0\n"
    "proc /proc proc rw 0 0\n"
    "//nas/장부 /mnt/장부 cifs rw,vers=3.0 0 0\n"
    "//NAS/scan/2024 /mnt/my\\040scan cifs rw 0 0\n"
    "fileserver:/export/home /home/shared nfs4 rw 0 0\n"
    "[fe80::1]:/data /mnt/v6 nfs rw 0 0\n"
    "tmpfs /run tmpfs rw 0 0\n"
    "//broken /mnt/x cifs rw 0 0\n";

TEST(NetworkMounts, ParsesSharesOfCifsAndNfs)
{
    const QList<MountedShare> m = parseNetworkMounts(QByteArray(kMounts));
    ASSERT_EQ(m.size(), 4);
    EXPECT_EQ(m[0].server, QStringLiteral("nas"));
    EXPECT_EQ(m[0].share, QStringLiteral("장부"));
    // Only the first part of the path is the share: //NAS/scan/2024 gives scan, and /export/home
    // gives export.
    EXPECT_EQ(m[1].share, QStringLiteral("scan"));
    // Mount tables write a space as the octal escape \040, which has to be decoded.
    EXPECT_EQ(m[1].mountPoint, QStringLiteral("/mnt/my scan"));
    EXPECT_EQ(m[2].server, QStringLiteral("fileserver"));
    EXPECT_EQ(m[2].share, QStringLiteral("export"));
    EXPECT_EQ(m[3].server, QStringLiteral("fe80::1"));
}

class FixedPrinters : public LinuxEnumerator {
public:
    using LinuxEnumerator::LinuxEnumerator;
    // A fixed list keeps the result independent of the printers installed on the machine.
    QStringList printerNames() const override { return {QStringLiteral("LaserJet")}; }
};

TEST(LinuxEnumerator, ServersThenTheirSharesAndPrintersUnderTheRootOnly)
{
    const QString file = paths::dataDir() + QStringLiteral("/mounts");
    QDir().mkpath(paths::dataDir());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kMounts);
    f.close();
    FixedPrinters e(file);

    // A null container means the root. Four mounts give three servers, as nas and NAS are one
    // server under its first spelling.
    const auto servers = e.enumerate(RESOURCE_GLOBALNET, RESOURCETYPE_DISK, RESOURCEUSAGE_ALL, nullptr);
    ASSERT_TRUE(servers);
    QStringList names;
    for (const auto& r : *servers) {
        EXPECT_EQ(r.displayType, RESOURCEDISPLAYTYPE_SERVER);
        names << r.remoteName;
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("\\\\nas"), QStringLiteral("\\\\fileserver"), QStringLiteral("\\\\fe80::1")}));

    // Asking for nas also finds the share mounted from NAS, and each remote name keeps the
    // spelling of its own mount.
    const auto shares = e.enumerate(RESOURCE_GLOBALNET, RESOURCETYPE_DISK, RESOURCEUSAGE_ALL, &servers->at(0));
    ASSERT_TRUE(shares);
    ASSERT_EQ(shares->size(), 2);
    EXPECT_EQ(shares->at(0).remoteName, QStringLiteral("\\\\nas\\장부"));
    EXPECT_EQ(shares->at(0).localName, QStringLiteral("/mnt/장부"));
    EXPECT_EQ(shares->at(1).remoteName, QStringLiteral("\\\\NAS\\scan"));
    EXPECT_EQ(shares->at(1).displayType, RESOURCEDISPLAYTYPE_SHARE);

    const auto printers = e.enumerate(RESOURCE_GLOBALNET, RESOURCETYPE_PRINT, RESOURCEUSAGE_CONNECTABLE, nullptr);
    ASSERT_TRUE(printers);
    ASSERT_EQ(printers->size(), 1);
    EXPECT_TRUE(printers->at(0).remoteName.endsWith(QStringLiteral("\\LaserJet")));
    EXPECT_EQ(printers->at(0).displayType, RESOURCEDISPLAYTYPE_SHARE);
    // No printers below a server is a success with an empty list, unlike the failure for a share
    // further down.
    const auto serverPrinters = e.enumerate(RESOURCE_GLOBALNET, RESOURCETYPE_PRINT, RESOURCEUSAGE_CONNECTABLE, &servers->at(0));
    ASSERT_TRUE(serverPrinters);
    EXPECT_TRUE(serverPrinters->isEmpty());

    // A share is no container: opening below it fails.
    EXPECT_FALSE(e.enumerate(RESOURCE_GLOBALNET, RESOURCETYPE_DISK, RESOURCEUSAGE_ALL, &shares->at(0)));
}

} // namespace
