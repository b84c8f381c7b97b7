#pragma once
// The cash-book window ("경비 입출 관리"): the lines of a period with the
// carried-forward row, a running balance and the entry row, kept cell by cell
// (an account chosen on the entry row inserts the line; every later change of
// a cell updates it at once), with the totals under the list, the account
// window, printing, Excel and the income-and-expense report.
#include "cashbook/CashbookForms.h"
#include "cashbook/modCashBook_Link.h"
#include "core/db/UnitOfWork.h"
#include "core/ui/DocumentReload.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class ZRCombo;
class ZRTerm;
class ZRText;
namespace spread { class Spread; class SpreadView; }

namespace cashbook {

class FrmSlip_inout : public CashListWindow {
    Q_OBJECT
public:
    explicit FrmSlip_inout(QWidget* parent = nullptr);
    ~FrmSlip_inout() override;

    // The query (btnQuery, F5, an option, an office choice).
    void RefreshList();
    // The delete command (btnRecDel, F4).
    void RecDelete();
    // The account window with every account (btnAccount, F6).
    void ShowAccounts();
    // Print (btnPrint, F7) and Excel (btnExcel, F8).
    void PrintList();
    QString ExportList();
    // The income-and-expense report (btnList).
    void ShowReport();

    spread::Spread& list();
    spread::Spread& total();
    // The date the next entry row starts with.
    const QString& lastDate() const { return m_lastDate; }

    QFrame* pnlTop = nullptr;
    ZRTerm* hmDate = nullptr;
    ZRCombo* hcmbBPlace = nullptr;
    QComboBox* cmbAcnt = nullptr;
    ZRText* ZRTxtDetail = nullptr;
    QRadioButton* optGubun[3] = {nullptr, nullptr, nullptr};
    QLabel* lblType = nullptr;
    QComboBox* cboType = nullptr;
    QComboBox* cboSubcode = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnAccount = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnRecDel = nullptr;
    QPushButton* btnList = nullptr;
    QPushButton* btnClose = nullptr;
    QFrame* pnlList = nullptr;
    spread::SpreadView* spList = nullptr;
    QFrame* pnlBottom = nullptr;
    spread::SpreadView* spTotal = nullptr;

protected:
    void firstShown() override;
    void released() override { m_names.clear(); }

private:
    void buildLayout();
    void wireKeys();
    void InitSheet();
    void spList_EditMode(int col, int row, int mode, bool changeMade);
    void onLeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
    void onEnterKey(int& keyCode);
    void moveRight(int col, int row);
    // Puts the cursor on a cell from an edit's handler; Enter then moves no further.
    void placeCursor(int col, int row);
    // row: the entry row, moved down when an earlier line is shown above it.
    bool RecSave(long& code, int col, int& row, const QString& newText, int mode);
    // The entry row's earlier insert, found stored after all: shown as the
    // server holds it in a row above the entry row (row follows the entry
    // row), then told once. Answers that row; 0 when the server holds the
    // line no more (another user deleted it: nothing told), -1 when it could
    // not be read.
    int showEarlierLine(int& row);
    bool pickAccount(int row, QString& name);
    long officeOfNewLine() const;
    void focusList();
    // Ends a running cell edit (committed) before a window command; false
    // when that told the user anything (a value refused, a save that failed
    // or met another user's change): the command is then not run.
    bool endEdit();
    // The query, after the edit the user is in.
    void queryAfterEdit();

    SettlementNames m_names;
    QString m_lastDate;
    QString m_oldText;
    bool m_bEnterKey = false;
    bool m_cursorPlaced = false;
    bool m_loading = true;
    // An edit of a line another user has deleted: told, and the list read again.
    DocumentReload m_reload{this, [this] { RefreshList(); }};
    // The entry row's insert whose outcome was unknown, asked about at its next save.
    PendingWrite m_entryPending{QStringLiteral("자료 저장")};
    // The statement of the entry row's last insert: the same entry typed
    // again after an unknown outcome is that line, not another.
    QString m_entrySent;
};

} // namespace cashbook
