/*
 * Builds a fixed-size dialog that explains the deletion of all work documents and runs it behind a
 * chain of checks. The constructor creates the widgets and fills in the explanation; the first
 * show event centres the dialog and puts the cursor in the password box. btnDelete_Click then goes
 * through login, password and a yes/no question in that order, and each of them can end the run
 * before DeleteWorkDocuments is called. The UnitResult that comes back selects one of three
 * endings: outcome unknown, nothing committed, or done.
 */
#include "tools/FrmTool_ClearAll.h"

#include "controls/FormHelpers.h"
#include "controls/ZRText.h"
#include "core/AppState.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "tools/WorkDocuments.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tools {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The lines are joined with CR LF. An empty QString in the list becomes a blank line, and the four
// spaces of the indent act as the left margin.
QString explanation()
{
    const QString indent(4, QLatin1Char(' '));
    const QStringList lines = {indent,
                               indent + QStringLiteral("*작업전표 삭제란?"),
                               QString(),
                               indent + QStringLiteral("입력된 거래명세표, 세금계산서등을 모두 삭제하는 기능으로서"),
                               indent + QStringLiteral("테스트로 입력한 모든 자료를 삭제하는 등의 용도로 사용됩니다."),
                               QString(),
                               indent + QStringLiteral("※상품, 거래처등의 기초자료는 그대로 보존됩니다."),
                               QString(),
                               indent + QStringLiteral("삭제목록은 아래와 같습니다."),
                               indent + QStringLiteral(" - 견적서"),
                               indent + QStringLiteral(" - 거래명세표"),
                               indent + QStringLiteral(" - 세금계산서"),
                               indent + QStringLiteral(" - 경비입출  전표")};
    return lines.join(kCrLf);
}
} // namespace

FrmTool_ClearAll::FrmTool_ClearAll(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTool_ClearAll"));
    setWindowTitle(QStringLiteral("작업전표 삭제"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("- 삭제된 자료는 절대 복구할 수 없습니다."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;"));
    txtLog = new QPlainTextEdit(this);
    txtLog->setObjectName(QStringLiteral("txtLog"));
    txtLog->setReadOnly(true);
    txtLog->setFont(QFont(QStringLiteral("굴림"), 10));
    txtLog->setMinimumHeight(TwipsToPx(3600));
    auto* pwdLabel = new QLabel(QStringLiteral("관리자 암호:"), this);
    pwdLabel->setObjectName(QStringLiteral("Label2"));
    htPwd = new ZRText(this);
    htPwd->setObjectName(QStringLiteral("htPwd"));
    // Typed as it is: the stored password keeps its letter case.
    htPwd->setPasswordChar(QStringLiteral("*"));
    htPwd->setIMEMode(3);
    btnDelete = MakeButton(this, "btnDelete", QStringLiteral("삭제시작    "));
    QFont bold = btnDelete->font();
    bold.setBold(true);
    btnDelete->setFont(bold);
    btnClose = MakeButton(this, "btnClose", QStringLiteral("닫기 &C   "));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // Four steps, because btnDelete_Click passes the count from DeleteWorkDocuments straight to
    // setValue; QProgressBar ignores a value outside its range.
    ProgressBar1->setRange(0, 4);
    ProgressBar1->setValue(0);

    auto* pwdRow = new QHBoxLayout;
    pwdRow->addWidget(pwdLabel);
    pwdRow->addWidget(htPwd, 1);
    pwdRow->addWidget(btnDelete);
    pwdRow->addWidget(btnClose);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Label1);
    outer->addWidget(txtLog, 1);
    outer->addLayout(pwdRow);
    outer->addWidget(ProgressBar1);

    connect(btnDelete, &QPushButton::clicked, this, &FrmTool_ClearAll::btnDelete_Click);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    // The wider of the design width and the layout's own wish is taken, so long captions are not
    // cut; the next line then freezes that size.
    resize(std::max(TwipsToPx(6600), sizeHint().width()), sizeHint().height());
    setFixedSize(size());
    SetFormStyle(this, true);
    txtLog->setPlainText(explanation());
}

void FrmTool_ClearAll::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Later shows keep the position the user gave the dialog and leave the focus alone.
    if (m_placed) return;
    m_placed = true;
    // Centred on its owner.
    if (QWidget* owner = parentWidget()) {
        const QRect o = owner->frameGeometry();
        // Half of the width left over goes to each side: an owner at x 100, 1000 wide, and a
        // dialog 440 wide give 100 + 560 / 2 = 380.
        move(o.x() + (o.width() - width()) / 2, o.y() + (o.height() - height()) / 2);
    }
    htPwd->setFocus();
}

void FrmTool_ClearAll::btnDelete_Click()
{
    // 1. Only the administrator's login.
    if (g_sUserCode != QLatin1String("00")) {
        ShowInfoMsg(QStringLiteral("이 기능은 관리자(ADMIN)로 로그인한 경우만 처리가능합니다.") + kCrLf
                    + QStringLiteral("관리자로 로그인후 다시 시도 하세요."));
        return;
    }
    // 2. The administrator's password.
    if (!m_password.pass(this, htPwd)) return;
    // 3.
    if (AskYesNo(QStringLiteral("정말로 삭제할까요?")) != msg::vbYes) return;
    // 4, 5: one unit of work.
    QString failure;
    // Declared outside the block because it is read after the wait cursor's scope has ended.
    UnitResult result;
    {
        // The inner scope ends before any message box opens, so the user does not answer under a
        // wait cursor.
        WaitCursor wait;
        ProgressBar1->setValue(0);
        result = DeleteWorkDocuments(
            [this](int done) {
                ProgressBar1->setValue(done);
                // Painted at once: the delete runs inside this click handler, so an ordinary
                // update would wait until it has returned.
                ProgressBar1->repaint();
            },
            &failure);
    }
    // Tested before committed(), since the branch below tells the user that the data is unchanged,
    // which nobody knows in this case.
    if (result.unknown()) {
        // Never "unchanged" unchecked: the server could not be asked.
        ShowWarnMsg(UnitUnknownText(QStringLiteral("작업전표 삭제")));
        return;
    }
    if (!result.committed()) {
        // Nothing was committed, so steps already shown on the bar are taken back.
        ProgressBar1->setValue(0);
        ShowInfoMsg((failure.isEmpty() ? QString() : failure + kCrLf + kCrLf)
                    + QStringLiteral("작업전표를 삭제하지 못했습니다. 자료는 삭제 전 그대로입니다."));
        return;
    }
    // 6.
    ShowInfoMsg(QStringLiteral("삭제가 완료되었습니다."));
}

} // namespace tools
