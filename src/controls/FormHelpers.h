#pragma once
// Helpers nearly every window calls: the common look of a window, the office,
// product-class, customer-type and VAT-type lists, the postal-code completion,
// safe focus, company-form prefixes and list selection by item data.
// The list fillers throw AppError when their statement fails (after the
// database client's box); the calling window's trap reports it.
#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
class ZRCombo;

// The common look: the main icon (setIcon) and the label panels: a panel on
// the teal design colour (&H808000) turns light blue, its caption blue when it
// begins with "*" (a required field), else black; buttons get the default pointer.
void SetFormStyle(QWidget* form, bool setIcon = true);

// A label panel in the teal design colour, which SetFormStyle turns into the
// light-blue label look (blue caption for a required field, "*…").
QLabel* MakeLabelPanel(QWidget* parent, const QString& caption, int widthTwips = 1215);

// A push button of a window's button bar: named, taken by a click, never the
// default button that Enter would press.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption);

// The hourglass pointer while a list is read, for the life of the object.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Widens a combo box to show its widest entry whole: `box` is the control the
// combo fills (a ZRCombo) or the combo itself. In a layout the box's minimum
// width grows; a box placed by hand grows to the right. Call it once the
// entries are in.
void FitComboToItems(QComboBox* combo, QWidget* box = nullptr);
void FitComboToItems(ZRCombo* combo);

void FillCustTypeCombo(QComboBox* combo, bool addBlank = false);
void FillCustTypeCombo(ZRCombo* combo, bool addBlank = false);
void FillVatTypeCombo(QComboBox* combo, bool addBlank = false);
void FillVatTypeCombo(ZRCombo* combo, bool addBlank = false);
void FillOfficeZRCombo(ZRCombo* combo, bool addAll = false);
void FillOfficeCombo(QComboBox* combo, bool addAll = false, bool withBizNo = false);
void FillPClassCombo(ZRCombo* combo, bool addAll = false, int index = 0);
// table, textField, where and orderBy are fragments written by the calling
// window, never user input.
void FillComboFromSQL(QComboBox* combo, const QString& table, const QString& textField, bool addAll = false,
                      const QString& where = QString(), const QString& orderBy = QString(),
                      const QString& extraItems = QString());
long GetZRComboItemData(ZRCombo* combo, long defaultValue = 0);
void SelectComboByItemData(QComboBox* combo, long value);

// A child window in its frame of the main window's client area: a fixed
// border without the maximise button, the frame fitted to the window and
// centred on the client area's width, at topPx from its top (the top kept
// when negative). False (nothing done) for a window that has no such frame.
bool PlaceChildFrame(QWidget* form, int topPx = -1);

// Unless force, does nothing for a disabled or hidden control; then focuses it.
void SetFocusSafe(QWidget* control, bool force = false);
// The name without "(주)", "(유)" and "㈜", wherever they stand.
QString StripCompanyPrefix(const QString& name);

// The postal-code window of master data as the look-up sees it.
class ZipcodeWindow {
public:
    virtual ~ZipcodeWindow() = default;
    // Searches the text: 0 nothing found, 1 the one match taken at once, more: several.
    virtual int InitForm(const QString& text) = 0;
    // Lets the user pick, modally over owner (may be null).
    virtual void ShowModal(QWidget* owner) = 0;
    virtual QString Post() const = 0;
    virtual QString Addr() const = 0;
};
// Master data registers the factory of its postal-code window.
void SetZipcodeWindowFactory(std::function<std::unique_ptr<ZipcodeWindow>()> factory);

// The search text of a postal-code box: six digits become "###-###".
QString ZipcodeSearchText(const QString& typed);
// Answers whether an address was found, with its postal code and address.
bool LookupZipcode(const QString& text, QString& post, QString& addr);
// Completes the boxes (their "text" property) from the postal-code box's text;
// the focus goes to nextControl on success, else stays on the postal-code box.
void FindZipcode(QWidget* zipBox, QWidget* addrBox, QWidget* nextControl);
