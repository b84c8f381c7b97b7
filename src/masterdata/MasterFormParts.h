#pragma once
// Pieces the master-data windows share: the label panels beside their boxes,
// taking a control in and out of the Tab order, the hourglass pointer, the
// code box of the edit windows and the search box, keys and edit-window
// opening of the pick windows.
#include "controls/FormHelpers.h"
#include "core/text/Decimal.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QCheckBox;
class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class ZRText;
namespace spread { class Spread; }

namespace masterdata {

// The label panel, the hourglass pointer and the buttons live with the form
// helpers every folder shares (controls/FormHelpers.h).
using ::MakeLabelPanel;
using ::WaitCursor;

// Puts a control (and the focus proxy it hands its focus to) in the Tab order
// or takes it out; a control out of the order still takes a click.
void SetTabStop(QWidget* control, bool on);
bool IsTabStop(const QWidget* control);

// A field box of an edit window, named "htField_<index>": its byte limit
// (0 none) and input mode (0 leaves it), as tall as a line edit.
ZRText* MakeFieldBox(QWidget* form, int index, int maxBytes, int imeMode);

// ---- the frame of an edit window ------------------------------------------------
// The code box with "자동(&A)" (chkAutoCode) beside it, the box out of the Tab
// order while it is ticked.
QHBoxLayout* MakeAutoCodeRow(QWidget* form, ZRText* code, QCheckBox*& chkAutoCode);
// The bottom strip: "계속 등록하기(&N)" (chkContinueAdd, hidden until an opener
// shows it), the note "『 *는 필수입력』", then "저장 F2" (btnSave) and
// "닫기 &C" (btnClose) at the right; only the save button takes Tab.
QHBoxLayout* MakeEditWindowButtons(QWidget* form, QCheckBox*& chkContinueAdd, QPushButton*& btnSave,
                                   QPushButton*& btnClose);
// F2 anywhere in the window and "저장 F2" run save (the window sees the key
// before its controls); "닫기 &C" rejects the window.
void WireSaveAndClose(QDialog* form, QPushButton* btnSave, QPushButton* btnClose, const std::function<void()>& save);
// Edit mode: the code of the record shown cannot be changed, so its box is
// locked and out of the Tab order, and "자동" is disabled.
void LockCodeForEdit(ZRText* code, QCheckBox* chkAutoCode);

// The checks and write of a save; a failing read is reported once, with its
// cause, as procedure btnSave_Click of formName, followed by
// NotSavedText. True when the record was written.
bool RunSaveSteps(const std::function<bool()>& steps, const QString& formName);
// The end of a written save, after the owner was told: the notice
// "자료가 저장되었습니다.", then an empty window for the next record when
// "계속 등록하기" is ticked, else the window closes accepted.
void FinishSave(QDialog* form, QCheckBox* chkContinueAdd, const std::function<void()>& clearFields);

// ---- the code box of an edit window ------------------------------------------
// The "자동" box's effect: ticked, the code box is locked, out of the Tab order
// and empty; unticked, it is open (and focused when the window shows). The
// state is stored under settingKey only by the user's click on a visible window.
void ApplyAutoCode(QWidget* form, QCheckBox* chkAutoCode, ZRText* code, const char* settingKey, bool store);
// The completion when the user leaves the code box of a new record with
// "자동" unticked: the completed code, or the focus back for a code that
// exists, or an empty box when no serial is left. Errors are reported as
// procedure htField_Validate of the form.
void CodeBoxLeft(ZRText* code, const QString& table, const QString& formName);
// The code a save uses: numbered for "자동", otherwise the typed code
// completed and checked as on leaving the box. False stops the save (its
// message has been shown). Throws AppError when a statement fails.
bool CodeForSave(ZRText* code, const QString& table, bool autoCode);

// The code box of an edit window refuses typing in edit mode with
// "코드는 수정할 수 없습니다.".
void RefuseCodeTyping(QObject* context, ZRText* code, const std::function<bool()>& isEditMode);

// ---- the other boxes of an edit window ------------------------------------------
// Gives a control the focus once the current event is done, when it is still
// visible and enabled (context: the window the request belongs to).
void FocusLater(QObject* context, QWidget* control);

// A registration number that fails its check: "유효한 주민등록번호 또는
// 사업자등록 번호가 아닙니다." and the focus back into the box once the
// current event is done; the text stays and does not block saving.
void WarnInvalidRegNo(QObject* context, ZRText* box);

// The number a number box hands to a save: its whole text must be a number
// (Decimal::forField; blank is 0) that fits a DECIMAL(18,3) column. Anything
// else is told with the field's name ("「매입가」에 숫자가 아닌 값이
// 입력되었습니다: 12abc", or the 15-digit limit), the box takes the focus and
// the answer is empty: the save stops.
std::optional<Decimal> NumberForSave(ZRText* box, const QString& field);

// An address that is not blank and not well-formed is saved only after the
// user's Yes; No puts the focus into the box. Answers whether to go on.
bool ConfirmMailFormat(ZRText* mailBox);

// The postal-code box and its address: a change of the postal code empties
// the address (not while loading() says a record is being loaded); Enter
// looks the postal code up when the address is empty, else moves on to
// afterAddress; the button looks it up as well. A found address moves the
// focus to nextBox.
void WireZipcodeBoxes(QObject* context, ZRText* zipBox, ZRText* addrBox, ZRText* nextBox, QWidget* afterAddress,
                      QPushButton* button, const std::function<bool()>& loading);

// Shows an office name in the main window's office panel ("pnlUserName" of
// the registered window "frmMain"), exactly as given: the panel is plain text.
void ShowOfficeNameInMain(const QString& name);

// ---- pick windows --------------------------------------------------------------
// A button of a window's strips (pick and list windows), outside the Tab order.
QPushButton* MakePickButton(QWidget* parent, const char* name, const QString& caption);

// The search box of a pick window: its text is selected when it gets the focus,
// Enter runs the search (and goes no further), Down and Up move to the next
// and previous control.
class SearchBoxKeys : public QObject {
public:
    SearchBoxKeys(QLineEdit* box, std::function<void()> search);
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::function<void()> m_search;
};

// The window keys of a pick window: F2 adds, F3 focuses the search box,
// Shift+F3 opens the search-field picker.
void AddPickWindowKeys(QDialog* w, QLineEdit* search, const std::function<void()>& add,
                       const std::function<void()>& picker);

// Moving past the last row (before the first) with the arrows wraps round, in
// a grid of two rows or more; true when it did (the key is then consumed).
bool WrapRows(spread::Spread& sp, int& key);

// The grid row for a record an edit window has just saved: a new record gets a
// new last row, an edited one is the active row; 0 when that row does not exist.
int RowForSavedRecord(spread::Spread& sp, int eUpdateMode);

// Opens an edit window from a pick or list window: SetFormMode with the
// opener as owner, "계속 등록하기" shown for a new record (ticked by the list
// windows, unticked by the pick windows), placed centred below anchor, run
// modally and deleted. A window that cannot be made is reported as procedure
// btnRecAdd_Click / btnRecEdit_Click of formName.
void RunEditWindow(const char* windowName, QWidget* opener, int mode, const QString& kind, const QString& param,
                   QWidget* anchor, const QString& formName, bool continueTicked = false);

} // namespace masterdata
