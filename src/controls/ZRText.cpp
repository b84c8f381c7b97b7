#include "controls/ZRText.h"

#include "controls/FocusVisit.h"
#include "controls/DesignProps.h"
#include "controls/EditMenu.h"
#include "core/AppError.h"
#include "core/text/Cp949.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QValidator>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>

#include <utility>

// The inner edit field: hands its key, input-method, focus and mouse events to
// the box, which decides what reaches the field's own handling.
class ZRTextEdit : public QLineEdit {
public:
    explicit ZRTextEdit(ZRText* owner) : QLineEdit(owner), m_owner(owner) {}
    void baseKeyPress(QKeyEvent* e) { QLineEdit::keyPressEvent(e); }
    void baseKeyRelease(QKeyEvent* e) { QLineEdit::keyReleaseEvent(e); }
    // The field's own handling of an input method's event. A locked field
    // (read-only) shows no pre-edit and takes no commit: the field's own
    // handling would put either in.
    void baseInputMethod(QInputMethodEvent* e)
    {
        if (!isReadOnly()) {
            QLineEdit::inputMethodEvent(e);
            return;
        }
        QInputMethodEvent nothing;   // a pre-edit still shown goes
        QLineEdit::inputMethodEvent(&nothing);
    }
    // The box is going away: the focus leaving the field on the way (its
    // widgets end after the box's own members) is the field's alone.
    void detach() { m_owner = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* e) override { m_owner->editKeyPress(e); }
    void keyReleaseEvent(QKeyEvent* e) override { m_owner->editKeyRelease(e); }
    void inputMethodEvent(QInputMethodEvent* e) override { m_owner->editInputMethod(e); }
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        // Coming back from a window switch is no visit.
        if (!focusvisit::EnteringReturns(this, e->reason()) && m_owner) m_owner->editFocusIn();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        if (!focusvisit::LeavingSwitches(this, e->reason()) && m_owner) m_owner->editFocusOut();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QPointer<ZRText> owner(m_owner);
        if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
            m_owner->pasteSelection(QGuiApplication::clipboard()->text(QClipboard::Selection));
            return;
        }
        QLineEdit::mouseReleaseEvent(e);
        if (owner && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit owner->Click();
    }
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        // The menu's Paste goes through the box's input rules, as Ctrl+V does.
        QPointer<ZRText> owner(m_owner);
        ExecEditMenu(this, e->globalPos(), [owner] { if (owner) owner->pasteChecked(); });
    }
    void dropEvent(QDropEvent* e) override
    {
        // The field's own drop would take the text whole, past the box's rules.
        if (isReadOnly() || !e->mimeData()->hasText() || !m_owner->dropText(e->mimeData()->text(), e->position().toPoint())) {
            e->ignore();
            return;
        }
        e->acceptProposedAction();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        QPointer<ZRText> owner(m_owner);
        QLineEdit::mouseDoubleClickEvent(e);
        if (owner) emit owner->DblClick();
    }

private:
    ZRText* m_owner;
};

namespace {

// Shows the box's own password character in place of each typed one.
class PasswordCharStyle : public QProxyStyle {
public:
    explicit PasswordCharStyle(QChar c) : m_char(c) {}
    int styleHint(StyleHint hint, const QStyleOption* opt, const QWidget* w, QStyleHintReturn* ret) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter) return m_char.unicode();
        return QProxyStyle::styleHint(hint, opt, w, ret);
    }

private:
    QChar m_char;
};

const QColor kWhite(255, 255, 255);
const QColor kDisabledGrey = ColorFromWin(0xE0E0E0);
using design::kFocusColorDefault;

bool isCharacterText(const QString& text)
{
    if (text.isEmpty()) return false;
    if (text.size() == 1) {
        const char16_t c = text.at(0).unicode();
        // Delete and Tab are keys, not characters; so is Escape, which belongs
        // to the window (a dialog closes on it, whatever its box takes).
        if (c == 0x7F || c == '\t' || c == 0x1B) return false;
    }
    return true;
}

// The database keeps text as CP949: a character without a CP949 form, and
// NUL, never enter the field, whether typed, composed or pasted.
class StorableTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        bool dropped = false;
        for (qsizetype i = input.size() - 1; i >= 0; --i) {
            if (input[i].unicode() != 0 && cp949::encodable(input[i])) continue;
            input.remove(i, 1);
            if (i < pos) --pos;
            dropped = true;
        }
        if (dropped) QApplication::beep();
        return Acceptable;
    }
};

} // namespace

ZRText::ZRText(QWidget* parent)
    : QWidget(parent), m_focusColor(ColorFromWin(kFocusColorDefault)), m_backColor(kWhite), m_edgeColor(kWhite),
      m_curEdgeColor(kWhite), m_edgeFocusColor(kWhite)
{
    m_edit = new ZRTextEdit(this);
    m_edit->setObjectName(QStringLiteral("txtBox"));
    m_edit->setValidator(new StorableTextValidator(m_edit));
    m_input = std::make_unique<ComposedInput>(
        m_edit, ComposedInput::Box{[this](QInputMethodEvent* e) { m_edit->baseInputMethod(e); },
                                   [this](QInputMethodEvent* e) { typeComposed(e); },
                                   [this](const QString& commit, bool) { pasteText(commit); },
                                   [this](const ComposedInput::FieldState& s) { putBackComposed(s); }});
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFieldColor(m_backColor);
    connect(m_edit, &QLineEdit::textChanged, this, [this] { onTextChanged(); });
    resize(m_edit->sizeHint());
    layoutBox();
}

ZRText::~ZRText() { m_edit->detach(); }

QLineEdit* ZRText::txtBox() const { return m_edit; }

// ---- properties -------------------------------------------------------------

void ZRText::setEnabled(bool enabled)
{
    QWidget::setEnabled(enabled);
    setBackColor(enabled ? kWhite : kDisabledGrey);
}

QColor ZRText::ForeColor() const { return m_edit->palette().color(QPalette::Text); }

void ZRText::setForeColor(const QColor& c)
{
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Text, c);
    m_edit->setPalette(pal);
}

void ZRText::setBackColor(const QColor& c)
{
    m_backColor = c;
    setFieldColor(c);
}

void ZRText::setFieldColor(const QColor& c)
{
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Base, c);
    m_edit->setPalette(pal);
}

void ZRText::setOwnColor(const QColor& c)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
    setAutoFillBackground(true);
}

QString ZRText::shownText() const { return m_edit->text(); }

QString ZRText::Text() const { return zrtext::ReadOut(m_settings, m_edit->text()); }

void ZRText::setText(const QString& text)
{
    m_edit->setText(text);   // a change: the live reformat runs
    if (!m_settings.liveNumber()) return;
    if (const auto d = zrtext::ReadNumber(text)) {
        const QString shown = zrtext::NumberDisplay(*d, m_settings.decPlace);
        if (shown != m_edit->text()) replaceText(shown, int(shown.size()));
    }
}

void ZRText::setAcceptType(int v)
{
    m_settings.acceptType = v;
    applyInputHints();
}

void ZRText::setShowSeparate(bool on)
{
    m_settings.showSeparate = on;
    if (m_settings.mode() != zrtext::Number) return;
    // Re-shown as a whole number, grouped or plain.
    if (const auto d = zrtext::ReadNumber(m_edit->text())) m_edit->setText(zrtext::NumberDisplay(*d, 0, on));
}

void ZRText::setDecPlace(int n)
{
    if (n < 0) {
        msg::showBox(QStringLiteral("음수는 설정할 수 없습니다."), QString(), msg::vbOKOnly);
        n = 0;
    }
    m_settings.decPlace = n;
}

bool ZRText::Locked() const { return m_edit->isReadOnly(); }
void ZRText::setLocked(bool locked) { m_edit->setReadOnly(locked); }

void ZRText::setBChanged(bool)
{
    throw AppError(383, QStringLiteral("Set not supported (read-only property)"), QStringLiteral("ZRText"));
}

void ZRText::setIMEMode(int mode)
{
    m_imeMode = mode;
    m_imeRemembered = mode;
    applyInputHints();
}

void ZRText::applyInputHints()
{
    Qt::InputMethodHints hints = Qt::ImhNone;
    switch (m_settings.mode()) {
    case zrtext::Number: hints |= Qt::ImhFormattedNumbersOnly; break;
    case zrtext::Telephone: hints |= Qt::ImhDialableCharactersOnly; break;
    case zrtext::TimeOfDay: case zrtext::DashedTen: case zrtext::Digits: hints |= Qt::ImhDigitsOnly; break;
    default: break;
    }
    if (m_imeRemembered == 3) hints |= Qt::ImhLatinOnly;
    else if (m_imeRemembered == 8) hints |= Qt::ImhPreferLatin;
    if (!m_passwordChar.isEmpty()) hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
    m_edit->setInputMethodHints(hints);
    if (m_imeRemembered == 8 || m_imeRemembered == 10) m_edit->setProperty("imeHangul", m_imeRemembered == 10);
    else m_edit->setProperty("imeHangul", QVariant());
}

void ZRText::setPasswordChar(const QString& c)
{
    m_passwordChar = c.left(1);
    m_edit->setEchoMode(m_passwordChar.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    if (!m_passwordChar.isEmpty()) {
        auto* style = new PasswordCharStyle(m_passwordChar.at(0));
        style->setParent(m_edit);
        m_edit->setStyle(style);
    }
    applyInputHints();
}

void ZRText::setAppearance(int v)
{
    m_appearance = v;
    layoutBox();
}

void ZRText::setBorderStyle(int v)
{
    m_borderStyle = v;
    m_edit->setFrame(v != 0);
    layoutBox();
}

void ZRText::setTopMagin(int twips)
{
    m_topMargin = twips;
    layoutBox();
}

int ZRText::SelStart() const { return m_edit->cursorPosition(); }
void ZRText::setSelStart(int pos) { m_edit->setCursorPosition(pos); }

void ZRText::setEdgeWidth(int px)
{
    m_edgeWidth = px;
    m_curEdgeWidth = px;
    layoutBox();
}

void ZRText::setEdgeColor(const QColor& c)
{
    m_edgeColor = c;
    m_curEdgeColor = c;
    update();
}

Qt::Alignment ZRText::alignment() const { return m_edit->alignment(); }
void ZRText::setAlignment(Qt::Alignment a) { m_edit->setAlignment(a); }

// ---- design -----------------------------------------------------------------

void ZRText::ReadProperties(const QVariantMap& d)
{
    auto has = [&d](const char* name) { return d.contains(QLatin1String(name)); };
    auto get = [&d](const char* name) { return d.value(QLatin1String(name)); };
    const QColor sysBack = QPalette().color(QPalette::Base);
    const QColor sysText = QPalette().color(QPalette::Text);
    if (has("Enabled")) setEnabled(get("Enabled").toBool());
    if (has("ForeColor")) setForeColor(design::color(get("ForeColor"), sysBack, sysText));
    replaceText(get("Text").toString(), 0);
    setConvertCase(get("ConvertCase").toInt());
    setAcceptType(get("AcceptType").toInt());
    m_settings.showSeparate = get("ShowSeparate").toBool();
    setMaxLength(get("MaxLength").toInt());
    const bool number = m_settings.mode() == zrtext::Number;
    setAlignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (number) {
        // Before DecPlace is known: a loaded number shows its decimals from its first change on.
        if (m_edit->text().isEmpty()) replaceText(QStringLiteral("0"), 0);
        else if (const auto v = zrtext::ReadNumber(m_edit->text()))
            replaceText(zrtext::NumberDisplay(*v, 0, m_settings.showSeparate), 0);
    }
    setLocked(get("Locked").toBool());
    if (has("BackColor")) setBackColor(design::color(get("BackColor"), sysBack, sysText));
    m_bChanged = get("bChanged").toBool();
    setIMEMode(get("IMEMode").toInt());
    if (has("DecPlace")) setDecPlace(get("DecPlace").toInt());
    setPasswordChar(get("PasswordChar").toString());
    setAutoTab(has("AutoTab") ? get("AutoTab").toBool() : true);
    m_appearance = has("Appearance") ? get("Appearance").toInt() : 1;
    if (has("Font")) setFont(design::font(get("Font")));
    setFocusEffect(get("FocusEffect").toBool());
    setFocusEffectParam(has("FocusEffectParam") ? design::color(get("FocusEffectParam"), sysBack, sysText)
                                                : ColorFromWin(kFocusColorDefault));
    setBorderStyle(has("BorderStyle") ? get("BorderStyle").toInt() : 1);
    m_topMargin = get("TopMagin").toInt();
    m_edgeWidth = has("EdgeWidth") ? get("EdgeWidth").toInt() : 1;
    m_edgeColor = has("EdgeColor") ? design::color(get("EdgeColor"), sysBack, sysText) : kWhite;
    m_edgeFocus = get("EdgeFocus").toBool();
    m_edgeFocusColor = has("EdgeFocusColor") ? design::color(get("EdgeFocusColor"), sysBack, sysText) : kWhite;
    m_curEdgeWidth = m_edgeWidth;
    m_curEdgeColor = m_edgeColor;
    layoutBox();
    update();
}

QVariantMap ZRText::WriteProperties() const
{
    QVariantMap d;
    auto put = [&d](const char* name, const QVariant& v, const QVariant& def) {
        if (v != def) d.insert(QLatin1String(name), v);
    };
    const auto win = design::winColor;
    put("Enabled", isEnabled(), true);
    if (ForeColor() != QPalette().color(QPalette::Text)) d.insert(QStringLiteral("ForeColor"), win(ForeColor()));
    put("Text", m_edit->text(), QString());
    put("ConvertCase", m_settings.convertCase, 0);
    put("AcceptType", m_settings.acceptType, 0);
    put("ShowSeparate", m_settings.showSeparate, false);
    put("MaxLength", m_settings.maxLength, 0);
    put("Locked", Locked(), false);
    put("BackColor", win(m_backColor), win(kWhite));
    put("bChanged", m_bChanged, false);
    put("IMEMode", m_imeMode, 0);
    put("DecPlace", m_settings.decPlace, 0);
    put("PasswordChar", m_passwordChar, QString());
    put("AutoTab", m_autoTab, true);
    put("Appearance", m_appearance, 1);
    if (testAttribute(Qt::WA_SetFont)) d.insert(QStringLiteral("Font"), font().toString());
    put("FocusEffect", m_focusEffect, false);
    put("FocusEffectParam", win(m_focusColor), QVariant::fromValue(qlonglong(kFocusColorDefault)));
    put("BorderStyle", m_borderStyle, 1);
    put("TopMagin", m_topMargin, 0);
    put("EdgeWidth", m_edgeWidth, 1);
    put("EdgeColor", win(m_edgeColor), win(kWhite));
    put("EdgeFocus", m_edgeFocus, false);
    put("EdgeFocusColor", win(m_edgeFocusColor), win(kWhite));
    return d;
}

// ---- events -----------------------------------------------------------------

void ZRText::moveFocus(bool next) { focusNextPrevChild(next); }

void ZRText::editKeyPress(QKeyEvent* e)
{
    QPointer<ZRText> self(this);
    int code = vbkey::fromQt(e);
    bool cancelled = false;
    if (code != 0) {
        if (m_autoTab && code == vbkey::vbKeyDown) moveFocus(true);
        else if (m_autoTab && code == vbkey::vbKeyUp) moveFocus(false);
        if ((code == vbkey::vbKeyDecimal || code == 190) && m_settings.decPlace > 0) {
            const int dot = int(m_edit->text().indexOf(QLatin1Char('.')));
            m_edit->setCursorPosition(dot >= 0 ? dot + 1 : 0);
        }
        emit KeyDown(code, vbkey::shiftOf(e->modifiers()));
        if (!self) return;
        cancelled = code == 0;
    }
    if (!cancelled && editingKey(e)) return;
    const QString text = e->text();
    if (!isCharacterText(text)) {
        if (!cancelled) m_edit->baseKeyPress(e);
        return;
    }
    QString typed;
    for (QChar ch : text) {
        const int original = ch.unicode();
        const std::optional<int> judged = pressCharacter(original);
        if (!self) return;
        if (!judged || *judged == 0) continue;
        const int key = *judged;
        if (key == 13) {   // Enter never enters the text
            insertTyped(typed);
            typed.clear();
            if (m_autoTab) moveFocus(true);
            continue;
        }
        if (key == 8) {
            insertTyped(typed);
            typed.clear();
            QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
            m_edit->baseKeyPress(&backspace);
            continue;
        }
        if (key < 32) {   // clipboard and other control keys, as the field itself handles them
            if (text.size() == 1 && key == original) m_edit->baseKeyPress(e);
            continue;
        }
        typed += QChar(static_cast<char16_t>(key));
    }
    insertTyped(typed);
}

bool ZRText::editingKey(QKeyEvent* e)
{
    // The standard editing keys work in every mode (their control characters
    // would otherwise be judged, and refused, as typed characters).
    if (e->matches(QKeySequence::SelectAll)) m_edit->selectAll();
    else if (e->matches(QKeySequence::Copy)) m_edit->copy();   // a password box copies nothing
    else if (e->matches(QKeySequence::Cut)) { if (!m_edit->isReadOnly()) m_edit->cut(); }
    else if (e->matches(QKeySequence::Paste)) pasteChecked();
    else return false;
    return true;
}

void ZRText::pasteChecked() { pasteText(QGuiApplication::clipboard()->text()); }

void ZRText::pasteText(const QString& text)
{
    if (m_edit->isReadOnly()) return;
    const QString line = zrtext::FirstLine(text);
    if (line.isEmpty()) return;
    if (m_settings.mode() == zrtext::Number) {
        // The box then holds one number, or the paste is refused whole.
        const int start = m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
        const std::optional<zrtext::Reformat> r =
            zrtext::PasteNumber(m_settings, m_edit->text(), start, int(m_edit->selectedText().size()), line);
        if (!r) {
            QApplication::beep();
            return;
        }
        putWhole(r->text, r->caret);
        return;
    }
    insertTyped(typedPart(line));
}

void ZRText::pasteSelection(const QString& text)
{
    if (m_edit->isReadOnly()) return;
    m_edit->deselect();
    pasteText(text);
}

bool ZRText::dropText(const QString& text, const QPoint& at)
{
    if (m_edit->isReadOnly()) return false;
    const QString line = zrtext::FirstLine(text);
    const int mode = m_settings.mode();
    if (mode == zrtext::Number || mode == zrtext::Digits) {
        // A box that holds one number takes a dropped one in its place.
        std::optional<QString> taken;
        if (mode == zrtext::Number) taken = zrtext::DropNumber(m_settings, line);
        else if (const QString digits = typedPart(line); !digits.isEmpty() && !zrtext::ExceedsBytes(digits, m_settings.maxLength))
            taken = digits;
        if (!taken) {
            QApplication::beep();
            return false;
        }
        // The box the text was dropped on is the one being edited: leaving it
        // saves what it now holds, as after typing.
        m_edit->setFocus(Qt::MouseFocusReason);
        putWhole(*taken, int(taken->size()));
        return true;
    }
    // Other text lands where it is dropped, as far as the box's rules take it.
    m_edit->setFocus(Qt::MouseFocusReason);
    m_edit->setCursorPosition(m_edit->cursorPositionAt(at));
    insertTyped(typedPart(line));
    return true;
}

QString ZRText::typedPart(const QString& text) const
{
    // The characters the box would take typed.
    QString kept;
    for (QChar ch : text) {
        const zrtext::KeyVerdict v = zrtext::AcceptKey(m_settings, ch.unicode());
        if (v.accepted && v.key >= 32) kept += QChar(static_cast<char16_t>(v.key));
    }
    if (kept.size() < text.size()) QApplication::beep();
    return kept;
}

void ZRText::putWhole(const QString& text, int caret)
{
    if (m_edit->isReadOnly()) return;
    // As an edit of the field (Ctrl+Z takes it back), replacing all it held.
    m_edit->selectAll();
    m_edit->insert(text);
    m_edit->setCursorPosition(std::clamp(caret, 0, int(m_edit->text().size())));
}

std::optional<int> ZRText::pressCharacter(int key)
{
    QPointer<ZRText> self(this);
    emit KeyPress(key);
    if (!self) return std::nullopt;
    const zrtext::KeyVerdict v = zrtext::AcceptKey(m_settings, key);
    if (!v.accepted) {
        QApplication::beep();
        return std::nullopt;
    }
    return v.key;
}

void ZRText::insertTyped(const QString& chars)
{
    // A locked box takes no text (the field's insert would take it, locked or not).
    if (chars.isEmpty() || m_edit->isReadOnly()) return;
    QString add = chars;
    if (m_settings.maxLength > 0) {
        // The field's own input limit, counted in bytes as the limit is.
        const QString rest = m_edit->text().remove(m_edit->selectionStart() < 0 ? 0 : m_edit->selectionStart(),
                                                   int(m_edit->selectedText().size()));
        add = zrtext::CutToBytes(chars, m_settings.maxLength - cp949::byteLength(rest));
        if (add.isEmpty()) return;
    }
    m_edit->insert(add);
}

void ZRText::editKeyRelease(QKeyEvent* e)
{
    QPointer<ZRText> self(this);
    int code = vbkey::fromQt(e);
    if (code != 0 && !e->isAutoRepeat()) {
        emit KeyUp(code, vbkey::shiftOf(e->modifiers()));
        if (!self) return;
    }
    applyByteCut();
    m_edit->baseKeyRelease(e);
}

void ZRText::applyByteCut()
{
    const QString t = m_edit->text();
    if (!zrtext::ExceedsBytes(t, m_settings.maxLength)) return;
    m_edit->setText(zrtext::CutToBytes(t, m_settings.maxLength));
    m_edit->end(false);
}

void ZRText::editInputMethod(QInputMethodEvent* e)
{
    // Several characters at once, or a commit in place of a range, arrive
    // whole as a paste does (pasteText): a number box holds one number
    // afterwards or refuses them whole, where key by key "0.75" would become
    // 75. One character (a composed syllable) is typed.
    QPointer<ZRText> self(this);
    m_input->handle(e);
    if (self) announceComposedChange();
}

void ZRText::typeComposed(QInputMethodEvent* e)
{
    QPointer<ZRText> self(this);
    const QString commit = e->commitString();
    QString kept;
    for (QChar ch : commit) {
        const std::optional<int> judged = pressCharacter(ch.unicode());
        if (!self) return;
        if (judged && *judged >= 32) kept += QChar(static_cast<char16_t>(*judged));
    }
    if (kept == commit) {
        m_edit->baseInputMethod(e);
    } else {
        QInputMethodEvent filtered(e->preeditString(), e->attributes());
        filtered.setCommitString(kept, e->replacementStart(), e->replacementLength());
        m_edit->baseInputMethod(&filtered);
    }
    // Composed input brings no key release: the byte limit applies after each commit.
    if (!commit.isEmpty()) applyByteCut();
}

void ZRText::putBackComposed(const ComposedInput::FieldState& s)
{
    // What a composition took away comes back as it was, not as an edit:
    // unchanged by the live number display. Whether the box changed at all
    // is told when the composition has ended (announceComposedChange).
    m_replacing = true;
    ComposedInput::putState(m_edit, s);
    m_replacing = false;
}

void ZRText::announceComposedChange()
{
    // Given back, or committed as it was: no change.
    if (!m_input->endedWithChange()) return;
    m_bChanged = true;
    emit Change();
}

void ZRText::onTextChanged()
{
    if (m_replacing) return;
    if (m_settings.liveNumber()) {
        if (const auto r = zrtext::LiveReformat(m_edit->text(), m_edit->cursorPosition(), m_settings.decPlace))
            replaceText(r->text, r->caret);
    }
    // While a composition over the selection is open its pre-edit stands in
    // the selection's place: the box's text is not settled, and the host hears
    // of a change (and the changed flag is set) only once the composition
    // ends with a text other than the one it began over.
    if (m_input->overSelection()) return;
    m_bChanged = true;
    emit Change();
}

void ZRText::replaceText(const QString& text, int caret)
{
    m_replacing = true;
    m_edit->setText(text);
    m_edit->setCursorPosition(caret);
    m_replacing = false;
}

void ZRText::editFocusIn()
{
    m_bChanged = false;
    if (m_focusEffect) {
        setFieldColor(m_focusColor);
        setOwnColor(m_focusColor);
    }
    if (m_edgeFocus) {
        m_curEdgeWidth = m_edgeWidth + 1;
        m_curEdgeColor = m_edgeFocusColor;
        layoutBox();
    }
    m_edit->setSelection(0, int(m_edit->text().size()));
    const QVariant ime = m_edit->property("imeHangul");
    const int current = ime.isValid() ? (ime.toBool() ? 10 : 8) : m_imeMode;
    if (current != m_imeRemembered) applyInputHints();
    emit GotFocus();
}

void ZRText::editFocusOut()
{
    QPointer<ZRText> self(this);
    if (m_input->overSelection()) {
        m_input->giveUp();
        if (!self) return;
        announceComposedChange();
        if (!self) return;
        m_edit->deselect();   // as leaving left the field
    }
    if (m_focusEffect) {
        setFieldColor(kWhite);
        setOwnColor(kWhite);
    }
    if (m_edgeFocus) {
        m_curEdgeWidth = m_edgeWidth;
        m_curEdgeColor = m_edgeColor;
        layoutBox();
    }
    const QString done = zrtext::CompleteOnLeave(m_settings, m_edit->text());
    if (!self) return;
    if (done != m_edit->text()) m_edit->setText(done);
    const QVariant ime = m_edit->property("imeHangul");
    if (ime.isValid()) m_imeRemembered = ime.toBool() ? 10 : 8;
    emit LostFocus();
}

// ---- layout -----------------------------------------------------------------

void ZRText::layoutBox()
{
    const int w = edgeLinesVisible() ? m_curEdgeWidth : 0;
    const int sh = PxToTwips(height());
    const int inset = w * kTwipsPerPixel;
    const int t = sh >= 2 * m_topMargin ? inset + m_topMargin : 0;
    const int leftPx = TwipsToPx(inset);
    const int topPx = TwipsToPx(t);
    m_edit->setGeometry(leftPx, topPx, std::max(0, width() - 2 * leftPx), std::max(0, height() - 2 * topPx));
    if (t > 0) setOwnColor(kWhite);   // the margins look like part of the field
    update();
}

void ZRText::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutBox();
}

void ZRText::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    if (!edgeLinesVisible() || m_curEdgeWidth <= 0) return;
    QPainter p(this);
    const int w = m_curEdgeWidth;
    p.fillRect(QRect(0, 0, width(), w), m_curEdgeColor);
    p.fillRect(QRect(0, height() - w, width(), w), m_curEdgeColor);
    p.fillRect(QRect(0, 0, w, height()), m_curEdgeColor);
    p.fillRect(QRect(width() - w, 0, w, height()), m_curEdgeColor);
}
