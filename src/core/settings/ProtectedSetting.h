#pragma once
// Remembered passwords (the login, the e-invoice service, the relay, the
// database account). The secret lives in the desktop's secret store; the
// settings key of the same name is kept empty. A non-empty value in the
// settings is the Base64 text an earlier installation wrote: it is read once,
// moved to the secret store and removed from the settings. Where no secret
// store runs, nothing is remembered and the user is told so once.
#include <QString>

// The remembered secret of a setting; defaultValue when none is kept.
QString GetProtectedSetting(const QString& app, const QString& section, const QString& key,
                            const QString& defaultValue = QString());

// Remembers a secret; the empty text forgets it. Answers whether the secret
// is now kept (for the empty text: whether none is left).
bool SaveProtectedSetting(const QString& app, const QString& section, const QString& key, const QString& value);

// Whether a settings value name holds a password ("passwd", "eTaxPwd", the
// database account's "PWD", the e-invoice service's "ETaxDB_PWD" and
// "ETaxFTP_PWD", the mail service's "EMailDB_PWD", "EMailSMTP_PWD" and
// "email_passwd", the suggestion board's "Board_PWD"); such values are never
// dumped into snapshots.
bool IsSecretSettingName(const QString& key);

// The notice shown once when no secret store is reachable.
QString NoSecretStoreText();
// Forgets that the notice was shown (tests).
void ResetSecretStoreNotice();
