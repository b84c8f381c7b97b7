#pragma once
// An input method's events in a box whose rules judge what is committed
// (ZRText, DateBox), beyond what the field's own handling does:
// - A commit of several characters, or one that names a range of the text to
//   replace (the word before the caret converted to Hanja arrives so, in one
//   event), is the box's to take whole, as a paste of it over that range (or
//   over the selection, or at the caret). A commit of one character is typed.
// - The field takes the selection away as soon as a composition begins over
//   it (the pre-edit shows in its place). When nothing of what the
//   composition commits goes in (the box refuses it), or the composition is
//   given up, the box gets back what it held before the composition began,
//   its selection as it was: as a refused paste leaves it.
#include <QString>
#include <functional>
#include <optional>

class QInputMethodEvent;
class QLineEdit;

class ComposedInput {
public:
    // The field's text (a masked field's blanks included), selection and caret.
    struct FieldState {
        QString text;
        int selStart = 0;
        int selLength = 0;
        int cursor = 0;
    };
    struct Box {
        // The field's own handling of an event.
        std::function<void(QInputMethodEvent*)> base;
        // An event committing one character or none (with a pre-edit and a
        // range to delete, as the input method sent it), typed.
        std::function<void(QInputMethodEvent*)> type;
        // A commit taken whole over the field's selection, or at its caret
        // when nothing is selected; `inPlace`: that is the range the commit named.
        std::function<void(const QString& commit, bool inPlace)> takeWhole;
        // Puts a state back into the field (putState, and what the box adds).
        std::function<void(const FieldState&)> putBack;
    };

    ComposedInput(QLineEdit* field, Box box);

    // Handles an event the field received. The box may be deleted by what
    // the box does with it (a host's key handler).
    void handle(QInputMethodEvent* e);
    // A composition began over a selection and has not ended.
    bool overSelection() const { return m_before.has_value(); }
    // The field as it was when that composition began.
    const std::optional<FieldState>& before() const { return m_before; }
    // Once a composition that began over the selection has ended (committed,
    // refused or given up): whether the field's text is other than the one it
    // began over. What is given back is no change. Answered once for each
    // such composition; false while it is open and after the answer.
    bool endedWithChange();
    // The focus left the field while a composition that began over a
    // selection was open and the input method committed nothing: it is
    // given up (the pre-edit goes, the field gets back what it held).
    void giveUp();

    static FieldState stateOf(const QLineEdit* field);
    // The text as one edit of the field (no reset of the platform's input
    // method, which a new text would make), then the selection and caret.
    static void putState(QLineEdit* field, const FieldState& s);

private:
    // A composition that begins over the selection: the field as it is.
    void rememberIfOverSelection(const QInputMethodEvent* e);
    void selectReplaced(const QInputMethodEvent* e);

    QLineEdit* m_field;
    Box m_box;
    std::optional<FieldState> m_before;
    // The text the last composition over the selection began over, until
    // endedWithChange has answered for it.
    std::optional<QString> m_beganOver;
};
