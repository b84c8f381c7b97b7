#pragma once
// The defaults shipped with the program ("defaults.ini" in the install folder):
// the values a setting takes while the user has not set it, such as the server
// settings of a first start. Kept in a file so an installation can change them
// without a new build, and so no account or password is built into the code.
#include <QString>

namespace defaults {

QString FilePath();
// The shipped default of a setting; fallback when the file has none.
QString Get(const QString& section, const QString& key, const QString& fallback = QString());

} // namespace defaults
