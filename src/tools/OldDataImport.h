#pragma once
// The import of the previous generation's data without its window: reading
// the old Access files (through the platform's Access-reader seam, read only),
// judging every row before anything changes, and writing the ticked kinds in
// place of the current ones in one unit of work.
//
// Reading comes first and reads everything the ticked kinds need; a file,
// table or column that cannot be read stops the import with a message naming
// it. Rows that cannot go in are collected (`refused`) and stop it as well.
// Only then does the window ask, and WriteOldData deletes and writes inside
// one transaction of the write connection: either every kind is replaced or
// the database stays as it was.
#include "core/text/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>

namespace tools::oldver {

enum Kind : int { kProducts = 1, kCustomers = 2, kSales = 4 };

QString BasicFileName();   // "dbbasic.mdb": products (product) and customers (trader)
QString BillFileName();    // "dbBill.mdb": statements (master, detail)
// The folder of the old data as the previous generation's settings name it
// (application "세금계산서", section "환경설정", value "db경로"); "" when unset.
QString OldDataFolder();

struct OldProduct {
    int row = 0;   // 1-based row of the old table
    QString code, name, norm, unit, bigo;
    Decimal buyprice, saleprice;
};

struct OldTrader {
    int row = 0;
    QString code, name, ceo, serial, phone, fax, hphone, post, addr1, addr2, status, item, bigo;
};

struct OldLine {
    int row = 0;
    QString billno, billseq, pname, unit;
    Decimal quant, price, amount, vat;
};

struct OldStatement {
    int row = 0;
    QString billno, ccode;
    QDate date;
    QTime time;
    QString code;            // the new document code
    QList<OldLine> lines;    // in billseq order
};

struct OldData {
    int kinds = 0;
    QList<OldProduct> products;        // in code order
    QList<OldTrader> traders;          // in code order, addresses after the rule
    QList<OldStatement> statements;    // in billdate, billno order, codes given
    int productRows = 0, traderRows = 0, masterRows = 0, detailRows = 0;   // rows read
    int lineCount = 0;                 // detail rows that belong to a statement
    QStringList orphanLines;           // detail rows whose billno names no statement
    QStringList zeroNumbers;           // rows whose empty numbers were read as 0
    QStringList refused;               // rows that cannot go in, each with why
};

// Reads the ticked kinds from the folder (file names matched without regard
// to letter case). False, with the reason naming the file, table or column,
// when one cannot be read. Rows that cannot go in end up in `refused`.
// userCode is the login user's two-character code of the new statement codes.
bool ReadOldData(const QString& folder, int kinds, const QString& userCode, OldData& out, QString* error);

// billdate as the old files hold it: a date column (read as "YYYY-MM-DD
// HH:MM:SS") or text "YYYY-MM-DD", "YYYY/MM/DD" or "YYYYMMDD", each optionally
// followed by a time of day. False for anything else.
bool ParseOldDate(const QString& text, QDate* date, QTime* time = nullptr);

// The address rule: both lines trimmed; a detail line that ends the first
// line is cut off it, any other detail line is dropped (the first line holds
// the whole address).
void ApplyAddressRule(QString& addr1, QString& addr2);

// What the database holds now of the ticked kinds, which the import would
// delete: products but the unregistered one, customers of every office,
// statements and their lines. Throws AppError when a count fails.
struct CurrentRows {
    qint64 products = 0, customers = 0, statements = 0, lines = 0;
};
CurrentRows CountCurrentRows(int kinds);

// "구버전에서 읽은 자료: 상품 n건, 거래처 n건, 거래명세표 n건(품목 n건)": the
// rows read from each old table of the ticked kinds.
QString ReadNotice(const OldData& data);
// "상품 n건, 거래처 n건, 거래명세표 n건이 삭제됩니다." for the ticked kinds.
QString DeletionNotice(int kinds, const CurrentRows& now);
// An old table that reads as empty (a damaged file can read so) where the
// database holds rows it would replace: the question that asks the user to
// confirm that emptiness (its kinds and what would be deleted); "" when no
// ticked kind reads empty over rows.
QString EmptyReadQuestion(const OldData& data, const CurrentRows& now);

struct WriteEvents {
    std::function<void(const QString& line)> log;          // one line of the window's log
    std::function<void(int value, int maximum)> progress;  // rows written of the table being written
};

struct WriteResult {
    bool ok = false;        // everything was written (the server committed it)
    // The server could not be asked whether it committed the import.
    bool unknown = false;
    // Why it stopped: the server's text with the source row, or the count that
    // did not match; "" when no error was met.
    QString failure;
};

// Deletes the ticked kinds and writes the old rows (the unregistered product
// "000000" stays; products get their prices for the login office; statements
// keep their lines, numbered from 1) in one transaction, INSERTs of up to
// batchRows rows each. Every table's written rows are checked against the rows
// read before the commit. On any failure the transaction is rolled back; a
// COMMIT whose answer was lost is settled by asking the server (a unit of work).
// `now` stamps regdate and lastmodify.
WriteResult WriteOldData(const OldData& data, int officeCode, const QDateTime& now, const WriteEvents& events,
                         int batchRows = 500);

} // namespace tools::oldver
