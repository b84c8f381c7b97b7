#pragma once
// A browse tree of the network neighbourhood: `NetResource` is one node (the
// top, a server, a share or a printer) and reads its children on first access;
// `NetResources` is a node's children keyed by remote name. The records come
// from an enumeration source (the machine's by default).
#include "platform/NetEnum.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace shell {

class NetResource;

class NetResources {
public:
    NetResources() = default;
    NetResources(const NetResources&) = delete;
    NetResources& operator=(const NetResources&) = delete;

    // 1-based index or remote name (letter case ignored); nullptr when missing.
    NetResource* Item(int index) const;
    NetResource* Item(const QString& key) const;
    NetResource* Item(const QVariant& indexOrKey) const;
    int Count() const { return int(m_nodes.size()); }
    bool Remove(int index);
    bool Remove(const QString& key);

    // Iteration over the nodes in order (the collection's enumeration).
    auto begin() const { return m_nodes.begin(); }
    auto end() const { return m_nodes.end(); }

    // For the owning node: adds under the remote name. Of two nodes with one
    // remote name the first stays; the answer is the node kept under the key.
    NetResource* Add(std::unique_ptr<NetResource> node);

private:
    int indexOfKey(const QString& key) const;
    std::vector<std::unique_ptr<NetResource>> m_nodes;
};

class NetResource {
public:
    // A new node is a root: it enumerates the top of the network.
    explicit NetResource(netenum::Enumerator* source = nullptr);
    NetResource(const NetResource&) = delete;
    NetResource& operator=(const NetResource&) = delete;

    // Enumerates on the first read; later reads answer the same collection.
    NetResources& Children();
    QString comment() const { return m_rec.comment; }
    QString LocalName() const { return m_rec.localName; }
    QString Provider() const { return m_rec.provider; }
    QString RemoteName() const { return m_rec.remoteName; }
    int ResourceType() const;
    QString ResourceTypeName() const;
    QString ShortName() const;

    // For the owning collection's node.
    void SetResource(const netenum::NetResourceRecord& rec);
    void MarkAsPrinter(bool printer) { m_printer = printer; }

    bool IsEnumerated() const { return m_enumerated; }
    bool IsRoot() const { return m_root; }
    bool IsPrinter() const { return m_printer; }
    const netenum::NetResourceRecord& record() const { return m_rec; }

    // The name of a display type ("Generic" … "NDSContainer"; "" for others).
    static QString DisplayTypeName(int displayType);

private:
    void EnumChildren();
    bool enumerateInto(int type, int usage, bool printersOnly);

    netenum::Enumerator* m_source;
    netenum::NetResourceRecord m_rec;
    std::unique_ptr<NetResources> m_children;
    bool m_enumerated = false;
    bool m_root = true;
    bool m_printer = false;
};

} // namespace shell
