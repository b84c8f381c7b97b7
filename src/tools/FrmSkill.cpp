/*
 * Shows a form for a suggestion and posts it to a board. The constructor already tries to log in,
 * and saving repeats the login only if that did not succeed. A successful post sets m_posted and
 * closes the window, while a failed one shows the reason and leaves the typed text in place. The
 * widget is made to live inside an MDI frame, so placing and closing act on that frame when there
 * is one.
 */
#include "tools/FrmSkill.h"

#include "controls/FormHelpers.h"
#include "core/AppState.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/modFrmCtrl.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace tools {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

// Builds the form, then tries the board login as its last step. Of pnlLabel only the elements 0, 1
// and 8 are filled here, so code that walks the array must expect gaps.
FrmSkill::FrmSkill(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmSkill"));
    setWindowTitle(QStringLiteral("개선건의"));

    pnlTop[0] = new QLabel(QStringLiteral("프 로 그 램  개 선 건 의"), this);
    MakeCtlArrayMember(pnlTop[0], QStringLiteral("pnlTop"), 0);
    SetTitleLabel(pnlTop[0]);
    pnlLabel[8] = MakeLabelPanel(this, QStringLiteral("프로그램명"));
    MakeCtlArrayMember(pnlLabel[8], QStringLiteral("pnlLabel"), 8);
    pnlLabel[0] = MakeLabelPanel(this, QStringLiteral("제         목"));
    MakeCtlArrayMember(pnlLabel[0], QStringLiteral("pnlLabel"), 0);
    pnlLabel[1] = MakeLabelPanel(this, QStringLiteral("건 의 내 용"));
    MakeCtlArrayMember(pnlLabel[1], QStringLiteral("pnlLabel"), 1);

    TxtProName = new QLineEdit(this);
    TxtProName->setObjectName(QStringLiteral("TxtProName"));
    TxtProName->setReadOnly(true);
    TxtSubject = new QLineEdit(this);
    TxtSubject->setObjectName(QStringLiteral("TxtSubject"));
    TxtDetail = new QPlainTextEdit(this);
    TxtDetail->setObjectName(QStringLiteral("TxtDetail"));
    TxtDetail->setFont(QFont(QStringLiteral("굴림"), 10));
    // Long lines stay unbroken on screen and are reached with the horizontal scroll bar.
    TxtDetail->setLineWrapMode(QPlainTextEdit::NoWrap);
    TxtDetail->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtDetail->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtDetail->setTabChangesFocus(true);
    TxtDetail->setMinimumSize(TwipsToPx(6600), TwipsToPx(4200));

    btnSave = MakeButton(this, "btnSave", QStringLiteral("저장 F2  "));
    btnClose = MakeButton(this, "btnClose", QStringLiteral("닫기 &C   "));

    auto* fields = new QGridLayout;
    fields->addWidget(pnlLabel[8], 0, 0);
    fields->addWidget(TxtProName, 0, 1);
    fields->addWidget(pnlLabel[0], 1, 0);
    fields->addWidget(TxtSubject, 1, 1);
    fields->addWidget(pnlLabel[1], 2, 0, Qt::AlignTop);
    fields->addWidget(TxtDetail, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(pnlTop[0]);
    outer->addLayout(fields, 1);
    outer->addLayout(buttons);

    connect(btnSave, &QPushButton::clicked, this, &FrmSkill::btnSave_Click);
    connect(btnClose, &QPushButton::clicked, this, &FrmSkill::closeWindow);
    // Key preview: F2 saves wherever the focus is.
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(f2, &QShortcut::activated, this, &FrmSkill::btnSave_Click);

    SetFormStyle(this, true);
    // The size hint is taken after the layouts and the form style are in place, since both can
    // influence it. From here on the form cannot be resized.
    setFixedSize(sizeHint());
    TxtProName->setText(g_sAppName);
    TxtSubject->clear();
    TxtDetail->clear();
    BoardLogin();
}

void FrmSkill::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only the first show moves the frame, so showing the form again keeps the place the user
    // chose.
    if (m_placed) return;
    m_placed = true;
    // 100 twips from the left and the top of the main window's work area.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->move(TwipsToPx(100), TwipsToPx(100));
    TxtSubject->setFocus();
}

void FrmSkill::BoardLogin()
{
    // A failed login is not shown here: the save logs in again and reports
    // what stops it.
    m_board.login();
}

void FrmSkill::btnSave_Click()
{
    // A true result means the field failed the check, and the save stops. The subject is tested
    // before the text, so only the first gap is reported.
    if (CheckRequired(TxtSubject, QStringLiteral("제목"))) return;
    if (CheckRequired(TxtDetail, QStringLiteral("내용"))) return;
    QString why;
    bool sent = false;
    {
        WaitCursor wait;
        // Lines end in CR LF, as the board has always received them.
        QString detail = TxtDetail->toPlainText();
        // toPlainText separates lines with a bare LF, so the replacement cannot double an existing
        // CR: "a", LF, "b" becomes "a", CR LF, "b".
        detail.replace(QLatin1Char('\n'), kCrLf);
        // Evaluation stops at the first failure: login runs only when not yet logged in, and post
        // only after a login stands. So why holds the reason of the step that failed.
        sent = (m_board.loggedIn() || m_board.login(&why))
               && m_board.post(TxtProName->text(), TxtSubject->text(), detail, &why);
    }
    if (!sent) {
        ShowInfoMsg(QStringLiteral("개선건의를 전송하지 못했습니다.") + kCrLf + why);
        return;
    }
    // Set before the window closes, so that whoever reacts to the closing can already see that the
    // post went through.
    m_posted = true;
    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500, 1);
    closeWindow();
}

// Closing the frame also closes the form inside it. Without an MDI frame the form is a window of
// its own and closes itself.
void FrmSkill::closeWindow()
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->close();
    else close();
}

} // namespace tools
