#pragma once
// "구버전 데이터 가져오기": the administrator imports the products, customers
// and statements of the previous generation in place of the current ones
// (OldDataImport does the work). Shown modally by the main window after every
// other window was closed.
//
// The start checks come in order (password, ticks, statements without
// customers, the old folder, "dbBill.mdb"); then everything ticked is read and
// judged, the user is asked with the counts that will be deleted, and the
// kinds are written in one unit of work that stands or falls as a whole.
// Three wrong passwords close the window.
#include "tools/AdminPassword.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class ZRText;

namespace tools {

class FrmImpOldVer : public QDialog {
    Q_OBJECT
public:
    explicit FrmImpOldVer(QWidget* parent = nullptr);

    void btnOK_Click();
    // Appends one line to the log.
    void AddLog(const QString& line);
    // Rows per INSERT of the import (tests make the unit of work many statements long).
    void setBatchRows(int rows) { m_batchRows = rows; }

    QListWidget* List1 = nullptr;
    QCheckBox* chkAll = nullptr;
    ZRText* txtPwd = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnClose = nullptr;
    QProgressBar* ProgressBar1[1] = {nullptr};
    QPlainTextEdit* Text1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    int tickedKinds() const;
    AdminPasswordGate m_password{QStringLiteral("로그인 암호가 일치하지 않습니다.")};
    int m_batchRows = 500;
    bool m_placed = false;
};

} // namespace tools
