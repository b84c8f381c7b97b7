#pragma once
// A key of the per-user settings store, opened the way registry keys are: the
// root (HKEY_CURRENT_USER) holds the settings applications, an application its
// sections, and a section whose name holds "\" stands for a deeper key. Values
// keep their kind (text, 32-bit number, bytes, list of texts); plain text is
// stored as itself so GetSetting reads it unchanged.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class Registry {
public:
    static constexpr qint32 HKEY_CURRENT_USER = qint32(0x80000001);
    enum Kind : int { REG_NONE = 0, REG_SZ = 1, REG_EXPAND_SZ = 2, REG_BINARY = 3, REG_DWORD = 4, REG_MULTI_SZ = 7 };

    Registry() = default;
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // The root every path starts from; only the per-user root can be opened.
    qint32 RootKey = HKEY_CURRENT_USER;

    // Opens szSubKey below the root (not resolved against path()). On failure
    // the key that was open stays open.
    bool OpenKey(const QString& szSubKey);
    // A new object with the resolved path open, or none.
    std::unique_ptr<Registry> OpenKeyNew(const QString& szSubKey) const;
    void CloseKey();
    // Creates (or opens) the resolved path; szSubKey is replaced by the resolved path.
    std::unique_ptr<Registry> CreateKey(QString& szSubKey) const;

    qint64 handle() const { return m_handle; }
    const QString& path() const { return m_path; }
    bool IsOpened() const { return m_handle != 0; }

    bool SubKeyExists(const QString& szSubKey) const;
    bool ValueExists(const QString& szValue) const;
    // The value: QString, qint32, QByteArray or QStringList; an invalid QVariant for no value.
    QVariant Value(const QString& szValueName) const;
    // Writes QString, 8/16/32-bit integers, QStringList or QByteArray; other kinds,
    // an empty list and an empty byte array write nothing.
    void SetValue(const QString& szValueName, const QVariant& value);
    int ValueType(const QString& szValueName) const;
    // none when no key is open or it has none.
    std::optional<QStringList> SubKeys() const;
    std::optional<QStringList> ValueNames() const;
    bool DeleteValue(const QString& szValueName);
    // Deletes the tree at the resolved path; empty: the object's own key (closed first).
    bool DeleteKey(const QString& szPath = QString());

    // Path resolution against path(): "\X" is taken from the root, anything else appended.
    QString ResolvePath(const QString& szSubKey) const;

private:
    qint64 m_handle = 0;
    QString m_path;
};
