/*
 * Asks for the service password of one business and hands it to ETaxLoginLogic, whose answer
 * decides whether the window closes. The constructor builds the controls and puts a remembered
 * password into the box, Params then supplies the number and the name, and the first show may
 * queue a login without a click. Params therefore has to run before the window is shown. Closing
 * passes the tick and the text of the box on to the logic.
 */
#include "etax/FrmETaxLogin.h"
#include "controls/FormHelpers.h"
#include "controls/ZRText.h"
#include "core/ui/modFrmCtrl.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace etax {

FrmETaxLogin::FrmETaxLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmETaxLogin"));
    setWindowTitle(QStringLiteral("전자계산서 로그인"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lblName = new QLabel(QStringLiteral("(사업자상호)"), this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setTextFormat(Qt::PlainText);
    lblSN = new QLabel(QStringLiteral("000-00-00000"), this);
    lblSN->setObjectName(QStringLiteral("lblSN"));
    lblSN->setTextFormat(Qt::PlainText);
    txtInput = new ZRText(this);
    txtInput->setObjectName(QStringLiteral("txtInput"));
    txtInput->setPasswordChar(QStringLiteral("*"));
    txtInput->setIMEMode(3);   // passwords are typed without the Hangul input method
    txtInput->setAutoTab(false);
    txtInput->setMinimumWidth(160);
    chkSave = new QCheckBox(QStringLiteral("자동 로그인"), this);
    chkSave->setObjectName(QStringLiteral("chkSave"));
    btnOK = new QPushButton(QStringLiteral("로그인(&O)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("닫기(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    auto* note = new QLabel(QStringLiteral("* 전자계산서 가입시 부여한 암호를 입력바랍니다."), this);
    MakeCtlArrayMember(note, QStringLiteral("Label1"), 4);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("사업장:"), this), 0, 0);
    grid->addWidget(lblName, 0, 1);
    grid->addWidget(lblSN, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("암호:"), this), 2, 0);
    grid->addWidget(txtInput, 2, 1);
    grid->addWidget(chkSave, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addWidget(note);
    outer->addLayout(buttons);

    // The box takes Enter itself: it sends the login, as the default button would.
    connect(txtInput, &ZRText::KeyDown, this, [this](int& key, int) {
        // 13 is the Enter key; it is zeroed through the reference so that the box has no key left
        // to act on.
        if (key == 13) {
            key = 0;
            btnOK->click();
        }
    });
    connect(btnOK, &QPushButton::clicked, this, &FrmETaxLogin::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    SetFormStyle(this, true);
    const QString remembered = m_logic.Load();
    txtInput->setText(remembered);
    // The tick follows the loaded text: a remembered password sets it, an empty box leaves it
    // clear, and showEvent starts the automatic login by it.
    chkSave->setChecked(!txtInput->Text().isEmpty());
    setFixedSize(sizeHint());
}

bool FrmETaxLogin::Params(const QString& sCompSN, const QString& sCompName)
{
    m_sCompSN = sCompSN;
    lblSN->setText(sCompSN);
    lblName->setText(sCompName);
    return true;
}

void FrmETaxLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    // A later show of the same window centres it again but does not repeat the automatic login.
    if (m_activated) return;
    m_activated = true;
    // The first time the window is up, a remembered password logs in by itself.
    QTimer::singleShot(0, this, [this] {
        // The call was queued, so the window may have closed or the tick may have been cleared
        // before it runs; both are checked here.
        if (isVisible() && chkSave->isChecked()) btnOK_Click();
    });
}

void FrmETaxLogin::btnOK_Click()
{
    // Verified and TooMany both close the window, with different dialog codes; Wrong keeps it open
    // for another try.
    switch (m_logic.Login(m_sCompSN, txtInput->Text())) {
    case ETaxLoginLogic::Result::Verified: accept(); break;
    case ETaxLoginLogic::Result::TooMany: reject(); break;
    case ETaxLoginLogic::Result::Wrong: txtInput->setFocus(); break;
    }
}

void FrmETaxLogin::done(int r)
{
    // The flag lets Closing run once even if done is called again, and the controls are read
    // before the window goes away.
    if (!m_closed) {
        m_closed = true;
        m_logic.Closing(chkSave->isChecked(), txtInput->Text());
    }
    QDialog::done(r);
}

} // namespace etax
