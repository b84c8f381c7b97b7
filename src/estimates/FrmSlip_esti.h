#pragma once
// The estimate window "견적서": a header (number, customer, dates, title,
// reference, validity, payment terms, total with its words, VAT mode, memo)
// above the line grid. There is no save button: the first line typed creates
// the header row with its code, and from then on every header field is
// written when it is left and every line when its cell edit ends. The window
// also loads an estimate chosen in the pick window (DispData), deletes a
// whole estimate, deletes one line (F4) and starts the print.
//
// One shared instance, a child window of the main window, opened through the
// window registry as "FrmSlip_esti". The procedures are public so that the
// pick window and the tests reach them.
#include "core/db/Recordset.h"
#include "core/text/Decimal.h"
#include "core/ui/DocumentReload.h"
#include "core/ui/SyncOwners.h"
#include "documents/DocumentUnits.h"
#include "documents/StoredDocument.h"
#include "estimates/EstimatePrint.h"
#include "grid/modFormIni.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <QWidget>
#include <map>

class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class ZRDate;
class ZRText;
class ucFindBox;
namespace spread { class Spread; class SpreadView; }
namespace printing { class FrmPrintPreview; }

namespace estimates {

class FrmSlip_esti : public QWidget, public pick::BPlaceOwner {
    Q_OBJECT
public:
    explicit FrmSlip_esti(QWidget* parent = nullptr);
    ~FrmSlip_esti() override;

    // ---- header (the window) -------------------------------------------------
    // Shows the estimate of that code (header, then lines).
    Q_INVOKABLE void DispData(const QString& sCode);
    void DispMaster(const QString& sCode);
    void ClearForm(bool bKeepCust);
    void ShowCustInfo();
    // Writes one header column of the shown estimate: the value between
    // apostrophes with bQuote, else its number. False without a code (after
    // the warning), for a column the window does not write, or when the
    // statement failed.
    bool UpdateMaster(const QString& sColName, const QString& vValue, bool bQuote);
    // "새 견적서(&N)": an empty estimate, the customer emptied, no grid rows.
    void NewEstimate();
    // "전체삭제".
    void DeleteEstimate();

    // ---- lines (the grid) ----------------------------------------------------
    void InitSheet();
    void DispDetail();
    void AddEmptyRow();
    // Column 7 of the row (-2: the active row) as a number; 0 for the entry row.
    long GetRowSeq(int nRow) const;
    // Saves the entry row as a new line (and the header when no code is shown).
    bool SaveNewRow(int nRow, long& nSeq);
    // Writes one column of a saved line and moves the total by the change of its amount.
    bool UpdateDetail(const QString& sBillNo, long nBillSEQ, const QString& sColName, const QString& vNewValue, int nRow);
    // F4 in the grid.
    void DeleteLine();

    // ---- print -----------------------------------------------------------------
    // "인쇄 F7": the preview, then the printer after the user's Print.
    void PrintEsti();
    // The page of the current page number: frame, header, blocks, captions, memo.
    void PrintEsti_Form();
    // Grid row nRow as item line nLine (1..20) of the current page.
    void PrintEsti_Data(int nRow, int nLine);
    // Reads the stored figures a run prints; false (told) when they cannot be read.
    bool readStoredFigures();
    // Reads what the pages show beside the estimate (the customer's name, the
    // items' barcodes) before anything is drawn; false (told) when they
    // cannot be read.
    bool readPrintedNames();
    // The stored figures of a grid row's line (none for a row without a stored line).
    LineFigures printedFigures(int row) const;
    // The seal picture of the remembered path into picSign.
    void LoadSealImg();
    // The sender, recipient and subject of the preview's mail button.
    void SetMailInfo(printing::FrmPrintPreview& prv);
    // The seal path the last run loaded.
    const QString& sealPath() const { return m_sealPath; }

    // The shown estimate code ("" for a new estimate).
    QString code() const;
    // The memo as stored (lines joined by CR LF).
    QString memoText() const;
    void setMemoText(const QString& text);
    // The VAT option chosen (0 "부가세 포함", 1 "별도", 2 "면세").
    int vatOption() const;
    // The total box's value.
    Decimal totalAmount() const;
    spread::Spread& sheet() const;
    // The identifier (line column) of a grid column, "" for columns without one.
    QString colIdentifier(int col) const;
    // The supplier row: read at load, again at each print and after an office
    // was saved anywhere (none when the office is missing).
    const RecordsetPtr& supplier() const { return m_rsSupplier; }
    // Reads the supplier's office as stored now; false (the row kept) when it cannot be read.
    bool ReloadSupplier();
    // An office saved anywhere: the supplier is read again (a new office changes nothing).
    void SyncUpdateBPlace(QWidget* Frm, int eUpdateMode) override;

    // Controls, named as the window's design names them.
    QFrame* pnlTop = nullptr;
    QFrame* pnlList = nullptr;
    QLabel* lblCode = nullptr;
    ZRDate* hdField[2] = {nullptr, nullptr};
    ucFindBox* fbCust = nullptr;
    QLabel* pnlInfo[2] = {nullptr, nullptr};
    ZRText* htField[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};   // 0, 3 and 4 exist
    QComboBox* cboField[2] = {nullptr, nullptr};
    QLabel* lblHanKum = nullptr;
    QRadioButton* OptVat[3] = {nullptr, nullptr, nullptr};
    QPlainTextEdit* txtBigo = nullptr;
    QLabel* picSign = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnPrnterSetup = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnRecDel = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnClose = nullptr;
    spread::SpreadView* spList = nullptr;

    // Byte widths of the header boxes and the line cells (their columns).
    static constexpr int kTitleBytes = 100;
    static constexpr int kReferBytes = 100;
    static constexpr int kValidateBytes = 50;
    static constexpr int kPayTypeBytes = 100;
    static constexpr int kBigoBytes = 1000;

    // The window's frame fits it as it is (its design size at first).
    QSize sizeHint() const override { return size(); }

signals:
    // The estimate code shown changed (a new estimate: "").
    void codeChanged(const QString& code);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildControls();
    void wireEvents();
    void setCode(const QString& code);
    void customerFound(bool bSucc);
    void headerFieldLeft(QWidget* field);
    void vatChosen(int option);
    void updateHanKum();
    void openPickWindow();
    void openPrintOptions();
    void followRegistry();
    void layoutPanels();
    // Grid events.
    void onEditMode(int col, int row, int mode, bool changeMade);
    void editEnded(int col, int row, bool changeMade);
    void onGridKeyDown(int& keyCode, int shift);
    void onLeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
    void gridEnter();
    bool pickProduct(int row, QString& newText);
    // Adds the change to the total box (the stored total moves in the unit
    // of work that changed the line).
    void showTotalMoved(Decimal change);
    // The total the last change of a line stored, shown in the total box.
    void showStoredTotal();
    // What the window does with a change of the estimate (documents::TakeChange).
    bool takeChange(const documents::ChangeResult& r, const QString& failText);
    // The same for a change run here: a lock wait inside it that timed out is
    // told once, its cause with failText.
    bool takeChange(const std::function<documents::ChangeResult()>& change, const QString& failText,
                    documents::ChangeResult* result = nullptr);
    // Whether the total box can take a change (15 integer digits; the message
    // naming 견적금액 is shown when not).
    bool totalTakes(Decimal change) const;
    // After another user's change met an edit: the estimate is loaded again
    // (the window starts a new one when it is gone).
    void reloadAfterOtherUser();
    int entryRow() const;

    RecordsetPtr m_rsSupplier;
    FormLayout m_layout;
    bool m_loading = false;
    bool m_shownOnce = false;
    // The text a header field had when it got the focus.
    QString m_entryValue;
    // Grid state: the cell's text when its edit began, the Enter flag (up from
    // Enter in the grid until its move is done) and the Up flag.
    QString m_cellEntryText;
    bool m_bEnterKey = false;
    bool m_bUpKey = false;
    QStringList m_colIds;
    // A new line whose save had an unknown outcome.
    documents::PendingSave m_lineSave{QStringLiteral("견적 내역 저장")};
    // Print state of a run.
    QString m_sealPath;
    int m_sealFlag = 1;
    bool m_printTotals = true;
    PrintColumns m_printCols;
    int m_pageNo = 1;
    int m_pageCount = 1;
    DecimalSum m_qtySum;
    DecimalSum m_amountSum;
    // The estimate's figures as stored, read by each run: its total and its
    // lines' by line number (the total box and the grid show them rounded to
    // the window's decimals).
    Decimal m_printTotal;
    std::map<long, LineFigures> m_printLines;
    // The customer's name a run prints, and the barcode of each grid row's item.
    QString m_printCustName;
    std::map<int, QString> m_printBarcodes;
    DocumentReload m_reload{this, [this] { reloadAfterOtherUser(); }};
    // The estimate shown as the database has it; the total its last change
    // stored beside the lines.
    documents::StoredDocument m_doc{documents::EstimateTables()};
    std::optional<Decimal> m_storedTotal;

public:
    documents::StoredDocument& document() { return m_doc; }
};

} // namespace estimates
