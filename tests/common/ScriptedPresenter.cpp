/*
 * Answers boxes and prompts from queues filled beforehand, falling back to the request's own
 * default once a queue is empty. Boxes, floats and prompts all append to one list, so their
 * relative order is kept, and boxes() and texts() filter that list. The queues and the list live
 * in one shared presenter, so reset() has to run between tests.
 */
#include "ScriptedPresenter.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

int ScriptedPresenter::showBox(const msg::BoxRequest& req)
{
    std::unique_ptr<QWidget> box;
    // The window lives until this function returns, so onBox runs while it holds the focus.
    if (m_takeActivation) {
        box = std::make_unique<QWidget>();
        box->setWindowTitle(req.title);
        box->setFocusPolicy(Qt::StrongFocus);
        box->resize(320, 160);
        box->show();
        QApplication::setActiveWindow(box.get());
        box->activateWindow();
        box->setFocus(Qt::ActiveWindowFocusReason);
        if (!QTest::qWaitForWindowActive(box.get())) ADD_FAILURE() << "the box did not take the activation";
    }
    // Runs before the answer is taken, so the callback can still queue one; this box is not yet in
    // m_shown.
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
    // A queued nullopt is returned as it is; only an empty queue gives the default text.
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
    // A callback left in place could refer to locals of a finished test.
    onBox = nullptr;
    m_takeActivation = false;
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
