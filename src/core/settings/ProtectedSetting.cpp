/*
 * Keeps remembered passwords out of the plain settings and in the platform's secret store. Reading
 * checks the settings key first: a text found there is decoded, blanked, moved to the store and
 * returned ahead of anything the store holds. Saving blanks the settings key before it touches the
 * store, so a failed write leaves no copy in the settings. Both paths share one flag that limits
 * the missing-store notice to a single showing until it is reset.
 */
#include "core/settings/ProtectedSetting.h"
#include "core/AppError.h"
#include "core/text/Base64.h"
#include "core/ui/MsgBox.h"
#include "platform/SecretStore.h"
#include "platform/SettingsStore.h"

namespace {

bool g_noticeShown = false;

// Reads the Base64 text of an earlier installation; nullopt when it is not Base64.
std::optional<QString> legacyDecode(const QString& s)
{
    try {
        return Base64Decode(s);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

void noticeOnce()
{
    // The flag is set before the box opens, so a call arriving while the box is still up cannot
    // open a second one.
    if (g_noticeShown) return;
    g_noticeShown = true;
    ShowInfoMsg(NoSecretStoreText());
}

} // namespace

QString NoSecretStoreText()
{
    return QStringLiteral("이 컴퓨터에는 암호를 안전하게 보관할 저장소(비밀번호 관리자)가 없어 암호를 기억하지 않습니다.");
}

void ResetSecretStoreNotice() { g_noticeShown = false; }

bool IsSecretSettingName(const QString& key)
{
    // Whole names are compared without regard to case: "pwd" matches "PWD", but "PWD2" does not.
    for (const char* n : {"passwd", "eTaxPwd", "PWD", "ETaxDB_PWD", "ETaxFTP_PWD", "EMailDB_PWD", "EMailSMTP_PWD", "email_passwd", "Board_PWD"})
        if (key.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString GetProtectedSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue)
{
    secrets::SecretStore& store = secrets::store();
    const QString service = secrets::serviceName(app);
    const QString name = secrets::secretName(section, key);

    const QString legacy = settings::GetSetting(app, section, key);
    if (!legacy.isEmpty()) {
        // An earlier installation's value: read it once and never leave it in the settings.
        const std::optional<QString> plain = legacyDecode(legacy);
        // Blanked before the decoded result is looked at, so text that is not Base64 is dropped
        // too and is not tried again.
        settings::SaveSetting(app, section, key, QString());
        if (plain && !plain->isEmpty()) {
            // The caller gets the password on this call even when the store could not keep it.
            if (!store.available() || !store.write(service, name, *plain)) noticeOnce();
            return *plain;
        }
    }
    // An empty secret in the store counts as none, so the default is returned.
    if (const std::optional<QString> kept = store.read(service, name); kept && !kept->isEmpty()) return *kept;
    return defaultValue;
}

bool SaveProtectedSetting(const QString& app, const QString& section, const QString& key, const QString& value)
{
    secrets::SecretStore& store = secrets::store();
    const QString service = secrets::serviceName(app);
    const QString name = secrets::secretName(section, key);
    // The settings key never holds the secret; it is emptied in every case.
    if (settings::HasSetting(app, section, key) || !value.isEmpty()) settings::SaveSetting(app, section, key, QString());
    // Forgetting reports the store's own answer and never shows the notice.
    if (value.isEmpty()) return store.remove(service, name);
    if (!store.available() || !store.write(service, name, value)) {
        noticeOnce();
        return false;
    }
    return true;
}
