#pragma once
// The statement print options "거래명세표 발행" (print kind 1): the stationery,
// the printed items, the account number, the currency sign, the seal picture
// and its diameter, the printer and the margins. Every control is written the
// moment it changes (a text box when it loses the focus after a change). The
// batch statement window disables chkPrnSerial after loading the window.
#include "printing/PrnOptionWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class ZRText;

namespace printing {

class FrmPrn_saleopt : public PrnOptionWindow {
    Q_OBJECT
public:
    explicit FrmPrn_saleopt(QWidget* parent = nullptr);

    QCheckBox* chkSkipPreview = nullptr;
    QPushButton* btnClose = nullptr;
    ZRText* htSealWidth = nullptr;
    QComboBox* cmbPaperStyle = nullptr;
    QCheckBox* chkPrnDate = nullptr;
    QCheckBox* chk_Phone = nullptr;
    QCheckBox* chkPrnSEQ = nullptr;
    QCheckBox* ChkNonKum = nullptr;
    QCheckBox* chkTotFirstPg = nullptr;
    QCheckBox* chkPrnSerial = nullptr;
    QCheckBox* chkPrnCP = nullptr;
    QCheckBox* chkPrnPrice = nullptr;
    QCheckBox* chkPrnQntTot = nullptr;
    QCheckBox* chkTwoCopy = nullptr;
    ZRText* htBBookNo = nullptr;
    QLineEdit* txtMoneySign = nullptr;
    QPushButton* cmdMoneySign[3] = {nullptr, nullptr, nullptr};

private:
    void chkPrnDateClick();
};

} // namespace printing
