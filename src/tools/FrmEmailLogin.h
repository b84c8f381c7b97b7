#pragma once
// "Email 로그인": checks a mail-service account before the mail window opens.
// Shown modally by the preview's mail button (through the mail hand-off); a
// successful login hides it (it stays loaded, its counter kept) and shows
// the mail window modally; "취소", Esc or the fourth failure unload it, which
// closes the service connection.
#include "tools/EmailLoginLogic.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tools {

class EmailDB;

class FrmEmailLogin : public QDialog {
    Q_OBJECT
public:
    explicit FrmEmailLogin(EmailDB& db, QWidget* parent = nullptr);
    ~FrmEmailLogin() override;

    // Shows the window modally, centred on owner; returns when it is hidden or unloaded.
    void ShowModalOver(QWidget* owner);
    // Set once the window asked to be unloaded ("취소", the fourth failure).
    bool unloadRequested() const { return m_unload; }
    const EmailLoginLogic& logic() const { return m_logic; }

    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtPassword = nullptr;
    QCheckBox* chkSave = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblContact[2] = {nullptr, nullptr};

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void cmdOK_Click();

    EmailDB& m_db;
    EmailLoginLogic m_logic;
    QPointer<QWidget> m_owner;
    bool m_unload = false;
};

} // namespace tools
