#pragma once
// "전자계산서 암호변경": changes a member's service password. The opener sets
// m_sCompSN (by name too: it is a property) after loading the window and
// before showing it modally over the main window. Closing the window closes
// the service connection.
#include "etax/ETaxLoginLogic.h"

#include <QDialog>

class QPushButton;
class ZRText;

namespace etax {

class FrmETaxPwdCng : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString m_sCompSN MEMBER m_sCompSN)
public:
    explicit FrmETaxPwdCng(QWidget* parent = nullptr);

    QString m_sCompSN;

    const ETaxPwdCngLogic& logic() const { return m_logic; }
    void done(int r) override;

private:
    void btnOK_Click();

    ETaxPwdCngLogic m_logic;
    bool m_closed = false;
    ZRText* txtInput[3] = {};
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace etax
