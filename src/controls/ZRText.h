#pragma once
// ZRText: the program's single-line text box. Wraps one edit field (txtBox) and
// adds the typed input modes with a live number display, completion of
// telephone numbers and times when the box is left, a length limit counted in
// CP949 bytes, focus moves on Enter / Down / Up, an optional focus colour, edge
// lines for flat boxes and the bChanged flag. The text rules themselves are in
// ZRTextRules.h.
//
// Key events follow the convention of core/ui/VbKeys.h: the signals carry the key by
// reference, so a host connected directly may change or cancel it (0). KeyDown is
// raised after the box's own handling of the key (the focus move on Down/Up has
// already been requested); KeyPress comes before the box judges the character.
//
// A window applies its design with ReadProperties (names and defaults as the
// persisted properties; a missing one keeps its default) and may store it with
// WriteProperties, which writes only values that differ from their defaults.
#include "controls/ComposedInput.h"
#include "controls/ZRTextRules.h"

#include <QColor>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <optional>

class QLineEdit;
class ZRTextEdit;

class ZRText : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ Text WRITE setText)

public:
    explicit ZRText(QWidget* parent = nullptr);
    ~ZRText() override;

    // Design values.
    void ReadProperties(const QVariantMap& design);
    QVariantMap WriteProperties() const;

    bool Enabled() const { return isEnabled(); }
    // Also makes the field white (enabled) or light grey (disabled).
    void setEnabled(bool enabled);
    QColor ForeColor() const;
    void setForeColor(const QColor& c);
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& c);

    // The value: a separated number reads as its plain value with DecPlace decimals.
    QString Text() const;
    void setText(const QString& text);
    // The text exactly as shown.
    QString shownText() const;

    int ConvertCase() const { return m_settings.convertCase; }
    void setConvertCase(int v) { m_settings.convertCase = v; }
    int AcceptType() const { return m_settings.acceptType; }
    void setAcceptType(int v);
    bool ShowSeparate() const { return m_settings.showSeparate; }
    void setShowSeparate(bool on);
    int MaxLength() const { return m_settings.maxLength; }
    void setMaxLength(int bytes) { m_settings.maxLength = std::max(0, bytes); }
    int DecPlace() const { return m_settings.decPlace; }
    // A negative value is refused with a message and 0 is stored.
    void setDecPlace(int n);
    const zrtext::Settings& settings() const { return m_settings; }

    // A locked box takes no text by any way it could come (keys, a paste, a
    // drop, the input method's pre-edit and commits); its host still hears
    // the keys typed or committed (KeyDown, KeyPress), as in an open box.
    bool Locked() const;
    void setLocked(bool locked);
    // The text changed since the box last got the focus.
    bool bChanged() const { return m_bChanged; }
    // Refused: throws AppError 383 (the flag is read-only).
    [[noreturn]] void setBChanged(bool);

    // Input-method mode: 0 no control, 3 off, 8 Latin, 10 Hangul (see core/ui/modWinApi.h).
    int IMEMode() const { return m_imeMode; }
    void setIMEMode(int mode);
    QString PasswordChar() const { return m_passwordChar; }
    void setPasswordChar(const QString& c);

    QString FormatTime(const QString& sTime) const { return zrtext::FormatTime(sTime); }

    // Text that arrives whole, through the box's rules as the paste keys and
    // the field's menu bring the clipboard's: a number box takes it only when
    // it then holds one number (zrtext::PasteNumber) and refuses it whole
    // otherwise (the beep); any other box takes the characters it would take
    // typed, at the caret.
    void pasteText(const QString& text);
    // What the middle button does with the selection's text: pasted at the
    // caret with nothing selected (where the platform has a selection).
    void pasteSelection(const QString& text);

    bool AutoTab() const { return m_autoTab; }
    void setAutoTab(bool on) { m_autoTab = on; }
    int Appearance() const { return m_appearance; }
    void setAppearance(int v);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int v);
    bool FocusEffect() const { return m_focusEffect; }
    void setFocusEffect(bool on) { m_focusEffect = on; }
    QColor FocusEffectParam() const { return m_focusColor; }
    void setFocusEffectParam(const QColor& c) { m_focusColor = c; }
    int TopMagin() const { return m_topMargin; }
    void setTopMagin(int twips);
    int SelStart() const;
    void setSelStart(int pos);
    int EdgeWidth() const { return m_edgeWidth; }
    void setEdgeWidth(int px);
    QColor EdgeColor() const { return m_edgeColor; }
    void setEdgeColor(const QColor& c);
    bool EdgeFocus() const { return m_edgeFocus; }
    void setEdgeFocus(bool on) { m_edgeFocus = on; }
    QColor EdgeFocusColor() const { return m_edgeFocusColor; }
    void setEdgeFocusColor(const QColor& c) { m_edgeFocusColor = c; }
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment a);

    // The inner edit field.
    QLineEdit* txtBox() const;
    // The edge lines are shown (flat borderless box) and their current thickness.
    bool edgeLinesVisible() const { return m_borderStyle == 0 && m_appearance == 0; }
    int currentEdgeWidth() const { return m_curEdgeWidth; }
    QColor currentEdgeColor() const { return m_curEdgeColor; }

signals:
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void KeyDown(int& KeyCode, int Shift);
    void Change();
    void Click();
    void DblClick();
    // The box got / lost the focus (raised after the completion on leaving).
    void GotFocus();
    void LostFocus();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    friend class ZRTextEdit;
    void editKeyPress(QKeyEvent* e);
    void editKeyRelease(QKeyEvent* e);
    void editInputMethod(class QInputMethodEvent* e);
    // An input method's commit of one character (or none), typed.
    void typeComposed(QInputMethodEvent* e);
    // Gives back what a composition over the selection took away.
    void putBackComposed(const ComposedInput::FieldState& s);
    // A composition over the selection has ended: Change, when the box's
    // text is not the one the composition began over.
    void announceComposedChange();
    void editFocusIn();
    void editFocusOut();
    void onTextChanged();
    void replaceText(const QString& text, int caret);
    // Raises KeyPress, then judges the character as the host left it: the character
    // to use, or nothing when it is refused (with the beep).
    std::optional<int> pressCharacter(int key);
    void insertTyped(const QString& chars);
    // The standard editing keys (select all, copy, cut, paste); true when the key was one.
    bool editingKey(QKeyEvent* e);
    // Pastes the clipboard's text (pasteText).
    void pasteChecked();
    // A drop at a point of the field: a number box (and a box of digits)
    // takes a dropped number in place of its text or refuses it; any other
    // box takes what it would take typed where it is dropped. False when
    // refused.
    bool dropText(const QString& text, const QPoint& at);
    // The characters of a text the box would take typed (a beep when some are refused).
    QString typedPart(const QString& text) const;
    // Replaces the whole text as one edit and puts the caret.
    void putWhole(const QString& text, int caret);
    void applyByteCut();
    void moveFocus(bool next);
    void layoutBox();
    void setFieldColor(const QColor& c);
    void setOwnColor(const QColor& c);
    void applyInputHints();

    ZRTextEdit* m_edit = nullptr;
    zrtext::Settings m_settings;
    std::unique_ptr<ComposedInput> m_input;
    bool m_bChanged = false;
    bool m_replacing = false;
    bool m_autoTab = true;
    bool m_focusEffect = false;
    QColor m_focusColor;
    QColor m_backColor;
    int m_topMargin = 0;
    int m_appearance = 1;
    int m_borderStyle = 1;
    int m_edgeWidth = 1;
    int m_curEdgeWidth = 1;
    QColor m_edgeColor;
    QColor m_curEdgeColor;
    bool m_edgeFocus = false;
    QColor m_edgeFocusColor;
    int m_imeMode = 0;
    int m_imeRemembered = 0;
    QString m_passwordChar;
};
