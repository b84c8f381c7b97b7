#pragma once
// Private-profile INI files: section and key names matched without regard to
// letter case, values trimmed, the file and its folder created on the first write.
#include <QString>
#include <QStringList>

namespace ini {

// Reads a value; bufferChars mimics a read buffer of that many characters
// (at most bufferChars - 1 characters come back). 0 means no limit.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& file, int bufferChars = 0);
int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue, const QString& file);
// Writes a value; an empty key name... is not allowed. Answers whether the file was written.
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value, const QString& file);
// Removes a key, or a whole section when key is empty.
bool DeletePrivateProfileEntry(const QString& section, const QString& key, const QString& file);
QStringList sectionNames(const QString& file);
QStringList keyNames(const QString& section, const QString& file);

} // namespace ini
