#pragma once
// "EMail 전송": mails the previewed page (the JPEG picture the preview saved,
// g_sFilePath) to one receiver through the mail service's relay. One mail per
// opening: a send charges one mail of the account, hands the message to the
// relay while the window stays responsive (warning blinking, progress
// running), writes the usage log once the relay accepted it and closes; a
// relay that refuses gets the unit back and shows its answer. Closing the
// window closes the service connection and removes the page pictures.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QFrame;

// The next mail's texts (the preview's SyncSendMailView) live in printing/PreviewSeam.h.

namespace tools {

class EmailDB;

class FrmSendMail : public QDialog {
    Q_OBJECT
public:
    explicit FrmSendMail(EmailDB& db, QWidget* parent = nullptr);
    ~FrmSendMail() override;

    // "전 송 &S": true when the relay accepted the mail (the window then closes).
    bool BtnSend_Click();
    bool sending() const { return m_sending; }

    QLineEdit* TxtSendName = nullptr;
    QLineEdit* TxtSendMail = nullptr;
    QLineEdit* TxtReceName = nullptr;
    QLineEdit* TxtRecMail = nullptr;
    QLineEdit* TxtSubject = nullptr;
    QPlainTextEdit* TxtDetail = nullptr;
    QLabel* LabName = nullptr;
    QLabel* LabRestCnt = nullptr;
    QLabel* LabPortal = nullptr;
    QLabel* LabAten = nullptr;
    QFrame* picButtons = nullptr;
    QFrame* picAten = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* BtnSend = nullptr;
    QPushButton* btnClose = nullptr;
    QTimer* Timer4 = nullptr;
    QTimer* Timer5 = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void setSending(bool on);
    void focusField(int field);

    EmailDB& m_db;
    bool m_sending = false;
};

} // namespace tools
