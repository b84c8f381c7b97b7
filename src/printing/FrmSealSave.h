#pragma once
// The seal window "종이계산서용 도장등록": the path of the supplier's seal
// picture printed on paper tax invoices ("세금계산서_공급자도장경로"), chosen,
// shown and removed here. Only the path is stored. Closing the window closes
// the e-invoice service's connection.
#include <QDialog>
#include <memory>

class CommonDialog;
class QLabel;
class QPushButton;

namespace printing {

class SealPicture;

class FrmSealSave : public QDialog {
    Q_OBJECT
public:
    explicit FrmSealSave(QWidget* parent = nullptr);
    ~FrmSealSave() override;

    // The dialogs the window opens (tests stand in; not owned).
    void setCommonDialog(CommonDialog* dlg) { m_dialogs = dlg; }
    SealPicture& seal() { return *m_seal; }

    static QString MainText();

    QLabel* lblMain = nullptr;
    QLabel* picSign = nullptr;
    QLabel* imgPic = nullptr;
    QPushButton* cmdSeal = nullptr;
    QPushButton* btnRecDel = nullptr;
    QPushButton* btnClose = nullptr;

public slots:
    void chooseClicked();
    void deleteClicked();

protected:
    void done(int r) override;

private:
    SealPicture* m_seal = nullptr;
    std::unique_ptr<CommonDialog> m_ownDialogs;
    CommonDialog* m_dialogs = nullptr;
};

} // namespace printing
