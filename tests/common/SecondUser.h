#pragma once
// Another user of the same database at the same time: a program connection of
// its own, which the program's stores and windows use while act() runs (the
// test's own user keeps the connection DBInit opened).
#include "TestDb.h"

#include "core/db/cMySQL.h"
#include "core/db/modMySQL_Func.h"

#include <functional>
#include <stdexcept>

namespace testsupport {

// The server the second user works on: the test server unless a test puts
// the users on two nodes of a cluster.
inline QString& SecondUserSocketOverride()
{
    static QString socket;
    return socket;
}

class SecondUser {
public:
    explicit SecondUser(const QString& database)
    {
        const QString socket = SecondUserSocketOverride().isEmpty() ? TestDb::socket() : SecondUserSocketOverride();
        if (!m_conn.real_connect(socket, QStringLiteral("root"), QString(), database, 3306, QString(), 0, true))
            throw std::runtime_error("second user: no connection");
        // On another node of a cluster: reads wait until the node has caught up.
        if (!SecondUserSocketOverride().isEmpty()) m_conn.queryNoBox(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    }

    // Runs f with this user's connection as the program's connection.
    void act(const std::function<void()>& f)
    {
        cMySQL* own = g_oDB[0];
        cMySQL* read = g_oDB[1];
        g_oDB[0] = &m_conn;
        g_oDB[1] = nullptr;
        try {
            f();
        } catch (...) {
            g_oDB[0] = own;
            g_oDB[1] = read;
            throw;
        }
        g_oDB[0] = own;
        g_oDB[1] = read;
    }

    cMySQL& connection() { return m_conn; }

private:
    cMySQL m_conn;
};

} // namespace testsupport
