#pragma once
// The sales report by period ("일자별 매출현황"): the statement lines of a
// period in one of four groupings, narrowed to an office, a customer, a
// product name and the returns, with a sub-total per date (per customer run in
// the detail) and the total; printed or exported to Excel. A child window of
// the main window, opened by name by the statement window's "매출현황"; it
// writes nothing but its remembered grouping.
#include "cashbook/CashbookForms.h"
#include "cashbook/SaleReport.h"

class QComboBox;
class QFrame;
class QPushButton;
class QRadioButton;
class ZRTerm;
class ucFindBox;
namespace spread { class Spread; class SpreadView; }

namespace cashbook {

class FrmRPT_sale_date : public CashListWindow {
    Q_OBJECT
public:
    explicit FrmRPT_sale_date(QWidget* parent = nullptr);
    ~FrmRPT_sale_date() override;

    // Queries the conditions and fills the grid; the floating notice when
    // nothing is found while the window shows.
    void Refresh_Sheet();
    // btnQuery: the query, then the focus to the grid when it has rows.
    void Query();
    // btnPrint, F7: the grid with its preview.
    void PrintReport();
    // btnExcel, F8: answers the file written.
    QString ExportReport();

    // The conditions the controls hold.
    SaleReportConditions Conditions() const;
    int Grouping() const;
    int Returns() const;

    spread::Spread& list();

    QFrame* pnlTop = nullptr;
    QFrame* pnlTop1 = nullptr;
    QRadioButton* optSUMType[4] = {};
    ZRTerm* hmDate = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnClose = nullptr;
    QFrame* pnlBottom = nullptr;
    QComboBox* cboBPlace = nullptr;
    ucFindBox* fbCust = nullptr;
    ucFindBox* fbProd = nullptr;
    QFrame* pnlFilter = nullptr;
    QRadioButton* optFilter[3] = {};
    QFrame* pnlList = nullptr;
    spread::SpreadView* spList = nullptr;

private:
    void buildLayout();
    void connectEvents();
    void InitSpread();
};

} // namespace cashbook
