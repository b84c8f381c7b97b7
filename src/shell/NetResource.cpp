/*
 * Builds the network tree on demand: when a node's children are first read, it asks its source for
 * records, wraps each kept record in a new node and hands that to its collection. Child nodes
 * share the source pointer, so the source must outlive the tree. Collections own their nodes, and
 * a pointer from a lookup lasts until that node is removed or its collection destroyed.
 */
#include "shell/NetResource.h"

namespace shell {

using namespace netenum;

// ---- NetResources ----

int NetResources::indexOfKey(const QString& key) const
{
    for (size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i]->RemoteName().compare(key, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

NetResource* NetResources::Item(int index) const
{
    if (index < 1 || index > Count()) return nullptr;
    return m_nodes[size_t(index - 1)].get();
}

NetResource* NetResources::Item(const QString& key) const
{
    const int i = indexOfKey(key);
    return i < 0 ? nullptr : m_nodes[size_t(i)].get();
}

NetResource* NetResources::Item(const QVariant& indexOrKey) const
{
    // A string is taken as a remote name even when it reads "3"; other values serve as a 1-based
    // index if they convert to int.
    if (indexOrKey.typeId() == QMetaType::QString) return Item(indexOrKey.toString());
    bool ok = false;
    const int i = indexOrKey.toInt(&ok);
    return ok ? Item(i) : nullptr;
}

bool NetResources::Remove(int index)
{
    if (index < 1 || index > Count()) return false;
    m_nodes.erase(m_nodes.begin() + (index - 1));
    return true;
}

bool NetResources::Remove(const QString& key)
{
    const int i = indexOfKey(key);
    return i >= 0 && Remove(i + 1);
}

NetResource* NetResources::Add(std::unique_ptr<NetResource> node)
{
    if (!node) return nullptr;
    if (NetResource* existing = Item(node->RemoteName())) return existing;
    m_nodes.push_back(std::move(node));
    return m_nodes.back().get();
}

// ---- NetResource ----

NetResource::NetResource(Enumerator* source) : m_source(source ? source : &defaultEnumerator()) {}

void NetResource::SetResource(const NetResourceRecord& rec)
{
    // Clearing m_root below makes enumerateInto pass this record instead of null, so the node
    // lists its own contents and not the top of the network.
    m_rec = rec;
    m_root = false;
}

NetResources& NetResource::Children()
{
    if (!m_enumerated) EnumChildren();
    return *m_children;
}

bool NetResource::enumerateInto(int type, int usage, bool printersOnly)
{
    const auto records = m_source->enumerate(RESOURCE_GLOBALNET, type, usage, m_root ? nullptr : &m_rec);
    if (!records) return false;
    for (const NetResourceRecord& rec : *records) {
        // Records that are not shares are dropped in the print pass, so containers never get the
        // printer mark.
        if (printersOnly && rec.displayType != RESOURCEDISPLAYTYPE_SHARE) continue;
        auto node = std::make_unique<NetResource>(m_source);
        node->SetResource(rec);
        if (printersOnly) node->MarkAsPrinter(true);
        m_children->Add(std::move(node));
    }
    return true;
}

void NetResource::EnumChildren()
{
    m_children = std::make_unique<NetResources>();
    // When the enumeration cannot be opened here the node stays not enumerated.
    if (!enumerateInto(RESOURCETYPE_DISK, RESOURCEUSAGE_ALL, false)) return;
    // Runs second, so a remote name already found in the disk pass keeps that node, unmarked. A
    // failure here is ignored and the disk results still count as enumerated.
    enumerateInto(RESOURCETYPE_PRINT, RESOURCEUSAGE_CONNECTABLE, true);
    m_enumerated = true;
}

int NetResource::ResourceType() const { return m_printer ? 255 : m_rec.displayType; }

QString NetResource::DisplayTypeName(int displayType)
{
    static const char* const names[] = {"Generic", "Domain",    "Server", "Share", "File",  "Group",
                                        "Network", "Root",      "AdminShare", "Directory", "Tree", "NDSContainer"};
    if (displayType < 0 || displayType >= int(std::size(names))) return QString();
    return QString::fromLatin1(names[displayType]);
}

QString NetResource::ResourceTypeName() const
{
    return m_printer ? QStringLiteral("Printer") : DisplayTypeName(m_rec.displayType);
}

QString NetResource::ShortName() const
{
    // \\SRV\Data gives "Data"; a name without a backslash comes back whole.
    const int i = m_rec.remoteName.lastIndexOf(QLatin1Char('\\'));
    return i < 0 ? m_rec.remoteName : m_rec.remoteName.mid(i + 1);
}

} // namespace shell
