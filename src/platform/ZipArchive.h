#pragma once
// Unpacking one named file from a zip archive (libzip), for archives that come
// from outside: the entry is chosen by its plain name only, so no path inside
// the archive can place a file anywhere else.
#include <QString>

namespace ziparchive {

// Writes the entry called entryName (letter case ignored; an entry whose name
// holds a folder separator or ".." never matches) into the file at destPath,
// replacing it. Fails when the archive cannot be read, has no such entry, or
// the entry is larger than maxBytes uncompressed or does not unpack whole; a
// failure leaves destPath as it was.
bool ExtractEntry(const QString& zipPath, const QString& entryName, const QString& destPath, qint64 maxBytes,
                  QString* error = nullptr);

} // namespace ziparchive
