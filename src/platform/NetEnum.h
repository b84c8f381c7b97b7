#pragma once
// Enumeration of network resources (servers, shares, printers) as a small
// interface of our own, so the browse-tree classes work over any source and
// tests hand them a stand-in. The Linux source lists only what the machine
// already knows: the network shares mounted here and the printers of the
// print system. It never browses the network nor looks names up.
#include <QList>
#include <QString>
#include <optional>

namespace netenum {

// Scope, type, display type and usage values as the browse tree uses them.
enum : int {
    RESOURCE_GLOBALNET = 2,
    RESOURCETYPE_DISK = 1,
    RESOURCETYPE_PRINT = 2,
    RESOURCEUSAGE_ALL = 0,
    RESOURCEUSAGE_CONNECTABLE = 1,
    RESOURCEDISPLAYTYPE_GENERIC = 0,
    RESOURCEDISPLAYTYPE_DOMAIN = 1,
    RESOURCEDISPLAYTYPE_SERVER = 2,
    RESOURCEDISPLAYTYPE_SHARE = 3,
};

// One resource record; remote names are written "\\server" or "\\server\share".
struct NetResourceRecord {
    int scope = 0;
    int type = 0;
    int displayType = 0;
    int usage = 0;
    QString localName;
    QString remoteName;
    QString comment;
    QString provider;
};

class Enumerator {
public:
    virtual ~Enumerator() = default;
    // The records directly below `parent` (nullptr: the top of the network)
    // of the given type; nullopt when the enumeration cannot be opened there.
    virtual std::optional<QList<NetResourceRecord>> enumerate(int scope, int type, int usage,
                                                              const NetResourceRecord* parent) = 0;
};

// A network share mounted on this machine.
struct MountedShare {
    QString server;
    QString share;        // the first path element on the server
    QString mountPoint;
    QString fsType;
};

// Network shares of a mounts table in the /proc/mounts format (cifs, smb3 and
// nfs entries; octal escapes such as "\040" decoded).
QList<MountedShare> parseNetworkMounts(const QByteArray& mountsText);

// The machine's enumeration: mounted shares from /proc/mounts (or the given
// file) and the installed printers of the printer list.
class LinuxEnumerator : public Enumerator {
public:
    explicit LinuxEnumerator(QString mountsFile = QStringLiteral("/proc/mounts"));
    std::optional<QList<NetResourceRecord>> enumerate(int scope, int type, int usage,
                                                      const NetResourceRecord* parent) override;
    // Printer names: the installed devices of the printer list (Printers.h).
    virtual QStringList printerNames() const;

private:
    QString m_mountsFile;
};

// The enumeration the browse tree uses when none is given; replaceable for tests
// (nullptr restores the machine's one). Not owned.
Enumerator& defaultEnumerator();
void setDefaultEnumerator(Enumerator* e);

} // namespace netenum
