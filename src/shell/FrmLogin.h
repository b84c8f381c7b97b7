#pragma once
// The login window: the only window between start-up and the main window.
// Closing it after a successful login answers Accepted; any other close
// (the third failure, Escape answered Yes, the close box) answers Rejected.
#include "shell/LoginLogic.h"
#include "shell/modMain.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace shell {

class FrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit FrmLogin(QWidget* parent = nullptr);

    // The id the login succeeded with (the id box's text).
    QString loginId() const;
    bool passShowsHint() const { return m_passHint; }
    const LoginLogic& logic() const { return m_logic; }
    // The third failed attempt closed the window (not the user's own close).
    bool refused() const { return m_refused; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void tryLogin();
    void setPassHint(bool on);

    LoginLogic m_logic;
    QLineEdit* txtUser = nullptr;
    QLineEdit* txtPass = nullptr;
    QCheckBox* chkSavePwd = nullptr;
    QPushButton* btnLogin = nullptr;
    bool m_passHint = false;
    bool m_loading = true;
    bool m_refused = false;
};

// Shows the login window until it closes; after a successful login sets
// g_sLoginID and fills the login state. Answers how the window ended.
modMain::LoginEnd RunLogin();

} // namespace shell
