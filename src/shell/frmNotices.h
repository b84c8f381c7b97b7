#pragma once
// Two notice windows kept for the notices they carry: the backup notice with
// its four answers and the introduction notice with "더이상 보지않기".
#include <QDialog>

class QCheckBox;
class QPushButton;

namespace shell {

class frmMsgBackUp : public QDialog {
    Q_OBJECT
public:
    explicit frmMsgBackUp(QWidget* parent = nullptr);
    // The button pressed (0 to 3); 3 until one is pressed.
    int Result() const { return m_result; }

private:
    QPushButton* cmdResult[4];
    int m_result = 3;
};

class frmIntroMsg : public QDialog {
    Q_OBJECT
public:
    explicit frmIntroMsg(QWidget* parent = nullptr);

private:
    QPushButton* btnClose;
    QCheckBox* Check1;
};

} // namespace shell
