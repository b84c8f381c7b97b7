#pragma once
// The relay login window ("전자계산서 로그인"): the TrusBill user ID and
// password, the remembered ID and (on request) password, and the relay's web
// pages. ShowTrusBillLogin opens it modally after setting CertFlag; it logs in
// through TrusBillLogin and closes itself on success. Closing it any other way
// leaves no login.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmTrusBill_Login : public QDialog {
    Q_OBJECT
    // 1: the login precedes a publication, and the certificate hint shows.
    Q_PROPERTY(int CertFlag READ certFlag WRITE setCertFlag)
public:
    explicit FrmTrusBill_Login(QWidget* parent = nullptr);

    int certFlag() const { return m_certFlag; }
    void setCertFlag(int flag);

    // The relay's web site (a setting) followed by a path; "" when no site is set.
    static QString SiteAddress(const QString& path);
    // The sign-up page with the business number of the settings.
    static QString JoinAddress();
    // The page of a command of the information pop-up (1 to 3); "" for another.
    static QString InfoAddress(int command);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void tryLogin();
    void OpenURL(const QString& address);
    void showInfoMenu();

    int m_certFlag = 0;
    QLineEdit* txtID = nullptr;
    QLineEdit* txtPwd = nullptr;
    QCheckBox* chkSavePwd = nullptr;
    QPushButton* btnLogin = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnJoin = nullptr;
    QPushButton* btnCharge = nullptr;
    QPushButton* btnInfo = nullptr;
    QLabel* lblInfo1 = nullptr;
};
