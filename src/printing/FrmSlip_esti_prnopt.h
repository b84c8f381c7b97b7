#pragma once
// The estimate print options "견적서 인쇄옵션" (print kind 3, "A4일반"): the
// seal (its picture and "도장인쇄" are written at once), the estimate number,
// the date mode, the norm, supplier and total lines, the font size
// and the title, written together on "확인" ("취소" writes nothing), the
// printer and the margins.
#include "printing/PrnOptionWindow.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class ZRText;

namespace printing {

class FrmSlip_esti_prnopt : public PrnOptionWindow {
    Q_OBJECT
public:
    explicit FrmSlip_esti_prnopt(QWidget* parent = nullptr);

    QCheckBox* chkSeal = nullptr;
    QCheckBox* chkPrnNo = nullptr;
    QList<QRadioButton*> optPrnDate;
    QCheckBox* chkPrnNorm = nullptr;
    QCheckBox* chkPrnComp = nullptr;
    QCheckBox* chkPrnSum = nullptr;
    QComboBox* cmbFontSize = nullptr;
    QList<QRadioButton*> opTitle;
    ZRText* htTitle = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void okClicked();

private:
    void titleChosen();
};

} // namespace printing
