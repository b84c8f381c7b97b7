#pragma once
// "계산서 발행 (명세표 집계)": every statement of one customer in a period that
// has no invoice yet, of any office, summed into one tax invoice and linked
// to it. The tax-invoice window opens it by name, may fill its customer box
// first, and reads TaxNo and PrintIndex after it closed.
#include "statements/ConversionDialog.h"

class QComboBox;
class ZRTerm;
class ucFindBox;

namespace statements {

class FrmSaleSumToTax : public ConversionDialog {
    Q_OBJECT
    Q_PROPERTY(int PrintIndex READ PrintIndex)
public:
    explicit FrmSaleSumToTax(QWidget* parent = nullptr);

    // The issue button that closed it: 0 paper, 1 the mail e-issue.
    int PrintIndex() const { return m_nPrintIndex; }
    // btnPrint(index), F9 / F8: the invoice of the period's statements; the
    // dialog closes with TaxNo set, or stays after a refusal or failure.
    bool MakeTaxInvoice(int index);

    QComboBox* cboBPlace = nullptr;
    ucFindBox* fbCust = nullptr;
    ZRTerm* hmDate = nullptr;
    QPushButton* btnPrint[2] = {};
    QPushButton* btnClose = nullptr;

private:
    int m_nPrintIndex = 0;
};

} // namespace statements
