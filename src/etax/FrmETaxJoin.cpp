/*
 * Shows the sign-up dialog for one business number and leaves the decisions to ETaxJoinLogic. The
 * opener passes number and name through Params before the user can join; the OK button hands them
 * with both passwords to Join, whose result decides whether the dialog stays. The seal button
 * opens the seal window for the same business. However the dialog ends, done closes the service
 * connection.
 */
#include "etax/FrmETaxJoin.h"
#include "controls/FormHelpers.h"
#include "controls/ZRText.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/ui/Twips.h"
#include "core/ui/modFrmCtrl.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

namespace etax {

namespace {
const QString kUnit = QStringLiteral("FrmETaxJoin");
}

// Builds the widgets in code and gives object names to those that are looked up or styled by name.
// The size is fixed last, when the layout is complete and its size hint covers every widget.
FrmETaxJoin::FrmETaxJoin(QWidget* parent) : QDialog(parent)
{
    setObjectName(kUnit);
    setWindowTitle(QStringLiteral("전자계산서 신규 가입"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* outer = new QVBoxLayout(this);
    for (const QString& line : {QStringLiteral("전자계산서 신규가입 화면입니다."),
                                QStringLiteral("앞으로 전자계산서 발행시 사용 할 암호를 입력바랍니다."),
                                QStringLiteral("(사업자번호별로 암호를 부여합니다.)"),
                                QStringLiteral("[도장등록]버튼을 눌러서 도장 이미지를 등록하세요.")})
        outer->addWidget(new QLabel(line, this));

    // Placeholder texts until Params replaces them.
    lblSN = new QLabel(QStringLiteral("000-00-00000"), this);
    lblSN->setObjectName(QStringLiteral("lblSN"));
    // Plain text shows the value literally; a label left to guess the format could read a name
    // holding tags as rich text.
    lblSN->setTextFormat(Qt::PlainText);
    lblName = new QLabel(QStringLiteral("(사업자상호)"), this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setTextFormat(Qt::PlainText);

    // Each caption stands before the value it names.
    auto* grid = new QGridLayout;
    auto* snCaption = new QLabel(QStringLiteral("사업자번호:"), this);
    snCaption->setObjectName(QStringLiteral("lblSNCaption"));
    auto* nameCaption = new QLabel(QStringLiteral("(공급자)"), this);
    nameCaption->setObjectName(QStringLiteral("lblNameCaption"));
    grid->addWidget(snCaption, 0, 0);
    grid->addWidget(lblSN, 0, 1);
    grid->addWidget(nameCaption, 1, 0);
    grid->addWidget(lblName, 1, 1);
    const QString captions[2] = {QStringLiteral("사용할 암호:"), QStringLiteral("암호 재입력:")};
    // Index 0 is the password and 1 its repetition; the handlers below rely on that order. The
    // fields take grid rows 2 and 3, under number and name.
    for (int i = 0; i < 2; ++i) {
        txtInput[i] = new ZRText(this);
        MakeCtlArrayMember(txtInput[i], QStringLiteral("txtInput"), i);
        txtInput[i]->setPasswordChar(QStringLiteral("*"));
        txtInput[i]->setIMEMode(3);   // passwords are typed without the Hangul input method
        txtInput[i]->setAutoTab(false);
        txtInput[i]->setMinimumWidth(160);
        grid->addWidget(new QLabel(captions[i], this), 2 + i, 0);
        grid->addWidget(txtInput[i], 2 + i, 1);
        // Enter or Down to the next field, Up to the previous one.
        connect(txtInput[i], &ZRText::KeyDown, this, [](int& key, int) { EnterToTab(key); });
    }
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);
    outer->addStretch();

    btnSeal = new QPushButton(QStringLiteral("도장등록    "), this);
    btnSeal->setObjectName(QStringLiteral("btnSeal"));
    QPalette red = btnSeal->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    btnSeal->setPalette(red);
    btnOK = new QPushButton(QStringLiteral("가입(&O)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("닫기(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter moves between the fields; only a click (or Alt+O) joins.
    for (QPushButton* b : {btnSeal, btnOK, btnCancel}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSeal);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);

    // The tab order differs from the layout: the seal button stands leftmost but is reached last,
    // so typing leads from the passwords straight to the join button.
    setTabOrder(txtInput[0], txtInput[1]);
    setTabOrder(txtInput[1], btnOK);
    setTabOrder(btnOK, btnCancel);
    setTabOrder(btnCancel, btnSeal);

    connect(btnOK, &QPushButton::clicked, this, &FrmETaxJoin::btnOK_Click);
    connect(btnSeal, &QPushButton::clicked, this, &FrmETaxJoin::btnSeal_Click);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Esc closes from every field, the password boxes included.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { btnCancel->click(); });

    SetFormStyle(this, true);
    // Takes the larger of the content's size and a minimum given in twips. At 96 dpi a pixel is 15
    // twips, so 5160 by 4140 is 344 by 276 pixels; a larger font can only enlarge the window.
    setFixedSize(QSize(std::max(sizeHint().width(), TwipsToPx(5160)), std::max(sizeHint().height(), TwipsToPx(4140))));
    txtInput[0]->setFocus();
}

// Must be called before the user joins, as an empty m_sCompSN is refused for lack of a number. An
// exception is reported here and answered with false, so it does not reach the opener.
bool FrmETaxJoin::Params(const QString& sCompSN, const QString& sCompName)
{
    try {
        lblSN->setText(sCompSN);
        lblName->setText(sCompName);
        // Join and the number check use this copy, not the label's text.
        m_sCompSN = sCompSN;
        return true;
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("Params"), UnitKind::Form, kUnit);
        return false;
    }
}

// Subtracting the dialog's own centre from the owner's gives the top left corner. For an owner
// centred at (960, 540) and a dialog of 344 by 276 that is (960 - 171, 540 - 137) = (789, 403).
// The owner has to be a top-level window, since a child's geometry is relative to its parent.
void FrmETaxJoin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the owner (the main window), else on the screen.
    if (const QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
    else if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void FrmETaxJoin::btnOK_Click()
{
    using R = ETaxJoinLogic::Result;
    const R r = m_logic.Join(m_sCompSN, txtInput[0]->Text(), txtInput[1]->Text());
    // Both password refusals return to the first field, as either one may be mistyped; other
    // results leave the focus alone.
    if (r == R::BlankPassword || r == R::Mismatch) txtInput[0]->setFocus();
    // Accepts for CheckFailed as well as Joined, so an accepted dialog means that the member row
    // was written, not that the password was verified.
    if (!ETaxJoinLogic::staysOpen(r)) accept();
}

void FrmETaxJoin::btnSeal_Click()
{
    // CheckNumber has shown its own message when it refuses.
    if (!ETaxJoinLogic::CheckNumber(m_sCompSN)) return;
    // The seal window for this business only: its list holds this one entry,
    // disabled, which tells it that it was opened from here.
    const QString entry = lblSN->text() + QLatin1Char(' ') + lblName->text();
    // The lambda prepares the seal window and answers false when its list is not found. It holds
    // entry by reference, so it has to run before this method returns.
    ShowETaxWindow(QStringLiteral("FrmETaxSeal"), [&entry](QWidget* w) {
        auto* list = w->findChild<QComboBox*>(QStringLiteral("cboBPlace"));
        if (!list) return false;
        list->clear();
        list->addItem(entry);
        list->setCurrentIndex(0);
        list->setEnabled(false);
        return true;
    });
}

// QDialog leads accept, reject and the title bar's close button through done, so closing the
// connection here covers them all.
void FrmETaxJoin::done(int r)
{
    // However the window closes; the next use of the service opens it again.
    if (g_oETaxDB) g_oETaxDB->ETaxDBClose();
    QDialog::done(r);
}

} // namespace etax
