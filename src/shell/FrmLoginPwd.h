#pragma once
// The administrator's password change ("로그인 암호 변경"), modeless, opened
// from the main window's menu through the rights check.
#include "shell/LoginLogic.h"

#include <QDialog>

class ZRText;
class QPushButton;

namespace shell {

class FrmLoginPwd : public QDialog {
    Q_OBJECT
public:
    explicit FrmLoginPwd(QWidget* parent = nullptr);

private:
    void save();

    LoginPwdLogic m_logic;
    ZRText* htField[3] = {};
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
};

} // namespace shell
