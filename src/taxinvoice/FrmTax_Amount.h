#pragma once
// "계산서 발행 집계": the issued invoices of a period summed per office into
// purchases, sales and their difference (tax-free, taxable, both) with the
// margin in percent and a total row; print, Excel, and the invoice graph
// window once it is registered. A child window of the main window; it
// writes nothing and has no rights check.
#include "grid/ListWindow.h"

class QFrame;
class QLabel;
class QPushButton;
class ZRTerm;
namespace spread { class Spread; class SpreadView; }

namespace taxinvoice {

class FrmTax_Amount : public ListWindow {
    Q_OBJECT
public:
    explicit FrmTax_Amount(QWidget* parent = nullptr);
    ~FrmTax_Amount() override;

    // Builds the summary for the period (opening, btnQuery, F5).
    void LoadAmount();
    // The grid through the grid print's preview (btnPrint, F7).
    void PrintAmount();
    // The grid as a workbook (btnExcel, F8); answers the file written.
    QString ExportAmount();
    // The invoice graph window (btnGraph(0)).
    void OpenGraph();

    spread::Spread& list();

    QFrame* pnlTop0 = nullptr;
    QLabel* Label1_1 = nullptr;
    ZRTerm* htDate = nullptr;
    QPushButton* btnGraph0 = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnClose = nullptr;
    QFrame* pnlTop2 = nullptr;
    spread::SpreadView* spList = nullptr;

protected:
    void placeFirst() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildLayout();
    void placeButtons();
    void updateGraphButton();
};

} // namespace taxinvoice
