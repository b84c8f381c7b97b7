#pragma once
// The office list window ("사업장(지점) 관리"): every office, searched by one
// of eight keys, added, edited and deleted through the office edit window,
// exported to Excel, and the choice of the default office (the setting
// "DefaultOCode", whose office is listed in bold). The main window closes
// every other window before it opens this one.
#include "core/ui/SyncOwners.h"
#include "masterdata/MasterListFrame.h"

class QPushButton;

namespace masterdata {

class FrmOffice_admin : public MasterListFrame, public pick::BPlaceOwner {
    Q_OBJECT
public:
    explicit FrmOffice_admin(QWidget* parent = nullptr);
    ~FrmOffice_admin() override;

    // RefreshOfficeList.
    void RefreshList() override;
    void ShowRecCount() override;
    void AddRecord() override;
    void EditRecord() override;
    void DeleteRecord() override;
    void PrintList() override;
    // "기본 사업장": the selected office becomes the default office.
    void SetDefaultOffice();

    void SyncUpdateBPlace(QWidget* Frm, int eUpdateMode) override;

    // The code in column 1 of the active row; 0 when the grid has no rows.
    long GetSelCode();

protected:
    void queryClicked() override;

private:
    void InitSheet();
    void openEdit(int mode, const QString& param);

    QPushButton* cmdDefault = nullptr;
};

} // namespace masterdata
