#pragma once
// What the phone-list window's query (Refresh_Sheet) asks of the database and
// how it turns a customer into a row, without widgets.
#include <QString>

namespace tools {

struct SMSListQuery {
    long officeCode = 1;
    int custType = 1;         // 0 purchase partners ("매입"), 1 sales partners ("매출")
    int filter = 0;           // 0 all ("전  체:"), 1 anniversaries ("기념일:"), 2 last deal ("거래일:")
    QString custCode;         // filter 0: one customer, "" for all
    QString annivFrom, annivTo;   // filter 1: "YYYY-MM-DD"
    QString dealDate;         // filter 2: "YYYY-MM-DD"
};

// The balance column of the chosen partner kind.
QString SMSBalanceColumn(int custType);
// The SELECT of the customers to list (compname, telno1, fax, hpno, opendate,
// the balance column, and lastdealdate for filter 2), sorted by name.
QString SMSListSQL(const SMSListQuery& q);
// The row's numbers of the ticked kinds, joined by ",": the mobile number
// (hpno, else a telno1 beginning "01"), the telephone and the fax (neither
// beginning "01").
QString SMSPhoneNumbers(const QString& hpno, const QString& telno1, const QString& fax, bool bMobile, bool bPhone, bool bFax);

} // namespace tools
