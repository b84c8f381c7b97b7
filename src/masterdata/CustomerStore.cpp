/*
 * Builds the statements for rows of the customer table and runs them through the shared database
 * helpers. Record fields become quoted SQL text in small builders, and one column list feeds the
 * update, the check for what the server holds and the comparison with an earlier entry. A save
 * first settles any write left open, then asks about duplicates, then writes, and finally hands
 * the stored code back in the record. Reading and deleting go by code alone, while the list is
 * limited to the login office.
 */
#include "masterdata/CustomerStore.h"

#include "core/AppState.h"
#include "core/db/MasterRefs.h"
#include "core/db/SearchCond.h"
#include "core/db/UnitOfWork.h"
#include "core/db/ReadsWhereWritten.h"
#include "core/db/RowWrite.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/LeadingNumber.h"
#include "core/text/Today.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickWindows.h"
#include "masterdata/MasterCodes.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace masterdata {

namespace {

const QString kTable = QStringLiteral("customer");

// Text values pass through CnvSQLData before they get their quotes, so callers hand over raw text
// and must not quote or convert it beforehand.
QString quoted(const QString& s) { return QLatin1Char('\'') + CnvSQLData(s) + QLatin1Char('\''); }

// The code comes as its own argument because automatic numbering may build this statement for
// several codes in turn; r.code is not looked at here.
QString insertSql(const CustomerRecord& r, const QString& code)
{
    // Values and column names are matched by position alone, 34 of each, so a new column needs its
    // value at the same place in both lists. The eight zeros fill cust_base_buy to limitbaln.
    const QStringList values = {
        quoted(code),
        QString::number(g_nOfficeCode),
        quoted(r.compname),
        quoted(r.compalias),
        quoted(r.ceoname),
        quoted(r.compsn),
        quoted(r.telno1),
        quoted(r.fax),
        quoted(r.hpno),
        quoted(QString()),                                   // charge
        QString::number(r.taxmode),
        quoted(r.zipcode),
        quoted(r.addr1),
        quoted(r.addr2),
        quoted(r.status),
        quoted(r.item),
        quoted(Today().toString(QStringLiteral("yyyy-MM-dd"))),   // regdate
        quoted(r.opendate),
        quoted(QString()),                                   // closedate
        QString::number(r.part),
        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
        quoted(QString()), quoted(QString()),                // loginid, loginpwd
        quoted(r.email),
        quoted(r.bigo),
        QStringLiteral("1"),                                 // gcode
        r.hidden ? QStringLiteral("1") : QStringLiteral("0"),
    };
    // Stored only while the office exists (core/db/MasterRefs.h).
    return InsertNamingMastersSql(
        kTable,
        QStringLiteral("code, ocode, compname, compalias, ceoname, compsn, telno1, fax, hpno, charge, taxmode, zipcode, "
                       "addr1, addr2, status, item, regdate, opendate, closedate, part, cust_base_buy, cust_base_sale, "
                       "curn_baln_buy, curn_baln_sale, multypriceno, sale_dc, salestop, limitbaln, loginid, loginpwd, "
                       "email, bigo, gcode, hidden"),
        values.join(QStringLiteral(", ")),
        {{QStringLiteral("office"), QStringLiteral("code"), QString::number(g_nOfficeCode)}});
}

// The columns an edit may change. The same list makes the SET part, the condition that looks for
// the written row and the text that tells whether an entry is repeated, so a column added here
// takes part in all three. Office, registration date, balances and login are absent and keep their
// stored values through an edit.
QList<QPair<const char*, QString>> updateSets(const CustomerRecord& r)
{
    return {
        {"compname", quoted(r.compname)},
        {"compalias", quoted(r.compalias)},
        {"ceoname", quoted(r.ceoname)},
        {"compsn", quoted(r.compsn)},
        {"telno1", quoted(r.telno1)},
        {"fax", quoted(r.fax)},
        {"hpno", quoted(r.hpno)},
        {"taxmode", QString::number(r.taxmode)},
        {"zipcode", quoted(r.zipcode)},
        {"addr1", quoted(r.addr1)},
        {"addr2", quoted(r.addr2)},
        {"status", quoted(r.status)},
        {"item", quoted(r.item)},
        {"opendate", quoted(r.opendate)},
        {"part", QString::number(r.part)},
        {"email", quoted(r.email)},
        {"bigo", quoted(r.bigo)},
        {"hidden", r.hidden ? QStringLiteral("1") : QStringLiteral("0")},
    };
}

// "column = value" of every column the update writes, joined by `glue`.
QString updateTerms(const CustomerRecord& r, const QString& glue)
{
    QStringList parts;
    // With the glue ", " two columns give "compname = 'A', compalias = 'B'", fit for SET; with "
    // AND " the same pairs become a condition.
    for (const auto& [column, value] : updateSets(r)) parts << QString::fromLatin1(column) + QStringLiteral(" = ") + value;
    return parts.join(glue);
}

// The row is found by r.code, which must already be the stored code: the SET list does not contain
// it, so an update cannot renumber a customer.
QString updateSql(const CustomerRecord& r)
{
    return QStringLiteral("UPDATE customer SET ") + updateTerms(r, QStringLiteral(", ")) + QStringLiteral(" WHERE code = ")
        + quoted(r.code);
}

} // namespace

bool ReadCustomer(const QString& code, CustomerRecord& rec)
{
    const QString sql = QStringLiteral("SELECT * FROM customer WHERE code = ") + quoted(code);
    // The callback fills rec field by field from the columns by name. Columns without a field in
    // CustomerRecord, such as charge or closedate, are left out, and an edit does not write them
    // either.
    return ReadMasterRecord(sql, [&rec](const Recordset& r) {
        rec.hidden = LeadingNumber(r[QStringLiteral("hidden")]) != 0;
        rec.part = int(LeadingNumber(r[QStringLiteral("part")]));
        rec.code = r[QStringLiteral("code")];
        rec.compname = r[QStringLiteral("compname")];
        rec.ceoname = r[QStringLiteral("ceoname")];
        rec.telno1 = r[QStringLiteral("telno1")];
        rec.fax = r[QStringLiteral("fax")];
        rec.hpno = r[QStringLiteral("hpno")];
        rec.taxmode = int(LeadingNumber(r[QStringLiteral("taxmode")]));
        rec.compsn = r[QStringLiteral("compsn")];
        rec.status = r[QStringLiteral("status")];
        rec.item = r[QStringLiteral("item")];
        rec.zipcode = r[QStringLiteral("zipcode")];
        rec.addr1 = r[QStringLiteral("addr1")];
        rec.addr2 = r[QStringLiteral("addr2")];
        rec.email = r[QStringLiteral("email")];
        rec.bigo = r[QStringLiteral("bigo")];
        rec.compalias = r[QStringLiteral("compalias")];
        rec.opendate = r[QStringLiteral("opendate")];
    });
}

// The order matters: the earlier write is settled first because it can turn a new customer into an
// edit, and the duplicate questions, the probe and the statement all depend on the mode that
// results.
bool SaveCustomer(int mode, CustomerRecord& rec, bool autoCode, PendingWrite* pending)
{
    // Without a window's PendingWrite this local one serves the call. It ends with the call, so an
    // unknown outcome is then not carried over to the next save.
    PendingWrite own(QStringLiteral("자료 저장"));
    PendingWrite& earlier = pending ? *pending : own;
    // An earlier save whose outcome was unknown is asked about first: found
    // stored, the same entry again is the row it stored (read back as the
    // server holds it); another entry of a new customer is written over it
    // only on the user's word; an edit goes on as the edit of its row. A new
    // customer stored and deleted since by another user is told so, and the
    // entry is a new customer again, which the next save stores.
    const HeldRecord stillThere{kTable, [](const QString& code) { return QStringLiteral("code = ") + quoted(code); }};
    // True when the row to write over was stored by an earlier save whose outcome had been
    // unknown; it decides below how the update's success is judged.
    bool overStored = false;
    switch (earlier.before(mode == pick::kModeNew ? stillThere : HeldRecord())) {
    case PendingWrite::Step::StillUnknown:
    case PendingWrite::Step::Gone: return false;
    case PendingWrite::Step::Stored:
        if (mode == pick::kModeNew) {
            // The text compared here must be built as the one given to setSent further down, with
            // the same columns and the same glue, or an unchanged entry would count as another
            // one.
            switch (earlier.storedAgain(updateTerms(rec, QStringLiteral(", ")))) {
            case PendingWrite::Found::Same: {
                // The key is copied before clear() lets go of the earlier write, as the read below
                // still needs it.
                const QString code = earlier.key();
                earlier.clear();
                // Must stay a named local declared before the read, since it takes effect only
                // while it lives.
                const ReadsWhereWritten asStored;
                return ReadCustomer(code, rec);
            }
            case PendingWrite::Found::Keep: return false;
            case PendingWrite::Found::Overwrite: break;
            }
        }
        // From here the entry is an edit of the stored row: the row is excluded from the duplicate
        // questions, the code check is skipped and an UPDATE is sent instead of a second INSERT.
        mode = pick::kModeEdit;
        rec.code = earlier.key();
        overStored = true;
        break;
    case PendingWrite::Step::Run: break;
    }
    // An edited customer must not be found as its own duplicate. With code 00012 the condition is
    // "code <> '00012'"; a new customer has no row to leave out.
    const QString exclude = mode == pick::kModeEdit ? QStringLiteral("code <> ") + quoted(rec.code) : QString();
    if (IsDuplicate(kTable, QStringLiteral("compname"), rec.compname, exclude, true, QStringLiteral("상호명"))) return false;
    if (IsDuplicate(kTable, QStringLiteral("compalias"), rec.compalias, exclude, true, QStringLiteral("약칭"))) return false;
    // Only a typed code is checked beforehand. An automatic one may have been taken meanwhile, and
    // InsertWithAutoCode deals with that during the insert.
    if (mode == pick::kModeNew && !autoCode && IsDuplicate(kTable, QStringLiteral("code"), rec.code)) {
        ShowInfoMsg(CodeExistsText(rec.code));
        return false;
    }

    // The code of the last insert sent (the edited one's for an update), and
    // what the server holds when the write was carried out: its row as written.
    const auto sent = std::make_shared<QString>(rec.code);
    // A new row is recognised by office, name and short name besides its code, so another user's
    // customer under the same code is not taken for this one. An edit is recognised by all the
    // columns it writes.
    const QString written = mode == pick::kModeNew
        ? QStringLiteral(" AND ocode = ") + QString::number(g_nOfficeCode) + QStringLiteral(" AND compname = ")
            + quoted(rec.compname) + QStringLiteral(" AND compalias = ") + quoted(rec.compalias)
        : QStringLiteral(" AND ") + updateTerms(rec, QStringLiteral(" AND "));
    // The shared string is read when the probe runs, not when it is made. If 00012 was taken and
    // the connection broke on 00013, the probe looks for 00013.
    const WriteProbe held = [sent, written] { return RowHeld(kTable, QStringLiteral("code = ") + quoted(*sent) + written)(); };
    // Noted before the write goes out, so that an entry with an unknown outcome can be compared at
    // the next save.
    earlier.setSent(updateTerms(rec, QStringLiteral(", ")));
    const UnitResult r = RunWrite(
        [&] {
            // An edit repeated after a lost connection may equal its row already, and MySQL by
            // default counts such an update as zero affected rows. That case is therefore judged
            // by UpdateFoundRows, while an ordinary edit must report a count above zero.
            if (mode == pick::kModeEdit)
                return overStored ? UpdateFoundRows(updateSql(rec)) == RowWrite::Done : SQLExecute(updateSql(rec)) > 0;
            if (!autoCode) return SQLExecute(insertSql(rec, rec.code)) > 0;
            // Each code tried is noted before its statement is returned for sending, which keeps
            // the probe on the latest attempt.
            const QString stored = InsertWithAutoCode(kTable, rec.code, [&rec, &sent](const QString& code) {
                *sent = code;
                return insertSql(rec, code);
            });
            return !stored.isEmpty();
        },
        held);
    // The last code sent goes along as the key under which a write still unknown is asked about
    // later.
    if (!earlier.settle(r, QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다."), *sent)) return false;
    rec.code = *sent;
    return true;
}

// The list window reads these columns by position from 0, for example compname 0, code 8 and
// hidden 17. The search's own columns follow them so that these positions hold.
QString CustListSql(const QString& top, int part, bool showHidden, const TextSearch& search)
{
    QString sql = QStringLiteral("SELECT ") + top
        + QStringLiteral("c.compname, c.compalias, c.ceoname, c.telno1, c.compsn, c.addr1, c.addr2, c.bigo, c.code, "
                         "c.fax, c.hpno, c.email, c.taxmode, c.zipcode, c.loginid, c.status, c.item, c.hidden")
        + search.selectList() + QStringLiteral(" FROM customer c WHERE c.ocode = ") + QString::number(g_nOfficeCode);
    if (!showHidden) sql += QStringLiteral(" AND c.hidden = 0");
    sql += QStringLiteral(" AND c.part = ") + QString::number(part);
    // The brackets keep an OR inside the search from reaching past the office, hidden and part
    // conditions.
    if (!search.isEmpty()) sql += QStringLiteral(" AND (") + search.condition() + QLatin1Char(')');
    return sql + QStringLiteral(" ORDER BY c.compalias, c.compname, c.code");
}

// A use is a row whose ccode holds this code in one of the three tables; the Korean names beside
// them are for the message.
bool DeleteCustomer(const QString& code)
{
    // The products' supplier goes with the customer: a customer added later
    // under the same code must not inherit them.
    MasterDelete d(kTable, QStringLiteral("code"), quoted(code), QStringLiteral("ccode"),
                   {{"sale_m", "매출전표"}, {"taxlist_m", "세금계산서"}, {"estimate_m", "견적서"}});
    d.along = {QStringLiteral("UPDATE product_m SET ccode = '' WHERE ccode = ") + quoted(code)};
    return DeleteMasterRecord(d);
}

} // namespace masterdata
