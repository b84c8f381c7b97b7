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
#include "core/ui/DocumentReload.h"
#include "documents/DocumentUnits.h"
#include "documents/DocumentWindow.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class ZRDate;
class ZRTerm;
class ZRText;
class ucFindBox;
namespace spread { class Spread; class SpreadView; }
namespace documents { class FocusWatch; }
namespace printing { class FrmPrintPreview; }

namespace statements {

struct SaleLine;

class FrmSlip_sale : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit FrmSlip_sale(QWidget* parent = nullptr);
    ~FrmSlip_sale() override;

    // ---- public members other windows call ----------------------------------
    // SyncUpdateBPlace / SyncUpdateCust: documents::DocumentWindow.
    // Refreshes the statement list with its current filters (bSearch has no effect).
    void Refresh_Sheet(bool bSearch = false);
    // Saves the line of a grid row; creates the statement with its first line.
    bool SaveDetail(int row);

    // ---- procedures of the window (reachable for tests) ---------------------
    void ClearForm(bool bKeepCust);
    void ShowBuyer(const QString& sCode) override;
    bool LoadSale(const QString& sCode);
    void AddListTotalRow();
    void FillPeriodCombo();
    void InitSheets();
    void SetTotalFormulas();
    void UnlockDetailRow(int nRow);
    void AddNewEntryRow();
    bool UpdateSaleField(const QString& sField, const QString& vValue, bool bQuote);
    bool CalcAmountTax(Decimal dOldQty, Decimal dOldPrice, Decimal& dSupply, Decimal& dTax, int nRow);
    void spDetl_EditMode(int col, int row, int mode, bool changeMade) override;

    // The commands of the buttons.
    void NewSlip();            // btnNew
    void Query();              // btnQuery, F5
    void DeleteSlip();         // btnRecDel, F4 in the list
    void DeleteLine();         // btnRowDel, F4 in the grid
    void EnterRemark();        // btnBigo
    void EditOffice();         // btnUserEdit
    void EditCustomer();       // btnCustEdit
    void OpenPrintOptions();   // btnOptions
    void ExportList();         // btnExcel
    void MoveToTax();          // btnMoveTax
    void OpenSaleReport();     // btnSaleList

    // ---- printing and the invoices (FrmSlip_sale_Print.cpp) ---------------------
    // btnPrintSale, F6: the statement on its stationery after the preview.
    void PrintSale();
    // btnPrint2: the statement list through grid printing.
    void PrintList();
    // btnPrintSale2: the batch statement window, modal.
    void OpenBatchStatement();
    // btnPrintTax(index), F9 / F8 / F7: the statement's invoice (made by the
    // conversion dialog when it has none) handed to the tax-invoice window
    // for the paper print (0), the mail e-issue (1) or the relay e-issue (2).
    void IssueTaxInvoice(int index);
    void LoadSealImg();
    // The preview's mail details: the default office to the statement's customer.
    void SetMailInfo(printing::FrmPrintPreview& preview);
    // Recomputes the VAT of the lines after a click on an option (Part of the
    // OptVat click while the window is shown).
    void OptVat_Click(int index);

    // ---- state ---------------------------------------------------------------
    const QString& SlipCode() const { return m_sSlipCode; }
    bool Loading() const { return m_bLoading; }
    int VatOption() const;
    QString CurrencySign() const { return m_sCurrencySign; }
    spread::Spread& detail();
    spread::Spread& list();

    // ---- controls (names as the window's design) -----------------------------
    QFrame* pnlLeft = nullptr;
    QFrame* pnlRight = nullptr;
    QFrame* picBoard = nullptr;
    QFrame* pnlVat = nullptr;
    QRadioButton* OptVat[3] = {};
    QPushButton* btnNew = nullptr;
    QPushButton* btnBigo = nullptr;
    QPushButton* btnRecDel = nullptr;
    QPushButton* btnMoveTax = nullptr;
    QWidget* picPaper = nullptr;
    QLabel* picSign = nullptr;
    QCheckBox* chkAutoUncollect = nullptr;
    QPushButton* btnOptions = nullptr;
    QPushButton* btnPrintSale = nullptr;
    QPushButton* btnPrintSale2 = nullptr;
    QPushButton* btnPrintTax[3] = {};
    QCheckBox* chkSkipOption = nullptr;
    QLabel* lblListCnt = nullptr;
    QLabel* lblBigo = nullptr;
    ZRDate* hdField0 = nullptr;
    QLabel* lblSN = nullptr;
    QLabel* lblDispTax = nullptr;
    QComboBox* cboBPlace[2] = {};
    QPushButton* btnUserEdit = nullptr;
    QLabel* lblDispFr[8] = {};
    ucFindBox* fbCust = nullptr;
    QPushButton* btnCustEdit = nullptr;
    QLabel* lblDispTo[8] = {};
    QPushButton* btnRowDel = nullptr;
    spread::SpreadView* spDetl = nullptr;
    QLabel* lblDispTot[3] = {};
    ZRText* htbaln[2] = {};
    QLabel* pnlLabel2 = nullptr;
    QPushButton* btnPrint2 = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnSaleList = nullptr;
    QPushButton* btnClose = nullptr;
    ucFindBox* fbCust2 = nullptr;
    QPushButton* btnDelCustomer = nullptr;
    ZRTerm* htDate = nullptr;
    QPushButton* btnQuery = nullptr;
    QCheckBox* chkSearch = nullptr;
    QComboBox* cmbPeriod = nullptr;
    spread::SpreadView* spMast = nullptr;

private:
    void buildLeft();
    void buildRight();
    void wireEvents();
    void updateAvailability();
    void openAtStart();

    // Grid events.
    void detailKeyDown(int& key, int shift) override;
    void detailLeaveCell(int col, int row, int newCol, int newRow, bool& cancel) override;
    void detailAdvance(bool next) override;
    void detailChange(int col, int row) override;
    void detailGotFocus();
    void productLookup(int row);
    // Enter in the line grid: ends the edit (or runs the edit end of an
    // unchanged cell), then moves on as Tab does.
    void enterInGrid();
    bool loadListedDocument(const QString& code) override;
    void deleteListedDocument() override;

    // Header controls.
    void dateLeft();
    void officeClicked();
    void custAfterFind(bool succ);
    void balanceLeft(int index);
    void followCustomer();

    // Totals: the labels follow at once; the stored balance once the edit is done.
    void showTotals();
    void flushBalance();
    Decimal grandTotal() const;
    void selectVatOption(int index);
    void recomputeRows(int first, int last, int mode);
    int newEntryRow() const;
    bool isVisibleNow() const { return isVisible(); }
    void removeListRow();
    // After another user's change met an edit: the list is queried again and
    // the statement loaded again (a new one started when it is gone).
    void reloadAfterOtherUser();
    // The first line of a new statement: its header and the line in one unit
    // of work; then the statement is shown as stored.
    bool saveFirstLine(int row, const SaleLine& line);
    void showStoredStatement(const QString& code, int row);

    QString m_sSlipCode;
    bool m_bLoading = false;
    QString m_sFocusText;
    QString m_sCurrencySign;
    bool m_bEnterPressed = false;
    QString m_sEditText;
    QString m_sSealPath;
    bool m_bBalancePending = false;
    // The customer box was emptied, which cleared the grid's cells (not the
    // stored lines).
    bool m_bGridCleared = false;
    int m_nVatOption = 0;
    documents::FocusWatch* m_focusWatch = nullptr;
    DocumentReload m_reload{this, [this] { reloadAfterOtherUser(); }};
    // A new statement's first line whose save had an unknown outcome.
    documents::PendingSave m_firstLineSave{QStringLiteral("명세표 저장")};
};

} // namespace statements
