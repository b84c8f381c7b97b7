#pragma once
// "계산서 합계표": the invoices of one office and period summed per customer,
// sales and purchases side by side on one row, with the total row; Excel; and
// the statutory aggregate tables printed from the rows (modSumBill), whose
// working file lives as long as the window. A child window of the main
// window; it writes nothing to the database.
#include "grid/ListWindow.h"

class QComboBox;
class QFrame;
class QPushButton;
class ZRTerm;
namespace spread { class Spread; class SpreadView; }

namespace taxinvoice {

class FrmTax_tot : public ListWindow {
    Q_OBJECT
public:
    explicit FrmTax_tot(QWidget* parent = nullptr);
    ~FrmTax_tot() override;

    // Rebuilds the grid from the database (btnQuery, F5, a filter's change
    // while the window is shown).
    void LoadSummary();
    // The total row again (after a sort).
    void ShowTotal();
    // Hands the submitting office to the print, once per office.
    void SetSubmitter(int nOfficeCode);
    // The print hand-off (btnPrint, F7).
    void PrintSummary();
    // The grid as a workbook (btnExcel, F8); answers the file written.
    QString ExportSummary();
    // The margin window of the "A4일반" kind (btnMargin).
    void OpenMargins();

    spread::Spread& list();

    QFrame* pnlTop0 = nullptr;
    QFrame* pnlTop1 = nullptr;
    QComboBox* cboRoot = nullptr;
    QComboBox* cboTaxType = nullptr;
    QComboBox* cboBMode = nullptr;
    QComboBox* cboBPlace = nullptr;
    ZRTerm* hmDate = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnMargin = nullptr;
    QPushButton* btnClose = nullptr;
    QFrame* pnlList = nullptr;
    spread::SpreadView* spList = nullptr;

protected:
    void released() override;

private:
    void buildLayout();
    void query();

    int m_nSubmitter = -1;   // the office last written as the submitter; -1 none
};

} // namespace taxinvoice
