/*
 * Shows the mail login as a modal dialog and opens the mail window after a successful login. The
 * constructor fills the fields from EmailLoginLogic::Load(), each show refreshes the password and
 * sets the focus, and cmdOK_Click turns the result of Login() into a window action. Login and mail
 * window share the caller's EmailDB, so that object must outlive this dialog, whose destructor
 * closes the connection.
 */
#include "tools/FrmEmailLogin.h"

#include "controls/FormHelpers.h"
#include "core/ui/Twips.h"
#include "core/ui/modFrmCtrl.h"
#include "tools/EmailDB.h"
#include "tools/FrmSendMail.h"
#include "tools/MailSend.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tools {

FrmEmailLogin::FrmEmailLogin(EmailDB& db, QWidget* parent) : QDialog(parent), m_db(db), m_logic(db)
{
    setObjectName(QStringLiteral("FrmEmailLogin"));
    setWindowTitle(QStringLiteral("Email 로그인"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    txtUserID = new QLineEdit(this);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    auto* idLabel = new QLabel(QStringLiteral("아이디(&U):"), this);
    idLabel->setBuddy(txtUserID);
    auto* pwLabel = new QLabel(QStringLiteral("암호(&P):"), this);
    pwLabel->setBuddy(txtPassword);
    chkSave = new QCheckBox(QStringLiteral("저장"), this);
    chkSave->setObjectName(QStringLiteral("chkSave"));
    cmdOK = new QPushButton(QStringLiteral("확인"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("취소"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Without this the button would become the default while it has the focus, and Enter there
    // would cancel; now Enter still triggers cmdOK.
    cmdCancel->setAutoDefault(false);

    auto* contact = new QFrame(this);
    contact->setObjectName(QStringLiteral("picContact"));
    contact->setFrameShape(QFrame::StyledPanel);
    auto* contactLay = new QVBoxLayout(contact);
    const QString lines[2] = {QStringLiteral("EMail 전송 기능 도입 문의"), MailContactLine()};
    for (int i = 0; i < 2; ++i) {
        lblContact[i] = new QLabel(lines[i], contact);
        MakeCtlArrayMember(lblContact[i], QStringLiteral("lblContact"), i);
        lblContact[i]->setTextFormat(Qt::PlainText);
        lblContact[i]->setAlignment(Qt::AlignCenter);
        QFont f = lblContact[i]->font();
        f.setBold(true);
        lblContact[i]->setFont(f);
        QPalette pal = lblContact[i]->palette();
        pal.setColor(QPalette::WindowText, Qt::blue);
        lblContact[i]->setPalette(pal);
        contactLay->addWidget(lblContact[i]);
    }

    auto* grid = new QGridLayout;
    grid->addWidget(idLabel, 0, 0);
    grid->addWidget(txtUserID, 0, 1);
    grid->addWidget(pwLabel, 1, 0);
    grid->addWidget(txtPassword, 1, 1);
    grid->addWidget(chkSave, 2, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(contact);

    connect(cmdOK, &QPushButton::clicked, this, &FrmEmailLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmEmailLogin::reject);
    // clicked, unlike toggled, is not emitted by setChecked(), so filling the box from the stored
    // value does not write the setting back.
    connect(chkSave, &QCheckBox::clicked, this, [this](bool on) {
        if (isVisible()) m_logic.SaveClicked(on);
    });

    SetFormStyle(this, true);
    // Form_Load.
    const EmailLoginLogic::Stored s = m_logic.Load();
    txtUserID->setText(s.userId);
    chkSave->setChecked(s.save);
    txtPassword->setText(s.save ? s.password : QString());
    // The designed size is a minimum: 4485 by 3120 twips are 299 by 208 pixels at 96 dpi, and a
    // larger font or a longer contact line widens the window through sizeHint().
    setFixedSize(std::max(TwipsToPx(4485), sizeHint().width()), std::max(TwipsToPx(3120), sizeHint().height()));
}

// The mail window is a local of cmdOK_Click and is gone by now, so nothing it runs loses its
// connection here.
FrmEmailLogin::~FrmEmailLogin() { m_db.EMAILDBClose(); }

void FrmEmailLogin::ShowModalOver(QWidget* owner)
{
    m_owner = owner;
    // The size was fixed in the constructor, so rect() is already right before the first show.
    if (owner) move(owner->frameGeometry().center() - rect().center());
    exec();
}

// Runs at each show, after the constructor's own fill: with "저장" off the password box is emptied,
// with it on the stored password is read again.
void FrmEmailLogin::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Form_Activate.
    txtPassword->setText(m_logic.ActivatePassword(chkSave->isChecked(), txtPassword->text()));
    // With an identifier the focus starts in the password box.
    if (!txtUserID->text().isEmpty()) txtPassword->setFocus();
    else txtUserID->setFocus();
}

void FrmEmailLogin::cmdOK_Click()
{
    switch (m_logic.Login(txtUserID->text(), txtPassword->text(), chkSave->isChecked())) {
    case EmailLoginLogic::Result::Success: {
        // Hiding a dialog also ends its exec() loop, but ShowModalOver gets control back only
        // after mail.exec() has returned and this slot has finished.
        hide();
        // This dialog is hidden by now, so the mail window is given the owner as parent, or the
        // dialog's own parent when there is no owner.
        FrmSendMail mail(m_db, m_owner ? m_owner.data() : parentWidget());
        mail.exec();
        break;
    }
    case EmailLoginLogic::Result::Wrong:
        txtPassword->setFocus();
        // With the old text selected, the next typing replaces it.
        txtPassword->selectAll();
        break;
    case EmailLoginLogic::Result::TooMany:
        m_unload = true;
        QDialog::reject();
        break;
    // The window stays open with its fields unchanged, so the user can press the button again; the
    // try was not counted.
    case EmailLoginLogic::Result::Unavailable: break;
    }
}

// The cancel button, Esc and the title bar's close button all arrive here, since QDialog routes
// the last two through reject().
void FrmEmailLogin::reject()
{
    m_unload = true;
    QDialog::reject();
}

} // namespace tools
