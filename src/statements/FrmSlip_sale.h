#pragma once
// The statement window ("거래명세표"): one transaction statement at a time on
// the left, laid out as the paper form — date, serial, invoice mark, the
// supplier (an office) and the receiver (a customer), the line grid, totals
// and the two balances — and on the right the list of statements of a period,
// filtered by customer and office. There is no save button: a line is saved
// when its cell edit ends (the first line inserts the header with its new
// code), a header field when it is left.
//
// Other windows reach it by name through the window registry ("FrmSlip_sale");
// the conversion dialogs of this folder read its controls (hdField0,
// cboBPlace[0], fbCust, spDetl) directly. The office and customer edit windows
// call back SyncUpdateBPlace / SyncUpdateCust (core/ui/SyncOwners.h).
#include "core/text/Decimal.h"
#include "documents/DocumentWindow.h"

#include <QWidget>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class ZRText;
namespace printing { class FrmPrintPreview; }

namespace statements {

struct SaleLine;

class FrmSlip_sale : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit FrmSlip_sale(QWidget* parent = nullptr);

    // ---- public members other windows call ----------------------------------
    // SyncUpdateBPlace / SyncUpdateCust: documents::DocumentWindow.
    // Refreshes the statement list with its current filters (bSearch has no effect).
    void Refresh_Sheet(bool bSearch = false);
    // Saves the line of a grid row; creates the statement with its first line.
    bool SaveDetail(int row) override;

    // ---- procedures of the window (reachable for tests) ---------------------
    // ShowBuyer, spDetl_EditMode, EditCustomer, ExportList: documents::DocumentWindow.
    void ClearForm(bool bKeepCust) override;
    bool LoadSale(const QString& sCode);
    void AddListTotalRow();
    void FillPeriodCombo();
    void InitSheets();
    void SetTotalFormulas();
    void UnlockDetailRow(int nRow);
    void AddNewEntryRow();
    bool UpdateSaleField(const QString& sField, const QString& vValue, bool bQuote);
    bool CalcAmountTax(Decimal dOldQty, Decimal dOldPrice, Decimal& dSupply, Decimal& dTax, int nRow) override;

    // The commands of the buttons.
    void NewSlip();            // btnNew
    void Query() override;     // btnQuery, F5
    void DeleteSlip();         // btnRecDel, F4 in the list
    void DeleteLine();         // btnRowDel, F4 in the grid
    void EnterRemark();        // btnBigo
    void EditOffice() override;         // btnUserEdit
    void OpenPrintOptions() override;   // btnOptions
    void MoveToTax();          // btnMoveTax
    void OpenSaleReport();     // btnSaleList

    // ---- printing and the invoices (FrmSlip_sale_Print.cpp) ---------------------
    // btnPrintSale, F6: the statement on its stationery after the preview.
    void PrintSale();
    // btnPrint2: the statement list through grid printing.
    void PrintList() override;
    // btnPrintSale2: the batch statement window, modal.
    void OpenBatchStatement();
    // btnPrintTax(index), F9 / F8 / F7: the statement's invoice (made by the
    // conversion dialog when it has none) handed to the tax-invoice window
    // for the paper print (0), the mail e-issue (1) or the relay e-issue (2).
    void IssueTaxInvoice(int index);
    void LoadSealImg();
    // The preview's mail details: the default office to the statement's customer.
    void SetMailInfo(printing::FrmPrintPreview& preview);
    // Recomputes the VAT of the lines after a click on an option while the
    // window is shown.
    void OptVat_Click(int index);

    // ---- state ---------------------------------------------------------------
    const QString& SlipCode() const { return m_sSlipCode; }
    int VatOption() const;
    QString CurrencySign() const { return m_sCurrencySign; }

    // ---- the statement's own controls (names as the window's design; those
    // both document windows have are documents::DocumentWindow's) ------------
    QRadioButton* OptVat[3] = {};
    QPushButton* btnNew = nullptr;
    QPushButton* btnBigo = nullptr;
    QPushButton* btnMoveTax = nullptr;
    QCheckBox* chkAutoUncollect = nullptr;
    QPushButton* btnPrintSale = nullptr;
    QPushButton* btnPrintSale2 = nullptr;
    QPushButton* btnPrintTax[3] = {};
    QLabel* lblListCnt = nullptr;
    QLabel* lblBigo = nullptr;
    QLabel* lblSN = nullptr;
    QLabel* lblDispTax = nullptr;
    QPushButton* btnRowDel = nullptr;
    QLabel* lblDispTot[3] = {};
    ZRText* htbaln[2] = {};
    QPushButton* btnSaleList = nullptr;

private:
    // The base's hooks: the tax-invoice window declares the same ones for its
    // own paper, grid and list.
    void buildLeft() override;
    void buildRight() override;
    void wireEvents() override;
    void updateAvailability() override;

    // Grid events.
    void detailKeyDown(int& key, int shift) override;
    void detailLeaveCell(int col, int row, int newCol, int newRow, bool& cancel) override;
    void detailAdvance(bool next) override;
    void detailGotFocus() override;
    int lastSavedRow() const override;
    void lineEditEnded() override;
    QString pickedQuantity() const override;
    bool loadListedDocument(const QString& code) override;
    void deleteListedDocument() override;
    void refreshDocumentList() override;
    void newDocument() override;
    const QString& documentCode() const override { return m_sSlipCode; }

    // Header controls.
    void dateLeft() override;
    void officeClicked() override;
    void custAfterFind(bool succ) override;
    void balanceLeft(int index);
    void followCustomer();

    // Totals: the labels follow at once; the stored balance once the edit is done.
    void showTotals() override;
    void flushBalance();
    // The balance the last change stored beside the lines, shown.
    void showStoredBalance();
    void selectVatOption(int index) override;
    void recomputeRows(int first, int last, int mode);
    int newEntryRow() const;
    bool isVisibleNow() const { return isVisible(); }
    // The first line of a new statement: its header and the line in one unit
    // of work; then the statement is shown as stored.
    bool saveFirstLine(int row, const SaleLine& line);
    void showStoredDocument(const QString& code, int row) override;
    // The number of the statement's lines in lblListCnt and, while a stored
    // statement is shown, in its row of the list ("건수"), as lines are saved
    // and deleted.
    void showLineCount(int lines);

    QString m_sSlipCode;
    QString m_sCurrencySign;
    // The balance the last save of a line stored beside the lines (while
    // the balance follows them).
    std::optional<Decimal> m_storedBalance;
    bool m_bBalancePending = false;
    // What a balance box held when it got the focus.
    QString m_sBalanceEntry;
    // The customer box was emptied, which cleared the grid's cells (not the
    // stored lines).
    bool m_bGridCleared = false;
    int m_nVatOption = 0;
};

} // namespace statements
