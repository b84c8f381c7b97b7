/*
 * Finds service addresses and contact texts through one chain: the user's setting, then the
 * shipped default, then a fallback in the code. ConfigSetting walks that chain; the other
 * functions give it their key, and the download address has a further source of its own.
 */
#include "core/settings/ServiceSettings.h"

#include "core/AppState.h"
#include "platform/AppDefaults.h"
#include "platform/SettingsStore.h"

namespace {
// Used when neither the user's settings nor the shipped defaults name a
// value: none (the papers then print no contact).
const char* const kFallbackSupportTel = "";
}

QString ConfigSetting(const QString& key, const char* fallback)
{
    const QString cfg = QStringLiteral("Config");
    return settings::GetSetting(g_sAppName, cfg, key, defaults::Get(cfg, key, QString::fromLatin1(fallback)));
}

QString DownloadBaseURL()
{
    QString u = ConfigSetting(QStringLiteral("DownloadURL"), "").trimmed();
    // A setting of blanks counts as unset, because it was trimmed first; a server "host" then
    // gives "host/download/".
    if (u.isEmpty()) {
        const QString server = defaults::Get(QStringLiteral("외부연결"), QStringLiteral("WebServer")).trimmed();
        if (!server.isEmpty()) u = server + QStringLiteral("/download/");
    }
    // Callers append a file name directly, so the slash must be there. An empty address stays
    // empty instead of becoming "/".
    if (!u.isEmpty() && !u.endsWith(QLatin1Char('/'))) u += QLatin1Char('/');
    return u;
}

QString SupportTelNo()
{
    return ConfigSetting(QStringLiteral("SupportTel"), kFallbackSupportTel);
}

QString WebMailWarnName()
{
    return ConfigSetting(QStringLiteral("WebMailName"), "").trimmed();
}

QString WebMailWarnDomain()
{
    return ConfigSetting(QStringLiteral("WebMailDomain"), "").trimmed();
}
