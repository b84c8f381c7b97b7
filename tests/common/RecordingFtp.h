#pragma once
// Stand-in for the FTP sessions: every session it makes records its calls here
// and keeps the stored files in memory; the outcomes of open and store can be
// scripted. Installed for the object's lifetime; libcurl's sessions return after.
#include "platform/FtpTransfer.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <curl/curl.h>

#include <memory>

namespace testsupport {

class RecordingFtp {
public:
    RecordingFtp()
    {
        ftp::setSessionFactory([this] {
            ++sessionsMade;
            return std::make_unique<Session>(*this);
        });
    }
    ~RecordingFtp() { ftp::setSessionFactory({}); }
    RecordingFtp(const RecordingFtp&) = delete;
    RecordingFtp& operator=(const RecordingFtp&) = delete;

    // "open host:port user passive=0 tls=0", "store <local> <remote>", "close".
    QStringList calls;
    ftp::Options lastOptions;
    // Remote path -> bytes of the files stored successfully.
    QHash<QString, QByteArray> stored;
    ftp::Outcome openOutcome;
    ftp::Outcome storeOutcome;
    int sessionsMade = 0;

private:
    class Session : public ftp::Session {
    public:
        explicit Session(RecordingFtp& rec) : m_rec(rec) {}

        ftp::Outcome open(const ftp::Options& o) override
        {
            m_rec.lastOptions = o;
            m_rec.calls << QStringLiteral("open %1:%2 %3 passive=%4 tls=%5")
                               .arg(o.host, QString::number(o.port), o.user, QString::number(int(o.passive)),
                                    QString::number(int(o.requireTls)));
            m_open = m_rec.openOutcome.ok();
            return m_rec.openOutcome;
        }

        ftp::Outcome store(const QString& localPath, const QString& remotePath) override
        {
            m_rec.calls << QStringLiteral("store %1 %2").arg(localPath, remotePath);
            if (!m_open) return ftp::Outcome{ftp::Status::LoginFailed, int(CURLE_FAILED_INIT), QString()};
            QFile f(localPath);
            if (!f.open(QIODevice::ReadOnly)) return ftp::Outcome{ftp::Status::LocalFile, 0, f.errorString()};
            if (m_rec.storeOutcome.ok()) m_rec.stored.insert(remotePath, f.readAll());
            return m_rec.storeOutcome;
        }

        void close() override
        {
            m_rec.calls << QStringLiteral("close");
            m_open = false;
        }

    private:
        RecordingFtp& m_rec;
        bool m_open = false;
    };
};

} // namespace testsupport
