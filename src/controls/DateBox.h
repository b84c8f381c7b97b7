#pragma once
// The masked date box ("____-__-__") shared by the date boxes, the period box
// and the quick-period picker: the date-box rules for entering, leaving, the
// date check and the keys live here; the owners decide which checks apply.
#include <QColor>
#include <QLineEdit>

#include <memory>

class ComposedInput;

class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    ~DateBox() override;

    // The box's text as shown ("____-__-__" when empty).
    QString shownText() const { return displayText(); }
    // The empty text for an empty box, else the text as shown.
    QString dateText() const;
    // A host's write: a date shows as "YYYY-MM-DD", anything else empties the box.
    void setDateText(const QString& text);
    // Puts a text as it stands ("" or the mask empties the box).
    void setShownText(const QString& text);
    bool isEmptyMask() const;

    // Options of the owner.
    bool autoTab = true;
    bool allowEmpty = false;
    bool focusEffect = false;
    QColor focusEffectColor = QColor(255, 224, 192);
    // Refuse a focus move to another control of the window while the check fails.
    bool refuseInvalidMove = false;
    // Run the check once the focus has left, taking the focus back when it fails.
    bool checkAfterLeave = false;

    // The date check: passes on a valid date, or on an empty box when empty is
    // allowed; otherwise shows the date message and answers false. A
    // composition open over the selection is given up first.
    bool check();
    bool passesCheck() const;
    // The rules of entering the box (focus colour, today's date in place of a wrong entry).
    void applyEnterRules();
    // Gives the box the focus and applies the entering rules even when it had it already.
    void takeFocus();
    // Moves the focus to the next or previous field, as Tab or Shift+Tab would.
    bool moveFocus(bool next) { return focusNextPrevChild(next); }
    bool isChecking() const { return m_checking; }

    // Text pasted into the box (the paste keys, the box's menu, the middle
    // button's selection where the platform has one): a whole date
    // ("YYYY-MM-DD" or "YYYYMMDD") replaces the box's text, anything else is
    // refused with the beep, as a drop is. An input method's commit of
    // several characters is taken so too, and one in place of a range of the
    // text when the text then is a whole date; one character is typed.
    void pasteText(const QString& text);

signals:
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);

protected:
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void dropEvent(QDropEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // Puts a whole date in place of the box's text; false (with the beep) for any other text.
    bool takeWholeDate(const QString& text);
    bool handleKeyPress(QKeyEvent* e);
    void setBase(const QColor& c);
    std::unique_ptr<ComposedInput> m_input;
    bool m_checking = false;
    bool m_refusing = false;
    // The box had the focus when its window lost the activation.
    bool m_heldAtSwitch = false;
};

// The calendar button of a date box: opens the calendar just below the box,
// puts the day picked into the box (or empties it), gives the box the focus
// and answers whether the box's text differed from the calendar's result.
bool PickDateFromCalendar(DateBox* box, int buttonHeight);
// The day stepper of a date box (step +1 or -1).
void StepDateBox(DateBox* box, int step);
