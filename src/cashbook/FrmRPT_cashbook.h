#pragma once
// The income-and-expense report ("계정별 입출현황"): the cash-book lines of a
// period by account, with a sub-total per account and the total, printed or
// exported to Excel. A child window of the main window, opened by the cash
// book's "현황 (&L)"; it writes nothing.
#include "cashbook/CashbookForms.h"
#include "cashbook/modCashBook_Link.h"

class QComboBox;
class QFrame;
class QPushButton;
class ZRTerm;
class ZRText;
namespace spread { class Spread; class SpreadView; }

namespace cashbook {

class FrmRPT_cashbook : public CashListWindow {
    Q_OBJECT
public:
    explicit FrmRPT_cashbook(QWidget* parent = nullptr);
    ~FrmRPT_cashbook() override;

    // Queries the conditions and fills the grid (btnQuery, F5).
    void RefreshReport();
    // Prints the grid with its preview (btnPrint, F7).
    void PrintReport();
    // Exports the grid to Excel (btnExcel, F8); answers the file written.
    QString ExportReport();

    spread::Spread& list();

    QFrame* pnlTop = nullptr;
    ZRTerm* hmDate = nullptr;
    QComboBox* cmbAcnt = nullptr;
    ZRText* ZRTxtDetail = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnClose = nullptr;
    QFrame* pnlBottom = nullptr;
    QComboBox* hcmbBPlace = nullptr;
    QComboBox* cmbGubun = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExcel = nullptr;
    QFrame* pnlList = nullptr;
    spread::SpreadView* spList = nullptr;

protected:
    void released() override { m_names.clear(); }

private:
    void buildLayout();
    void InitSheet();
    void query();

    SettlementNames m_names;
};

} // namespace cashbook
