/*
 * Turns a mounts table and the printer list into network resource records. The tree has two levels
 * for disks, servers at the top and their shares below, while printers sit directly at the top.
 * parseNetworkMounts() does the text work, and enumerate() picks and groups its results by the
 * type and parent asked for. The mounts file is read again on each disk enumeration, so the answer
 * follows what is mounted at that moment.
 */
#include "platform/NetEnum.h"

#include "platform/Printers.h"

#include <QFile>
#include <QSet>
#include <QSysInfo>

namespace netenum {

namespace {

// /proc/mounts writes blanks and some other bytes as octal escapes ("\040");
// the rest of a field is UTF-8.
QString decodeField(const QByteArray& field)
{
    // Bytes are gathered first and decoded at the end, because a single UTF-8 character may span
    // several escapes.
    QByteArray out;
    for (int i = 0; i < field.size(); ++i) {
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            bool ok = false;
            // In "a\040b" the digits "040" give 32, a blank, and the result is "a b". A value
            // above 255 is no byte, so its backslash stays as text.
            const int v = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && v < 256) {
                out += char(v);
                i += 3;
                continue;
            }
        }
        out += field.at(i);
    }
    return QString::fromUtf8(out);
}

QString remoteOf(const QString& server, const QString& share = QString())
{
    QString s = QStringLiteral("\\\\") + server;
    if (!share.isEmpty()) s += QLatin1Char('\\') + share;
    return s;
}

// "\\server" or "\\server\share" split into its parts.
QStringList partsOf(const QString& remote)
{
    QString s = remote;
    while (s.startsWith(QLatin1Char('\\'))) s.remove(0, 1);
    return s.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

} // namespace

QList<MountedShare> parseNetworkMounts(const QByteArray& mountsText)
{
    QList<MountedShare> out;
    for (const QByteArray& line : mountsText.split('\n')) {
        // Blanks inside a name are still escaped here, so the split has to come before
        // decodeField().
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 3) continue;
        const QString fs = QString::fromLatin1(f.at(2));
        const QString device = decodeField(f.at(0));
        MountedShare m;
        m.mountPoint = decodeField(f.at(1));
        m.fsType = fs;
        if (fs == QLatin1String("cifs") || fs == QLatin1String("smb3") || fs == QLatin1String("smbfs")) {
            // //server/share[/sub…]
            QString d = device;
            d.replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (!d.startsWith(QLatin1String("//"))) continue;
            // "//srv/data/sub" gives server "srv" and share "data"; the deeper path is dropped.
            const QStringList p = d.mid(2).split(QLatin1Char('/'), Qt::SkipEmptyParts);
            if (p.size() < 2) continue;
            m.server = p.at(0);
            m.share = p.at(1);
        } else if (fs.startsWith(QLatin1String("nfs"))) {
            // server:/export[/sub…]; an IPv6 server is written in brackets.
            const int colon = device.lastIndexOf(QLatin1String(":/"));
            // Without ":/", or with nothing before it, the device names no server.
            if (colon <= 0) continue;
            // "nas:/export/home" has its colon at 3, which gives server "nas" and, from the rest,
            // share "export".
            m.server = device.left(colon);
            if (m.server.startsWith(QLatin1Char('[')) && m.server.endsWith(QLatin1Char(']')))
                m.server = m.server.mid(1, m.server.size() - 2);
            const QStringList p = device.mid(colon + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
            if (p.isEmpty()) continue;
            m.share = p.at(0);
        } else {
            continue;
        }
        // Catches a server written as "[]", which is empty once its brackets are removed.
        if (m.server.isEmpty() || m.share.isEmpty()) continue;
        out.append(m);
    }
    return out;
}

LinuxEnumerator::LinuxEnumerator(QString mountsFile) : m_mountsFile(std::move(mountsFile)) {}

QStringList LinuxEnumerator::printerNames() const { return printers::InstalledPrinterNames(); }

// nullopt means the place cannot be enumerated at all; an empty list means it can, but holds
// nothing of that type.
std::optional<QList<NetResourceRecord>> LinuxEnumerator::enumerate(int scope, int type, int usage,
                                                                   const NetResourceRecord* parent)
{
    Q_UNUSED(usage);
    if (scope != RESOURCE_GLOBALNET) return std::nullopt;
    // A parent without a remote name counts as the top, like nullptr.
    const bool root = parent == nullptr || parent->remoteName.isEmpty();
    // Only the top and a server are containers; a share or a printer is a leaf.
    if (!root && parent->displayType != RESOURCEDISPLAYTYPE_SERVER) return std::nullopt;

    QList<NetResourceRecord> out;
    if (type == RESOURCETYPE_PRINT) {
        if (!root) return out;
        const QString host = QSysInfo::machineHostName();
        for (const QString& name : printerNames()) {
            NetResourceRecord r;
            r.scope = RESOURCE_GLOBALNET;
            r.type = RESOURCETYPE_PRINT;
            r.displayType = RESOURCEDISPLAYTYPE_SHARE;
            r.usage = RESOURCEUSAGE_CONNECTABLE;
            // Local printers are shown as shares of this machine, such as "\\pc\laser".
            r.remoteName = remoteOf(host.isEmpty() ? QStringLiteral("localhost") : host, name);
            r.provider = QStringLiteral("CUPS");
            out.append(r);
        }
        return out;
    }
    if (type != RESOURCETYPE_DISK) return out;

    QFile f(m_mountsFile);
    QList<MountedShare> shares;
    // A mounts file that cannot be opened leaves the list empty, which reads as no shares rather
    // than as a failure.
    if (f.open(QIODevice::ReadOnly)) shares = parseNetworkMounts(f.readAll());

    if (root) {
        QSet<QString> seen;
        for (const MountedShare& m : shares) {
            // Servers are matched without regard to case, and the first mount sets the spelling
            // and provider: "NAS" followed by "nas" gives one record, "\\NAS".
            if (seen.contains(m.server.toLower())) continue;
            seen.insert(m.server.toLower());
            NetResourceRecord r;
            r.scope = RESOURCE_GLOBALNET;
            r.type = RESOURCETYPE_DISK;
            r.displayType = RESOURCEDISPLAYTYPE_SERVER;
            r.usage = 2;   // container
            r.remoteName = remoteOf(m.server);
            r.provider = m.fsType;
            out.append(r);
        }
        return out;
    }

    const QStringList p = partsOf(parent->remoteName);
    // Only the server part of the parent's name is used, even if a share follows it.
    const QString server = p.isEmpty() ? QString() : p.first();
    // Shares are not merged: one mounted at two places gives two records that differ in localName.
    for (const MountedShare& m : shares) {
        if (m.server.compare(server, Qt::CaseInsensitive) != 0) continue;
        NetResourceRecord r;
        r.scope = RESOURCE_GLOBALNET;
        r.type = RESOURCETYPE_DISK;
        r.displayType = RESOURCEDISPLAYTYPE_SHARE;
        r.usage = RESOURCEUSAGE_CONNECTABLE;
        r.localName = m.mountPoint;
        r.remoteName = remoteOf(m.server, m.share);
        r.provider = m.fsType;
        out.append(r);
    }
    return out;
}

namespace {
// Not owned: the installed object has to outlive its use here, until another one or nullptr
// replaces it.
Enumerator* g_custom = nullptr;
}

Enumerator& defaultEnumerator()
{
    // Built on the first call and kept until the program ends. A reference handed out earlier does
    // not follow a later setDefaultEnumerator().
    static LinuxEnumerator machine;
    return g_custom ? *g_custom : machine;
}

void setDefaultEnumerator(Enumerator* e) { g_custom = e; }

} // namespace netenum
