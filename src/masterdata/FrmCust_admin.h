#pragma once
// The customer list window ("거래처 관리"): the customers of the login office
// on one trade side ("매입처" or "매출처"), searched by one of ten keys, hidden
// ones on request (in red), added, edited and deleted through the customer
// edit window, printed and exported. A list that is empty when the window
// opens runs the add action at once.
#include "core/ui/SyncOwners.h"
#include "masterdata/MasterListFrame.h"

class QCheckBox;
class QRadioButton;

namespace masterdata {

class FrmCust_admin : public MasterListFrame, public pick::CustOwner {
    Q_OBJECT
public:
    explicit FrmCust_admin(QWidget* parent = nullptr);
    ~FrmCust_admin() override;

    // RefreshCustList.
    void RefreshList() override;
    void ShowRecCount() override;
    void AddRecord() override;
    void EditRecord() override;
    void DeleteRecord() override;
    void PrintList() override;

    void SyncUpdateCust(QWidget* Frm, int eUpdateMode) override;

    // The code in column 1 of the active row; "" when the grid has no rows.
    QString GetSelCode();
    // The trade side shown: 0 "매입처", 1 "매출처".
    int SideShown() const;

protected:
    void opened() override;

private:
    void InitSheet();
    void toggleNames();

    QRadioButton* optCType[2] = {nullptr, nullptr};
    QCheckBox* chkViewCName = nullptr;
    QCheckBox* chkShowHidden = nullptr;
};

} // namespace masterdata
