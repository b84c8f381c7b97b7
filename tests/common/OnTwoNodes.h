#pragma once
// A test suite of two users (SecondUser) run on two nodes of a Galera cluster
// started for the suite: the test's database and the program's connection
// (user B, the window under test) on node 1, user A on node 2. The test's
// reads and both users' connections wait until their node has caught up, so
// that what the test checks is what the cluster holds.
#include "GaleraCluster.h"
#include "SecondUser.h"
#include "TestDb.h"

#include "core/db/cMySQL.h"
#include "core/db/modMySQL_Func.h"

#include <memory>

namespace testsupport {

template <class Base>
class OnTwoNodes : public Base {
protected:
    static void SetUpTestSuite()
    {
        cluster() = std::make_unique<GaleraCluster>();
        TestDb::setSocketOverride(cluster()->socket(1));
        SecondUserSocketOverride() = cluster()->socket(2);
    }
    static void TearDownTestSuite()
    {
        SecondUserSocketOverride().clear();
        TestDb::setSocketOverride(QString());
        cluster().reset();
    }
    void SetUp() override
    {
        Base::SetUp();
        this->db.exec("SET SESSION wsrep_sync_wait = 1");
        for (cMySQL* c : {g_oDB[0], g_oDB[1]})
            if (c) c->queryNoBox(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    }

private:
    static std::unique_ptr<GaleraCluster>& cluster()
    {
        static std::unique_ptr<GaleraCluster> c;
        return c;
    }
};

} // namespace testsupport
