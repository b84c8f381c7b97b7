/*
 * Sizes, places and styles widgets and moves or checks the keyboard focus on behalf of windows.
 * Measures come in as twips, are combined as twips and are turned into pixels just before Qt is
 * called, with px and twipsOf as the two directions. The key routines only queue a Tab through
 * queueTab, so the focus moves after the caller's handler is done. CheckRequired reads a control
 * through ControlText, which finds the text by property name and so needs no knowledge of the
 * control's class.
 */
#include "core/ui/modFrmCtrl.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int kDefaultMinWidth = 4635;
constexpr int kDefaultMinHeight = 5000;

int px(long twips) { return TwipsToPx(int(twips)); }
long twipsOf(int pixels) { return long(PxToTwips(pixels)); }

// Sends Tab (or Shift+Tab) to whatever control has the focus once the current
// handler has returned, as a keystroke typed by the user would arrive.
void queueTab(bool back)
{
    // A zero timer runs from the event loop, so the target is the control focused at that time,
    // not the one focused when the key was handled.
    QTimer::singleShot(0, qApp, [back] {
        QWidget* target = QApplication::focusWidget();
        if (!target) return;
        const Qt::KeyboardModifiers mods = back ? Qt::ShiftModifier : Qt::NoModifier;
        // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, so both are set for the
        // backward move.
        const int key = back ? Qt::Key_Backtab : Qt::Key_Tab;
        // Handling the press may delete the target. The guard then turns null, and without another
        // focused control no release is sent.
        QPointer<QWidget> guard(target);
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(target, &press);
        // The release goes to the control that has the focus now, as a real key's would.
        QWidget* now = QApplication::focusWidget();
        if (!now) now = guard.data();
        if (!now) return;
        QKeyEvent release(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(now, &release);
    });
}

} // namespace

bool CheckFormMinSize(QWidget* form, int minWidth, int minHeight)
{
    if (!form) return false;
    if (form->isMinimized() || form->width() <= 0 || form->height() <= 0) return false;
    // A maximised or full-screen window is usable but is not resized, since that would fight the
    // size the desktop gave it.
    if (form->isMaximized() || form->isFullScreen()) return true;
    const int w = px(minWidth < 0 ? kDefaultMinWidth : minWidth);
    const int h = px(minHeight < 0 ? kDefaultMinHeight : minHeight);
    // Only the side that is too small grows. With the default width of 4635 twips (309 pixels), a
    // window of 200 by 500 pixels becomes 309 by 500.
    if (form->width() < w || form->height() < h)
        form->resize(std::max(form->width(), w), std::max(form->height(), h));
    return true;
}

void AlignRightButton(QWidget* ctl, long rightEdge, int index, long offset)
{
    if (!ctl) return;
    ctl->raise();
    // With a right edge of 9000, index 1 and no offset, the left edge is 9000 − 30 − 1155 = 7815
    // twips, or 521 pixels. The vertical place is kept.
    ctl->move(px(rightEdge - 30 - long(index) * 1155 - offset), ctl->y());
}

void SetCtlWidth(QWidget* ctl, long width, QWidget* ctl2, QWidget* ctl3)
{
    if (ctl) ctl->resize(px(width), ctl->height());
    // A width of 3000 gives the first control 200 pixels and the others 2895 twips, or 193 pixels.
    // The further controls are sized even when the first is null.
    for (QWidget* c : {ctl2, ctl3})
        if (c) c->resize(px(width - 105), c->height());
}

void SetCtlHeight(QWidget* ctl, long bottom, QWidget* ctl2, QWidget* ctl3)
{
    if (!ctl) return;
    const long top = twipsOf(ctl->y());
    // With the top at 1500 and a bottom of 6000 the height is 4500 twips, or 300 pixels; a single
    // further control gets 4395, or 293 pixels.
    ctl->resize(ctl->width(), px(bottom - top));
    if (ctl2 && !ctl3) {
        ctl2->resize(ctl2->width(), px(bottom - top - 105));
    } else if (ctl2 && ctl3) {
        // With the same 4500 and a third control 600 high, the second gets 4500 − 600 − 135 = 3765
        // twips, or 251 pixels. The third keeps its height and is placed 30 twips under the
        // second, so the second must be resized first.
        const long h2 = bottom - top - twipsOf(ctl3->height()) - 135;
        ctl2->resize(ctl2->width(), px(h2));
        ctl3->move(ctl3->x(), px(twipsOf(ctl2->y()) + twipsOf(ctl2->height()) + 30));
    }
}

void MoveFormToCtl(QWidget* popup, QWidget* anchor, int horzMode, int vertMode, long dx, long dy)
{
    if (!popup) return;
    // The frame geometry includes the title bar and borders, so alignment refers to the outer
    // edges of the pop-up.
    const QRect frame = popup->frameGeometry();
    const long W = twipsOf(frame.width());
    const long H = twipsOf(frame.height());
    long left = 0;
    long top = 0;
    if (anchor) {
        // The anchor's origin is taken in screen coordinates, which is what move expects for a
        // top-level window.
        const QPoint origin = anchor->mapToGlobal(QPoint(0, 0));
        const long X = twipsOf(origin.x());
        const long Y = twipsOf(origin.y());
        const long w = twipsOf(anchor->width());
        const long h = twipsOf(anchor->height());
        switch (horzMode) {
        case 0: left = X; break;
        // With X 1500, an anchor 900 wide and a pop-up 3000 wide, right alignment gives −600, so
        // both right edges lie at 2400; centring gives 1500 − 1050 = 450.
        case 1: left = X - W + w; break;
        case 2: left = X - (W - w) / 2; break;
        default: left = 0; break;
        }
        switch (vertMode) {
        case 3: top = Y + h; break;
        case 4: top = Y - H; break;
        case 5: top = Y - (H - h) / 2; break;
        case 6: top = Y; break;
        default: top = 0; break;
        }
    } else {
        QScreen* screen = popup->screen() ? popup->screen() : QGuiApplication::primaryScreen();
        const QRect s = screen ? screen->geometry() : QRect();
        left = (twipsOf(s.width()) - W) / 2;
        top = (twipsOf(s.height()) - H) / 2;
    }
    popup->move(px(left + dx), px(top + dy));
}

void SetTopMost(QWidget* form, bool leaveTopMost)
{
    if (!form) return;
    const bool want = !leaveTopMost;
    // Returning when the hint already has the wanted state avoids the hide and show below for
    // repeated calls.
    if (form->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == want) return;
    const Qt::WindowFlags flags = want ? form->windowFlags() | Qt::WindowStaysOnTopHint
                                       : form->windowFlags() & ~Qt::WindowStaysOnTopHint;
    if (form->isVisible() && form->isWindow() && form->windowHandle()) {
        // A shown window changes its layer in place: hiding and showing it
        // again would take the focus from the control that has it.
        form->overrideWindowFlags(flags);
        // overrideWindowFlags only updates what the widget records; this call passes the flags to
        // the native window. Both are needed to keep the two in agreement.
        form->windowHandle()->setFlags(flags);
        return;
    }
    // Changing a window's flags hides it and may drop its place: put both back.
    const bool visible = form->isVisible();
    const QRect geom = form->geometry();
    form->setWindowFlag(Qt::WindowStaysOnTopHint, want);
    form->setGeometry(geom);
    if (visible) form->show();
}

void MakeCtlArrayMember(QWidget* ctl, const QString& baseName, int index)
{
    if (!ctl) return;
    ctl->setObjectName(baseName + QLatin1Char('_') + QString::number(index));
    // The presence of this property, not the object name, is what IsCtlArray tests.
    ctl->setProperty("ctlIndex", index);
}

bool IsCtlArray(const QWidget* ctl) { return ctl && ctl->property("ctlIndex").isValid(); }

// The membership test comes first because toInt on a missing property would give 0, the index of a
// real first member.
int CtlIndex(const QWidget* ctl) { return IsCtlArray(ctl) ? ctl->property("ctlIndex").toInt() : -1; }

void SetTitleLabel(QWidget* panel)
{
    if (!panel) return;
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, ColorFromWin(RGBWin(234, 233, 233)));
    pal.setColor(QPalette::WindowText, ColorFromWin(RGBWin(87, 159, 174)));
    panel->setPalette(pal);
    // A child widget does not paint its Window colour by itself, so without this the back colour
    // would not show.
    panel->setAutoFillBackground(true);
    QFont f = panel->font();
    f.setBold(true);
    f.setPointSize(16);
    panel->setFont(f);
    if (auto* label = qobject_cast<QLabel*>(panel)) label->setAlignment(Qt::AlignCenter);
}

void EnterToTab(int keyCode)
{
    // The key is only translated into a queued Tab. Whether the original key still reaches the
    // control is up to the caller.
    if (keyCode == vbkey::vbKeyReturn || keyCode == vbkey::vbKeyDown) queueTab(false);
    else if (keyCode == vbkey::vbKeyUp) queueTab(true);
}

void EnterToTabLR(int keyCode)
{
    if (keyCode == vbkey::vbKeyReturn || keyCode == vbkey::vbKeyRight) queueTab(false);
    else if (keyCode == vbkey::vbKeyLeft) queueTab(true);
}

void SelectAllText()
{
    QWidget* w = QApplication::focusWidget();
    if (!w) return;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // An empty masked field (only its separators) keeps its caret where it is.
        const QString text = edit->text();
        // The text of an empty masked field still holds the separators, for example "--" for a
        // date mask, so isEmpty would not recognise it.
        if (!edit->inputMask().isEmpty()
            && std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
            return;
        edit->selectAll();
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        spin->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Only an editable combo has a line edit; for any other there is nothing to select.
        if (combo->lineEdit()) combo->lineEdit()->selectAll();
    }
}

QString ControlText(const QWidget* ctl)
{
    if (!ctl) return QString();
    // property returns an invalid value when the control has no such property. An existing but
    // empty text is valid and ends the search, so an empty field is not mistaken for one without
    // text.
    const QVariant text = ctl->property("text");
    if (text.isValid()) return text.toString();
    const QVariant current = ctl->property("currentText");
    if (current.isValid()) return current.toString();
    // Multi-line boxes.
    const QVariant plain = ctl->property("plainText");
    if (plain.isValid()) return plain.toString();
    return QString();
}

bool CheckRequired(QWidget* ctl, const QString& caption, bool zeroIsEmpty)
{
    const QString text = ControlText(ctl);
    // The zero test is an exact match: "0" counts as empty with zeroIsEmpty, while "0.00" or a
    // single space counts as filled. A null control gives an empty text, so the message appears
    // and the result is true.
    if (!(text.isEmpty() || (zeroIsEmpty && text == QStringLiteral("0")))) return false;
    const QString prompt = caption.isEmpty()
        ? QStringLiteral("필수 입력사항을 입력하지 않았습니다.")
        : QStringLiteral("[") + caption + QStringLiteral("]은(는) 필수 입력 사항입니다.");
    ShowInfoMsg(prompt, QStringLiteral("필수입력"));
    if (ctl && ctl->isEnabled() && ctl->isVisible()) ctl->setFocus(Qt::OtherFocusReason);
    return true;
}
