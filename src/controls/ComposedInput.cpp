#include "controls/ComposedInput.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

QString textOf(const QLineEdit* field)
{
    // A masked field's positions count its blanks.
    return field->inputMask().isEmpty() ? field->text() : field->displayText();
}

} // namespace

ComposedInput::ComposedInput(QLineEdit* field, Box box) : m_field(field), m_box(std::move(box))
{
    if (!m_box.putBack) m_box.putBack = [field](const FieldState& s) { putState(field, s); };
}

ComposedInput::FieldState ComposedInput::stateOf(const QLineEdit* field)
{
    FieldState s;
    s.text = textOf(field);
    s.cursor = field->cursorPosition();
    s.selStart = field->hasSelectedText() ? field->selectionStart() : s.cursor;
    s.selLength = int(field->selectedText().size());
    return s;
}

void ComposedInput::putState(QLineEdit* field, const FieldState& s)
{
    if (textOf(field) != s.text) {
        field->selectAll();
        field->insert(s.text);
    }
    if (s.selLength == 0) field->setCursorPosition(s.cursor);
    else if (s.cursor == s.selStart) field->setSelection(s.selStart + s.selLength, -s.selLength);
    else field->setSelection(s.selStart, s.selLength);
}

void ComposedInput::rememberIfOverSelection(const QInputMethodEvent* e)
{
    if (!m_before && !e->preeditString().isEmpty() && m_field->hasSelectedText() && !m_field->isReadOnly()) {
        m_before = stateOf(m_field);
        if (!m_beganOver) m_beganOver = m_before->text;
    }
}

bool ComposedInput::endedWithChange()
{
    if (!m_beganOver || m_before) return false;
    return textOf(m_field) != *std::exchange(m_beganOver, std::nullopt);
}

void ComposedInput::selectReplaced(const QInputMethodEvent* e)
{
    // The range counts from the caret; as the field's own handling does, a
    // start before the text is the text's start.
    const int size = int(textOf(m_field).size());
    const int start = std::clamp(m_field->cursorPosition() + e->replacementStart(), 0, size);
    const int length = std::clamp(e->replacementLength(), 0, size - start);
    if (length > 0) m_field->setSelection(start, length);
    else m_field->setCursorPosition(start);
}

void ComposedInput::giveUp()
{
    if (!m_before) return;
    QInputMethodEvent preeditGone;
    m_box.base(&preeditGone);
    const FieldState back = *m_before;
    m_before.reset();
    m_box.putBack(back);
}

void ComposedInput::handle(QInputMethodEvent* e)
{
    const QString commit = e->commitString();
    const bool inPlace = !commit.isEmpty() && (e->replacementStart() != 0 || e->replacementLength() > 0);
    const bool whole = commit.size() > 1 || inPlace;
    const bool ending = m_before && (!commit.isEmpty() || e->preeditString().isEmpty());
    if (!whole && !ending) {
        if (commit.isEmpty()) rememberIfOverSelection(e);
        m_box.type(e);
        return;
    }
    QPointer<QLineEdit> field(m_field);
    // The pre-edit leaves the field before its text is edited: an edit while
    // it shows would have the platform's input method commit it once more.
    QInputMethodEvent preeditGone;
    m_box.base(&preeditGone);
    const FieldState before = stateOf(m_field);
    if (whole) {
        if (inPlace) selectReplaced(e);
        m_box.takeWhole(commit, inPlace);
    } else {
        QInputMethodEvent typed;
        typed.setCommitString(commit, e->replacementStart(), e->replacementLength());
        m_box.type(&typed);
    }
    if (!field) return;
    if (textOf(m_field) == before.text) {
        // Nothing went in: the box as it was before the composition began
        // (or, with none over a selection, before this commit).
        const FieldState back = m_before.value_or(before);
        m_before.reset();
        m_box.putBack(back);
        if (!field) return;
    }
    m_before.reset();
    // A composition that goes on (the next syllable's pre-edit came with the commit).
    QInputMethodEvent rest(e->preeditString(), e->attributes());
    rememberIfOverSelection(&rest);
    m_box.base(&rest);
}
