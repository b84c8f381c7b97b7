/*
 * Finds one archive entry by its plain name, checks its declared size and streams the unpacked
 * bytes into a QSaveFile, which replaces the target only when the count agrees at the end. The
 * archive and the opened entry sit in small guards, so each early return releases them, the entry
 * before the archive it belongs to. Error texts go through a helper that accepts a null pointer,
 * for callers who want only the result.
 */
#include "platform/ZipArchive.h"

#include <QFile>
#include <QSaveFile>

#include <limits>

#include <zip.h>

namespace ziparchive {

namespace {

void setError(QString* e, const QString& text)
{
    if (e) *e = text;
}

// A plain file name: no folder part, no parent reference.
bool plainName(const QString& name)
{
    // Two dots are refused anywhere in the name, so "a..b.txt" does not match either.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QStringLiteral(".."));
}

struct Archive {
    zip_t* z = nullptr;
    ~Archive()
    {
        // Closes the archive without writing anything back, which suits one opened read-only.
        if (z) zip_discard(z);
    }
};

struct Entry {
    zip_file_t* f = nullptr;
    ~Entry()
    {
        if (f) zip_fclose(f);
    }
};

} // namespace

bool ExtractEntry(const QString& zipPath, const QString& entryName, const QString& destPath, qint64 maxBytes,
                  QString* error)
{
    int code = 0;
    Archive a;
    a.z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!a.z) {
        // A failed open leaves no archive to ask for a message, so the text is built from the bare
        // code.
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        setError(error, QString::fromUtf8(zip_error_strerror(&ze)));
        zip_error_fini(&ze);
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(a.z, 0);
    zip_int64_t index = -1;
    // Stops at the first match: if the archive holds both A.txt and a.txt, the one listed earlier
    // is taken.
    for (zip_int64_t i = 0; i < count && index < 0; ++i) {
        // With this flag libzip works out the stored encoding and answers in UTF-8, which the
        // conversion below relies on.
        const char* n = zip_get_name(a.z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!n) continue;
        const QString name = QString::fromUtf8(n);
        if (plainName(name) && name.compare(entryName, Qt::CaseInsensitive) == 0) index = i;
    }
    if (index < 0) {
        setError(error, QStringLiteral("'%1' is not in the archive").arg(entryName));
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(a.z, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        setError(error, QString::fromUtf8(zip_strerror(a.z)));
        return false;
    }
    // The second test catches sizes that turn negative in the cast: 2^64 - 1 would become -1 and
    // pass the first.
    if (qint64(st.size) > maxBytes || st.size > zip_uint64_t(std::numeric_limits<qint64>::max())) {
        setError(error, QStringLiteral("'%1' is larger than %2 bytes").arg(entryName, QString::number(maxBytes)));
        return false;
    }
    Entry e;
    e.f = zip_fopen_index(a.z, zip_uint64_t(index), 0);
    if (!e.f) {
        setError(error, QString::fromUtf8(zip_strerror(a.z)));
        return false;
    }
    QSaveFile out(destPath);
    if (!out.open(QIODevice::WriteOnly)) {
        setError(error, out.errorString());
        return false;
    }
    char buf[64 * 1024];
    qint64 total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(e.f, buf, sizeof buf);
        if (n < 0) {
            setError(error, QString::fromUtf8(zip_file_strerror(e.f)));
            out.cancelWriting();
            return false;
        }
        if (n == 0) break;
        total += n;
        // The size in the directory is the archive's word; what unpacks is counted.
        if (total > maxBytes) {
            setError(error, QStringLiteral("'%1' is larger than %2 bytes").arg(entryName, QString::number(maxBytes)));
            out.cancelWriting();
            return false;
        }
        if (out.write(buf, n) != n) {
            setError(error, out.errorString());
            out.cancelWriting();
            return false;
        }
    }
    // Catches a count that differs from the directory either way: for a declared 5000 bytes, both
    // 4096 and 6000 fail even when maxBytes allows them.
    if (total != qint64(st.size)) {
        setError(error, QStringLiteral("'%1' did not unpack whole").arg(entryName));
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        setError(error, out.errorString());
        return false;
    }
    return true;
}

} // namespace ziparchive
