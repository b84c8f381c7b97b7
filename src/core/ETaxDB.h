#pragma once
// The one door to the service operator's e-invoice database (its own MySQL
// server, apart from the business's database) and to its file server, through
// which member seals are uploaded. Start-up creates the one object behind
// g_oETaxDB and shut-down releases it; the connection opens on the first
// statement and closes with ETaxDBClose, and the next statement opens it again
// without a word. The list of business numbers whose service password was
// verified lives in the object, so it lasts for the whole run.
//
// Settings (section "Config" of the application title; the shipped defaults
// file lists them): "ETaxDB_Host" (host or host:port), "ETaxDB_User",
// "ETaxDB_Name" ("webhost"), "ETaxDB_TLS" ("1": encrypted with the server's
// certificate checked); "ETaxFTP_Host" (host or host:port, port 21),
// "ETaxFTP_User", "ETaxFTP_TLS" ("1": explicit FTPS, certificate checked).
// The two passwords live only in the secret store ("ETaxDB_PWD", "ETaxFTP_PWD").
//
// The public operations are virtual so that window tests can put a stand-in
// behind g_oETaxDB (see tests/common/ETaxDBStandIn.h).
#include "core/db/Recordset.h"
#include "core/db/UnitOfWork.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class cMySQL;
class QWidget;

class ETaxDB {
public:
    // An empty verified list and no connection.
    ETaxDB();
    // Closes the connection when one is open.
    virtual ~ETaxDB();
    ETaxDB(const ETaxDB&) = delete;
    ETaxDB& operator=(const ETaxDB&) = delete;

    // True while the service connection is open.
    bool m_bDBOpened = false;

    // Releases the connection when it is open; the verified list stays.
    virtual void ETaxDBClose();
    // The row count of a query; 0 (adoRs left empty) when the connection cannot
    // be opened or the query fails. A count above 0 comes with a record set on
    // its first row.
    virtual long GetRecordset_ETAX(RecordsetPtr& adoRs, const QString& sSQL);
    // "SELECT COUNT(*) FROM " sTBL [" WHERE " sWHERE]; 0 without a row.
    virtual long GetSQLCount_ETAX(const QString& sTBL, const QString& sWHERE);
    // The first field of the first row; "" without a row.
    virtual QString GetSQLResult_ETAX(const QString& sSQL);
    // Rows changed; 0 when nothing was written, the connection cannot be
    // opened or the server refused the statement.
    virtual long SQLExecute_ETAX(const QString& sSQL);
    // A write on the service (SQLExecute_ETAX) settled by what the service
    // holds when its answer was lost (core/db/UnitOfWork.h, RunWrite): the
    // rows of `table` meeting `held` are there once it is written (with gone:
    // none is there any more). Committed when it changed a row; not committed,
    // with nothing more told, when the connection cannot be opened (told).
    virtual UnitResult WriteSettled_ETAX(const QString& sSQL, const QString& table, const QString& held, bool gone = false);
    // The text cut at its first NUL, every ' and \ doubled.
    virtual QString CnvSQLData_ETAX(const QString& sData);
    // The id the last INSERT on the service connection generated.
    virtual long SQLInsertID_ETAX();
    // Whether the connection settings are complete (host, account and the
    // password in the secret store); asks no server and shows nothing.
    virtual bool IsConfigured();
    // Whether bill_velan has a row of that number.
    virtual bool IsJoinedMember(const QString& sCompSN);
    // Whether the number (exactly as written) was verified in this run; no database.
    virtual bool IsPassMember(const QString& sCompSN);
    // Whether bill_velan has a row of that number with exactly that password
    // (letter case and blanks count); a success adds the number to the
    // verified list once.
    virtual bool CheckPWD(const QString& sCompSN, const QString& sPWD);
    // Sends a GIF seal picture of at most 1,000,000 bytes to the file server as
    // "/" + number + ".gif"; true when the whole file was written. The password
    // check is skipped with bSkipPassChecking only for a number without a
    // member row (a member's seal is never replaced unverified).
    virtual bool SealUpLoad(const QString& sCompSN, const QString& sImageFilePath, bool bSkipPassChecking);
    // The member's issues still allowed (leftpoint); -1 without a row.
    virtual long GetLeftPoint(const QString& sCompSN);
    // The service connection itself (opened when needed), for statements that
    // stand or fall together on the service database (a unit of work); none
    // when it cannot be opened (told as every statement tells it).
    virtual cMySQL* connection();

    // m_bDBOpened by another name, and the verified numbers in the order added.
    bool isOpen() const { return m_bDBOpened; }
    const QStringList& verifiedBizNos() const { return m_verified; }

protected:
    // For stand-ins: records a verified number (once).
    void addVerified(const QString& sCompSN);

private:
    bool DBOpen();
    long DBQuery(RecordsetPtr& adoRs, const QString& sSQL);
    // The member rows of a number; -1 when the database could not answer.
    long memberRows(const QString& sCompSN);

    std::unique_ptr<cMySQL> m_db;
    QStringList m_verified;
};

// The text shown when the service's connection settings are incomplete.
QString ETaxSettingsMissingText();

// Shows a window of the service by name ("FrmETaxSeal", "FrmETaxJoin" …)
// modally with the main window as owner, and unloads it when it closes: made
// through the window registry, handed to `prepare` first (Params, or filling
// its controls; false leaves it unshown). Answers whether it was shown; false
// when no such window is registered.
bool ShowETaxWindow(const QString& sWindow, const std::function<bool(QWidget*)>& prepare = {});

// Shows a window of the service that proves a member (by default the login
// window "FrmETaxLogin"; the sign-up window "FrmETaxJoin" works the same way):
// given sCompSN and sCompName through its Params (invoked by name), then shown
// as ShowETaxWindow does. Answers IsPassMember of the number afterwards; false
// when no such window is registered or there is no ETaxDB object.
bool ShowETaxMemberWindow(const QString& sCompSN, const QString& sCompName,
                          const QString& sWindow = QStringLiteral("FrmETaxLogin"));

// The one way a window makes sure of a member of the service before it goes
// on (the mail e-issue, the seal upload): a number verified in this run passes
// at once; otherwise a number with a member row gets the login window and any
// other number the sign-up window "FrmETaxJoin" — after sJoinQuestion, when
// one is given, answered Yes (default No). Answers IsPassMember afterwards.
bool EnsureETaxMember(const QString& sCompSN, const QString& sCompName, const QString& sJoinQuestion = QString());
