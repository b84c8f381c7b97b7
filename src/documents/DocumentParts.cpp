/*
 * Supplies what document windows have in common outside their grids: the party blocks of office
 * and customer, the code a new header is stored under, period ranges and the wording of some
 * questions. Both party blocks go through one reader, which takes the columns in the order
 * PartyBlockColumns gives. For a new document, DocumentCodePrefix builds the start of the code,
 * and InsertDocumentHeader has the next code with that prefix looked up and inserts the row.
 */
#include "documents/DocumentParts.h"

#include "core/db/modMySQL_Func.h"

namespace documents {

namespace {

// False when the query failed or found no row; labels, taxmode and name then keep what they held,
// so a caller must test the answer before showing them.
bool readBlock(const QString& sql, QStringList& labels, QString* taxmode, QString* name = nullptr)
{
    RecordsetPtr rs;
    GetRecordset(rs, sql);
    if (!rs || rs->isEOF()) {
        CloseRecordset(rs);
        return false;
    }
    QStringList values;
    // A column the table lacks gives an empty entry instead of being skipped, so each value keeps
    // its position in the list.
    for (const QString& col : PartyBlockColumns()) values << (rs->columnIndex(col) >= 0 ? (*rs)[col] : QString());
    if (taxmode) *taxmode = rs->columnIndex(QStringLiteral("taxmode")) >= 0 ? (*rs)[QStringLiteral("taxmode")] : QString();
    if (name) *name = rs->columnIndex(QStringLiteral("compname")) >= 0 ? (*rs)[QStringLiteral("compname")] : QString();
    CloseRecordset(rs);
    labels = values;
    return true;
}

} // namespace

const QStringList& PartyBlockColumns()
{
    // The order is the order of the labels on screen: values are matched by position, so a column
    // moved here moves in both party blocks.
    static const QStringList cols = {QStringLiteral("compsn"), QStringLiteral("ceoname"), QStringLiteral("addr1"),
                                     QStringLiteral("addr2"),  QStringLiteral("status"),  QStringLiteral("item"),
                                     QStringLiteral("telno1"), QStringLiteral("fax")};
    return cols;
}

bool ReadOfficeBlock(long code, QStringList& labels, QString* name)
{
    return readBlock(QStringLiteral("SELECT * FROM office WHERE code = ") + QString::number(code), labels, nullptr, name);
}

QString SupplierNumberMissingQuestion()
{
    return QStringLiteral("공급자 등록번호가 없습니다.\r\n\r\n"
                          "[기초등록-사용자정보 관리]에서 사업자등록번호를 입력하지 않으면\r\n"
                          "공급자 등록번호 없이 인쇄됩니다.\r\n\r\n"
                          "그래도 인쇄하시겠습니까?");
}

bool ReadCustomerBlock(const QString& code, QStringList& labels, QString& taxmode)
{
    return readBlock(QStringLiteral("SELECT * FROM customer WHERE code = '") + CnvSQLData(code) + QLatin1Char('\''), labels,
                     &taxmode);
}

QString DocumentCodePrefix(const QString& date, const QString& userCode)
{
    const QString d = QString(date).remove(QLatin1Char('-'));
    QString user = userCode.trimmed();
    bool numeric = false;
    const int n = user.toInt(&numeric);
    // A numeric user code is padded to two digits, and a longer one is cut to its first two
    // characters below: "2024-03-05" with user "7" gives "24030507".
    if (user.isEmpty()) user = QStringLiteral("00");
    else if (numeric && n >= 0) user = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return d.mid(2, 6) + user.left(2);
}

QString InsertDocumentHeader(const QString& table, const QString& prefix,
                             const std::function<QString(const QString& code)>& buildSql, bool* exhausted)
{
    bool noCode = false;
    const QString code = InsertWithNextCode(
        [&] {
            const QString c = GetNextCodeLike(table, QStringLiteral("code"), 12, prefix);
            // Set anew each time a code is asked for, so it tells of the last attempt; the caller
            // can thus tell "no code left" from an insert that failed.
            noCode = c.isEmpty();
            return c;
        },
        buildSql);
    if (exhausted) *exhausted = noCode;
    return code;
}

QStringList PeriodItems()
{
    return {QStringLiteral("전체"), QStringLiteral("분기"), QStringLiteral("반기"), QStringLiteral("연간")};
}

bool PeriodOfItem(const QString& item, const QDate& today, QString& from, QString& to)
{
    const QString y = QString::number(today.year());
    const int m = today.month();
    auto day = [&y](int month, int d) {
        return y + QStringLiteral("-%1-%2").arg(month, 2, 10, QLatin1Char('0')).arg(d, 2, 10, QLatin1Char('0'));
    };
    if (item == QStringLiteral("전체")) {
        from.clear();
        to.clear();
    } else if (item == QStringLiteral("분기")) {
        // Integer division finds the quarter's first month: August gives (8 - 1) / 3 = 2, then 2 *
        // 3 + 1 = 7, so the range runs from 07-01 to 09-30. No period ends in February, so leap
        // years don't matter.
        const int first = (m - 1) / 3 * 3 + 1;
        static const int lastDay[] = {31, 30, 30, 31};
        from = day(first, 1);
        to = day(first + 2, lastDay[(m - 1) / 3]);
    } else if (item == QStringLiteral("반기")) {
        from = day(m <= 6 ? 1 : 7, 1);
        to = day(m <= 6 ? 6 : 12, m <= 6 ? 30 : 31);
    } else if (item == QStringLiteral("연간")) {
        from = day(1, 1);
        to = day(12, 31);
    } else {
        // An unknown item leaves from and to as they were; the whole-range item above clears both
        // and still answers true.
        return false;
    }
    return true;
}

// The text ties Yes to all lines, No to the selected line and Cancel to no change, so the caller's
// buttons and their handling must keep to that.
QString RecalcVatQuestion()
{
    const QString rule = QStringLiteral("----------------------------------------------");
    return QStringLiteral("현재 선택된 전표의 부가세를 어떻게 처리할지를 선택하세요.\r\n\r\n"
                          "전표내 모든 거래내역(화면좌측)의 부가세를 새로 계산할까요?\r\n\r\n"
                          "(단, 수량/단가가 입력된 자료만 처리됩니다.)\r\n\r\n\r\n")
        + rule
        + QStringLiteral("\r\n\r\n[    예    ] : 모두 새로 계산\r\n\r\n"
                         "[ 아니오 ] : 선택된 하나의 순번만 새로 계산\r\n\r\n"
                         "[ 취   소 ] : 현재상태를 유지(새로 계산안함)\r\n\r\n")
        + rule;
}

QString RecalcVatUnsavedLineText()
{
    return QStringLiteral("현재 선택된 순번은 자료가 입력되어\r\n있지 않아 계산을 할 수 없습니다.");
}

} // namespace documents
