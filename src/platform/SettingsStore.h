#pragma once
// The per-user settings store that stands in for the registry: one INI file per
// settings application under the config folder ("settings/<application>.ini"),
// its sections as INI sections. Application, section and key names are matched
// without regard to letter case. Values are text.
#include <QString>
#include <QStringList>
#include <QList>
#include <QPair>

namespace settings {

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue = QString());
// Answers whether the value was written.
bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
// Deletes a key, a whole section (empty key) or the whole application (empty section).
bool DeleteSetting(const QString& app, const QString& section = QString(), const QString& key = QString());
bool HasSetting(const QString& app, const QString& section, const QString& key);
// The key/value pairs of a section in stored order; empty when the section is missing.
QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section);
QStringList Sections(const QString& app);
QStringList Applications();
bool ApplicationExists(const QString& app);
// The file that holds an application (existing one matched without case, or the new name).
QString ApplicationFile(const QString& app);
// The folder holding every application's file.
QString StoreDir();
// Creates an application with no sections, or a section with no keys (as an
// empty registry key is created); answer whether it exists afterwards.
bool CreateApplication(const QString& app);
bool CreateSection(const QString& app, const QString& section);

} // namespace settings
