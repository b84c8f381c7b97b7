#pragma once
// Every box, question, text prompt and floating notice of the program goes
// through here. A presenter shows them; tests install a scripted presenter
// that answers and records the exact texts.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace msg {

// Style values as the message-box routines combine them (icon | buttons | default button).
enum Style : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// Answers.
enum Answer : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

inline int buttonsOf(int style) { return style & 0x0F; }
inline int iconOf(int style) { return style & 0xF0; }
inline int defaultButtonOf(int style) { return style & 0xF00; }
// The answer Enter gives at once: the default button's answer.
int defaultAnswer(int style);

struct BoxRequest {
    QString text;
    QString title;   // already resolved: never empty unless the application title is
    int style = 0;
};

struct FloatRequest {
    QString text;
    int delayMs = 500;
    int mode = 1;    // 1 modal, 0 modeless
};

struct PromptRequest {
    QString prompt;
    QString title;
    QString defaultText;
};

class Presenter {
public:
    virtual ~Presenter() = default;
    virtual int showBox(const BoxRequest& req) = 0;
    virtual void showFloat(const FloatRequest& req) = 0;
    // A text input box; nullopt when cancelled.
    virtual std::optional<QString> prompt(const PromptRequest& req) = 0;
};

// The presenter in use; the default one shows Qt windows.
Presenter& presenter();
// Installs a presenter (not owned); nullptr restores the default.
void setPresenter(Presenter* p);

// The title rule: the empty title means the application title.
QString resolveTitle(const QString& title);

// Shows a box with an explicit style; answers the pressed button.
int showBox(const QString& text, const QString& title, int style);
// A warning about a step that went through all the same (a rule it could
// not apply, a text it shortened): told, but no refusal or failure for
// ToldWatch.
void showNotice(const QString& text, const QString& title = QString(), int icon = vbExclamation);

// Text prompt (the input boxes of the windows); nullopt on Cancel.
std::optional<QString> InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());

// While one lives (a unit of work holds row locks), boxes that only tell
// (OK alone) and floating notices are kept back and shown, in their order,
// when the outermost hold ends: no user who walks away from a box keeps the
// rows locked, and no event loop runs in the middle of a transaction. A box
// that asks is shown at once (none should be asked there). Holds nest; they
// belong to the thread that made them.
class BoxHold {
public:
    BoxHold();
    ~BoxHold();
    BoxHold(const BoxHold&) = delete;
    BoxHold& operator=(const BoxHold&) = delete;
    // Forgets what was kept back since this hold began (a unit that runs
    // again from its start tells only its last run's failures).
    void discard();

private:
    int m_first;
};
// Whether a hold is active on this thread.
bool boxesHeld();

// Tells whether a box that only tells (OK alone) was asked for on this
// thread while it lives, held ones included, but for notices (showNotice):
// a value refused or a save that failed is told so, and a step that goes
// through tells nothing or a notice: a caller learns from it whether a step
// it ran (the end of an edit with its save) went through.
class ToldWatch {
public:
    ToldWatch();
    bool told() const;

private:
    unsigned long long m_first;
};

} // namespace msg

// The routines every window calls.
QString FormatMsg(const QString& templ, const QVariantList& values);
void ShowInfoMsg(const QString& prompt, const QString& title = QString());
void ShowWarnMsg(const QString& prompt, const QString& title = QString());
// A warning about a step that went through all the same (msg::showNotice).
void ShowNoticeMsg(const QString& prompt, const QString& title = QString());
int AskYesNo(const QString& prompt, const QString& title = QString(), bool yesIsDefault = false);
int AskYesNoCancel(const QString& prompt, const QString& title = QString(), int defaultButton = 0);

class AppError;
// Error box for a trapped error: prompt, "오류번호 : n", "오류내용 : description"; answers false.
bool ShowErrMsg(const QString& prompt, const AppError& err);
bool ShowErrMsg(const QString& prompt);

// The floating notice; modal callers wait until it closes.
void ShowFloatMsg(const QString& text, int delayMs = 500, int mode = 1);

class QWidget;
// Raises a window into the top-most layer without moving or sizing it.
void SetWindowTopMost(QWidget* window);
