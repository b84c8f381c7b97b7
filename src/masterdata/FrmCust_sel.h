#pragma once
// The customer pick window ("거래처 검색"): the customers of the login office
// matching a typed text, for the pick driver (FindCustomer). One match is
// answered without showing the window; several are shown for the user to
// choose. Customers can be added and edited from the list through the edit
// window, whose saves come back through SyncUpdateCust.
#include "core/ui/PickWindows.h"
#include "core/ui/SyncOwners.h"

#include <QDialog>

class FrmFindFldList;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class ZRLimit;
namespace spread { class SpreadView; class Spread; }

namespace masterdata {

class FrmCust_sel : public QDialog, public pick::PickWindow, public pick::CustOwner {
    Q_OBJECT
public:
    explicit FrmCust_sel(QWidget* parent = nullptr);
    ~FrmCust_sel() override;

    // filter: the customer side as digits (0 purchase, 1 sales, 2 all; customers
    // of both sides match 0 and 1); absent means 0. Answers -1 after a failed query.
    long FindRecords(const QString& sFWord, const std::optional<QString>& filter) override;
    QString Result() const override { return m_result; }

    // Lists the customers matching the search box; the row count, -1 when the
    // query failed (the grid is then empty).
    long Refresh_Sheet();

    void SyncUpdateCust(QWidget* Frm, int eUpdateMode) override;

    spread::Spread& list();
    int eBMode() const { return m_eBMode; }

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void buildLayout();
    void initGrid();
    void choose();
    void addRecord();
    void editRecord();
    void openEdit(int mode, const QString& param);
    void showPicker();
    void swapNameColumns(bool store);
    void searchFromBox();

    QString m_result;
    int m_eBMode = 0;

    QFrame* pnlTop = nullptr;
    ZRLimit* zrlimit = nullptr;
    QLineEdit* txtInput = nullptr;
    QPushButton* btnShowFindFld = nullptr;
    QCheckBox* chkViewCName = nullptr;
    QPushButton* btnSel = nullptr;
    QPushButton* btnRecAdd = nullptr;
    QPushButton* btnRecEdit = nullptr;
    QPushButton* btnClose = nullptr;
    spread::SpreadView* spList = nullptr;
    FrmFindFldList* m_picker = nullptr;
};

} // namespace masterdata
