#include "masterdata/ProductStore.h"

#include "core/AppState.h"
#include "core/db/AmountLimit.h"
#include "core/db/MasterRefs.h"
#include "core/db/ReadsWhereWritten.h"
#include "core/db/RowWrite.h"
#include "core/db/SearchCond.h"
#include "core/db/UnitOfWork.h"
#include "core/db/Recordset.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/LeadingNumber.h"
#include "core/text/TextTable.h"
#include "core/text/Today.h"
#include "core/text/mdlCommonVL.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickWindows.h"
#include "masterdata/MasterCodes.h"

#include <QStringList>

namespace masterdata {

namespace {

const QString kTable = QStringLiteral("product_m");

QString quoted(const QString& s) { return QLatin1Char('\'') + CnvSQLData(s) + QLatin1Char('\''); }
QString now() { return Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

MasterRef classRef(const ProductRecord& r) { return {QStringLiteral("pclass"), QStringLiteral("code"), quoted(r.classcode)}; }
MasterRef officeRef() { return {QStringLiteral("office"), QStringLiteral("code"), QString::number(g_nOfficeCode)}; }

QString insertSql(const ProductRecord& r, const QString& code)
{
    QStringList v = {quoted(code),     quoted(r.code2), quoted(QString()), quoted(r.name), quoted(r.norm),
                     QStringLiteral("1"), QStringLiteral("0"), quoted(r.classcode), quoted(r.unit), QStringLiteral("1"),
                     quoted(Today().toString(QStringLiteral("yyyy-MM-dd"))), quoted(now()), quoted(r.bigo),
                     quoted(QString()), QStringLiteral("1")};
    for (const QString& p : r.pics) v << quoted(p);
    v << QString::number(r.color);
    for (int i = 0; i < 5; ++i) v << quoted(QString());
    // Stored only while its class exists (core/db/MasterRefs.h).
    return InsertNamingMastersSql(kTable,
                                  QStringLiteral("code, code2, bcode, name, norm, taxmode, packqnt, classcode, unit, "
                                                 "bmanage, regdate, lastmodify, bigo, ccode, qcode, pic1, pic2, pic3, pic4, "
                                                 "pic5, pic6, color, bcode2, bcode3, bcode4, bcode5, bcode6"),
                                  v.join(QStringLiteral(", ")), {classRef(r)});
}

QString updateSql(const ProductRecord& r)
{
    QStringList sets = {QStringLiteral("code2 = ") + quoted(r.code2), QStringLiteral("name = ") + quoted(r.name),
                        QStringLiteral("norm = ") + quoted(r.norm), QStringLiteral("classcode = ") + quoted(r.classcode),
                        QStringLiteral("unit = ") + quoted(r.unit), QStringLiteral("bigo = ") + quoted(r.bigo)};
    for (int i = 0; i < 6; ++i) sets << QStringLiteral("pic%1 = ").arg(i + 1) + quoted(r.pics[size_t(i)]);
    sets << QStringLiteral("color = ") + QString::number(r.color) << QStringLiteral("lastmodify = ") + quoted(now());
    return QStringLiteral("UPDATE product_m SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE code = ")
        + quoted(r.code) + MastersExistCondition({classRef(r)});
}

QString pricesInsertSql(const ProductRecord& r)
{
    return InsertNamingMastersSql(QStringLiteral("product_d"), QStringLiteral("pcode, ocode, buyprice, saleprice, safeqnt"),
                                  quoted(r.code) + QStringLiteral(", ") + QString::number(g_nOfficeCode) + QStringLiteral(", ")
                                      + r.buyprice.toString() + QStringLiteral(", ") + r.saleprice.toString()
                                      + QStringLiteral(", 0"),
                                  {officeRef()});
}

QString pricesUpdateSql(const ProductRecord& r)
{
    return QStringLiteral("UPDATE product_d SET buyprice = ") + r.buyprice.toString() + QStringLiteral(", saleprice = ")
        + r.saleprice.toString() + QStringLiteral(" WHERE pcode = ") + quoted(r.code) + QStringLiteral(" AND ocode = ")
        + QString::number(g_nOfficeCode);
}

// An entry's fields as a save writes them (its code aside, which numbering may change).
QString entryText(const ProductRecord& r)
{
    QStringList parts = {r.code2, r.name, r.norm, r.classcode, r.unit, r.bigo};
    for (const QString& pic : r.pics) parts << pic;
    parts << QString::number(r.color) << r.buyprice.toString() << r.saleprice.toString();
    return parts.join(QChar(0));
}

// The two rows of a save, standing or falling together (the body of a unit of work).
bool writeProduct(int mode, ProductRecord& rec, bool autoCode)
{
    long rows = 0;
    if (mode == pick::kModeNew) {
        if (autoCode) {
            const QString stored = InsertWithAutoCode(kTable, rec.code, [&rec](const QString& code) { return insertSql(rec, code); });
            if (stored.isEmpty()) return false;
            rec.code = stored;
        } else if (!SQLExecuteChecked(insertSql(rec, rec.code), &rows) || rows == 0) {
            return false;
        }
        if (!SQLExecuteChecked(pricesInsertSql(rec), &rows) || rows == 0) return false;
    } else {
        // Found, not changed, rows: a save within the second of the last one
        // (lastmodify counts whole seconds) may change nothing, and prices as
        // they were are no failure either.
        if (UpdateFoundRows(updateSql(rec)) != RowWrite::Done) return false;
        if (!SQLExecuteChecked(pricesUpdateSql(rec))) return false;
    }
    return true;
}

} // namespace

long StoredColor(QStringView value)
{
    bool ok = false;
    const qlonglong v = value.trimmed().toLongLong(&ok);
    return ok && v >= 0 && v <= kWhite ? long(v) : kWhite;
}

long StoredColor(const Recordset& rs, int row, int field)
{
    const TextTable& t = *rs.table();
    const qsizetype k = rs.valueNumber(row, field);
    qint64 mantissa = 0;
    int decimals = 0;
    if (t.number(k, mantissa, decimals) && decimals == 0) return mantissa >= 0 && mantissa <= kWhite ? long(mantissa) : kWhite;
    return StoredColor(t.view(k));
}

bool ReadProduct(const QString& code, ProductRecord& rec)
{
    const QString sql = QStringLiteral("SELECT * FROM product_m p, product_d d WHERE p.code = d.pcode AND d.ocode = ")
        + QString::number(g_nOfficeCode) + QStringLiteral(" AND p.code = ") + quoted(code);
    return ReadMasterRecord(sql, [&rec](const Recordset& r) {
        rec.code = r[QStringLiteral("code")];
        rec.code2 = r[QStringLiteral("code2")];
        rec.name = r[QStringLiteral("name")];
        rec.norm = r[QStringLiteral("norm")];
        rec.classcode = r[QStringLiteral("classcode")];
        rec.unit = r[QStringLiteral("unit")];
        rec.buyprice = Decimal::fromText(r[QStringLiteral("buyprice")]);
        rec.saleprice = Decimal::fromText(r[QStringLiteral("saleprice")]);
        rec.bigo = r[QStringLiteral("bigo")];
        for (int i = 0; i < 6; ++i) rec.pics[size_t(i)] = r[QStringLiteral("pic%1").arg(i + 1)];
        rec.color = StoredColor(r[QStringLiteral("color")]);
    });
}

bool SaveProduct(int mode, ProductRecord& rec, bool autoCode, PendingWrite* pending)
{
    PendingWrite own(QStringLiteral("자료 저장"));
    PendingWrite& earlier = pending ? *pending : own;
    // An earlier save whose outcome was unknown is asked about first: found
    // stored, the same entry again is the product it stored (read back as
    // the server holds it); another entry of a new product is written over
    // it only on the user's word; an edit goes on as the edit of its product.
    // A new product stored and deleted since by another user is told so, and
    // the entry is a new product again, which the next save stores.
    const HeldRecord stillThere{QStringLiteral("product_m p, product_d d"), [](const QString& code) {
                                    return QStringLiteral("p.code = d.pcode AND d.ocode = ") + QString::number(g_nOfficeCode)
                                        + QStringLiteral(" AND p.code = ") + quoted(code);
                                }};
    switch (earlier.before(mode == pick::kModeNew ? stillThere : HeldRecord())) {
    case PendingWrite::Step::StillUnknown:
    case PendingWrite::Step::Gone: return false;
    case PendingWrite::Step::Stored:
        if (mode == pick::kModeNew) {
            switch (earlier.storedAgain(entryText(rec))) {
            case PendingWrite::Found::Same: {
                const QString code = earlier.key();
                earlier.clear();
                const ReadsWhereWritten asStored;
                return ReadProduct(code, rec);
            }
            case PendingWrite::Found::Keep: return false;
            case PendingWrite::Found::Overwrite: break;
            }
        }
        mode = pick::kModeEdit;
        rec.code = earlier.key();
        break;
    case PendingWrite::Step::Run: break;
    }
    QString cond = QStringLiteral("norm = ") + quoted(rec.norm);
    if (mode == pick::kModeEdit) cond += QStringLiteral(" AND code <> ") + quoted(rec.code);
    if (IsDuplicate(kTable, QStringLiteral("name"), rec.name, cond, true, QStringLiteral("상품명(규격)"),
                    AddParen(rec.name, rec.norm)))
        return false;
    if (!rec.code2.isEmpty()
        && IsDuplicate(kTable, QStringLiteral("code2"), rec.code2,
                       mode == pick::kModeEdit ? QStringLiteral("code <> ") + quoted(rec.code) : QString(), true,
                       QStringLiteral("관리코드")))
        return false;
    if (!CheckAmountsFit({{"매입가", rec.buyprice}, {"매출가", rec.saleprice}})) return false;
    if (mode == pick::kModeNew && !autoCode && IsDuplicate(kTable, QStringLiteral("code"), rec.code)) {
        ShowInfoMsg(CodeExistsText(rec.code));
        return false;
    }
    // The product and its prices in one unit of work, whose marker tells
    // after a lost COMMIT whether the server holds them. The code numbered
    // first is tried again when the unit runs again.
    const QString first = rec.code;
    earlier.setSent(entryText(rec));
    const UnitResult r = RunUnitOfWork([&] {
        rec.code = first;
        return writeProduct(mode, rec, autoCode);
    });
    return earlier.settle(r, QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다."), rec.code);
}

QString ProdListSql(const QString& top, const QString& classCode, bool all, const TextSearch& search)
{
    QString sql = QStringLiteral("SELECT ") + top
        + QStringLiteral("classcode, c.name AS cname, p.code, p.name AS pname, norm, buyprice, saleprice, bigo, p.code2, "
                         "p.color")
        + search.selectList()
        + QStringLiteral(" FROM product_m p, pclass c, product_d d "
                         "WHERE p.classcode = c.code AND p.code = d.pcode AND p.hidden = 0");
    if (!all) sql += QStringLiteral(" AND classcode = ") + quoted(classCode);
    sql += QStringLiteral(" AND d.ocode = ") + QString::number(g_nOfficeCode);
    if (!search.isEmpty()) sql += QStringLiteral(" AND (") + search.condition() + QLatin1Char(')');
    return sql + QStringLiteral(" ORDER BY p.name, norm, p.code");
}

long CountProducts(const QString& classCode, bool all)
{
    QString where = QStringLiteral("hidden = 0 AND code <> '000000'");
    if (!all) where += QStringLiteral(" AND classcode = ") + quoted(classCode);
    return GetSQLCount(kTable, where);
}

bool DeleteProduct(const QString& code)
{
    // The price rows of every office go with the product row (the key's
    // cascade), and so does its stock: a product added later under the same
    // code must not inherit it.
    MasterDelete d(kTable, QStringLiteral("code"), quoted(code), QStringLiteral("pcode"), {{"estimate_d", "견적서"}});
    d.along = {QStringLiteral("DELETE FROM invn_real WHERE pcode = ") + quoted(code)};
    return DeleteMasterRecord(d);
}

} // namespace masterdata
