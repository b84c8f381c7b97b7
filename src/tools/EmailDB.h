#pragma once
// The mail service's own database ("businesslog" on the managing server):
// accounts (emailuser) and the usage log (emaillog). One connection, opened
// on demand by the first statement and closed by EMAILDBClose; the login and
// the mail window use it in turn.
//
// Settings (section "Config"): "EMailDB_User", "EMailDB_Name" ("businesslog"),
// "EMailDB_TLS" ("1": TLS required, the server's certificate checked); the
// password "EMailDB_PWD" only in the secret store. The server is the managing
// server's address (config.ini); when it cannot be reached, the address
// published in the download folder is tried, but only one fetched over https,
// since the login's statement carries the typed password. An alternative that
// connects is remembered for later runs.
//
// The statements never reach the SQL log, and the failure box of one that
// carries a password masks its quoted values.
#include "core/db/Recordset.h"

#include <QString>
#include <memory>

class cMySQL;

namespace tools {

class EmailDB {
public:
    EmailDB();
    virtual ~EmailDB();
    EmailDB(const EmailDB&) = delete;
    EmailDB& operator=(const EmailDB&) = delete;

    // The row count of a query (changed rows of another statement); 0 when not
    // connected or refused. A count above 0 comes with a record set on its first row.
    virtual long GetRecordset_EMAIL(RecordsetPtr& adoRs, const QString& sSQL);
    // Changed rows; 0 when nothing was changed, not connected or refused.
    virtual long SQLExecute_EMAIL(const QString& sSQL);
    // Releases the connection when it is open.
    virtual void EMAILDBClose();

    bool isOpen() const { return m_bOpen; }
    // The open connection (opened when needed); none when it cannot be opened
    // (told).
    cMySQL* connection() { return DBOpen() ? m_db.get() : nullptr; }
    // Whether the last statement could not be run (no connection, or refused):
    // 0 rows then says nothing about the data.
    bool lastFailed() const { return m_lastFailed; }

protected:
    long DBQuery(RecordsetPtr& adoRs, const QString& sSQL);

private:
    bool DBOpen();

    std::unique_ptr<cMySQL> m_db;
    bool m_bOpen = false;
    bool m_lastFailed = false;
};

// The text shown when the mail service's account settings are incomplete.
QString EmailSettingsMissingText();

} // namespace tools
