#include "documents/DocumentUnits.h"

#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"

#include <QStringList>

namespace documents {

UnitResult DeleteUnit(const std::function<long()>& deleteRows, const std::function<bool()>& rest, bool* missing)
{
    if (missing) *missing = false;
    return RunUnitOfWork([&] {
        const long rows = deleteRows();
        if (missing) *missing = rows == 0;
        return rows > 0 && (!rest || rest());
    });
}

QString DeleteNotDoneText(const UnitResult& r, const QString& text, const QString& work)
{
    if (r.unknown()) return UnitUnknownText(work);
    if (!r.connectionLost) return text;
    return UnitFailureText(r, text) + QStringLiteral("\r\n\r\n자료는 삭제 전 그대로입니다.");
}

PendingSave::Step PendingSave::before()
{
    if (m_token.isEmpty()) return Step::Run;
    switch (RecheckUnit(m_token)) {
    case UnitOutcome::Committed: m_token.clear(); return Step::Stored;
    case UnitOutcome::NotCommitted: m_token.clear(); return Step::Run;
    case UnitOutcome::Unknown: break;
    }
    ShowWarnMsg(UnitUnknownText(m_work));
    return Step::StillUnknown;
}

void PendingSave::remember(const UnitResult& r, const QString& code, long number)
{
    m_token = r.token;
    m_code = code;
    m_number = number;
    ShowWarnMsg(UnitUnknownText(m_work));
}

FirstLineSave SaveFirstLine(PendingSave& pending, const std::function<QString(bool* exhausted)>& insertHeader,
                            const std::function<bool(const QString& code)>& insertLine, const QString& headerText,
                            const QString& lineText)
{
    FirstLineSave out;
    switch (pending.before()) {
    case PendingSave::Step::StillUnknown: out.outcome = UnitOutcome::Unknown; return out;
    case PendingSave::Step::Stored:
        out.outcome = UnitOutcome::Committed;
        out.code = pending.code();
        out.earlier = true;
        return out;
    case PendingSave::Step::Run: break;
    }
    bool exhausted = false, headerFailed = false;
    const UnitResult r = RunUnitOfWork([&] {
        headerFailed = true;
        out.code = insertHeader(&exhausted);
        if (out.code.isEmpty()) return false;
        headerFailed = false;
        return insertLine(out.code);
    });
    out.outcome = r.outcome;
    if (r.unknown()) pending.remember(r, out.code);
    if (r.outcome != UnitOutcome::NotCommitted) return out;
    out.code.clear();
    if (!headerFailed) ShowWarnMsg(UnitFailureText(r, lineText));
    else if (!exhausted) ShowWarnMsg(UnitFailureText(r, headerText));
    return out;
}

std::optional<bool> LineHolds(const QString& table, const QString& keyColumn, const QString& code, long seq,
                              const QList<QPair<QString, QString>>& values)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" = '")
        + CnvSQLData(code) + QStringLiteral("' AND seq = ") + QString::number(seq);
    for (const auto& [column, literal] : values) sql += QStringLiteral(" AND ") + column + QStringLiteral(" = ") + literal;
    // The write connection: the one whose writes are asked about.
    RecordsetPtr rs = WriteDB().queryNoBox(sql);
    if (!rs || rs->isEOF()) return std::nullopt;
    const bool there = rs->value(0).toLong() > 0;
    CloseRecordset(rs);
    return there;
}

bool InsertLineOnce(const QString& insertSql, const std::function<std::optional<bool>()>& holds)
{
    const long kDuplicate = 1062;
    if (SQLExecuteQuiet(insertSql, {kDuplicate})) return true;
    cMySQL& db = WriteDB();
    if (db.err_no() != kDuplicate) return false;   // its box has been shown
    const long err = db.err_no();
    const QString text = db.err_description();
    if (holds() == std::optional<bool>(true)) return true;
    msg::showBox(QStringLiteral("Error %1 (%2)").arg(err).arg(text), QString(), msg::vbOKOnly);
    return false;
}

UnitOutcome SettleLineWrite(const std::function<std::optional<bool>()>& stored)
{
    if (!IsConnectionLoss(WriteDB().err_no())) return UnitOutcome::NotCommitted;
    return SettleLostWrite(stored);
}

QString SavedAfterAllText()
{
    return QStringLiteral("데이터베이스 서버와의 연결이 끊어졌지만, 확인 결과 자료는 저장되어 있습니다.");
}

bool LineStoredAfterAll(const std::function<std::optional<bool>()>& holds, const QString& work, const QString& failText)
{
    switch (SettleLineWrite(holds)) {
    case UnitOutcome::Committed: ShowInfoMsg(SavedAfterAllText()); return true;
    case UnitOutcome::Unknown: ShowWarnMsg(UnitUnknownText(work)); return false;
    case UnitOutcome::NotCommitted: break;
    }
    ShowWarnMsg(failText);
    return false;
}

} // namespace documents
