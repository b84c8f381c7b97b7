/*
 * Shows the modal login dialog and turns its outcome into the LoginEnd value its caller acts on.
 * The dialog keeps the widgets, focus and text handling, while m_logic receives what was typed and
 * its result decides whether the dialog stays open. The password box has two states, tracked by
 * m_passHint: a readable hint or masked input.
 */
#include "shell/FrmLogin.h"

#include "controls/FocusVisit.h"
#include "core/AppState.h"
#include "core/ui/MsgBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace shell {

FrmLogin::FrmLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(QStringLiteral("로그인"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    txtUser = new QLineEdit(this);
    txtUser->setObjectName(QStringLiteral("txtUser"));
    QFont bold = txtUser->font();
    bold.setBold(true);
    txtUser->setFont(bold);
    txtPass = new QLineEdit(this);
    txtPass->setObjectName(QStringLiteral("txtPass"));
    for (QLineEdit* e : {txtUser, txtPass}) {
        e->setStyleSheet(QStringLiteral("QLineEdit { background-color: #EEFFEE; }"));
        e->installEventFilter(this);
    }
    chkSavePwd = new QCheckBox(QStringLiteral("저장"), this);
    chkSavePwd->setObjectName(QStringLiteral("chkSavePwd"));
    btnLogin = new QPushButton(QStringLiteral("로그인"), this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnLogin->setDefault(true);
    btnLogin->setAutoDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("사용자 ID"), this), 0, 0);
    grid->addWidget(txtUser, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("암호"), this), 1, 0);
    grid->addWidget(txtPass, 1, 1);
    grid->addWidget(chkSavePwd, 1, 2);
    grid->addWidget(btnLogin, 0, 3, 2, 1);
    btnLogin->setMinimumHeight(48);

    // The boxes are filled before the signals below are connected, so none of those handlers run
    // for it. With a hint, setPassHint has already written the box and passText is not used.
    const LoginLogic::Initial init = m_logic.Load();
    chkSavePwd->setChecked(init.savePwd);
    txtUser->setText(init.userText);
    setPassHint(init.passHint);
    if (!init.passHint) txtPass->setText(init.passText);

    // textEdited is not emitted by setText, so the handler does not call itself. setText moves the
    // cursor to the end, hence the saved position: typing c between AB and D gives ABcD with the
    // cursor at 3, and ABCD keeps it at 3.
    connect(txtUser, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Ids are typed upper-case.
        if (t != t.toUpper()) {
            const int pos = txtUser->cursorPosition();
            txtUser->setText(t.toUpper());
            txtUser->setCursorPosition(pos);
        }
    });
    // Changing the id ends the hint and empties the box once; with m_passHint then false, further
    // changes leave a typed password alone.
    connect(txtUser, &QLineEdit::textChanged, this, [this] {
        if (!m_loading && isVisible() && m_passHint) {
            setPassHint(false);
            txtPass->clear();
        }
    });
    connect(txtPass, &QLineEdit::textChanged, this, [this] {
        if (!m_loading) m_logic.PassChanged();
    });
    // clicked is not emitted by setChecked, so restoring the stored state never counts as the
    // user's choice.
    connect(chkSavePwd, &QCheckBox::clicked, this, [this](bool on) {
        if (isVisible()) m_logic.SavePwdClicked(on, txtPass->text(), m_passHint);
    });
    connect(btnLogin, &QPushButton::clicked, this, &FrmLogin::tryLogin);
    setFixedSize(sizeHint());
    m_loading = false;
}

QString FrmLogin::loginId() const { return txtUser->text(); }

// m_loading is raised so that writing the hint does not reach m_logic as a password change. Its
// former value is put back instead of false, so a call made during loading does not end it.
// Switching the hint off leaves its text in the box for the caller to clear.
void FrmLogin::setPassHint(bool on)
{
    const bool was = m_loading;
    m_loading = true;
    m_passHint = on;
    txtPass->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
    if (on) txtPass->setText(LoginLogic::Hint());
    m_loading = was;
}

void FrmLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A 300 by 100 dialog on a 1920 by 1040 area at the origin goes to 959 - 149 = 810 and 519 -
    // 49 = 470.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

bool FrmLogin::eventFilter(QObject* watched, QEvent* event)
{
    // A window switch, and the return from it, is no visit (FocusVisit.h):
    // the boxes keep what was typed, nothing selected over it.
    const auto reason = [event] { return static_cast<QFocusEvent*>(event)->reason(); };
    if (watched == txtUser) {
        if (event->type() == QEvent::FocusIn) {
            // reason() casts the event to QFocusEvent, so it may be called only after the type
            // test for FocusIn or FocusOut.
            if (!focusvisit::EnteringReturns(txtUser, reason())) {
                m_logic.UserFocusIn(txtUser->text());
                txtUser->selectAll();
            }
        } else if (event->type() == QEvent::FocusOut) {
            if (!focusvisit::LeavingSwitches(txtUser, reason())) m_logic.UserFocusOut(txtUser->text());
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Down) { focusNextChild(); return true; }
            if (key == Qt::Key_Up) { focusPreviousChild(); return true; }
        }
    } else if (watched == txtPass && event->type() == QEvent::FocusIn) {
        if (!focusvisit::EnteringReturns(txtPass, reason())) {
            m_logic.PassFocusIn();
            txtPass->selectAll();
        }
    } else if (watched == txtPass && event->type() == QEvent::FocusOut) {
        focusvisit::LeavingSwitches(txtPass, reason());
    }
    return QDialog::eventFilter(watched, event);
}

void FrmLogin::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // QDialog would reject on Escape at once; asking here and returning keeps the dialog open
        // unless the answer is yes.
        if (AskYesNo(QStringLiteral("프로그램을 종료하시겠습니까?"), QString(), true) == msg::vbYes) {
            reject();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmLogin::closeEvent(QCloseEvent* event)
{
    if (!m_logic.loginSucceeded()) setResult(QDialog::Rejected);
    QDialog::closeEvent(event);
}

void FrmLogin::tryLogin()
{
    // An id typed and sent with Enter counts as typed, as if the box had been left.
    if (txtUser->hasFocus()) m_logic.UserFocusOut(txtUser->text());
    const QString user = txtUser->text();
    const LoginLogic::Result r = m_logic.TryLogin(user, txtPass->text(), m_passHint, chkSavePwd->isChecked());
    // TooMany sets m_refused before reject(), because the dialog's result alone cannot tell a
    // refusal from the user closing the window.
    switch (r) {
    case LoginLogic::Result::EmptyId: txtUser->setFocus(); break;
    case LoginLogic::Result::Failed:
    case LoginLogic::Result::NotChecked: txtPass->setFocus(); txtPass->selectAll(); break;
    case LoginLogic::Result::TooMany: m_refused = true; reject(); break;
    case LoginLogic::Result::Success: accept(); break;
    }
}

modMain::LoginEnd RunLogin()
{
    using modMain::LoginEnd;
    FrmLogin login;
    if (login.exec() != QDialog::Accepted || !login.logic().loginSucceeded())
        return login.refused() ? LoginEnd::Refused : LoginEnd::Left;
    // The id is set globally before GetLoginUserInfo, which is passed none. If that call fails,
    // the end is Refused even though the password was accepted.
    g_sLoginID = login.loginId();
    return GetLoginUserInfo() ? LoginEnd::LoggedIn : LoginEnd::Refused;
}

} // namespace shell
