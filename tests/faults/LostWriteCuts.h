#pragma once
// What the lost-write tables share: the points a write is cut at through the
// loopback proxy, and the texts a cut write tells.
#include "LoopbackProxy.h"
#include "NoServer.h"
#include "TestDb.h"

#include "core/db/cMySQL.h"

#include <QDir>
#include <QString>

#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const QString kCrLf2 = QStringLiteral("\r\n\r\n");

// The notice of an outcome the server could not be asked about.
QString unknownText(const char* work)
{
    return u("데이터베이스 서버가 응답하지 않아 %1 작업이 저장되었는지 확인하지 못했습니다.\r\n\r\n"
             "서버가 다시 응답하면 자료를 다시 조회하여 저장 여부를 확인하세요.")
        .arg(u(work));
}

using testsupport::noServerCause;

enum class Cut { Killed, Stopped, AnswerLost, CommitLost, ServerGone };

const char* cutName(Cut c)
{
    switch (c) {
    case Cut::Killed: return "killed";
    case Cut::Stopped: return "stopped";
    case Cut::AnswerLost: return "answer";
    case Cut::CommitLost: return "commit";
    case Cut::ServerGone: return "gone";
    }
    return "";
}

// A case of a table: one write (its row) cut at one point.
template <class Row> struct CutCase {
    const Row* path;
    Cut cut;
};

template <class Row> void PrintTo(const CutCase<Row>& c, std::ostream* os) { *os << c.path->name << " / " << cutName(c.cut); }

template <class Row> std::string cutCaseName(const ::testing::TestParamInfo<CutCase<Row>>& info)
{
    return std::string(info.param.path->name) + "_" + cutName(info.param.cut);
}

// A cut armed for the next write that begins with statement, until met()
// is asked: the connection that write goes out on (asked as it goes out)
// killed right before it; the proxy refusing connections; or the write's
// answer (a unit's: its COMMIT's) dropped, with the server then gone.
class CutArm {
public:
    CutArm(testsupport::LoopbackProxy& proxy, testsupport::TestDb& db, Cut cut, const QString& statement, bool unit,
           std::function<cMySQL&()> connection)
        : m_proxy(proxy), m_cut(cut)
    {
        // Where the proxy's connections go while the server is out of reach.
        const QString nowhere = QDir::temp().filePath(QStringLiteral("no-such-server.sock"));
        switch (cut) {
        case Cut::Killed:
            m_previous = cMySQL::setStatementObserver([this, &db, statement, connection](const QString& sql) {
                if (m_killed || !sql.startsWith(statement)) return;
                m_killed = true;
                db.exec("KILL " + QByteArray::number(qlonglong(connection().thread_id())));
            });
            break;
        case Cut::Stopped:
            proxy.refuseConnections(true);
            proxy.closeConnections();
            break;
        case Cut::AnswerLost: proxy.dropNextAnswerTo(statement.toLatin1()); break;
        case Cut::CommitLost: proxy.dropNextCommitAnswer(); break;
        case Cut::ServerGone:
            if (unit) proxy.dropNextCommitAnswer(nowhere);
            else proxy.dropNextAnswerTo(statement.toLatin1(), nowhere);
            break;
        }
    }
    ~CutArm() { disarm(); }
    CutArm(const CutArm&) = delete;
    CutArm& operator=(const CutArm&) = delete;

    // After the step: whether the cut was met (the connection killed, the
    // answer dropped; a stopped server is met by whatever connects).
    bool met()
    {
        disarm();
        if (m_cut == Cut::Killed) return m_killed;
        return m_cut == Cut::Stopped || m_proxy.commitAnswerDropped();
    }
    // The server back, for the same step again.
    void serverBack()
    {
        m_proxy.refuseConnections(false);
        m_proxy.setBackend(testsupport::TestDb::socket());
    }

private:
    void disarm()
    {
        if (m_cut != Cut::Killed || m_disarmed) return;
        m_disarmed = true;
        cMySQL::setStatementObserver(m_previous);
    }

    testsupport::LoopbackProxy& m_proxy;
    Cut m_cut;
    cMySQL::StatementObserver m_previous;
    bool m_killed = false;
    bool m_disarmed = false;
};

} // namespace
