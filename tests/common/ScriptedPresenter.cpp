#include "ScriptedPresenter.h"

namespace testsupport {

int ScriptedPresenter::showBox(const msg::BoxRequest& req)
{
    if (onBox) onBox(req);
    const int a = m_boxAnswers.isEmpty() ? msg::defaultAnswer(req.style) : m_boxAnswers.takeFirst();
    Shown s;
    s.kind = Shown::Box;
    s.text = req.text;
    s.title = req.title;
    s.style = req.style;
    s.answer = a;
    m_shown.append(s);
    return a;
}

void ScriptedPresenter::showFloat(const msg::FloatRequest& req)
{
    Shown s;
    s.kind = Shown::Float;
    s.text = req.text;
    s.delayMs = req.delayMs;
    s.mode = req.mode;
    m_shown.append(s);
}

std::optional<QString> ScriptedPresenter::prompt(const msg::PromptRequest& req)
{
    std::optional<QString> a = m_promptAnswers.isEmpty() ? std::optional<QString>(req.defaultText) : m_promptAnswers.takeFirst();
    Shown s;
    s.kind = Shown::Prompt;
    s.text = req.prompt;
    s.title = req.title;
    s.defaultText = req.defaultText;
    m_shown.append(s);
    return a;
}

void ScriptedPresenter::reset()
{
    m_shown.clear();
    m_boxAnswers.clear();
    m_promptAnswers.clear();
    onBox = nullptr;
}

QList<Shown> ScriptedPresenter::boxes() const
{
    QList<Shown> out;
    for (const Shown& s : m_shown)
        if (s.kind == Shown::Box) out.append(s);
    return out;
}

QStringList ScriptedPresenter::texts() const
{
    QStringList out;
    for (const Shown& s : m_shown)
        if (s.kind == Shown::Box) out << s.text;
    return out;
}

ScriptedPresenter& presenter()
{
    static ScriptedPresenter p;
    return p;
}

} // namespace testsupport
