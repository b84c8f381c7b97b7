#pragma once
// "전자계산서 관리": the invoices one office issued through the service
// operator's e-invoice service over a period, with the acceptance state the
// service records, sub-totals per issue date and the total; print, Excel,
// the delete of an issued row and the office's service password. A child
// window of the main window; it writes nothing but the delete.
#include "grid/ListWindow.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class ZRTerm;
namespace spread { class Spread; class SpreadView; }

namespace etax {

class FrmETax_manage : public ListWindow {
    Q_OBJECT
public:
    explicit FrmETax_manage(QWidget* parent = nullptr);
    ~FrmETax_manage() override;

    // The list of the chosen office (btnQuery, F5, and the changes of the conditions).
    void RefreshList(const QString& sCompSN, const QString& sCompName);
    // RefreshList for the selected office, then the focus to a filled grid.
    void Query();
    // Deletes the issued invoice of the active row (btnRecDel, F4).
    void DeleteRow();
    // The grid through its preview (btnPrint, F7).
    void PrintList();
    // The grid as a workbook (btnExcel, F8); answers the file written.
    QString ExportList();
    // The password change of the selected office (btnETaxPwdChange).
    void ChangePassword();

    spread::Spread& list();

    QFrame* pnlTop = nullptr;
    QComboBox* cboBPlace = nullptr;
    QPushButton* btnETaxPwdChange = nullptr;
    ZRTerm* hmDate = nullptr;
    QLineEdit* txtCompNo = nullptr;
    QComboBox* cmbAdmission = nullptr;
    QPushButton* btnRecDel = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnClose = nullptr;
    QFrame* pnlList = nullptr;
    spread::SpreadView* spList = nullptr;

protected:
    void firstShown() override;
    void released() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void FillBPlaceLocal();
    QString officeNumber() const;
    void focusGrid();
};

} // namespace etax
