/*
 * Turns style numbers into Qt message boxes, prompts and floating notices, and can keep back the
 * ones that need no answer. The box routines build a style and pass through showCounted, which
 * resolves the title, counts the box for ToldWatch and either queues it or hands it to the current
 * presenter. Floating notices share that queue, which the outermost BoxHold of the thread empties
 * in order. Hold depth, queue and count are thread-local, while the presenter is shared by all
 * threads.
 */
#include "core/ui/MsgBox.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/ui/FloatMsgWindow.h"
#include "core/ui/modFrmCtrl.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace msg {
namespace {

QMessageBox::StandardButton toQt(int answer)
{
    switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// The order matters: defaultAnswer indexes this list, and showBox falls back on its first entry.
// Codes not listed give OK alone.
QList<int> answersOf(int buttons)
{
    switch (buttons) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

class QtPresenter : public Presenter {
public:
    int showBox(const BoxRequest& req) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(req.title);
        box.setText(req.text);
        switch (iconOf(req.style)) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        const QList<int> answers = answersOf(buttonsOf(req.style));
        QMessageBox::StandardButtons buttons;
        for (int a : answers) buttons |= toQt(a);
        box.setStandardButtons(buttons);
        box.setDefaultButton(toQt(defaultAnswer(req.style)));
        if (answers.contains(vbCancel)) box.setEscapeButton(QMessageBox::Cancel);
        const int r = box.exec();
        // exec() gives a Qt button, so the offered answers are searched for the one that maps to
        // it. With no match the result is Cancel if offered, otherwise the first answer.
        for (int a : answers)
            if (toQt(a) == r) return a;
        return answers.contains(vbCancel) ? vbCancel : answers.first();
    }

    void showFloat(const FloatRequest& req) override { FloatMsgWindow::show(req.text, req.delayMs, req.mode); }

    std::optional<QString> prompt(const PromptRequest& req) override
    {
        bool ok = false;
        const QString s = QInputDialog::getText(QApplication::activeWindow(), req.title, req.prompt,
                                                QLineEdit::Normal, req.defaultText, &ok);
        // An accepted empty text is an answer, distinct from a cancelled prompt.
        if (!ok) return std::nullopt;
        return s;
    }
};

Presenter* g_custom = nullptr;

// What a hold keeps back: a box or a floating notice.
struct Held {
    bool isFloat = false;
    BoxRequest box;
    FloatRequest note;
};
thread_local int t_holds = 0;
thread_local std::vector<Held> t_held;
// The boxes that only tell asked for so far.
thread_local unsigned long long t_told = 0;

} // namespace

// Remembers the queue length before this hold, so that discard() in a nested hold leaves the outer
// hold's entries alone.
BoxHold::BoxHold() : m_first(int(t_held.size())) { ++t_holds; }

BoxHold::~BoxHold()
{
    if (--t_holds > 0) return;
    // Shown in order; a box shown may itself be followed by more.
    std::vector<Held> held;
    // The queue is emptied before anything is shown, because a box may run an event loop in which
    // new holds queue messages of their own.
    held.swap(t_held);
    for (const Held& h : held) {
        if (h.isFloat) presenter().showFloat(h.note);
        else presenter().showBox(h.box);
    }
}

void BoxHold::discard()
{
    // With m_first 2 and five entries queued, the last three go and the first two stay. ToldWatch
    // still reports the dropped boxes, since t_told is not lowered.
    if (int(t_held.size()) > m_first) t_held.resize(size_t(m_first));
}

bool boxesHeld() { return t_holds > 0; }

ToldWatch::ToldWatch() : m_first(t_told) {}

bool ToldWatch::told() const { return t_told != m_first; }

int defaultAnswer(int style)
{
    const QList<int> answers = answersOf(buttonsOf(style));
    int idx = defaultButtonOf(style) / 256;
    // vbYesNo with vbDefaultButton2 gives 256 / 256 = 1, hence vbNo; vbDefaultButton3 gives 2,
    // beyond the two answers, and falls back to vbYes.
    if (idx >= answers.size()) idx = 0;
    return answers.at(idx);
}

Presenter& presenter()
{
    static QtPresenter qtPresenter;
    return g_custom ? *g_custom : qtPresenter;
}

void setPresenter(Presenter* p) { g_custom = p; }

QString resolveTitle(const QString& title) { return title.isEmpty() ? g_sAppName : title; }

namespace {

int showCounted(const QString& text, const QString& title, int style, bool counted)
{
    BoxRequest req{text, resolveTitle(title), style};
    // Counted before the hold is checked, so ToldWatch also sees a box that is kept back.
    if (counted && buttonsOf(style) == vbOKOnly) ++t_told;
    if (t_holds > 0 && buttonsOf(style) == vbOKOnly) {
        t_held.push_back(Held{false, std::move(req), {}});
        // OK is the sole answer such a box offers, so the caller goes on as if it had been
        // pressed.
        return vbOK;
    }
    return presenter().showBox(req);
}

} // namespace

int showBox(const QString& text, const QString& title, int style) { return showCounted(text, title, style, true); }

void showNotice(const QString& text, const QString& title, int icon) { showCounted(text, title, icon | vbOKOnly, false); }

std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return presenter().prompt(PromptRequest{prompt, resolveTitle(title), defaultText});
}

} // namespace msg

QString FormatMsg(const QString& templ, const QVariantList& values)
{
    QString s = templ;
    // Placeholders count from zero: "%0 / %1" with the values 3 and 7 becomes "3 / 7".
    for (int i = 0; i < values.size(); ++i)
        s.replace(QLatin1Char('%') + QString::number(i), values.at(i).toString());
    return s;
}

void ShowInfoMsg(const QString& prompt, const QString& title)
{
    msg::showBox(prompt, title, msg::vbInformation | msg::vbOKOnly);
}

void ShowWarnMsg(const QString& prompt, const QString& title)
{
    msg::showBox(prompt, title, msg::vbExclamation | msg::vbOKOnly);
}

void ShowNoticeMsg(const QString& prompt, const QString& title)
{
    msg::showNotice(prompt, title);
}

// The answers vbYes (6) and vbNo (7) are both non-zero, so callers must compare the result and not
// use it as a truth value.
int AskYesNo(const QString& prompt, const QString& title, bool yesIsDefault)
{
    return msg::showBox(prompt, title,
                        msg::vbQuestion | msg::vbYesNo | (yesIsDefault ? msg::vbDefaultButton1 : msg::vbDefaultButton2));
}

int AskYesNoCancel(const QString& prompt, const QString& title, int defaultButton)
{
    return msg::showBox(prompt, title, msg::vbQuestion | msg::vbYesNoCancel | defaultButton);
}

// Returns false whatever the user does, so a failing function can end with this call as its return
// value.
bool ShowErrMsg(const QString& prompt, const AppError& err)
{
    msg::showBox(prompt + QStringLiteral("\r\n오류번호 : ") + QString::number(err.number())
                     + QStringLiteral("\r\n오류내용 : ") + err.description(),
                 QStringLiteral("오류"), msg::vbExclamation | msg::vbOKOnly);
    return false;
}

bool ShowErrMsg(const QString& prompt) { return ShowErrMsg(prompt, AppError()); }

// Does not pass through showCounted, so ToldWatch takes no notice of it. Under a hold it returns
// at once, even in modal mode.
void ShowFloatMsg(const QString& text, int delayMs, int mode)
{
    msg::FloatRequest req{text, delayMs, mode};
    if (msg::boxesHeld()) {
        msg::t_held.push_back(msg::Held{true, {}, req});
        return;
    }
    msg::presenter().showFloat(req);
}

void SetWindowTopMost(QWidget* window)
{
    if (!window) return;
    SetTopMost(window, false);   // keeps place and size
    window->raise();
}
