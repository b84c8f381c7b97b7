/*
 * Keeps secrets under a service and a name, either in the desktop's keychain or in memory. Callers
 * go through store(), which returns the installed store or else a KeychainStore built on first
 * use. The keychain version first probes whether a service answers, then runs each asynchronous
 * job to its end in a local event loop, so callers see plain blocking calls. Without the
 * QtKeychain header the same class name stands for a store that keeps nothing.
 */
#include "platform/SecretStore.h"

#include <QEventLoop>

#if __has_include(<qt6keychain/keychain.h>)
#include <qt6keychain/keychain.h>
#define APP_HAVE_KEYCHAIN 1
#endif

namespace secrets {
namespace {

// The NUL character separates the parts, so "ab" + "c" and "a" + "bc" stay different keys.
QString itemKey(const QString& service, const QString& name) { return service + QChar(0) + name; }

#ifdef APP_HAVE_KEYCHAIN
// The desktop's secret service. QtKeychain works asynchronously; the program
// waits for each job, which answers quickly or fails at once when no service runs.
class KeychainStore : public SecretStore {
public:
    // Reads an entry that need not exist: "not found" also proves that a service answered. The
    // outcome is kept for the life of the object, so the probe runs once and a service started
    // later is not noticed.
    bool available() override
    {
        if (!m_checked) {
            QKeychain::ReadPasswordJob job(QStringLiteral("tradedocs-probe"));
            // The job lives on the stack, so it must not delete itself after finishing; its error
            // is also read after run().
            job.setAutoDelete(false);
            // Without this fallback QtKeychain reports an error instead of using unprotected
            // storage when no service is there.
            job.setInsecureFallback(false);
            job.setKey(QStringLiteral("probe"));
            run(job);
            m_available = job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
            m_checked = true;
        }
        return m_available;
    }

    std::optional<QString> read(const QString& service, const QString& name) override
    {
        if (!available()) return std::nullopt;
        QKeychain::ReadPasswordJob job(service);
        job.setAutoDelete(false);
        job.setInsecureFallback(false);
        job.setKey(name);
        run(job);
        // A refused or failed read looks the same to the caller as a missing entry.
        if (job.error() != QKeychain::NoError) return std::nullopt;
        return job.textData();
    }

    bool write(const QString& service, const QString& name, const QString& secret) override
    {
        if (!available()) return false;
        QKeychain::WritePasswordJob job(service);
        job.setAutoDelete(false);
        job.setInsecureFallback(false);
        job.setKey(name);
        job.setTextData(secret);
        run(job);
        return job.error() == QKeychain::NoError;
    }

    bool remove(const QString& service, const QString& name) override
    {
        if (!available()) return true;   // nothing can be kept there
        QKeychain::DeletePasswordJob job(service);
        job.setAutoDelete(false);
        job.setInsecureFallback(false);
        job.setKey(name);
        run(job);
        return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
    }

private:
    // Blocks until the job reports finished. User input is held back meanwhile, but timers and
    // other events are still handled, so other code of the program can run during the wait.
    static void run(QKeychain::Job& job)
    {
        QEventLoop loop;
        bool done = false;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] { done = true; loop.quit(); });
        job.start();
        // If finished came during start(), quit() had no running loop to end, and exec() would
        // then wait forever; the flag prevents that.
        if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    bool m_checked = false;
    bool m_available = false;
};
#else
// Built without QtKeychain: nothing can be kept protected, so nothing is kept.
class KeychainStore : public SecretStore {
public:
    bool available() override { return false; }
    std::optional<QString> read(const QString&, const QString&) override { return std::nullopt; }
    bool write(const QString&, const QString&, const QString&) override { return false; }
    bool remove(const QString&, const QString&) override { return true; }
};
#endif

SecretStore* g_store = nullptr;

} // namespace

std::optional<QString> MemorySecretStore::read(const QString& service, const QString& name)
{
    if (!m_available) return std::nullopt;
    const auto it = m_items.constFind(itemKey(service, name));
    if (it == m_items.constEnd()) return std::nullopt;
    return *it;
}

bool MemorySecretStore::write(const QString& service, const QString& name, const QString& secret)
{
    if (!m_available) return false;
    m_items.insert(itemKey(service, name), secret);
    return true;
}

bool MemorySecretStore::remove(const QString& service, const QString& name)
{
    // While unreachable it answers true but keeps its items, which are readable again after
    // setAvailable(true).
    if (!m_available) return true;
    m_items.remove(itemKey(service, name));
    return true;
}

SecretStore& store()
{
    if (g_store) return *g_store;
    static KeychainStore desktop;
    return desktop;
}

void setStore(SecretStore* s) { g_store = s; }

QString secretName(const QString& section, const QString& key)
{
    // "Mail" and "Password" give "mail/password", whatever case the caller used.
    return (section + QLatin1Char('/') + key).toLower();
}

QString serviceName(const QString& app) { return QStringLiteral("tradedocs/") + app.toLower(); }

} // namespace secrets
