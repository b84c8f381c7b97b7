#pragma once
// The tax-invoice window ("세금계산서"): tax invoices and invoices without VAT
// for sales and purchases, typed on a picture of the statutory form — book,
// number and serial, the supplier (an office) and the buyer (a customer), the
// date, four item lines, the totals in the form's digit boxes, the remark and
// claim / receipt — and on the right the list of issued invoices with their
// e-issue marks and acceptance colours. No save button: the first saved line
// inserts the header with its code; every field and line is written when it
// is left.
//
// Other windows reach it only by name through the window registry
// ("FrmSlip_tax"): its public members are Q_INVOKABLE (PrintFromSale, LoadTax,
// Refresh_Sheet, SetETaxMark …). The office and customer edit windows call
// back SyncUpdateBPlace / SyncUpdateCust (core/ui/SyncOwners.h).
#include "core/text/Decimal.h"
#include "documents/DocumentWindow.h"
#include "documents/InvoiceRecords.h"
#include "grid/modFormIni.h"

#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class ZRText;
namespace printing { class PrintTarget; }

namespace taxinvoice {

struct MailInvoice;

class FrmSlip_tax : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit FrmSlip_tax(QWidget* parent = nullptr);

    // ---- public members other windows call (by name) --------------------------
    // SyncUpdateBPlace / SyncUpdateCust: documents::DocumentWindow.
    // Lists by the filters (empty code) or that one invoice.
    Q_INVOKABLE void Refresh_Sheet(const QString& sCode = QString());
    // Loads an invoice; an empty code only clears. False when it has no header.
    Q_INVOKABLE bool LoadTax(const QString& sCode);
    // The hand-off of the statement conversions: lists that one invoice
    // (whatever the list's filters), loads it and presses the issue button of
    // the kind (0 paper, 1 mail e-issue, 2 relay e-issue). False when the
    // invoice is not found.
    Q_INVOKABLE bool PrintFromSale(const QString& sTaxCode, int nIndex);
    // The paper print of the invoice shown (index 0), or the mail e-issue
    // (index 1). Prints as m_nFormCopies / m_nLastCopy / m_nBlankForm say,
    // which the caller sets first; after a print on paper a new invoice
    // starts, keeping the buyer. Virtual: tests observe the paper copy.
    Q_INVOKABLE virtual void PrintTax(int index);
    Q_INVOKABLE void SetETaxMark(int nRow, int nETax, int nAdmission);
    Q_INVOKABLE void SyncETaxAdmission();
    Q_INVOKABLE bool SaveDetail(int row) override;
    // Empties every cell of the grid rows without a line number (before the
    // printing and the e-issue read the grid).
    Q_INVOKABLE void ClearEmptyDetailRows();
    // The item name split at its norm (the mail e-issue's names).
    static QString SplitByDelims(const QString& text, const QString& open, const QString& close, QString& inner);

    // ---- issuing and printing ------------------------------------------------------
    // The issue buttons btnPrint(index) (F9, F8, F7): 0 paper and 1 mail
    // e-issue set the print state by the invoice's e-issue mark and the
    // settings, then PrintTax; 2 the relay e-issue after its checks.
    void btnPrint_Click(int index);
    // The issued list through grid printing (btnPrint2).
    void PrintList() override;
    // One drawing run: the preview's page picture, or the printer (nullptr);
    // false when the printer refused the sheet (told to the user).
    bool PrintTaxDoc(std::shared_ptr<printing::PrintTarget> target);
    void LoadSealImg();
    void PrnPGHeader();
    void PrnPGDetails(int row);
    void PrnRPTFooter();
    void PrnPGFooter();
    // The mail e-issue of the invoice shown through the service database.
    void IssueETaxMail();
    // The relay e-issues of the invoice shown, or of the invoices selected in the list.
    void IssueETaxTrusBill();
    void IssueETaxTrusBillBulk();
    // The print state PrintTax reads, set by the issue buttons and the e-issue
    // procedures before they call it: the copies handed to the drawn form (0
    // both, 1 the upper copy only), the last copy printed (0 the upper copy
    // alone, 1 both, the lower 35 rows below), 1 when the printer pass draws
    // the statutory form too (blank paper), 0 only in the preview.
    int m_nFormCopies = 0;
    int m_nLastCopy = 1;
    int m_nBlankForm = 0;

    // ---- procedures of the window (reachable for tests) ----------------------
    // ShowBuyer, spDetl_EditMode, EditCustomer, ExportList: documents::DocumentWindow.
    void NewTaxNumber(const QString& yearText, int buttonIndex);
    bool CalcAmountTax(Decimal dOldQty, Decimal dOldPrice, Decimal& dSupply, Decimal& dTax, int nRow) override;
    bool UpdateTaxField(const QString& column, const QString& value, bool quoted);
    void RecalcVAT(int mode);
    void SetTotalFormulas();
    void ClearForm(bool bKeepBuyer) override;
    void InitSheets();
    void FillPeriodCombo();
    void ShowListTotal();

    // The commands of the buttons.
    void NewInvoice(int index);   // btnNew(index); Esc is index 1
    void Query() override;        // btnQuery, F5
    void DeleteInvoice();         // btnRecDel, F4 in the list
    void DeleteLine(int index);   // btnRowDel(index), F4 in the grid
    void EditOffice() override;
    void RemoveETaxMarks();       // btnEtaxRemove
    void OpenSealMenu();          // btnSeal
    void RunSealMenuItem(int item);
    void OpenPrintOptions() override;
    void OpenETaxManager();
    void SumStatements();         // btnSumSale
    void MoveToSale();

    // ---- state -------------------------------------------------------------------
    const QString& TaxCode() const { return m_sTaxCode; }
    // The identity of the invoice on list row `row`, as the list read it or
    // the window made it (a write from the list names the invoice the user
    // saw there); it follows its row when the list is sorted. 0 for none:
    // the total row, a row outside the list.
    qint64 listedIdent(int row) const;
    // The invoice on list row `row` as the list read it: its code, identity
    // and revision (the one this window left it at, when it showed it since).
    documents::LoadedDocument listedDocument(int row) const;
    int Side() const;   // 0 purchase, 1 sales

    // ---- the invoice's own controls (names as the window's design; those
    // both document windows have are documents::DocumentWindow's) --------------
    QPlainTextEdit* txtHelp = nullptr;
    QRadioButton* OptVat[2] = {};
    QPushButton* btnNew[2] = {};
    QPushButton* btnSumSale = nullptr;
    QPushButton* btnMoveSale = nullptr;
    QPushButton* btnRowDel[4] = {};
    QCheckBox* chkFreeTax = nullptr;
    QCheckBox* chkSMS = nullptr;
    QCheckBox* chkTaxRegID = nullptr;
    QPushButton* btnHelp_SMS = nullptr;
    QPushButton* btnNotice_CS = nullptr;
    QPushButton* btnSeal = nullptr;
    QPushButton* btnPrint[3] = {};
    QLabel* lblBType = nullptr;
    ZRText* htInputNo[3] = {};
    QLabel* lblDispTot[4] = {};
    QPlainTextEdit* txtInput0 = nullptr;
    QRadioButton* optRecv[2] = {};
    QRadioButton* OptBMode[2] = {};
    QPushButton* btnETaxManage = nullptr;
    QComboBox* cboTaxType = nullptr;
    QCheckBox* chkRepetition = nullptr;
    QCheckBox* chkETax = nullptr;
    QPushButton* btnEtaxRemove = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The base's hooks: the statement window declares the same ones for its
    // own paper, grid and list.
    void buildLeft() override;
    void buildPaper();
    void buildRight() override;
    void wireEvents() override;
    void updateAvailability() override;

    // The item grid.
    void detailKeyDown(int& key, int shift) override;
    void detailLeaveCell(int col, int row, int newCol, int newRow, bool& cancel) override;
    void detailAdvance(bool next) override;
    void detailGotFocus() override;
    int lastSavedRow() const override;
    void otherCellEdited(int col, int row) override;
    QString pickedQuantity() const override;
    Decimal pickedPrice(const PickedProduct& p) const override;
    void showTotals() override;
    int lastDataRow() const;
    // The list.
    bool loadListedDocument(const QString& code) override;
    void deleteListedDocument() override;
    void refreshDocumentList() override;
    void newDocument() override;
    const QString& documentCode() const override { return m_sTaxCode; }
    void fillListRows(const QString& sql, int& row);
    // Refresh_Sheet; with bIgnoreFilters one invoice is listed whatever the
    // duplicate and e-issue filters say (the hand-off's own refresh).
    void refreshList(const QString& sCode, bool bIgnoreFilters);

    // Header controls and switches.
    void dateLeft() override;
    void numberBoxLeft(int index);
    void officeClicked() override;
    void custAfterFind(bool succ) override;
    void remarkLeft();
    void freeTaxClicked();
    void sideClicked(int index);
    void swapBlocks();
    void recvClicked(int index);
    void vatClicked(int index);
    void followCustomer();
    void selectVatOption(int index) override;
    QString yearOfDate() const;
    // The first line of a new invoice: its header and the line in one unit
    // of work; then the invoice is shown as stored.
    bool saveFirstLine(int row, const documents::TaxLine& line);
    void showStoredDocument(const QString& code, int row) override;
    // The invoice as the mail e-issue writes it: the parties as shown, the
    // invoice as stored.
    MailInvoice mailInvoice(const documents::TaxHeader& h, const std::vector<documents::TaxLine>& lines) const;
    // The invoice shown as stored (what a paper or an e-issue takes), read
    // while it is the one the window loaded; false when it is not (another
    // user's change: told, and the invoice loaded again) or the read failed
    // (told with failText: what was not done).
    bool readShownInvoice(documents::TaxHeader& h, std::vector<documents::TaxLine>& lines, const QString& failText);
    // LoadTax, giving the header and lines it read (after the revision it
    // loaded: StillAsLoaded tells whether they are of that revision).
    bool loadTax(const QString& code, documents::TaxHeader* read, std::vector<documents::TaxLine>* readLines);

    // The relay button's checks before the relay's e-issue, and the paper
    // print of PrintTax (index 0).
    void relayButtonClick();
    void printOnPaper();
    // The print state of one print (read from the settings by PrintTax).
    QString listMark() const;
    int m_bToPrinter = 0;
    int m_nPrintDate = 1;
    double m_dOffsetX = 0;
    double m_dOffsetY = 0;
    int m_nPrintPhone = 0;
    int m_nPrintSerial = 1;
    int m_nPrintBookNo = 1;
    int m_nPrintPrice = 1;
    int m_nPrintSupplier = 1;
    double m_dSealDiameter = 1.7;
    // The lines a print prints (the grid's rows with a line number), with the
    // figures of the stored lines, read by each print: these figures and
    // their totals print (the grid shows them rounded to the window's decimals).
    std::vector<documents::TaxLine> m_printLines;
    // The book, number and serial a print prints, as stored, written as the boxes show them.
    QStringList m_printNumbers;

    QString m_sTaxCode;
    // What a number box (book, number, serial) held when it got the focus.
    QString m_sNumberEntry;
    // The numbers proposed last (NewTaxNumber) could not be read: they are
    // proposed again when the date box is left again.
    bool m_bNumbersOwed = false;
    // While set, a numbers proposal that meets a lost connection tells
    // nothing: the command that starts the new invoice has told that loss.
    bool m_bLossTold = false;
    bool m_bPurchaseLayout = false;
    int m_nSide = 1;
    FormLayout m_layout;
    // The mail e-issue of an invoice whose outcome was unknown: the invoice
    // as it was issued (code, identity and the revision checked before the
    // send; no code when none waits) and the service row it has if the
    // service committed it.
    documents::LoadedDocument m_pendingMail;
    long m_pendingMailIdx = 0;
};

} // namespace taxinvoice
