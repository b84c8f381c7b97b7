#pragma once
// The tax-invoice print options "프린터 설정" (print kind 0): the printed
// items, the issue-date mode, skipping the preview, the stationery for
// invoices issued electronically, the seal diameter, the printer and the
// margins. Every control is written the moment it changes. The tax
// invoice's seal picture is registered in FrmSealSave.
#include "printing/PrnOptionWindow.h"

class QCheckBox;
class QRadioButton;
class ZRText;

namespace printing {

class FrmPrn_Options : public PrnOptionWindow {
    Q_OBJECT
public:
    explicit FrmPrn_Options(QWidget* parent = nullptr);

    ZRText* htSealWidth = nullptr;
    QCheckBox* chkPrnSerial = nullptr;
    QCheckBox* chkPrnBookNo = nullptr;
    QCheckBox* chk_Phone = nullptr;
    QCheckBox* chkCPPrn = nullptr;
    QCheckBox* chkPrnPrice = nullptr;
    QCheckBox* chkSkipPreview = nullptr;
    QCheckBox* chkETaxPaper = nullptr;
    QList<QRadioButton*> optPrnDate;
    QPushButton* btnClose = nullptr;
};

} // namespace printing
