#pragma once
// Stand-ins for the e-invoice service in window tests that need no service
// database: an ETaxDB answering from a member table in memory, put behind
// g_oETaxDB for one test, and a login window that verifies a scripted password.
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/ui/WindowFactories.h"

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace testsupport {

class ETaxDBStandIn : public ETaxDB {
public:
    // Member number -> password.
    QHash<QString, QString> members;
    // Statements given to SQLExecute_ETAX, and what it answers.
    QStringList executed;
    long executeAnswer = 1;
    int closes = 0;

    void ETaxDBClose() override { ++closes; }
    long GetRecordset_ETAX(RecordsetPtr& adoRs, const QString&) override { adoRs.reset(); return 0; }
    long GetSQLCount_ETAX(const QString&, const QString&) override { return 0; }
    QString GetSQLResult_ETAX(const QString&) override { return QString(); }
    long SQLExecute_ETAX(const QString& sSQL) override
    {
        executed << sSQL;
        return executeAnswer;
    }
    // The write as SQLExecute_ETAX answers it (no connection to lose).
    UnitResult WriteSettled_ETAX(const QString& sSQL, const QString&, const QString&, bool) override
    {
        UnitResult r;
        r.outcome = SQLExecute_ETAX(sSQL) > 0 ? UnitOutcome::Committed : UnitOutcome::NotCommitted;
        return r;
    }
    long SQLInsertID_ETAX() override { return 0; }
    bool configured = true;
    bool IsConfigured() override { return configured; }
    bool IsJoinedMember(const QString& sCompSN) override { return members.contains(sCompSN); }
    bool CheckPWD(const QString& sCompSN, const QString& sPWD) override
    {
        if (!members.contains(sCompSN) || members.value(sCompSN) != sPWD) return false;
        addVerified(sCompSN);
        return true;
    }
    bool SealUpLoad(const QString&, const QString&, bool) override { return false; }
    long GetLeftPoint(const QString& sCompSN) override { return members.contains(sCompSN) ? 10 : -1; }
    cMySQL* connection() override { return nullptr; }
    // Marks a number as verified, as a successful login would.
    void verify(const QString& sCompSN) { addVerified(sCompSN); }
};

// Puts an object behind g_oETaxDB for the lifetime of this guard.
class ScopedETaxDB {
public:
    explicit ScopedETaxDB(ETaxDB* db) : m_previous(g_oETaxDB) { g_oETaxDB = db; }
    ~ScopedETaxDB() { g_oETaxDB = m_previous; }
    ScopedETaxDB(const ScopedETaxDB&) = delete;
    ScopedETaxDB& operator=(const ScopedETaxDB&) = delete;
private:
    ETaxDB* m_previous;
};

// A window of the service that proves a member, standing in for the login or
// the sign-up window: it records its Params as "number|name" and, once shown,
// does its part for the number and closes.
class MemberWindowStandIn : public QDialog {
    Q_OBJECT
public:
    MemberWindowStandIn(QWidget* parent, QStringList& params, std::function<void(const QString&)> act)
        : QDialog(parent), m_params(params), m_act(std::move(act)) {}
    Q_INVOKABLE bool Params(const QString& sCompSN, const QString& sCompName)
    {
        m_params << sCompSN + QLatin1Char('|') + sCompName;
        m_sCompSN = sCompSN;
        return true;
    }
    int exec() override
    {
        QTimer::singleShot(0, this, [this] {
            if (g_oETaxDB) m_act(m_sCompSN);
            reject();
        });
        return QDialog::exec();
    }

private:
    QStringList& m_params;
    std::function<void(const QString&)> m_act;
    QString m_sCompSN;
};

// A login window ("FrmETaxLogin") that tries the scripted password through
// g_oETaxDB->CheckPWD.
struct LoginWindowStandIn {
    static inline QString password;
    static inline QStringList params;   // "number|name" per call

    // Registers it for the lifetime of the returned guard.
    static winreg::ScopedFactory install()
    {
        params.clear();
        return winreg::ScopedFactory(QStringLiteral("FrmETaxLogin"), [](QWidget* parent) {
            return new MemberWindowStandIn(parent, params, [](const QString& n) { g_oETaxDB->CheckPWD(n, password); });
        });
    }
};

// A sign-up window ("FrmETaxJoin") that, when `joins` is set, joins the number
// with the scripted password (into the stand-in's member table when
// g_oETaxDB is an ETaxDBStandIn) and verifies it.
struct JoinWindowStandIn {
    static inline bool joins = true;
    static inline QString password = QStringLiteral("joined");
    static inline QStringList params;   // "number|name" per call

    // Registers it for the lifetime of the returned guard.
    static winreg::ScopedFactory install()
    {
        params.clear();
        joins = true;
        return winreg::ScopedFactory(QStringLiteral("FrmETaxJoin"), [](QWidget* parent) {
            return new MemberWindowStandIn(parent, params, [](const QString& n) {
                if (!joins) return;
                if (auto* standIn = dynamic_cast<ETaxDBStandIn*>(g_oETaxDB)) standIn->members.insert(n, password);
                g_oETaxDB->CheckPWD(n, password);
            });
        });
    }
};

} // namespace testsupport
