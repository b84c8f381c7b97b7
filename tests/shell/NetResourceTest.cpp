/*
 * Runs the tree of network resources against a scripted enumerator that answers from maps and
 * records its calls as text. A NetResource built on the enumerator is the root; its Children()
 * enumerates on the first read and keeps the nodes in a NetResources collection, and those nodes
 * read their own children in the same way. The recorded calls tell a read that enumerates from one
 * answered out of memory. The last test needs no network and fills single nodes through
 * SetResource.
 */
#include "shell/NetResource.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace shell;
using netenum::NetResourceRecord;

namespace {

// Display type and resource type are separate values: the first says server or share, the second
// disk or print. The comment is derived from the remote name, so a test can tell which record a
// node was filled from.
NetResourceRecord rec(int displayType, const QString& remote, int type = netenum::RESOURCETYPE_DISK)
{
    NetResourceRecord r;
    r.scope = netenum::RESOURCE_GLOBALNET;
    r.type = type;
    r.displayType = displayType;
    r.remoteName = remote;
    r.comment = QStringLiteral("설명 ") + remote;
    return r;
}

// A network of two servers, a printer and one server that cannot be opened.
class StandInNetwork : public netenum::Enumerator {
public:
    // A null parent asks for the top of the network. No value means the resource could not be
    // opened, while a path missing from the maps gives an empty list, which is a successful
    // answer.
    std::optional<QList<NetResourceRecord>> enumerate(int scope, int type, int usage, const NetResourceRecord* parent) override
    {
        const QString at = parent ? parent->remoteName : QStringLiteral("<root>");
        // One line per call as path, scope, type and usage, for example \\NAS|2|1|0 for the disks
        // of \\NAS. It is written before the check for closed resources, so failed attempts are
        // counted too.
        calls.append(QStringLiteral("%1|%2|%3|%4").arg(at).arg(scope).arg(type).arg(usage));
        if (closed.contains(at)) return std::nullopt;
        return (type == netenum::RESOURCETYPE_PRINT ? printers : disks).value(at);
    }
    QMap<QString, QList<NetResourceRecord>> disks, printers;
    QStringList closed;
    QStringList calls;
};

// The data holds the cases that matter: \\NAS and \\nas differ only in case, \\OFFICE is listed
// but cannot be opened, and the printer list mixes a share with a server.
class NetTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        net.disks[QStringLiteral("<root>")] = {rec(2, QStringLiteral("\\\\NAS")), rec(2, QStringLiteral("\\\\OFFICE")),
                                               rec(2, QStringLiteral("\\\\nas"))};
        net.printers[QStringLiteral("<root>")] = {rec(3, QStringLiteral("\\\\OFFICE\\LaserJet"), 2),
                                                  rec(2, QStringLiteral("\\\\PRINTSRV"), 2)};
        net.disks[QStringLiteral("\\\\NAS")] = {rec(3, QStringLiteral("\\\\NAS\\장부")), rec(3, QStringLiteral("\\\\NAS\\scan"))};
        net.closed << QStringLiteral("\\\\OFFICE");
    }
    StandInNetwork net;
};

TEST_F(NetTree, RootListsServersAndPrintersOnce)
{
    NetResource root(&net);
    EXPECT_TRUE(root.IsRoot());
    NetResources& top = root.Children();
    EXPECT_TRUE(root.IsEnumerated());
    // The root asks twice, for disks with usage 0 and then for printers with usage 1.
    EXPECT_EQ(net.calls, (QStringList{QStringLiteral("<root>|2|1|0"), QStringLiteral("<root>|2|2|1")}));
    // Of two nodes with one remote name the first stays; only shares count as printers.
    ASSERT_EQ(top.Count(), 3);
    EXPECT_EQ(top.Item(1)->RemoteName(), QStringLiteral("\\\\NAS"));
    EXPECT_EQ(top.Item(2)->RemoteName(), QStringLiteral("\\\\OFFICE"));
    // The key is in lower case although the record is not: lookup by name ignores case.
    NetResource* printer = top.Item(QStringLiteral("\\\\office\\laserjet"));
    ASSERT_NE(printer, nullptr);
    // The record carried display type 3; a share found by the printer enumeration is given 255
    // instead, which sets it apart from a disk share.
    EXPECT_EQ(printer->ResourceType(), 255);
    EXPECT_EQ(printer->ResourceTypeName(), QStringLiteral("Printer"));
    EXPECT_EQ(printer->ShortName(), QStringLiteral("LaserJet"));
    EXPECT_EQ(top.Item(QStringLiteral("\\\\NAS"))->ResourceTypeName(), QStringLiteral("Server"));
    EXPECT_FALSE(top.Item(1)->IsRoot());

    // A second read answers the same collection without enumerating again.
    EXPECT_EQ(&root.Children(), &top);
    EXPECT_EQ(net.calls.size(), 2);
}

TEST_F(NetTree, ChildrenAreReadLazilyAndAFailedOpenStaysNotEnumerated)
{
    NetResource root(&net);
    NetResource* nas = root.Children().Item(QStringLiteral("\\\\NAS"));
    ASSERT_NE(nas, nullptr);
    EXPECT_FALSE(nas->IsEnumerated());
    // Fetching the node from the root's collection must not read its children, so the count stays
    // at the root's two calls.
    EXPECT_EQ(net.calls.size(), 2);
    ASSERT_EQ(nas->Children().Count(), 2);
    EXPECT_EQ(net.calls.at(2), QStringLiteral("\\\\NAS|2|1|0"));
    NetResource* share = nas->Children().Item(1);
    EXPECT_EQ(share->ShortName(), QStringLiteral("장부"));
    EXPECT_EQ(share->ResourceType(), 3);
    EXPECT_EQ(share->comment(), QStringLiteral("설명 \\\\NAS\\장부"));

    NetResource* office = root.Children().Item(QStringLiteral("\\\\OFFICE"));
    // A failed open looks like an empty collection to the caller; only IsEnumerated tells the two
    // apart. Since it stays false, the next Children() tries again, which makes two calls for
    // \\OFFICE.
    EXPECT_EQ(office->Children().Count(), 0);
    EXPECT_FALSE(office->IsEnumerated());
    office->Children();
    EXPECT_EQ(net.calls.count(QStringLiteral("\\\\OFFICE|2|1|0")), 2);
}

TEST_F(NetTree, CollectionItemAndRemove)
{
    NetResource root(&net);
    NetResources& top = root.Children();
    // Positions run from 1 to Count(), so with three nodes both 0 and 4 give null.
    EXPECT_EQ(top.Item(0), nullptr);
    EXPECT_EQ(top.Item(4), nullptr);
    EXPECT_EQ(top.Item(QStringLiteral("\\\\NOWHERE")), nullptr);
    // In a QVariant a number is taken as a position and a string as a remote name.
    EXPECT_EQ(top.Item(QVariant(2))->RemoteName(), QStringLiteral("\\\\OFFICE"));
    EXPECT_EQ(top.Item(QVariant(QStringLiteral("\\\\NAS")))->RemoteName(), QStringLiteral("\\\\NAS"));
    EXPECT_TRUE(top.Remove(QStringLiteral("\\\\nas")));
    EXPECT_FALSE(top.Remove(QStringLiteral("\\\\nas")));
    // Positions close up after a removal: with \\NAS gone, position 1 is \\OFFICE, and removing it
    // leaves only the printer.
    EXPECT_TRUE(top.Remove(1));
    ASSERT_EQ(top.Count(), 1);
    QStringList names;
    for (const auto& node : top) names << node->RemoteName();
    EXPECT_EQ(names, QStringList{QStringLiteral("\\\\OFFICE\\LaserJet")});
}

TEST(NetResourceNames, ShortNameAndTypeNames)
{
    // The short name is the part after the last backslash, or the whole name where there is none.
    const struct { QString remote; QString shortName; } names[] = {
        {QStringLiteral("\\\\SERVER\\SHARE"), QStringLiteral("SHARE")},
        {QStringLiteral("WORKGROUP"), QStringLiteral("WORKGROUP")},
        {QStringLiteral("\\\\SERVER"), QStringLiteral("SERVER")},
        {QString(), QString()},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.remote.toStdString());
        NetResource node;
        node.SetResource(rec(0, n.remote));
        EXPECT_EQ(node.ShortName(), n.shortName);
    }
    const char* expected[] = {"Generic", "Domain", "Server", "Share", "File", "Group", "Network",
                              "Root", "AdminShare", "Directory", "Tree", "NDSContainer", ""};
    // The display type is the index into the table; 12 lies past the last named type and gives an
    // empty name, as does -1 below.
    for (int t = 0; t <= 12; ++t) {
        SCOPED_TRACE(t);
        NetResource node;
        node.SetResource(rec(t, QStringLiteral("x")));
        EXPECT_EQ(node.ResourceType(), t);
        EXPECT_EQ(node.ResourceTypeName(), QString::fromLatin1(expected[t]));
    }
    NetResource node;
    node.SetResource(rec(-1, QStringLiteral("x")));
    EXPECT_EQ(node.ResourceTypeName(), QString());
}

} // namespace
