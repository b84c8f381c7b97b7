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
    // A host's write: a date shows as "YYYY-MM-DD", anything else empties the
    // box. Written while the box has no keyboard (another document shown
    // while the user was elsewhere), it ends the visit: the next one begins
    // from what the host wrote.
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

    // Gives the box back the focus after a calendar was closed without a
    // pick: the entry stays as it was (no entering rule replaces it).
    void takeFocusBack();

    // The user's visit to the box: it begins when the box gets the focus
    // with none open (after the entering rules), and ends once the box has
    // been left with a date it accepted, or its window is closed (which
    // reports a date the user entered and the box accepts as leaving does).
    // A date the box refuses (and the date it puts in its place), a window
    // switch and a calendar belong to the visit under way. enteredText() is
    // the date the box held when the visit began, the one a host compares
    // the date left with.
    QString enteredText() const { return m_entered; }
    // The visit begins now (when the box has none open).
    void beginVisit();
    // The visit under way begins anew from the box's text (a date picked in
    // the calendar and written, or put back).
    void restartVisit();

signals:
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    // The user left the box for another control of its window, and the box
    // accepted what it holds (its check passed): a host writes the date on
    // this, never on the focus moving. A window switch (another window, a
    // message box or a calendar taking the activation, the window's own
    // window list), the window hidden without a close (minimized) and a
    // refused date raise none. The box's window closed during a visit (by
    // the user, or the program closing) raises it once for a date the user
    // typed or picked and the box accepts: the editing ends there. The date
    // the box put in itself in place of a refused one raises it only when
    // the user leaves the box for another control or a command, never at a
    // close (its frame's, a close key, a close button leaving the box first:
    // commandgate::LeavingToClose).
    void leftWithDate();

protected:
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void dropEvent(QDropEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // Puts a whole date in place of the box's text; false (with the beep) for any other text.
    bool takeWholeDate(const QString& text);
    bool handleKeyPress(QKeyEvent* e);
    // Gives up a composition open over the selection (the box gets back what it held).
    void giveUpComposition();
    // A composition over the selection has ended: the box's text is the
    // user's change only when it is not the text the composition began over.
    void composedEnded();
    void setBase(const QColor& c);
    std::unique_ptr<ComposedInput> m_input;
    bool m_checking = false;
    bool m_refusing = false;
    // The focus is coming back to the box as it was (no new entering).
    bool m_returning = false;
    bool m_visiting = false;
    QString m_entered;
    // The box holds the date it put in itself in place of one refused during
    // the visit, untouched since.
    bool m_ownDate = false;
    // What a composition gives back is put back as no change.
    bool m_puttingBack = false;
};

// The calendar button of a date box: opens the calendar just below the box,
// puts the day picked into the box (or empties it), gives the box the focus
// and answers whether the box's text differed from the calendar's result.
// `picked` (when given) tells whether the user picked a day, also the one
// the box held, rather than closing the calendar.
bool PickDateFromCalendar(DateBox* box, int buttonHeight, bool* picked = nullptr);
// The day stepper of a date box (step +1 or -1).
void StepDateBox(DateBox* box, int step);
