#pragma once
// The protocol by which the pick driver (FindPick.h) drives the pick and edit
// windows of the master data without knowing their classes. A master-data
// window implements one of the interfaces below next to its QWidget base
// (preferably a QDialog) and registers a factory under its window name in the
// window registry (core/ui/WindowFactories.h):
//
//     class FrmCust_sel : public QDialog, public pick::PickWindow { … };
//     winreg::registerFactory("FrmCust_sel", [](QWidget* p) { return new FrmCust_sel(p); });
//
// The driver makes a fresh instance for every call, shows it modally only when
// the user has to choose, reads the answer and deletes it again.
#include <QString>
#include <optional>

class QWidget;

namespace pick {

// The window names the driver asks the registry for.
inline constexpr const char* kCustPickWindow = "FrmCust_sel";
inline constexpr const char* kProdPickWindow = "FrmProd_sel";
inline constexpr const char* kCustEditWindow = "FrmCust_save";
inline constexpr const char* kProdEditWindow = "FrmProd_save";

// The form modes of SetFormMode (also the eUpdateMode of the Sync… callbacks).
enum FormMode : int { kModeNew = 1, kModeEdit = 2 };

// The separator of the records of a multi-pick result: "|", NUL, NUL, "|".
inline const QString& multiPickSeparator()
{
    static const QString sep = QStringLiteral("|") + QChar(0) + QChar(0) + QStringLiteral("|");
    return sep;
}

// A window that lists the records matching a search word and lets the user choose one.
class PickWindow {
public:
    virtual ~PickWindow() = default;
    // Lists the records matching sFWord (filtered by the window's own reading of the
    // filter, which the driver passes only when it is not empty) and answers how many
    // it lists; with exactly one it prepares Result() without being shown. A negative
    // answer means the search failed and the window has already told the user.
    virtual long FindRecords(const QString& sFWord, const std::optional<QString>& filter) = 0;
    // The chosen record, its fields joined by NUL with the code first; "" when
    // nothing has been chosen (also after the window was closed without a choice).
    virtual QString Result() const = 0;
};

// A window that edits one master record.
class EditWindow {
public:
    virtual ~EditWindow() = default;
    // Mode kModeNew prepares a new record with param as its name; kModeEdit loads the
    // record whose code is param. kind: for customers the trade side as decimal digits
    // (the list index of the side list), for products the product class code ("" none).
    // owner: the window notified after a save (its Sync… callback), or nullptr.
    virtual void SetFormMode(int Mode, const QString& kind, QWidget* owner, const QString& param) = 0;
    // After a save in mode kModeNew, the saved record as a pick result; "" otherwise.
    virtual QString AddedRec() const = 0;
};

} // namespace pick
