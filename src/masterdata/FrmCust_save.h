#pragma once
// The customer edit window ("거래처 추가, 수정"): the only place where a
// customer is added or changed. Opened modally in new or edit mode by the
// customer list, the customer pick window, the document windows (edit mode on
// their customer) and the pick driver's registration offer; after each save it
// tells its owner through pick::CustOwner::SyncUpdateCust.
//
// Openers: create it (winreg::create(pick::kCustEditWindow, …)), call
// SetFormMode, optionally ShowContinueAdd, place it, exec it, read AddedRec,
// delete it. The saved values stay readable during the callback through the
// accessors below and the boxes "htField_N" (pick::EditFieldText).
#include "core/ui/PickWindows.h"

#include "core/db/UnitOfWork.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QPushButton;
class ZRCombo;
class ZRDate;
class ZRText;

namespace masterdata {

struct CustomerRecord;

class FrmCust_save : public QDialog, public pick::EditWindow {
    Q_OBJECT
public:
    explicit FrmCust_save(QWidget* parent = nullptr);
    ~FrmCust_save() override;

    // kind: the customer side as digits (0 purchase, 1 sales; other values keep
    // the list's choice); param: the company name (new) or the code (edit).
    void SetFormMode(int Mode, const QString& kind, QWidget* owner, const QString& param) override;
    QString AddedRec() const override { return m_addedRec; }

    int Mode() const { return m_mode; }
    // Makes "계속 등록하기(&N)" visible with the given tick (list and pick windows).
    void ShowContinueAdd(bool checked);

    // The values in the boxes (as saved, during the owner's callback).
    QString Code() const;
    QString CompName() const;
    QString CompAlias() const;
    QString CeoName() const;
    QString TelNo() const;
    QString Addr1() const;
    QString Addr2() const;
    QString Memo() const;
    // The trade side chosen (0 purchase, 1 sales, 2 both), the VAT mode's
    // index and whether the customer is hidden.
    int Side() const;
    int VatType() const;
    bool Hidden() const;
    // The box of field index i (0…16; nullptr for indices without a box).
    ZRText* field(int i) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildLayout();
    void wireEvents();
    void ClearFields();
    void DispRec(const QString& code);
    void fill(const CustomerRecord& rec);
    CustomerRecord collect() const;
    void applyAutoCode(bool store);
    void setBothSideEntry(bool present);
    void codeBoxLeft();
    void compSnLeft();
    void save();
    bool saveSteps();

    int m_mode = 0;
    // A save whose outcome was unknown: the next save asks about it first.
    PendingWrite m_pending{QStringLiteral("자료 저장")};
    QPointer<QWidget> m_owner;
    QString m_addedRec;
    bool m_loading = false;
    bool m_shownOnce = false;

    ZRText* htField[17] = {};
    ZRCombo* cmbField = nullptr;
    ZRCombo* cmbVatType = nullptr;
    ZRDate* hdField0 = nullptr;
    QCheckBox* chkHidden = nullptr;
    QCheckBox* chkAutoCode = nullptr;
    QCheckBox* chkContinueAdd = nullptr;
    QPushButton* btnZipcode = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
};

} // namespace masterdata
