/*
 * Reads, writes and lays out the entries of the `schedules` table, office by office. The queries
 * fetch every repeating entry along with those of the asked dates, because SQL does not work out
 * repetition; SchedDateIn and IsSchedDue then decide in memory which ones fall on a day. Changes
 * and deletions go through execRows, each with a probe that can tell afterwards whether the write
 * took hold, while new entries go through an insert unit that yields their seq. The remaining
 * functions shape dates, times and notes for editing and display.
 */
#include "tools/SchedBook.h"

#include "core/db/MasterRefs.h"
#include "core/db/RowWrite.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/CKoreanString.h"

#include <QLocale>
#include <algorithm>

namespace tools {

namespace {

// Year first and zero-padded, so comparing sdate as text in SQL gives date order.
const QString kIsoDate = QStringLiteral("yyyy-MM-dd");

QString iso(const QDate& d) { return d.toString(kIsoDate); }

// The rows of the office that fall on the day or repeat, in the sheet's order.
QString dayQuery(const QDate& day, int officeCode, bool openOnly)
{
    // Every row with cyclic > 0 comes back whatever its date, so the result is wider than the day
    // and callers must still test each row with IsSchedDue.
    return QStringLiteral("SELECT * FROM schedules WHERE (sdate = '%1' OR cyclic > 0) AND ocode = %2%3 "
                          "ORDER BY cyclic, sdate, stime, seq")
        .arg(iso(day))
        .arg(officeCode)
        .arg(openOnly ? QStringLiteral(" AND hidden = 0") : QString());
}

// Runs a write of `schedules`: the rows it changed, at least 1 when it was
// found carried out after its answer was lost (probe), 0 when it changed
// none or failed; *outcome receives what became of it.
long execRows(const QString& sql, const WriteProbe& probe, UnitResult* outcome, bool foundSaves = false)
{
    // Without foundSaves an UPDATE that alters nothing counts as not done, since rows stays 0.
    // With it, finding the entry is enough, and the count is raised to 1 so that an unchanged
    // entry still reports success.
    long rows = 0;
    const UnitResult r = RunWrite(
        [&] {
            if (!foundSaves) return SQLExecuteChecked(sql, &rows) && rows > 0;
            const bool found = UpdateFoundRows(sql, &rows) == RowWrite::Done;
            rows = found ? std::max(rows, 1L) : 0;
            return found;
        },
        probe);
    if (outcome) *outcome = r;
    // When the probe settled a lost answer, rows may still be 0; a committed write must not look
    // like a failure to callers that test for 0.
    return r.committed() ? std::max(rows, 1L) : 0;
}

QString entryKey(long nSeq, int officeCode) { return QStringLiteral("seq = %1 AND ocode = %2").arg(nSeq).arg(officeCode); }

} // namespace

QString GetCycleName(int nCycle)
{
    switch (nCycle) {
    case 0: return QStringLiteral("없음");
    case 1: return QStringLiteral("매월");
    case 2: return QStringLiteral("매년");
    case 3: return QStringLiteral("매주");
    default: return QString();
    }
}

int GetCycleNo(const QString& sName)
{
    // Starts at 1 because 0 is also the answer for an unknown name, so "없음" needs no match of its
    // own.
    for (int n = 1; n <= 3; ++n)
        if (sName == GetCycleName(n)) return n;
    return 0;
}

QDate SchedDateIn(const SchedRow& row, int year, int month)
{
    switch (row.cyclic) {
    case scMonthly: {
        bool ok = false;
        // Only the day of the stored date counts: "2024-01-31" gives 31, which lands on 30 April
        // and on 28 February 2023. Text without a usable day gives an invalid date, which is never
        // due.
        const int day = row.sdate.right(2).toInt(&ok);
        if (!ok || day < 1) return QDate();
        const QDate first(year, month, 1);
        if (day <= first.daysInMonth()) return QDate(year, month, day);
        // The 29th to the 31st fall on the last day of a month that lacks them.
        return day >= 29 ? QDate(year, month, first.daysInMonth()) : QDate();
    }
    case scYearly: {
        if (row.sdate.mid(5, 2).toInt() != month) return QDate();
        // The asked year replaces the stored one: "2020-05-17" for May 2024 becomes "2024-05-17".
        // The year is padded because the format expects four digits.
        const QDate d = QDate::fromString(QString::number(year).rightJustified(4, QLatin1Char('0')) + QLatin1Char('-')
                                              + row.sdate.mid(5),
                                          kIsoDate);
        if (d.isValid()) return d;
        // 29 February of a common year falls on the 28th.
        return row.sdate.mid(5) == QStringLiteral("02-29") ? QDate(year, 2, 28) : QDate();
    }
    default:
        // The asked year and month play no part here, so the caller has to compare the whole date,
        // as IsSchedDue does.
        return QDate::fromString(row.sdate, kIsoDate);
    }
}

bool IsSchedDue(const SchedRow& row, const QDate& day)
{
    // The validity test comes first because two invalid dates compare equal, and a row without a
    // usable date would otherwise be due on an invalid day.
    return day.isValid() && SchedDateIn(row, day.year(), day.month()) == day;
}

QString SchedQuery(const QDate& today, int officeCode) { return dayQuery(today, officeCode, true); }

QString BuildSchedText(const std::vector<SchedRow>& rows, const QDate& today)
{
    // Each due entry gives its time, its note and a blank line, in the order of the rows; the text
    // is empty when nothing is due.
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    for (const auto& r : rows)
        if (IsSchedDue(r, today)) text += r.stime + crlf + r.note + crlf + crlf;
    return text;
}

bool ReadSchedRows(const QString& sSQL, std::vector<SchedRow>& rows)
{
    // Cleared before the query, so a failed read leaves no old rows behind. An empty result is
    // still a success, told apart from a failure only by the return value.
    rows.clear();
    RecordsetPtr rs;
    if (GetRecordset(rs, sSQL) < 0 || !rs) return false;
    for (; !rs->isEOF(); rs->MoveNext())
        rows.push_back(SchedRow{(*rs)[QStringLiteral("sdate")], (*rs)[QStringLiteral("stime")], (*rs)[QStringLiteral("note")],
                                (*rs)[QStringLiteral("cyclic")].toInt(), (*rs)[QStringLiteral("seq")].toLong(),
                                (*rs)[QStringLiteral("hidden")].toInt()});
    CloseRecordset(rs);
    return true;
}

QString SchedDayQuery(const QDate& day, int officeCode) { return dayQuery(day, officeCode, false); }

QString SchedRangeQuery(const QDate& first, const QDate& last, int officeCode, bool openOnly)
{
    // Both ends belong to the range. Repeating entries come back even when they started outside
    // it, and SchedDateIn places them in a given month.
    return QStringLiteral("SELECT * FROM schedules WHERE ((sdate >= '%1' AND sdate <= '%2') OR cyclic > 0) AND ocode = %3%4 "
                          "ORDER BY cyclic, sdate, stime, seq")
        .arg(iso(first), iso(last))
        .arg(officeCode)
        .arg(openOnly ? QStringLiteral(" AND hidden = 0") : QString());
}

long InsertSched(int officeCode, const QString& sDate, const QString& sTime, const QString& sNote, int nCycle,
                 UnitResult* outcome)
{
    // Stored only while its office exists (core/db/MasterRefs.h): an office
    // deleted meanwhile takes no schedule, which its code would pass on to
    // the next office given that code.
    const QString office = QString::number(officeCode);
    // The values follow the order of the column list, and a new entry starts unfinished with
    // hidden 0. All texts go into one arg call, so a "%1" typed in a note is not taken for a
    // placeholder.
    const QString sql = InsertNamingMastersSql(
        QStringLiteral("schedules"), QStringLiteral("ocode, sdate, stime, `note`, hidden, cyclic"),
        QStringLiteral("%1, '%2', '%3', '%4', 0, %5")
            .arg(office, CnvSQLData(sDate), CnvSQLData(sTime), CnvSQLData(sNote), QString::number(nCycle)),
        {{QStringLiteral("office"), QStringLiteral("code"), office}});
    // One request with its COMMIT; after a lost answer its marker tells
    // whether the server holds the entry, and under which seq.
    long seq = 0;
    const UnitResult r = RunInsertUnit([&] { return SQLExecuteChecked(sql); }, &seq);
    if (outcome) *outcome = r;
    return seq;
}

long UpdateSched(long nSeq, int officeCode, const QString& sDate, const QString& sTime, const QString& sNote, int nCycle,
                 UnitResult* outcome, bool foundSaves)
{
    const QString values = QStringLiteral("sdate = '%1', stime = '%2', `note` = '%3', cyclic = %4")
                               .arg(CnvSQLData(sDate), CnvSQLData(sTime), CnvSQLData(sNote), QString::number(nCycle));
    // The same four columns as in the SET list, joined by AND: the probe must match all of them,
    // or a half-matching entry would pass for the saved one. A column added above belongs here
    // too.
    const QString held = QStringLiteral("sdate = '%1' AND stime = '%2' AND `note` = '%3' AND cyclic = %4")
                             .arg(CnvSQLData(sDate), CnvSQLData(sTime), CnvSQLData(sNote), QString::number(nCycle));
    return execRows(QStringLiteral("UPDATE schedules SET ") + values + QStringLiteral(" WHERE ") + entryKey(nSeq, officeCode),
                    RowHeld(QStringLiteral("schedules"), entryKey(nSeq, officeCode) + QStringLiteral(" AND ") + held), outcome,
                    foundSaves);
}

long DeleteSched(long nSeq, int officeCode, UnitResult* outcome)
{
    // The probe looks for the entry's absence. An entry already gone deletes no row and reports 0.
    return execRows(QStringLiteral("DELETE FROM schedules WHERE ") + entryKey(nSeq, officeCode),
                    RowGone(QStringLiteral("schedules"), entryKey(nSeq, officeCode)), outcome);
}

long FinishSched(long nSeq, int officeCode, bool bFinished, UnitResult* outcome)
{
    const QString hidden = QStringLiteral("hidden = %1").arg(bFinished ? 1 : 0);
    // An entry found in that state already is in it: the server holds what the
    // box shows (an earlier try that went through, another user's same step).
    return execRows(QStringLiteral("UPDATE schedules SET ") + hidden + QStringLiteral(" WHERE ") + entryKey(nSeq, officeCode),
                    RowHeld(QStringLiteral("schedules"), entryKey(nSeq, officeCode) + QStringLiteral(" AND ") + hidden), outcome,
                    true);
}

long DeleteSchedDay(const QDate& day, int officeCode, UnitResult* outcome)
{
    // Goes by the stored date alone: a repeating entry that started on this day is deleted, while
    // one that merely recurs on it stays. Finished and open entries both go.
    const QString where = QStringLiteral("sdate = '%1' AND ocode = %2").arg(iso(day)).arg(officeCode);
    return execRows(QStringLiteral("DELETE FROM schedules WHERE ") + where, RowGone(QStringLiteral("schedules"), where), outcome);
}

long CountFinishedOn(const QDate& day, int officeCode)
{
    return GetSQLCount(QStringLiteral("schedules"),
                       QStringLiteral("sdate = '%1' AND ocode = %2 AND hidden <> 0").arg(iso(day)).arg(officeCode));
}

HeldRecord SchedRecord(int officeCode)
{
    // The office is captured by value because the function may be called after SchedRecord has
    // returned.
    return {QStringLiteral("schedules"), [officeCode](const QString& seq) { return entryKey(seq.toLong(), officeCode); }};
}

QString SavedSchedDate(const QString& sStoredDate, int nCycle, const QDate& pickerDay)
{
    if (nCycle == scMonthly || nCycle == scYearly) {
        const SchedRow stored{sStoredDate, QString(), QString(), nCycle};
        // The part of the date that repeats: the day, or the month and day.
        const QString ownPart = nCycle == scMonthly ? sStoredDate.right(2) : sStoredDate.mid(5);
        const QString pickerPart = pickerDay.toString(nCycle == scMonthly ? QStringLiteral("dd") : QStringLiteral("MM-dd"));
        if (IsSchedDue(stored, pickerDay) && ownPart != pickerPart) return sStoredDate;
    }
    return iso(pickerDay);
}

QString HoldTimePart(const QString& sTyped, int nMax)
{
    const QString t = sTyped.trimmed();
    if (t.isEmpty()) return QStringLiteral("00");
    // Text that is no number reads as 0 and larger values stop at the limit: with nMax 59, "7"
    // gives "07" and "75" gives "59".
    const int v = std::clamp(t.toInt(), 0, nMax);
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString StepTimePart(const QString& sText, int nMax, bool bUp)
{
    const int v = sText.trimmed().toInt();
    // Wraps at both ends: with nMax 59, up from 59 gives "00" and down from 00 gives "59".
    const int next = bUp ? (v >= nMax ? 0 : v + 1) : (v > 0 ? v - 1 : nMax);
    return QStringLiteral("%1").arg(next, 2, 10, QLatin1Char('0'));
}

QString NoteWithCrLf(const QString& sNote)
{
    QString s = sNote;
    // Pairs are reduced to a single LF first; otherwise the next step would turn each CRLF into
    // two breaks. Running it again on its own result changes nothing.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

QString SchedSheetLine(const QString& sTime, const QString& sNote)
{
    QString text = sTime.isEmpty() ? sNote : sTime + QLatin1Char(' ') + sNote;
    // The first line break, CR or a lone LF, ends the line unless it opens the text.
    qsizetype brk = -1;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n')) { brk = i; break; }
    const bool cut = brk > 0;
    if (cut) text.truncate(brk);
    // A leading "+" tells that something was left out, "-" that the text is whole: "09:30" with
    // the note "Call\r\nbank" becomes "+09:30 Call", although that part alone would fit.
    if (cut || LenByte(text) > 19) return QLatin1Char('+') + FitByteWidth(text, 19);
    return QLatin1Char('-') + text;
}

QString KoreanDateText(const QDate& day) { return day.toString(QStringLiteral("yyyy년 MM월 dd일")); }

QString ShortWeekdayName(const QDate& day)
{
    // The locale is fixed so that the name stays Korean whatever language the system uses.
    return QLocale(QLocale::Korean, QLocale::SouthKorea).dayName(day.dayOfWeek(), QLocale::ShortFormat);
}

} // namespace tools
