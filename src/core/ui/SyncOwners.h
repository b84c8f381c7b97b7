#pragma once
// The windows an edit window of the master data tells about each save. A
// window that opens FrmCust_save, FrmProd_save or FrmOffice_save with itself
// as owner (SetFormMode's owner argument) implements the interface of that
// kind next to its QWidget base; the edit window finds it on the owner with
// dynamic_cast and calls it after the save has been written, before its
// "자료가 저장되었습니다." notice, while its boxes still hold the saved values:
//
//     class FrmSlip_sale : public QWidget, public pick::CustOwner {
//         void SyncUpdateCust(QWidget* Frm, int eUpdateMode) override
//         {
//             if (eUpdateMode != pick::kModeEdit) return;
//             const QString code = pick::EditFieldText(Frm, 0), name = pick::EditFieldText(Frm, 1);
//             …
//         }
//     };
//
// An owner that does not implement the interface is not called; an edit
// window opened without owner (the pick driver's registration) calls nobody.
#include "core/ui/PickWindows.h"

#include <QObject>
#include <QString>

class QWidget;

namespace pick {

// Told after every save of the customer edit window (FrmCust_save).
class CustOwner {
public:
    virtual ~CustOwner() = default;
    // Frm: the edit window; eUpdateMode: its mode (kModeNew / kModeEdit).
    virtual void SyncUpdateCust(QWidget* Frm, int eUpdateMode) = 0;
};

// Told after every save of the product edit window (FrmProd_save).
class ProdOwner {
public:
    virtual ~ProdOwner() = default;
    virtual void SyncUpdateProd(QWidget* Frm, int eUpdateMode) = 0;
};

// Told after every save of the office edit window (FrmOffice_save).
class BPlaceOwner {
public:
    virtual ~BPlaceOwner() = default;
    virtual void SyncUpdateBPlace(QWidget* Frm, int eUpdateMode) = 0;
};

// The value of an edit window's field box htField_<index> (its "text"
// property, as saved); "" when the window has no such box.
QString EditFieldText(const QWidget* Frm, int index);

// The office saves the windows that show offices listen to: the statement,
// the batch statement, the tax invoice and the estimate subscribe to it when
// they are made (ListenToOfficeSaves) and are told through their
// SyncUpdateBPlace, whatever their names.
class OfficeSaves : public QObject {
    Q_OBJECT
signals:
    // Frm: the edit window; eUpdateMode as SyncUpdateBPlace takes it; told:
    // the owner the edit window called already (it is not told again).
    void saved(QWidget* Frm, int eUpdateMode, QWidget* told);
};
OfficeSaves& officeSaves();

// After the office edit window Frm saved: every window listening is told,
// except `told`.
void TellDocumentWindowsOfficeSaved(QWidget* Frm, int eUpdateMode, QWidget* told);
// Makes `window` (which implements BPlaceOwner) listen to the office saves
// for its lifetime.
void ListenToOfficeSaves(QWidget* window, BPlaceOwner* owner);

} // namespace pick
