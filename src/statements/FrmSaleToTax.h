#pragma once
// "명세서->계산서발행": turns the statement shown in the statement window into
// one tax invoice linked to it (both in one unit of work). The statement
// window loads it with itself (Load), shows it modally and reads TaxNo after
// it closed; handing the invoice to the tax-invoice window is the statement
// window's.
#include "statements/ConversionDialog.h"

#include <QPointer>

namespace statements {

class FrmSlip_sale;

class FrmSaleToTax : public ConversionDialog {
    Q_OBJECT
public:
    explicit FrmSaleToTax(QWidget* parent = nullptr);

    // Takes the statement's date and proposes the numbers of its office.
    void Load(FrmSlip_sale* sale);
    // btnPrint, F7: the invoice from the statement's lines and totals; the
    // dialog closes with TaxNo set, or stays after a failure.
    bool MakeTaxInvoice();

    QPushButton* btnPrint = nullptr;
    QPushButton* btnClose = nullptr;

private:
    QPointer<FrmSlip_sale> m_sale;
};

} // namespace statements
