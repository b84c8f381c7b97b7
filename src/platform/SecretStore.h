#pragma once
// The protected per-user store for remembered passwords (the desktop's secret
// service through QtKeychain). Nothing secret ever goes into a settings or INI
// file: callers keep only the fact that a secret exists, never its text.
// Tests install the in-memory stand-in.
#include <QHash>
#include <QString>
#include <optional>

namespace secrets {

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // Whether a protected store is reachable on this desktop.
    virtual bool available() = 0;
    // nullopt when no secret is kept under that name (or the store is unreachable).
    virtual std::optional<QString> read(const QString& service, const QString& name) = 0;
    // Answers whether the secret was stored.
    virtual bool write(const QString& service, const QString& name, const QString& secret) = 0;
    // Answers whether no secret is left under that name.
    virtual bool remove(const QString& service, const QString& name) = 0;
};

// Keeps secrets in memory for the life of the process; tests use it in place
// of the desktop's store and can make it unreachable.
class MemorySecretStore : public SecretStore {
public:
    bool available() override { return m_available; }
    std::optional<QString> read(const QString& service, const QString& name) override;
    bool write(const QString& service, const QString& name, const QString& secret) override;
    bool remove(const QString& service, const QString& name) override;

    void setAvailable(bool on) { m_available = on; }
    void clear() { m_items.clear(); m_available = true; }
    int size() const { return int(m_items.size()); }

private:
    QHash<QString, QString> m_items;
    bool m_available = true;
};

// The store in use: the desktop's secret service unless one was installed.
SecretStore& store();
// Installs a store (not owned); nullptr restores the desktop's.
void setStore(SecretStore* s);

// The name a setting's secret is kept under: section and key, lower-cased,
// since settings names ignore letter case.
QString secretName(const QString& section, const QString& key);
// The service name of a settings application.
QString serviceName(const QString& app);

} // namespace secrets
