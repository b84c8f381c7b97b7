/*
 * Shows the registered seal picture beside an explanation and lets the user replace or remove its
 * path. The window supplies the labels, the setting key and the file dialogs, and SealPicture
 * works with them to load and choose the picture. Removal stores an empty path and loads again, so
 * that the display follows the setting. Leaving the window also closes the connection held by
 * g_oETaxDB.
 */
#include "printing/FrmSealSave.h"

#include "controls/FormHelpers.h"
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/modCMDialog.h"
#include "printing/modPrnOption.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace printing {

namespace {
// SealPicture and deleteClicked must use the same key, otherwise a removal would clear one setting
// and reload another.
const char* kSealKey = "세금계산서_공급자도장경로";
}

QString FrmSealSave::MainText()
{
    const QStringList lines = {
        QStringLiteral("도장이미지를 등록하면 출력시 공급자 대표명 오른쪽에 도장이 함께 인쇄 됩니다."),
        QStringLiteral("컬러 프린터일경우 적색으로, 레이저(흑백)일 경우 회색으로 인쇄 됩니다."),
        QStringLiteral("-등록 방법-"),
        QStringLiteral("1. 도장이미지를 스캔합니다.(도장을 백지에 찍어서 스캔함)"),
        QStringLiteral("2. 포토샵등 이미지편집 프로그램에서 사이즈를 적당히(114*114 픽셀 권장) 조정합니다."),
        QStringLiteral("3. 도장이미지 주변을 투명처리 합니다."),
        QStringLiteral("-투명처리 하지 않으면 도장주변의 글자가 안 찍힙니다."),
        QStringLiteral("※ 도장이미지 당사 제작 대행 : 15,000원"),
        QString(30, QLatin1Char(' ')) + QStringLiteral("제작 문의: 벨란Soft 고객지원센터"),
    };
    QString text;
    // The double break follows the last line too, so the text ends with blank lines.
    for (const QString& l : lines) text += l + QStringLiteral("\r\n\r\n");
    return text;
}

FrmSealSave::FrmSealSave(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSealSave"));
    setWindowTitle(QStringLiteral("종이계산서용 도장등록"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The label gets plain line feeds, while MainText itself keeps CRLF for its other callers.
    lblMain = new QLabel(MainText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
    lblMain->setObjectName(QStringLiteral("lblMain"));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    imgPic = new QLabel(this);
    imgPic->setObjectName(QStringLiteral("imgPic"));
    imgPic->setFrameShape(QFrame::Box);
    imgPic->setFixedSize(TwipsToPx(480), TwipsToPx(480));
    cmdSeal = new QPushButton(QStringLiteral("도장 이미지 등록"), this);
    cmdSeal->setObjectName(QStringLiteral("cmdSeal"));
    btnRecDel = new QPushButton(QStringLiteral("도장삭제 F4"), this);
    btnRecDel->setObjectName(QStringLiteral("btnRecDel"));
    QPalette red = btnRecDel->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    btnRecDel->setPalette(red);
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {cmdSeal, btnRecDel, btnClose}) b->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("미리보기:"), this));
    bottom->addWidget(imgPic);
    bottom->addWidget(new QLabel(QStringLiteral("(확대:클릭)"), this));
    bottom->addStretch();
    bottom->addWidget(cmdSeal);
    bottom->addWidget(btnRecDel);
    bottom->addWidget(btnClose);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(lblMain);
    outer->addStretch();
    outer->addWidget(line);
    outer->addLayout(bottom);
    // The enlarged picture floats over the explanation.
    picSign = new QLabel(this);
    // picSign belongs to no layout, so it does not enlarge the window, and being created last it
    // lies above its sibling widgets.
    picSign->setObjectName(QStringLiteral("picSign"));
    // The larger of the layout's wish and a fixed minimum wins. At 96 dpi the minimum of 7725 by
    // 4575 twips is 515 by 305 pixels.
    setFixedSize(QSize(std::max(sizeHint().width(), TwipsToPx(7725)), std::max(sizeHint().height(), TwipsToPx(4575))));

    SetFormStyle(this, true);
    m_ownDialogs = std::make_unique<QtCommonDialog>(this);
    // The code works through m_dialogs and owns just the default object. A replacement set from
    // outside must outlive its use here and must not be null, because chooseClicked dereferences
    // it.
    m_dialogs = m_ownDialogs.get();
    m_seal = new SealPicture(this, imgPic, picSign, QString::fromUtf8(kSealKey), objectName(), false);
    m_seal->anchor = [] { return QPoint(TwipsToPx(180), TwipsToPx(135)); };
    m_seal->LoadSealImg();

    // The shortcut goes through click(), so F4 respects a disabled button and takes the same path
    // as the mouse.
    new QShortcut(QKeySequence(Qt::Key_F4), this, [this] { btnRecDel->click(); });
    connect(cmdSeal, &QPushButton::clicked, this, &FrmSealSave::chooseClicked);
    connect(btnRecDel, &QPushButton::clicked, this, &FrmSealSave::deleteClicked);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the header only forward-declares CommonDialog, and unique_ptr needs the
// complete type to delete it.
FrmSealSave::~FrmSealSave() = default;

void FrmSealSave::chooseClicked() { m_seal->ChooseFile(*m_dialogs); }

void FrmSealSave::deleteClicked()
{
    // Any answer but Yes leaves the setting alone. What is removed is the stored path; nothing
    // here deletes the picture file.
    if (AskYesNo(QStringLiteral("지정된 도장 이미지 경로를 정말로 삭제하시겠습니까?")) != msg::vbYes) return;
    SavePrnSetting(QString::fromUtf8(kSealKey), QString());
    m_seal->LoadSealImg();
    ShowFloatMsg(QStringLiteral("도장이미지 경로가 삭제되었습니다."), 500, 1);
}

// QDialog brings accept, reject and the title bar's close button through here, so the connection
// is closed on each of those ways out.
void FrmSealSave::done(int r)
{
    // The next use of the service's database opens its connection again.
    if (g_oETaxDB) g_oETaxDB->ETaxDBClose();
    QDialog::done(r);
}

} // namespace printing
