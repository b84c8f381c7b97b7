#pragma once
// "전자계산서 신규 가입": signs a business up for the service operator's
// e-invoice service. The opener calls Params (by name, through the window
// registry), shows the window modally over the main window and then asks
// IsPassMember: a successful join leaves the number verified for the run.
// The seal button opens the seal upload for this business before it joins.
// However the window closes, the service connection is closed.
#include "etax/ETaxJoinLogic.h"

#include <QDialog>

class QLabel;
class QPushButton;
class ZRText;

namespace etax {

class FrmETaxJoin : public QDialog {
    Q_OBJECT
public:
    explicit FrmETaxJoin(QWidget* parent = nullptr);

    // Shows the number and the name and keeps the number to join; false (after
    // the error box) when the captions could not be set.
    Q_INVOKABLE bool Params(const QString& sCompSN, const QString& sCompName);

    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnOK_Click();
    void btnSeal_Click();

    ETaxJoinLogic m_logic;
    QString m_sCompSN;

    QLabel* lblName = nullptr;
    QLabel* lblSN = nullptr;
    ZRText* txtInput[2] = {};
    QPushButton* btnSeal = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace etax
