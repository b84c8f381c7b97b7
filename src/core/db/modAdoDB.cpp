/*
 * Opens a local store and runs statements on it, turning a failure into a message box and a false
 * answer. OpenMDB fills the connection that OpenMDBRecordset queries. The resulting table is then
 * copied, value by value, into a record set.
 */
#include "core/db/modAdoDB.h"

#include "core/ui/MsgBox.h"

namespace {
constexpr int kErrNoObject = 91;
}

bool OpenMDB(LocalConnectionPtr& conn, const QString& path, const QString& password)
{
    // The object stays in conn even when open fails, so a non-null conn does not prove an open
    // store.
    if (!conn) conn = std::make_unique<localstore::Connection>();
    localstore::Error err;
    if (conn->open(path, password, &err)) return true;
    msg::showBox(QStringLiteral("DB 연결 실패\r\n%1 : %2").arg(err.number).arg(err.description),
                 QStringLiteral("오류"), msg::vbExclamation);
    return false;
}

RecordsetPtr RecordsetFromTable(const localstore::Table& table)
{
    QVector<Recordset::Column> cols;
    for (const QString& c : table.columns) cols.append(Recordset::Column{c, 0});
    auto rs = std::make_shared<Recordset>(cols);
    // No row boundary is passed on, so each row must hold one value per column: 3 rows of 2
    // columns make six calls.
    for (const QStringList& row : table.rows)
        for (const QString& v : row) rs->appendValue(v);
    rs->commitRows();
    return rs;
}

bool OpenMDBRecordset(const LocalConnectionPtr& conn, RecordsetPtr& rs, const QString& sql, const QString& lineBreak)
{
    CloseRecordset(rs);
    localstore::Error err;
    if (!conn) {
        // Only the number is set; the switch supplies this case's text.
        err.number = kErrNoObject;
    } else {
        localstore::Table t;
        if (conn->query(sql, t, &err)) {
            rs = RecordsetFromTable(t);
            return true;
        }
    }
    // Callers get a non-null rs after a failure too.
    rs = std::make_shared<Recordset>();
    rs->Close();
    QString text, title;
    switch (err.number) {
    case kErrNoObject:
        text = QStringLiteral("Data Base MDB가 선언되지 않았습니다.");
        title = QStringLiteral("MDB 오류");
        break;
    case localstore::kErrObjectNotFound:
        text = QStringLiteral("Jet Data Base Engine의 식을 확인하세요.");
        title = QStringLiteral("Query");
        break;
    case localstore::kErrLocked:
        text = err.description;
        title = QStringLiteral("MDB 오류");
        break;
    default:
        text = err.description;
        title = QStringLiteral("ERROR");
        break;
    }
    msg::showBox(text + lineBreak + sql, title, msg::vbInformation);
    return false;
}

void CloseRecordset(LocalConnectionPtr& conn)
{
    if (!conn) return;
    conn->close();
    // Leaves conn null, so a later OpenMDBRecordset on it reports error 91's box.
    conn.reset();
}
