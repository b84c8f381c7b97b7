#include "masterdata/MasterCodes.h"

#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"

namespace masterdata {

QString CodeExistsText(const QString& code)
{
    return QStringLiteral("『") + code + QStringLiteral("』는 이미 존재하는 코드입니다.");
}

CodeCompletion CompleteTypedCode(const QString& table, const QString& typed, QString& code)
{
    // Letters of a code are capitals, however they reached the box.
    const QString t = typed.toUpper();
    code = t;
    if (t.size() >= kMasterCodeWidth) {
        if (IsDuplicate(table, QStringLiteral("code"), t)) {
            ShowInfoMsg(CodeExistsText(t));
            return CodeCompletion::Exists;
        }
        return CodeCompletion::Ready;
    }
    code = GetNextCode(table, QStringLiteral("code"), kMasterCodeWidth, t);
    return code.isEmpty() ? CodeCompletion::Overflow : CodeCompletion::Ready;
}

QString InsertWithAutoCode(const QString& table, const QString& firstCode,
                           const std::function<QString(const QString& code)>& buildSql)
{
    bool first = true;
    return InsertWithNextCode(
        [&]() -> QString {
            if (first) {
                first = false;
                return firstCode;
            }
            return GetNextCode(table, QStringLiteral("code"), kMasterCodeWidth);
        },
        buildSql);
}

} // namespace masterdata
