#pragma once
// The message presenter every test runs with: answers boxes and prompts from a
// script (or, when the script is empty, with the default button, as Enter would)
// and records every request with its exact text, title and style.
#include "core/ui/MsgBox.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

namespace testsupport {

struct Shown {
    enum Kind { Box, Float, Prompt } kind = Box;
    QString text;
    QString title;
    int style = 0;
    int answer = 0;
    int delayMs = 0;
    int mode = 0;
    QString defaultText;   // a prompt's offered answer
};

class ScriptedPresenter : public msg::Presenter {
public:
    int showBox(const msg::BoxRequest& req) override;
    void showFloat(const msg::FloatRequest& req) override;
    std::optional<QString> prompt(const msg::PromptRequest& req) override;

    void reset();
    // Queue the answers of the next boxes (msg::vbYes, msg::vbNo …).
    void answer(std::initializer_list<int> answers) { for (int a : answers) m_boxAnswers.append(a); }
    void answerPrompt(std::optional<QString> text) { m_promptAnswers.append(std::move(text)); }
    // Called for each box before it is answered (tests may inspect widgets then).
    std::function<void(const msg::BoxRequest&)> onBox;
    // While on, each box is answered in a window of its own that takes the
    // activation, and with it the keyboard focus, from the window that asked,
    // as a real box does; that window stays inactive after the answer until
    // the test activates it again, as the desktop does a moment later.
    void setBoxesTakeActivation(bool on) { m_takeActivation = on; }

    const QList<Shown>& shown() const { return m_shown; }
    QList<Shown> boxes() const;
    QStringList texts() const;           // texts of every box, in order
    const Shown& last() const { return m_shown.last(); }
    int count() const { return int(m_shown.size()); }

private:
    QList<Shown> m_shown;
    QList<int> m_boxAnswers;
    QList<std::optional<QString>> m_promptAnswers;
    bool m_takeActivation = false;
};

// The presenter installed for the running test; reset before every test.
ScriptedPresenter& presenter();

// Texts one a line, to compare lists of them with every line of a failure shown.
inline std::string joined(const QStringList& texts) { return texts.join(QLatin1Char('\n')).toStdString(); }

// Every box and floating notice shown, in order ("float:" before a floating one), one a line.
inline std::string shownTexts()
{
    QStringList out;
    for (const Shown& s : presenter().shown()) out << (s.kind == Shown::Float ? QStringLiteral("float:") + s.text : s.text);
    return joined(out);
}

} // namespace testsupport
