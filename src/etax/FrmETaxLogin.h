#pragma once
// "전자계산서 로그인": proves the service password of one member business once
// per run. The opener calls Params (by name, through the window registry),
// shows the window modally over the main window and then asks IsPassMember;
// the window's only result is the number in ETaxDB's verified list. It leaves
// the service connection open.
#include "etax/ETaxLoginLogic.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class ZRText;

namespace etax {

class FrmETaxLogin : public QDialog {
    Q_OBJECT
public:
    explicit FrmETaxLogin(QWidget* parent = nullptr);

    // Keeps the number to check and shows it with the office name; always true.
    Q_INVOKABLE bool Params(const QString& sCompSN, const QString& sCompName);

    const ETaxLoginLogic& logic() const { return m_logic; }

    // Every way of closing ends here: the remembered password is settled.
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnOK_Click();

    ETaxLoginLogic m_logic;
    QString m_sCompSN;
    bool m_activated = false;
    bool m_closed = false;

    QLabel* lblName = nullptr;
    QLabel* lblSN = nullptr;
    ZRText* txtInput = nullptr;
    QCheckBox* chkSave = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace etax
