#pragma once
// "전자계산서용 도장등록": sends an office's seal picture (GIF) to the service
// operator's file server. Opened from the seal menu its office list holds
// every office and the upload proves membership first; the sign-up window
// fills the list with its own business alone and disables it, and the window
// then closes after a successful upload. Closing it closes the service
// connection.
#include <QDialog>
#include <memory>

class CommonDialog;
class QComboBox;
class QLabel;
class QPushButton;

namespace etax {

class FrmETaxSeal : public QDialog {
    Q_OBJECT
public:
    explicit FrmETaxSeal(QWidget* parent = nullptr);
    ~FrmETaxSeal() override;

    // The dialogs the window opens (tests stand in; not owned).
    void setCommonDialog(CommonDialog* dlg) { m_dialogs = dlg; }

    // Openers fill and disable the list by name ("cboBPlace") between making
    // the window and showing it.
    QLabel* lblMain = nullptr;
    QComboBox* cboBPlace = nullptr;
    QPushButton* cmdSeal = nullptr;
    QPushButton* btnClose = nullptr;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillBPlaceLocal();
    void cmdSeal_Click();

    std::unique_ptr<CommonDialog> m_ownDialogs;
    CommonDialog* m_dialogs = nullptr;
};

} // namespace etax
