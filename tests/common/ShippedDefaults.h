#pragma once
// The shipped defaults file ("defaults.ini") as a test sees it: a copy of the
// real one in a temporary install folder, whose values a test may change (the
// maker's web server, the support pages) without touching the source tree.
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QFile>
#include <QTemporaryDir>

namespace testsupport {

class ShippedDefaults {
public:
    ShippedDefaults()
    {
        QFile::copy(QStringLiteral(APP_DATA_SOURCE_DIR "/defaults.ini"), file());
        QFile(file()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        paths::setInstallDataDirOverride(m_dir.path());
    }
    ~ShippedDefaults() { paths::setInstallDataDirOverride(QString()); }
    ShippedDefaults(const ShippedDefaults&) = delete;
    ShippedDefaults& operator=(const ShippedDefaults&) = delete;

    QString file() const { return m_dir.path() + QStringLiteral("/defaults.ini"); }
    void set(const QString& section, const QString& key, const QString& value)
    {
        ini::WritePrivateProfileString(section, key, value, file());
    }
    // The maker's web server of the outside pages.
    void setWebServer(const QString& url) { set(QStringLiteral("외부연결"), QStringLiteral("WebServer"), url); }

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
