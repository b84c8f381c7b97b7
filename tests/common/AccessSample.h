#pragma once
// Debian's Free Pascal package ships a small Access 97 file among its database
// examples (testodbc.mdb.gz: one table "FPdev" of three columns and eight
// rows); tests read it, and damaged copies of it, when it is installed.
#include <QByteArray>
#include <QDirIterator>
#include <QProcess>
#include <QString>

namespace testsupport {

// The bytes of the sample; empty when it is not installed.
inline QByteArray AccessSample()
{
    QDirIterator it(QStringLiteral("/usr/share/doc"), {QStringLiteral("testodbc.mdb.gz")}, QDir::Files,
                    QDirIterator::Subdirectories);
    if (!it.hasNext()) return {};
    QProcess gunzip;
    gunzip.start(QStringLiteral("gunzip"), {QStringLiteral("-c"), it.next()});
    if (!gunzip.waitForFinished(10000) || gunzip.exitCode() != 0) return {};
    return gunzip.readAllStandardOutput();
}

// Where the catalogue's table definition keeps the page of its usage map: the
// value 0x07ff there points it past the end of the sample, and the library
// fails inside its catalogue read (a segmentation fault).
constexpr int kAccessSampleCatalogMapAt = 2 * 2048 + 35;

inline QByteArray AccessSampleWithBrokenCatalog()
{
    QByteArray bytes = AccessSample();
    if (bytes.size() < kAccessSampleCatalogMapAt + 2) return {};
    bytes[kAccessSampleCatalogMapAt] = char(0xff);
    bytes[kAccessSampleCatalogMapAt + 1] = char(0x07);
    return bytes;
}

} // namespace testsupport
