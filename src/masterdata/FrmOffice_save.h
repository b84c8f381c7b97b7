#pragma once
// The office edit window ("사업장(사용자) 추가, 수정"): the only place where an
// office is added or changed. Opened modally in new or edit mode by the office
// list, by the statement and tax-invoice windows (edit mode on their office)
// and by the main window (edit mode on office 1, at start-up of a fresh
// database and from its toolbar). After each save it tells its owner through
// pick::BPlaceOwner::SyncUpdateBPlace; a save of an existing office offers to
// copy the details into the e-invoice service's member row.
//
// Openers reach it by name: winreg::create("FrmOffice_save", parent), then
//     QMetaObject::invokeMethod(w, "SetFormMode", Q_ARG(int, mode),
//                               Q_ARG(QWidget*, owner), Q_ARG(QString, param));
// optionally make "chkContinueAdd" visible and ticked, place it, exec it, read
// AddedRec (also by name), delete it. During the owner's callback the saved
// values stand in the boxes "htField_N" (pick::EditFieldText): 0 code,
// 1 company name, 2 representative, 3 business number, 4 telephone,
// 5 second telephone, 6 fax, 7 mobile, 8 business type, 9 business item,
// 10 postal code, 11 address, 12 second address part, 13 e-mail, 14 memo.
#include "core/db/UnitOfWork.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QPushButton;
class ZRText;

namespace masterdata {

struct OfficeRecord;

class FrmOffice_save : public QDialog {
    Q_OBJECT
public:
    explicit FrmOffice_save(QWidget* parent = nullptr);
    // Closes the e-invoice service's connection when it is open.
    ~FrmOffice_save() override;

    // Mode 1 new (param: a company name to prefill, "" none), 2 edit (param:
    // the office code as text). Frm: the window told after each save, or none.
    Q_INVOKABLE void SetFormMode(int Mode, QWidget* Frm, const QString& param);
    // After a new office was saved: its code, NUL, its company name; "" before.
    Q_INVOKABLE QString AddedRec() const { return m_addedRec; }

    int Mode() const { return m_mode; }
    // Makes "계속 등록하기(&N)" visible with the given tick (the office list's add).
    void ShowContinueAdd(bool checked);
    // The box of field index i (0…14; nullptr outside).
    ZRText* field(int i) const;

    // The web-mail warning under the e-mail box (hidden without the setting).
    QLabel* mailWarning() const { return lblMailWarn; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildLayout();
    void wireEvents();
    void ClearFields();
    void DispRec(long code);
    void fill(const OfficeRecord& rec);
    OfficeRecord collect() const;
    void applyAutoCode(bool store);
    void codeBoxLeft();
    void mailBoxLeft();
    void bizNoLeft();
    void save();
    bool saveSteps();
    bool takeBizNo();

    int m_mode = 0;
    // A save whose outcome was unknown: the next save asks about it first.
    PendingWrite m_pending{QStringLiteral("자료 저장")};
    QPointer<QWidget> m_owner;
    QString m_addedRec;
    bool m_loading = false;
    bool m_shownOnce = false;
    // The business number as loaded: a save stores it unchecked until it is edited.
    QString m_loadedBizNo;

    ZRText* htField[15] = {};
    QCheckBox* chkAutoCode = nullptr;
    QCheckBox* chkContinueAdd = nullptr;
    QLabel* lblMailWarn = nullptr;
    QPushButton* btnZipcode = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
};

} // namespace masterdata
