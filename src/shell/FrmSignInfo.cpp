/*
 * Shows a fixed, read-only guide to printing a seal image on documents. SignInfoText assembles the
 * text from constant lines and the support number, and the constructor puts it into a memo above a
 * close button. Nothing is laid out again later, because the window cannot be resized.
 */
#include "shell/FrmSignInfo.h"

#include "core/ui/Twips.h"
#include "shell/SiteSettings.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

namespace shell {

QString SignInfoText()
{
    static const char* const steps[] = {
        " 타리계산서는 공급자도장 인쇄기능을 지원합니다.",
        "  [도장인쇄방법]",
        "  1. 도장을 깨끗한 A4용지에 선명하게 찍습니다. ",
        "  2. 도장찍은 용지를 스캔합니다.",
        "  3. 스캔한 도장파일을 저장합니다.",
        "  4. 이미지 크기를 115x115픽셀로 편집합니다.",
        "  5. [도장선택]버튼으로 최종편집된 도장파일을 선택합니다.",
        "  6. 거래명세표와 세금계산서의 도장을 따로 지정가능합니다.",
        "  7. 이상과 같이 하면 도장이 함께 인쇄됩니다.",
    };
    // The leading empty string becomes a blank first line. With nine steps of two lines each the
    // text has 25 lines, or 23 without a support number.
    QStringList lines{QString()};
    for (const char* s : steps) lines << QStringLiteral("  ") + QString::fromUtf8(s) << QString();
    lines << QString() << QStringLiteral("     위 작업이 어려우신 분은 당사로 연락주세요.") << QString();
    // Without a support number the "문의:" line would end in nothing: it is left out.
    const QString tel = site::SupportTel();
    if (!tel.isEmpty()) lines << QStringLiteral("                             문의:") + tel << QString();
    lines << QStringLiteral("                    - 벨란Soft 개발팀 -");
    return lines.join(QLatin1Char('\n'));
}

FrmSignInfo::FrmSignInfo(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmSignInfo"));
    setWindowIcon(QApplication::windowIcon());
    setWindowTitle(QStringLiteral("도장인쇄안내"));
    // Must come before the child geometry, which is computed from width() and height(). At 15
    // twips to the pixel this is 520 x 480: the memo then ends at y 436 and the button starts at y
    // 442.
    setFixedSize(TwipsToPx(7800), TwipsToPx(7200));

    txtMemo = new QPlainTextEdit(this);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    txtMemo->setReadOnly(true);
    QFont f;
    // Families are tried in order, so a machine without the first takes the next one installed.
    f.setFamilies({QStringLiteral("굴림체"), QStringLiteral("NanumGothicCoding"), QStringLiteral("NanumGothic")});
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(9.75);
    txtMemo->setFont(f);
    txtMemo->setPlainText(SignInfoText());
    txtMemo->setGeometry(8, 8, width() - 16, height() - 52);

    btnClose = new QPushButton(QStringLiteral("닫기 &C"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(width() - 108, height() - 38, 100, 28);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
}

} // namespace shell
