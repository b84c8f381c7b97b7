#pragma once
// The product list window ("상품 관리"): on the left the class grid, in which
// classes are added (typing into its blank last row), renamed and deleted and
// which chooses the class listed; on the right the products of that class (or
// of all classes) with their prices in the login office, searched by one of
// six keys, added, edited and deleted through the product edit window,
// printed and exported. It also keeps the default unit of new products and
// the choice to hide purchase prices. F4 deletes in the grid that has it.
#include "core/db/UnitOfWork.h"
#include "core/ui/SyncOwners.h"
#include "masterdata/MasterListFrame.h"

class QCheckBox;
class QLineEdit;

namespace masterdata {

class FrmProd_admin : public MasterListFrame, public pick::ProdOwner {
    Q_OBJECT
public:
    explicit FrmProd_admin(QWidget* parent = nullptr);
    ~FrmProd_admin() override;

    // RefreshProdList for the active class.
    void RefreshList() override;
    // Both counts of the active class.
    void ShowRecCount() override;
    void AddRecord() override;
    void EditRecord() override;
    void DeleteRecord() override;
    void PrintList() override;

    // The products of a class ("" lists nothing unless all are shown).
    void RefreshProdList(const QString& classCode);
    // The class count (and with bAll the count of every product); an empty
    // code means the active class.
    void ShowRecCount(bool bAll, const QString& classCode);

    // The class grid (Part of this window).
    void RefreshClassList();
    // Column 1 of a class row (-2 the active row); "" without classes or for the blank last row.
    QString GetClassCode(int row);
    void AddClassBlankRow();
    // "삭제 F4" of the class grid, and F4 in it.
    void DeleteClass();

    void SyncUpdateProd(QWidget* Frm, int eUpdateMode) override;

    // The code in column 3 of the active product row; "" when the grid has no rows.
    QString GetSelCode();
    spread::Spread& classList();

protected:
    void opened() override;
    void wordEntered() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void InitSheet();
    void classEditMode(int col, int row, int mode, bool changed);
    void switchAllProducts();
    void switchBuyPrice(bool store);

    spread::SpreadView* spCList = nullptr;
    QCheckBox* chkAllPList = nullptr;
    QCheckBox* chkHidePrice = nullptr;
    QLineEdit* txtBasicUnit = nullptr;
    QPushButton* btnCRefresh = nullptr;
    QPushButton* btnPClsDel = nullptr;
    QLabel* lblRecCountAll = nullptr;
    QString m_oldText;
    // The class entry row's insert whose outcome was unknown: asked about at its next save.
    PendingWrite m_classPending{QStringLiteral("자료 저장")};
};

} // namespace masterdata
