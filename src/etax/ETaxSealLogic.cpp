/*
 * Builds the help text for seal pictures and sends one office's picture to the service. UploadSeal
 * splits the list entry, settles whether the number must log in or sign up, lets the user choose a
 * file and passes it to SealUpLoad. Each step can end the upload with its own result, and the
 * first one that stops skips the rest.
 */
#include "etax/ETaxSealLogic.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/settings/ServiceSettings.h"
#include "core/text/mdlCommonVL.h"
#include "core/ui/MsgBox.h"
#include "core/ui/modCMDialog.h"

#include <QStringList>

namespace etax {

// Empty when the setting is missing or blank, which makes SealHelpText drop its last line.
QString SealHelpTel() { return ConfigSetting(QStringLiteral("ETaxSealTel"), "").trimmed(); }

QString SealHelpText(const QString& sTel)
{
    QStringList lines = {
        QStringLiteral("- 도장등록 방법 -"),
        QString(),
        QStringLiteral("  1.[도장 이미지 등록]버튼을 누릅니다."),
        QString(),
        QStringLiteral("  2.암호 입력창이 뜨면 전자계산서 가입시 입력한 암호를 넣습니다."),
        QStringLiteral("    (만약, 가입하지 않은 사업자인 경우 가입창이 나타납니다.)"),
        QString(),
        QStringLiteral("  3. 고객님 컴퓨터에서 도장이미지 파일 경로를 찾아 업로드 합니다."),
        QString(),
        QString(53, QLatin1Char('~')),
        QString(),
        QStringLiteral("- 도장 이미지 제한사항 -"),
        QString(),
        QStringLiteral("  1.포토샵등의 이미지 편집 프로그램을 사용해서 사이즈를 114x114로 조정합니다."),
        QString(),
        QStringLiteral("  2.도장이미지 주변을 투명처리 합니다."),
        QStringLiteral("    투명처리를 하지 않으면 도장주변의 글자가 나타나지 않습니다."),
        QString(),
        QStringLiteral("  3.도장 이미지의 용량은 1MB이내여야 합니다."),
        QString(),
        QStringLiteral("  4.도장 이미지의 파일형식은 GIF 형식만 지원합니다."),
        QString(),
        QStringLiteral("  5.도장 이미지 당사 제작, 업로드 대행 : 무료"),
        QString(),
    };
    if (!sTel.isEmpty()) lines << QString(27, QLatin1Char(' ')) + QStringLiteral("- 도장문의:") + sTel + QStringLiteral(" -");
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    return text;
}

SealUpload UploadSeal(const QString& sEntry, bool bListEnabled, CommonDialog& dlg)
{
    ETaxDB* db = g_oETaxDB;
    // Raised before anything is asked of the user, as the steps below call through this pointer.
    if (!db) throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
    // The entry is split at its first word: "123-45-67890 ABC" gives the number "123-45-67890" and
    // the name "ABC".
    const QString number = GetFirstWord(sEntry);
    const QString name = GetAfterFirstWord(sEntry);

    // With the list disabled, a number already verified in this run, or one without a member row,
    // goes straight to the file choice; only an unverified member gets the login window.
    if (bListEnabled) {
        if (!EnsureETaxMember(number, name,
                              QStringLiteral("아직 전자계산서에 가입되지 않은 사업장입니다.\r\n\r\n지금 가입하시겠습니까?")))
            return SealUpload::Stopped;
    } else if (!db->IsPassMember(number) && db->IsJoinedMember(number)) {
        // Opened from the sign-up window for a business that has a member row
        // after all: its seal is replaced only after its password.
        if (!ShowETaxMemberWindow(number, name)) return SealUpload::Stopped;
    }

    // The dialog lists ".GIF" files too; the path is used as chosen (names are
    // case-sensitive here), SealUpLoad checks the extension in any case.
    const QString path = SelectPictureFile(dlg, QStringLiteral("도장 이미지(그림) 선택"), QString(),
                                           QStringLiteral("Pictures (*.gif)|*.gif;*.GIF"));
    if (path.isEmpty()) return SealUpload::Cancelled;
    // The last argument is true when the list is disabled, the case in which a number without a
    // member row comes this far.
    if (!db->SealUpLoad(number, path, !bListEnabled)) return SealUpload::Refused;
    ShowInfoMsg(QStringLiteral("도장 이미지 전송이 완료 되었습니다"));
    return SealUpload::Sent;
}

} // namespace etax
