#include "core/ui/MsgBox.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/ui/FloatMsgWindow.h"
#include "core/ui/modFrmCtrl.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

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
        if (!ok) return std::nullopt;
        return s;
    }
};

Presenter* g_custom = nullptr;

} // namespace

int defaultAnswer(int style)
{
    const QList<int> answers = answersOf(buttonsOf(style));
    int idx = defaultButtonOf(style) / 256;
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

int showBox(const QString& text, const QString& title, int style)
{
    return presenter().showBox(BoxRequest{text, resolveTitle(title), style});
}

std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return presenter().prompt(PromptRequest{prompt, resolveTitle(title), defaultText});
}

} // namespace msg

QString FormatMsg(const QString& templ, const QVariantList& values)
{
    QString s = templ;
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

int AskYesNo(const QString& prompt, const QString& title, bool yesIsDefault)
{
    return msg::showBox(prompt, title,
                        msg::vbQuestion | msg::vbYesNo | (yesIsDefault ? msg::vbDefaultButton1 : msg::vbDefaultButton2));
}

int AskYesNoCancel(const QString& prompt, const QString& title, int defaultButton)
{
    return msg::showBox(prompt, title, msg::vbQuestion | msg::vbYesNoCancel | defaultButton);
}

bool ShowErrMsg(const QString& prompt, const AppError& err)
{
    msg::showBox(prompt + QStringLiteral("\r\n오류번호 : ") + QString::number(err.number())
                     + QStringLiteral("\r\n오류내용 : ") + err.description(),
                 QStringLiteral("오류"), msg::vbExclamation | msg::vbOKOnly);
    return false;
}

bool ShowErrMsg(const QString& prompt) { return ShowErrMsg(prompt, AppError()); }

void ShowFloatMsg(const QString& text, int delayMs, int mode)
{
    msg::presenter().showFloat(msg::FloatRequest{text, delayMs, mode});
}

void SetWindowTopMost(QWidget* window)
{
    if (!window) return;
    SetTopMost(window, false);   // keeps place and size
    window->raise();
}
