/*
 * Presents the two-level settings store (application, section) as a tree of registry-like keys. A
 * path is resolved against the open key, then split by locate, and the levels below a section are
 * derived from backslashes inside the stored section names. An open object holds just its path and
 * a non-zero handle; each operation splits the path again and asks the store, so nothing is cached
 * here. A value's kind travels as a marker at the front of its stored text: SetValue writes it,
 * and Value and ValueType read it back through kindOf.
 */
#include "core/settings/Registry.h"
#include "platform/SettingsStore.h"

#include <QUrl>
#include <atomic>

namespace {

const QChar kBackslash = QLatin1Char('\\');
// Values other than plain text carry a marker no typed text starts with.
const QString kMark = QStringLiteral("\x1b");
const QString kSz = kMark + QStringLiteral("sz:");
const QString kDword = kMark + QStringLiteral("dword:");
const QString kHex = kMark + QStringLiteral("hex:");
const QString kMulti = kMark + QStringLiteral("multi:");
// The key's unnamed default value.
const QString kDefaultName = QStringLiteral("@");

// Numbering starts at 1 because handle 0 means closed; the counter is atomic so that objects
// opened on different threads get different numbers.
std::atomic<qint64> g_nextHandle{1};

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A path split into the settings application and the section (the rest).
struct Where {
    bool valid = false;
    bool isRoot = false;
    QString app;
    QString section;   // empty at the application level
};

// Splits at the first backslash: "App\Main\Grid" gives app "App" and section "Main\Grid". The
// empty path is the root. A leading, trailing or doubled backslash yields an empty part and makes
// the whole path invalid, as does a root other than the per-user one.
Where locate(qint32 root, const QString& path)
{
    Where w;
    if (root != Registry::HKEY_CURRENT_USER) return w;
    if (path.isEmpty()) { w.valid = w.isRoot = true; return w; }
    const QStringList parts = path.split(kBackslash);
    for (const QString& p : parts)
        if (p.isEmpty()) return w;
    w.valid = true;
    w.app = parts.first();
    w.section = parts.mid(1).join(kBackslash);
    return w;
}

// The stored section names of an application that lie at or below a section path.
bool sectionExists(const QString& app, const QString& section)
{
    // The added backslash keeps "Main" from matching "Main2". A stored "Main\Grid" is enough for
    // "Main" to exist, even when no section of that exact name is stored.
    const QString prefix = section + kBackslash;
    for (const QString& s : settings::Sections(app))
        if (same(s, section) || s.startsWith(prefix, Qt::CaseInsensitive)) return true;
    return false;
}

bool keyExists(const Where& w)
{
    if (!w.valid) return false;
    if (w.isRoot) return true;
    if (!settings::ApplicationExists(w.app)) return false;
    return w.section.isEmpty() || sectionExists(w.app, w.section);
}

QString storedName(const QString& valueName) { return valueName.isEmpty() ? kDefaultName : valueName; }

// Decides whether a text may be stored as itself. Text starting with the marker would be read back
// as another kind; text with outer blanks, a matching pair of quotes or control characters is sent
// through the encoded form as well.
bool plainTextSafe(const QString& s)
{
    if (s.startsWith(kMark)) return false;
    if (s != s.trimmed()) return false;
    if (s.size() >= 2 && ((s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
                          || (s.startsWith(QLatin1Char('\'')) && s.endsWith(QLatin1Char('\'')))))
        return false;
    for (const QChar c : s)
        if (c.unicode() < 0x20) return false;
    return true;
}

// Percent-encoding leaves only ASCII, so the Latin-1 conversions lose nothing, and it turns a
// comma into %2C, which keeps the list separator in SetValue unambiguous.
QString pct(const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); }
QString unpct(const QString& s) { return QUrl::fromPercentEncoding(s.toLatin1()); }

// Unmarked text and text with the "sz:" marker both end up as REG_SZ; Value tells them apart
// itself.
int kindOf(const QString& stored)
{
    if (stored.startsWith(kDword)) return Registry::REG_DWORD;
    if (stored.startsWith(kHex)) return Registry::REG_BINARY;
    if (stored.startsWith(kMulti)) return Registry::REG_MULTI_SZ;
    return Registry::REG_SZ;
}

} // namespace

Registry::~Registry() { CloseKey(); }

// With "App\Main" open, "Grid" gives "App\Main\Grid", "\Other" gives "Other", and the empty text
// gives "App\Main" itself.
QString Registry::ResolvePath(const QString& szSubKey) const
{
    if (szSubKey.startsWith(kBackslash)) return szSubKey.mid(1);
    if (m_path.isEmpty() || m_path.endsWith(kBackslash)) return m_path + szSubKey;
    if (szSubKey.isEmpty()) return m_path;
    return m_path + kBackslash + szSubKey;
}

bool Registry::OpenKey(const QString& szSubKey)
{
    // Tested before the old key is closed; this order is what keeps the previous handle and path
    // intact on failure.
    if (!keyExists(locate(RootKey, szSubKey))) return false;
    CloseKey();
    m_handle = g_nextHandle++;
    m_path = szSubKey;
    return true;
}

std::unique_ptr<Registry> Registry::OpenKeyNew(const QString& szSubKey) const
{
    auto r = std::make_unique<Registry>();
    r->RootKey = RootKey;
    if (!r->OpenKey(ResolvePath(szSubKey))) return nullptr;
    return r;
}

// The path is left in place on purpose of DeleteKey, which reads it after closing; relative paths
// also go on resolving against it.
void Registry::CloseKey() { m_handle = 0; }

std::unique_ptr<Registry> Registry::CreateKey(QString& szSubKey) const
{
    // The caller's string is rewritten before any check, so it holds the resolved path even when
    // the result is null.
    szSubKey = ResolvePath(szSubKey);
    const Where w = locate(RootKey, szSubKey);
    if (!w.valid) return nullptr;
    if (!w.isRoot && !keyExists(w)) {
        if (!settings::ApplicationExists(w.app) && !settings::CreateApplication(w.app)) return nullptr;
        if (!w.section.isEmpty() && !sectionExists(w.app, w.section)
            && !settings::CreateSection(w.app, w.section))
            return nullptr;
    }
    auto r = std::make_unique<Registry>();
    r->RootKey = RootKey;
    if (!r->OpenKey(szSubKey)) return nullptr;
    return r;
}

bool Registry::SubKeyExists(const QString& szSubKey) const { return keyExists(locate(RootKey, ResolvePath(szSubKey))); }

bool Registry::ValueExists(const QString& szValue) const
{
    if (!IsOpened()) return false;
    const Where w = locate(RootKey, m_path);
    if (w.section.isEmpty()) return false;   // values live in sections only
    return settings::HasSetting(w.app, w.section, storedName(szValue));
}

QVariant Registry::Value(const QString& szValueName) const
{
    if (!ValueExists(szValueName)) return {};
    const Where w = locate(RootKey, m_path);
    const QString s = settings::GetSetting(w.app, w.section, storedName(szValueName));
    switch (kindOf(s)) {
    case REG_DWORD: {
        bool ok = false;
        // A marked number that does not parse as a signed 32-bit integer gives an invalid
        // QVariant, although ValueExists says true and ValueType still says REG_DWORD.
        const qint32 n = s.mid(kDword.size()).toInt(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    case REG_BINARY: return QByteArray::fromHex(s.mid(kHex.size()).toLatin1());
    case REG_MULTI_SZ: {
        QStringList out;
        for (const QString& part : s.mid(kMulti.size()).split(QLatin1Char(','))) out << unpct(part);
        return out;
    }
    default:
        if (s.startsWith(kSz)) return unpct(s.mid(kSz.size()));
        // A stored empty text comes back as an empty, non-null string, distinct from the invalid
        // QVariant that means no value.
        return QString(s.isNull() ? QStringLiteral("") : s);
    }
}

void Registry::SetValue(const QString& szValueName, const QVariant& value)
{
    if (!IsOpened()) return;
    const Where w = locate(RootKey, m_path);
    if (w.section.isEmpty()) return;
    QString stored;
    switch (value.typeId()) {
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Int: case QMetaType::UInt:
        // Unsigned values are folded into the signed range, because Value parses with toInt:
        // 4294967295 is stored as -1 and read back as -1.
        stored = kDword + QString::number(qint32(value.toLongLong()));
        break;
    case QMetaType::QString: {
        const QString s = value.toString();
        // " a " has outer blanks, so it is stored as the marker, "sz:" and "%20a%20"; "a b" is
        // stored unchanged.
        stored = plainTextSafe(s) ? s : kSz + pct(s);
        break;
    }
    case QMetaType::QStringList: {
        const QStringList l = value.toStringList();
        // An empty list would read back as a list of one empty text, since splitting an empty text
        // yields one part. Returning here leaves an earlier value in place.
        if (l.isEmpty()) return;
        QStringList enc;
        for (const QString& s : l) enc << pct(s);
        stored = kMulti + enc.join(QLatin1Char(','));
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        if (b.isEmpty()) return;
        stored = kHex + QString::fromLatin1(b.toHex());
        break;
    }
    default: return;   // real numbers, dates and flags are not written
    }
    settings::SaveSetting(w.app, w.section, storedName(szValueName), stored);
}

int Registry::ValueType(const QString& szValueName) const
{
    if (!ValueExists(szValueName)) return REG_NONE;
    const Where w = locate(RootKey, m_path);
    return kindOf(settings::GetSetting(w.app, w.section, storedName(szValueName)));
}

std::optional<QStringList> Registry::SubKeys() const
{
    if (!IsOpened()) return std::nullopt;
    const Where w = locate(RootKey, m_path);
    QStringList out;
    // Several sections can share the same next level, so repeats are dropped without regard to
    // case; the first spelling met is kept.
    auto add = [&out](const QString& name) {
        for (const QString& o : out)
            if (same(o, name)) return;
        out << name;
    };
    if (w.isRoot) {
        for (const QString& a : settings::Applications()) add(a);
    } else {
        const QString prefix = w.section.isEmpty() ? QString() : w.section + kBackslash;
        for (const QString& s : settings::Sections(w.app)) {
            // The size test skips a name with nothing after the prefix, such as an empty section
            // name at the application level.
            if (!s.startsWith(prefix, Qt::CaseInsensitive) || s.size() == prefix.size()) continue;
            // Only the next level is taken: below "Main", the section "Main\Grid\Col" contributes
            // "Grid".
            add(s.mid(prefix.size()).section(kBackslash, 0, 0));
        }
    }
    if (out.isEmpty()) return std::nullopt;
    return out;
}

std::optional<QStringList> Registry::ValueNames() const
{
    if (!IsOpened()) return std::nullopt;
    const Where w = locate(RootKey, m_path);
    if (w.section.isEmpty()) return std::nullopt;
    QStringList out;
    // The unnamed default value is left out of the list, though ValueExists and Value still find
    // it under the empty name.
    for (const auto& kv : settings::GetAllSettings(w.app, w.section))
        if (!kv.first.isEmpty() && kv.first != kDefaultName) out << kv.first;
    if (out.isEmpty()) return std::nullopt;
    return out;
}

bool Registry::DeleteValue(const QString& szValueName)
{
    if (!ValueExists(szValueName)) return false;
    const Where w = locate(RootKey, m_path);
    return settings::DeleteSetting(w.app, w.section, storedName(szValueName));
}

// Deletes depth first: each sub-key is removed by a recursive call before the key itself, and the
// first failure stops the walk, leaving what was already deleted gone.
bool Registry::DeleteKey(const QString& szPath)
{
    QString target;
    if (szPath.isEmpty()) {
        CloseKey();
        target = m_path;
    } else {
        target = ResolvePath(szPath);
    }
    Registry tree;
    tree.RootKey = RootKey;
    if (!tree.OpenKey(target)) return false;
    if (const auto subs = tree.SubKeys()) {
        // The leading backslash makes the path absolute, so the recursion does not append it to
        // this object's own path. For the root, the empty target gives a path with an empty first
        // part, which locate refuses, so no application is deleted that way.
        for (const QString& s : *subs)
            if (!DeleteKey(QStringLiteral("\\") + target + kBackslash + s)) return false;
    }
    tree.CloseKey();
    const Where w = locate(RootKey, target);
    if (w.isRoot) return false;   // the root itself is never deleted
    // A key still holding sub-keys cannot go (they were deleted above).
    Registry check;
    check.RootKey = RootKey;
    // A key that existed only through its deeper sections vanishes with the last of them, so a
    // failed open here is no error.
    if (check.OpenKey(target) && check.SubKeys()) return false;
    if (w.section.isEmpty()) return settings::DeleteSetting(w.app);
    return settings::DeleteSetting(w.app, w.section);
}
