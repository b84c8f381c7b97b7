#pragma once
// Window, control and key routines every window shares: sizes and positions
// given in twips (converted at 15 twips per pixel through Twips.h), moving
// through fields with Enter and the arrow keys, required fields, title labels
// and control arrays. None keeps state of its own; the loaded-window routines
// (IsFormLoaded, UnloadFormsExcept, FormFocus) live in FormRegistry.h.
#include <QString>

class QWidget;

// True when the window has a usable client area (not minimised, width and
// height above 0). A normal (not maximised) window smaller than the minimum is
// raised to it in place. Minimums in twips; a negative one means the default
// (width 4635, height 5000).
bool CheckFormMinSize(QWidget* form, int minWidth = -1, int minHeight = -1);

// Brings the button to the front and puts its left edge at
// right − 30 − index × 1155 − offset (twips): buttons laid out leftwards from the right edge.
void AlignRightButton(QWidget* ctl, long rightEdge, int index, long offset = 0);

// The control gets the width (twips); each further control gets the width − 105.
void SetCtlWidth(QWidget* ctl, long width, QWidget* ctl2 = nullptr, QWidget* ctl3 = nullptr);

// The control's height becomes bottom − its top (twips). With one further control, its height
// becomes bottom − the first control's top − 105; with two, the second's height becomes
// bottom − the first's top − the third's height − 135 and the third is moved just below the second.
void SetCtlHeight(QWidget* ctl, long bottom, QWidget* ctl2 = nullptr, QWidget* ctl3 = nullptr);

// Places a pop-up window next to an anchor control. Horizontal: 0 left edges aligned,
// 1 right edges aligned, 2 centred; vertical: 3 below, 4 above, 5 centred, 6 top edges
// aligned; another value leaves that coordinate 0. Without an anchor the pop-up is centred
// on the screen. dx, dy (twips) are added. The position is not kept inside the screen.
void MoveFormToCtl(QWidget* popup, QWidget* anchor, int horzMode, int vertMode, long dx = 0, long dy = 0);

// Flag clear: the window joins the top-most layer; set: it leaves it. Neither moved nor sized.
void SetTopMost(QWidget* form, bool leaveTopMost = false);

// Control arrays: controls sharing one name told apart by an index are named
// "name_index" and carry their index in the dynamic property "ctlIndex".
void MakeCtlArrayMember(QWidget* ctl, const QString& baseName, int index);
bool IsCtlArray(const QWidget* ctl);
// The control's index in its array, -1 when it belongs to none.
int CtlIndex(const QWidget* ctl);

// Styles a title panel: back colour RGB(234, 233, 233), text colour RGB(87, 159, 174),
// bold, 16 point, centred.
void SetTitleLabel(QWidget* panel);

// From a key-down handler: Enter (13) or Down (40) sends Tab to the focused control,
// Up (38) sends Shift+Tab; other keys nothing. The keystroke is queued: it is
// processed after the calling handler returns, and the key pressed is not touched.
void EnterToTab(int keyCode);
// The same for lists: Enter (13) or Right (39) sends Tab, Left (37) Shift+Tab.
void EnterToTabLR(int keyCode);

// Selects the whole text of the focused control (nothing for an empty masked field);
// does nothing when there is no focused control or it holds no text.
void SelectAllText();

// True when the field is empty (its text is empty or, with zeroIsEmpty, "0"): then
// an information box titled "필수입력" names the field and the control gets the
// focus when it is enabled and visible. False when the field is filled.
bool CheckRequired(QWidget* ctl, const QString& caption, bool zeroIsEmpty = false);

// The text a control shows to CheckRequired: its "text" property (line edits and the
// program's own boxes), else its "currentText" (combo boxes), else its "plainText"
// (multi-line boxes), else the empty text.
QString ControlText(const QWidget* ctl);
