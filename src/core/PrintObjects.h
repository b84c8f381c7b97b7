#pragma once
// The grid-print object that start-up creates once and shut-down releases.
// A stand-in with what start-up needs of it until grid printing provides the
// real object (which replaces this file).
#include <QString>

class cFpPreview {
public:
    cFpPreview() = default;   // opens no window
    // Releasing the real object unloads its print windows; this one has none.
    ~cFpPreview() = default;
    cFpPreview(const cFpPreview&) = delete;
    cFpPreview& operator=(const cFpPreview&) = delete;

    // The name the grid print settings application is formed from.
    void SetAppName(const QString& sName) { m_sAppName = sName; }
    const QString& AppName() const { return m_sAppName; }
    // Settings application of grid printing: the name followed by "_PritSetUp".
    QString SettingsApp() const { return m_sAppName + QStringLiteral("_PritSetUp"); }

private:
    QString m_sAppName;
};
