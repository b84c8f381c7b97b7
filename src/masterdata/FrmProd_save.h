#pragma once
// The product edit window ("품목 추가, 수정"): registers a product with its
// prices in the login office, or changes one. Opened modally by the product
// list, the product pick window and the pick driver's registration offer;
// after each save it tells its owner through pick::ProdOwner::SyncUpdateProd,
// while its boxes still hold the saved values (read them through the
// accessors below).
//
// Boxes (objectName "htField_N"): 0 code, 1 name, 2 norm, 3
// management code, 4 unit, 5 purchase price, 6 sales price, 7 memo; the class
// list is "cmbClass", the colour button "btnColor", the picture slots
// "imgPic_0"…"imgPic_5" with their buttons "btnPic_0"….
#include "core/ui/PickWindows.h"
#include "masterdata/ProductStore.h"

#include "core/db/UnitOfWork.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class CommonDialog;
class QCheckBox;
class QPushButton;
class QRadioButton;
class ZRCombo;
class ZRText;

namespace masterdata {

class BigPicture;
class PictureSlot;

class FrmProd_save : public QDialog, public pick::EditWindow {
    Q_OBJECT
public:
    explicit FrmProd_save(QWidget* parent = nullptr);
    ~FrmProd_save() override;

    // kind: the class code to preselect in new mode ("" lets the user choose);
    // param: the name (new) or the code (edit).
    void SetFormMode(int Mode, const QString& kind, QWidget* owner, const QString& param) override;
    // Six fields joined by NUL: code, name, norm, "" (barcode), sales
    // price, unit; set by a save in new mode.
    QString AddedRec() const override { return m_addedRec; }

    int Mode() const { return m_mode; }
    void ShowContinueAdd(bool checked);
    // The file and colour dialogs (tests script them); not owned, nullptr restores the desktop's.
    void setCommonDialog(CommonDialog* dlg);

    // The values in the boxes (as saved, during the owner's callback).
    QString ClassCode() const;
    QString ClassName() const;
    QString Code() const;
    QString Code2() const;
    QString ProdName() const;
    QString Norm() const;
    QString Unit() const;
    QString BuyPrice() const;
    QString SalePrice() const;
    QString Memo() const;
    long Color() const { return m_color; }
    QString PicPath(int slot) const;
    ZRText* field(int i) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildLayout();
    void wireEvents();
    void ClearFields();
    void DispRec(const QString& code);
    // Shows the six pictures; a file that has gone leaves its slot empty and keeps its path.
    void LoadProdImg(const std::array<QString, 6>& paths);
    void btnPic_Click(int slot);
    void slotClicked(int slot);
    void deletePicture(int slot);
    void chooseColor();
    void setColor(long color);
    void applyAutoCode(bool store);
    void applySkipCode(bool store);
    void applyHideBuyPrice(bool store);
    void applyInputMode(bool store);
    void codeBoxLeft();
    void save();
    bool saveSteps();
    ProductRecord collect() const;
    CommonDialog& dialogs();

    int m_mode = 0;
    // A save whose outcome was unknown: the next save asks about it first.
    PendingWrite m_pending{QStringLiteral("자료 저장")};
    QPointer<QWidget> m_owner;
    QString m_addedRec;
    QString m_defaultUnit;
    long m_color = kWhite;
    bool m_shownOnce = false;
    std::unique_ptr<CommonDialog> m_ownDialog;
    CommonDialog* m_dialog = nullptr;

    ZRText* htField[8] = {};
    ZRCombo* cmbClass = nullptr;
    QCheckBox* chkAutoCode = nullptr;
    QCheckBox* chkSkipCode = nullptr;
    QCheckBox* chkHideBuyPrice = nullptr;
    QCheckBox* chkKeepInput = nullptr;
    QCheckBox* chkContinueAdd = nullptr;
    QRadioButton* optIME[2] = {};
    QPushButton* btnColor = nullptr;
    QPushButton* btnPic[6] = {};
    PictureSlot* imgPic[6] = {};
    BigPicture* picBig = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
};

} // namespace masterdata
