#pragma once
// "작업전표 삭제": the administrator deletes every work document of every office
// (WorkDocuments), after the administrator's password. Shown modally by the
// main window after every other window was closed. Three wrong passwords
// close the window; the count starts at 0 each time it opens.
#include "tools/AdminPassword.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class ZRText;

namespace tools {

class FrmTool_ClearAll : public QDialog {
    Q_OBJECT
public:
    explicit FrmTool_ClearAll(QWidget* parent = nullptr);

    void btnDelete_Click();
    int wrongPasswords() const { return m_password.wrongCount(); }

    QLabel* Label1 = nullptr;
    QPlainTextEdit* txtLog = nullptr;
    ZRText* htPwd = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnClose = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    AdminPasswordGate m_password{QStringLiteral("관리자암호가 일치하지 않습니다.")};
    bool m_placed = false;
};

} // namespace tools
