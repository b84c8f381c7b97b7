#include "masterdata/OfficeStore.h"

#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/db/ReadsWhereWritten.h"
#include "core/db/RowWrite.h"
#include "core/db/SearchCond.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickWindows.h"
#include "masterdata/MasterCodes.h"

#include <QStringList>

#include <memory>

namespace masterdata {

namespace {

const QString kTable = QStringLiteral("office");

QString quoted(const QString& s) { return QLatin1Char('\'') + CnvSQLData(s) + QLatin1Char('\''); }

QString insertSql(const OfficeRecord& r, const QString& code)
{
    const QStringList values = {code,
                                quoted(r.compname),
                                quoted(r.ceoname),
                                quoted(r.compsn),
                                quoted(r.zipcode),
                                quoted(r.addr1),
                                quoted(r.addr2),
                                quoted(r.status),
                                quoted(r.item),
                                quoted(r.telno1),
                                quoted(r.telno2),
                                quoted(r.fax),
                                quoted(r.hpno),
                                quoted(r.email),
                                quoted(r.bigo)};
    return QStringLiteral("INSERT INTO office (code, compname, ceoname, compsn, zipcode, addr1, addr2, status, item, "
                          "telno1, telno2, fax, hpno, email, bigo) VALUES (")
        + values.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// "column = value" of every column the edit window writes, joined by `glue`.
QString officeTerms(const OfficeRecord& r, const QString& glue)
{
    const QList<QPair<const char*, const QString*>> sets = {
        {"compname", &r.compname}, {"ceoname", &r.ceoname}, {"compsn", &r.compsn}, {"status", &r.status},
        {"item", &r.item},         {"zipcode", &r.zipcode}, {"addr1", &r.addr1},   {"addr2", &r.addr2},
        {"telno1", &r.telno1},     {"telno2", &r.telno2},   {"fax", &r.fax},       {"hpno", &r.hpno},
        {"email", &r.email},       {"bigo", &r.bigo},
    };
    QStringList parts;
    for (const auto& [column, value] : sets) parts << QString::fromLatin1(column) + QStringLiteral(" = ") + quoted(*value);
    return parts.join(glue);
}

QString updateSql(const OfficeRecord& r)
{
    return QStringLiteral("UPDATE office SET ") + officeTerms(r, QStringLiteral(", ")) + QStringLiteral(" WHERE code = ")
        + QString::number(r.code);
}

} // namespace

bool ReadOffice(long code, OfficeRecord& rec)
{
    const QString sql = QStringLiteral("SELECT * FROM office WHERE code = ") + QString::number(code);
    return ReadMasterRecord(sql, [&rec](const Recordset& r) {
        rec.code = long(LeadingNumber(r[QStringLiteral("code")]));
        rec.compname = r[QStringLiteral("compname")];
        rec.ceoname = r[QStringLiteral("ceoname")];
        rec.compsn = r[QStringLiteral("compsn")];
        rec.telno1 = r[QStringLiteral("telno1")];
        rec.telno2 = r[QStringLiteral("telno2")];
        rec.fax = r[QStringLiteral("fax")];
        rec.hpno = r[QStringLiteral("hpno")];
        rec.status = r[QStringLiteral("status")];
        rec.item = r[QStringLiteral("item")];
        rec.zipcode = r[QStringLiteral("zipcode")];
        rec.addr1 = r[QStringLiteral("addr1")];
        rec.addr2 = r[QStringLiteral("addr2")];
        rec.email = r[QStringLiteral("email")];
        rec.bigo = r[QStringLiteral("bigo")];
    });
}

bool SaveOffice(int mode, OfficeRecord& rec, bool autoCode, PendingWrite* pending)
{
    PendingWrite own(QStringLiteral("자료 저장"));
    PendingWrite& earlier = pending ? *pending : own;
    const bool edit = mode == pick::kModeEdit;
    // An earlier save whose outcome was unknown is asked about first: found
    // stored, the same entry again is the row it stored (read back as the
    // server holds it); another entry of a new office is written over it
    // only on the user's word; an edit goes on as the edit of its row. A new
    // office stored and deleted since by another user is told so, and the
    // entry is a new office again, which the next save stores.
    const HeldRecord stillThere{kTable,
                                [](const QString& code) { return QStringLiteral("code = ") + QString::number(code.toLong()); }};
    bool overStored = false;
    switch (earlier.before(mode == pick::kModeNew ? stillThere : HeldRecord())) {
    case PendingWrite::Step::StillUnknown:
    case PendingWrite::Step::Gone: return false;
    case PendingWrite::Step::Stored:
        if (mode == pick::kModeNew) {
            switch (earlier.storedAgain(officeTerms(rec, QStringLiteral(", ")))) {
            case PendingWrite::Found::Same: {
                const long code = earlier.key().toLong();
                earlier.clear();
                const ReadsWhereWritten asStored;
                return ReadOffice(code, rec);
            }
            case PendingWrite::Found::Keep: return false;
            case PendingWrite::Found::Overwrite: break;
            }
        }
        mode = pick::kModeEdit;
        rec.code = earlier.key().toLong();
        overStored = true;
        break;
    case PendingWrite::Step::Run: break;
    }
    const QString exclude = mode == pick::kModeEdit ? QStringLiteral("code <> ") + QString::number(rec.code) : QString();
    if (IsDuplicate(kTable, QStringLiteral("compname"), rec.compname, exclude, true, QStringLiteral("상호"))) return false;
    if (mode == pick::kModeNew && !autoCode && ExistsNo(kTable, QStringLiteral("code"), rec.code)) {
        ShowInfoMsg(CodeExistsText(QString::number(rec.code)));
        return false;
    }

    // The code of the last insert sent (the edited one's for an update), and
    // what the server holds when the write was carried out: its row as written.
    const auto sent = std::make_shared<QString>(QString::number(rec.code));
    const QString written = QStringLiteral(" AND ") + officeTerms(rec, QStringLiteral(" AND "));
    const WriteProbe held = [sent, written] { return RowHeld(kTable, QStringLiteral("code = ") + *sent + written)(); };
    earlier.setSent(officeTerms(rec, QStringLiteral(", ")));
    const UnitResult r = RunWrite(
        [&] {
            if (mode == pick::kModeEdit)
                return overStored ? UpdateFoundRows(updateSql(rec)) == RowWrite::Done : SQLExecute(updateSql(rec)) > 0;
            if (!autoCode) return SQLExecute(insertSql(rec, *sent)) > 0;
            // Another user may number the same code meanwhile: the key refuses
            // the second insert, which then takes the next free code.
            bool first = true;
            const QString stored = InsertWithNextCode(
                [&]() -> QString {
                    if (first) {
                        first = false;
                        return QString::number(rec.code);
                    }
                    return QString::number(GetNextNo(kTable, QStringLiteral("code")));
                },
                [&](const QString& code) {
                    *sent = code;
                    return insertSql(rec, code);
                });
            return !stored.isEmpty();
        },
        held);
    if (!earlier.settle(r, QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다."), *sent)) return false;
    rec.code = sent->toLong();
    if (edit) UpdateETaxMember(rec);
    return true;
}

void UpdateETaxMember(const OfficeRecord& rec)
{
    // While the service is not set up there is nothing to offer: saying so at
    // every save would read as a failed save.
    if (!g_oETaxDB || !g_oETaxDB->IsConfigured() || !g_oETaxDB->IsJoinedMember(rec.compsn)) return;
    if (AskYesNo(QStringLiteral("전자계산서의 사업장 정보도 방금 수정한 정보로 변경하시겠습니까?")) != msg::vbYes) return;
    if (!g_oETaxDB->IsPassMember(rec.compsn) && !ShowETaxMemberWindow(rec.compsn, rec.compname)) return;
    ETaxDB* db = g_oETaxDB;
    if (!db) return;
    const auto q = [db](const QString& s) { return QLatin1Char('\'') + db->CnvSQLData_ETAX(s) + QLatin1Char('\''); };
    const QString sql = QStringLiteral("UPDATE bill_velan SET companyName = ") + q(rec.compname)
        + QStringLiteral(", chiefName = ") + q(rec.ceoname)
        + QStringLiteral(", companyAddr = ") + q((rec.addr1 + QLatin1Char(' ') + rec.addr2).trimmed())
        + QStringLiteral(", opt_1 = ") + q(rec.status) + QStringLiteral(", opt_2 = ") + q(rec.item)
        + QStringLiteral(", send_mail = ") + q(rec.email) + QStringLiteral(", companytel = ") + q(rec.telno1)
        + QStringLiteral(" WHERE companyNum = ") + q(rec.compsn);
    // A lost answer is settled by what the member row holds.
    const UnitResult r = db->WriteSettled_ETAX(
        sql, QStringLiteral("bill_velan"),
        QStringLiteral("companyNum = ") + q(rec.compsn) + QStringLiteral(" AND companyName = ") + q(rec.compname)
            + QStringLiteral(" AND chiefName = ") + q(rec.ceoname) + QStringLiteral(" AND companyAddr = ")
            + q((rec.addr1 + QLatin1Char(' ') + rec.addr2).trimmed()) + QStringLiteral(" AND opt_1 = ") + q(rec.status)
            + QStringLiteral(" AND opt_2 = ") + q(rec.item) + QStringLiteral(" AND send_mail = ") + q(rec.email)
            + QStringLiteral(" AND companytel = ") + q(rec.telno1));
    if (!r.committed())
        TellWriteNotDone(r, QStringLiteral("수정된 내용이 없거나, 수정도중 오류가 발생했습니다."), QStringLiteral("전자계산서 사업장 정보 변경"));
}

bool DeleteOffice(long code)
{
    if (code == 1) {
        ShowInfoMsg(QStringLiteral("시스템의 기본자료이므로 삭제할 수 없습니다.\r\n현재자료를 수정후 사용하세요."));
        return false;
    }
    // Everything that belongs to the office goes with it: office codes are
    // given again (the highest plus one), and a later office must not inherit
    // the cash book, schedules, prices, bank books or stock of a deleted one.
    const QString number = QString::number(code);
    MasterDelete d(QStringLiteral("office"), QStringLiteral("code"), number, QStringLiteral("ocode"),
                   {{"customer", "거래처관리"},
                    {"sale_m", "매출전표"},
                    {"local_user", "사용자관리"},
                    {"estimate_m", "견적서"},
                    {"taxlist_m", "세금계산서"}});
    for (const char* table : {"cashbook", "schedules", "product_d", "bankbook", "invn_real"})
        d.along << QStringLiteral("DELETE FROM %1 WHERE ocode = %2").arg(QString::fromLatin1(table), number);
    return DeleteMasterRecord(d);
}

QString FormatOfficeBizNo(const QString& text)
{
    QString digits;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    if (digits.size() != 10) return digits;
    return digits.left(3) + QLatin1Char('-') + digits.mid(3, 2) + QLatin1Char('-') + digits.mid(5);
}

std::optional<QString> OfficeBizNoToStore(const QString& text)
{
    for (QChar c : text)
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('-')) return std::nullopt;
    return FormatOfficeBizNo(text);
}

QString OfficeListSql(const QString& top, const TextSearch& search)
{
    QString sql = QStringLiteral("SELECT ") + top
        + QStringLiteral("code, compname, ceoname, compsn, telno1, telno2, hpno, addr1, addr2, bigo") + search.selectList()
        + QStringLiteral(" FROM office");
    if (!search.isEmpty()) sql += QStringLiteral(" WHERE ") + search.condition();
    return sql + QStringLiteral(" ORDER BY code");
}

QString OfficeContact(const QString& tel1, const QString& tel2, const QString& mobile)
{
    if (!tel1.isEmpty()) return tel1;
    if (!tel2.isEmpty()) return tel2;
    return mobile;
}

long DefaultOfficeCode()
{
    const long code = long(LeadingNumber(cfg::Get(QString::fromUtf8(cfg::kDefaultOCode))));
    return code == 0 ? g_nOfficeCode : code;
}

bool SaveDefaultOffice(long code)
{
    return cfg::Save(QString::fromUtf8(cfg::kDefaultOCode), QString::number(code));
}

} // namespace masterdata
