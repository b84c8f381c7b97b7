#pragma once
// "전자세금계산서(트러스빌)": the invoices issued through the TrusBill relay, as
// the relay lists them for a period, with their status and their
// transmission state at the National Tax Service; ticked invoices not yet
// transmitted are sent there. A child window of the main window that keeps no
// data of its own (nothing is written to the database) and queries only on
// request.
#include "grid/ListWindow.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class ZRTerm;
namespace spread { class Spread; class SpreadView; }

class FrmTrusBill_Manage : public ListWindow {
    Q_OBJECT
public:
    explicit FrmTrusBill_Manage(QWidget* parent = nullptr);
    ~FrmTrusBill_Manage() override;

    // The status query (btnQuery, F5, a choice in cmbStatus or cmbVatType,
    // after a transmission). fromStatusList: started by a choice in cmbStatus,
    // which then stays disabled until the query ends.
    void QueryStatus(bool fromStatusList = false);
    // Fills the grid from the relay's status answer (the transmission filter
    // of cmbNts applied here); an answer that does not parse is reported.
    void FillFromXml(const QString& answer);
    // Checks and formats a partner registration number (see TrusBillStatusList.h).
    static QString FormatRegNo(const QString& text);
    // Sends the ticked invoices not yet transmitted to the National Tax
    // Service, then queries again (btnNtsSend).
    void SendToNts();
    // The grid's print with its preview (btnPrint, F7); true when printed.
    bool PrintList();
    // The grid's Excel export (btnExcel, F8); the file written, or "".
    QString ExportList();
    // Asks, then opens the relay's web site (btnTrusBill).
    void OpenTrusBillSite();

    spread::Spread& list();
    bool isBusy() const { return m_busy; }

    QFrame* pnlTop = nullptr;
    ZRTerm* hmDate = nullptr;
    QComboBox* cmbStatus = nullptr;
    QComboBox* cmbVatType = nullptr;
    QLineEdit* txtCompNo = nullptr;
    QComboBox* cmbNts = nullptr;
    QLabel* lblPubType = nullptr;
    QComboBox* cmbPubType = nullptr;
    QCheckBox* chkSelectAll = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnNtsSend = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnTrusBill = nullptr;
    QPushButton* btnClose = nullptr;
    QFrame* pnlList = nullptr;
    spread::SpreadView* spList = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildLayout();
    void fillLists();
    void connectGrid();
    void closeWindow();

    bool m_busy = false;
    // Whether the total row is parked while the user sorts.
    bool m_totalParked = false;
};
