#pragma once
// The product pick window ("상품 검색"): the classes beside the products of the
// login office, for the pick driver (FindProduct). A typed text searches every
// class; one match is answered without showing the window, an empty text
// always shows it. In the several-product mode (fifth option) ticked rows are
// returned at once, joined by pick::multiPickSeparator(). Products can be added
// and edited through the product edit window, whose saves come back through
// SyncUpdateProd.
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

class BigPicture;
class PictureSlot;

class FrmProd_sel : public QDialog, public pick::PickWindow, public pick::ProdOwner {
    Q_OBJECT
public:
    explicit FrmProd_sel(QWidget* parent = nullptr);
    ~FrmProd_sel() override;

    // filter: options joined by NUL — 1 store code (its stock is listed), 3 mode
    // number, 5 several-product flag (1); a part that is not a number counts 0.
    // Answers the products listed (at least 2 for an empty text), -1 after a
    // failed query.
    long FindRecords(const QString& sFWord, const std::optional<QString>& filter) override;
    QString Result() const override { return m_result; }

    // Lists the products of a class (all classes while "전체보기" is ticked);
    // the row count, -1 when the query failed.
    long Refresh_SheetP(const QString& classcode);
    void SyncUpdateProd(QWidget* Frm, int eUpdateMode) override;

    spread::Spread& classList();
    spread::Spread& productList();
    // The product and class rows of the last pick, kept for the run of the program.
    static int RememberedProductRow();
    static int RememberedClassRow();
    static void ForgetRememberedRows();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildLayout();
    void InitSheet();
    long RefreshClassList();
    QString GetClassCode(int row);
    QString GetSelCode();
    QString rowRecord(int row);
    void LoadProdImg(int row);
    void choose();
    void addRecord();
    void editRecord();
    void openEdit(int mode, const QString& classcode, const QString& param);
    void showPicker();
    void searchFromBox();
    void allProductsChanged();
    void hidePriceChanged(bool store);
    void hideImageChanged(bool store);
    void toggleTick(int row);
    void tickClicked(int row, bool ticked);
    void widenCol(int col, double delta);
    void slotClicked(int slot);

    QString m_result;
    int m_storeCode = 0;
    int m_modeNo = 2;
    int m_multi = 0;
    double m_buyChange = 0;
    bool m_lastListFailed = false;

    QFrame* pnlTop = nullptr;
    ZRLimit* zrlimit = nullptr;
    QLabel* lblCountRec = nullptr;
    QLineEdit* txtInput = nullptr;
    QPushButton* btnShowFindFld = nullptr;
    QCheckBox* chkAllPList = nullptr;
    QCheckBox* chkHidePrice = nullptr;
    QCheckBox* chkHideImage = nullptr;
    QPushButton* btnSel = nullptr;
    QPushButton* btnRecAdd = nullptr;
    QPushButton* btnRecEdit = nullptr;
    QPushButton* btnClose = nullptr;
    QWidget* pnlList = nullptr;
    spread::SpreadView* spCList = nullptr;
    spread::SpreadView* spPList = nullptr;
    QFrame* pnlPicture = nullptr;
    PictureSlot* imgPic[6] = {};
    BigPicture* picBig = nullptr;
    FrmFindFldList* m_picker = nullptr;
};

} // namespace masterdata
