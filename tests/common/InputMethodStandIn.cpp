// The stand-in is a platform input-context plugin linked into the test
// binaries (a static plugin) and chosen by QT_IM_MODULE before the
// application starts (TestRun).
#define QT_STATICPLUGIN
#include "InputMethodStandIn.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTextCharFormat>
#include <QtGui/qpa/qplatforminputcontext.h>
#include <QtGui/qpa/qplatforminputcontextplugin_p.h>

namespace {

// Plays an input method inside the application: the plugin creates a context, which registers
// itself in g_context, and the functions in testsupport::ime reach it through that pointer. Text
// being composed lives in m_preedit and is shown to m_target as a pre-edit event. Key presses,
// focus changes, clicks and commit requests go through give(), which empties m_preedit and sends
// the text as a commit string, while a plain letter extends it instead.
class StandInContext;
StandInContext* g_context = nullptr;

class StandInContext : public QPlatformInputContext {
public:
    StandInContext() : m_keys(this) { g_context = this; }
    ~StandInContext() override
    {
        // A context created later may have taken over the pointer, so only the current one clears
        // it.
        if (g_context == this) g_context = nullptr;
    }

    bool isValid() const override { return true; }

    void setFocusObject(QObject* object) override
    {
        // A focus that moved without asking for the composition first (a
        // pop-up) still gives it to where it was composed.
        if (object != m_target) give();
        // Set only after give(), which sends to the old target.
        m_target = object;
    }
    void commit() override { give(); }
    void reset() override { m_preedit.clear(); }
    void invokeAction(QInputMethod::Action action, int) override
    {
        if (action == QInputMethod::Click) give();
    }

    void compose(const QString& text)
    {
        m_target = QGuiApplication::focusObject();
        // Replaces a composition still in progress without committing it.
        m_preedit = text;
        showPreedit();
    }
    QString composing() const { return m_preedit; }

    // Keys reach the input method before the control: a letter goes on with
    // the composition, any other key has it given first.
    bool key(QKeyEvent* e)
    {
        if (m_preedit.isEmpty()) return false;
        const QString t = e->text();
        const bool letter = !t.isEmpty() && t[0].isLetter()
                            && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!letter) {
            give();
            return false;
        }
        // Qt sends ShortcutOverride ahead of the KeyPress for the same key, so appending here too
        // would add the letter twice.
        if (e->type() == QEvent::ShortcutOverride) return false;
        m_preedit += t;
        showPreedit();
        // True makes the filter swallow the key; otherwise the control would insert the letter
        // itself beside the pre-edit.
        return true;
    }

private:
    class Keys : public QObject {
    public:
        explicit Keys(StandInContext* ic) : m_ic(ic) { QCoreApplication::instance()->installEventFilter(this); }

    protected:
        bool eventFilter(QObject* o, QEvent* e) override
        {
            // An application-wide filter sees a key again at each object it is delivered to, so
            // only the focused widget counts.
            if ((e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) && o->isWidgetType()
                && o == QGuiApplication::focusObject())
                return m_ic->key(static_cast<QKeyEvent*>(e));
            return false;
        }

    private:
        StandInContext* m_ic;
    };

    void showPreedit()
    {
        if (!m_target) return;
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        // For a two-character text the underline covers 0 to 2 and the cursor stands at 2, visible
        // because its length is 1.
        QList<QInputMethodEvent::Attribute> attributes{
            {QInputMethodEvent::TextFormat, 0, int(m_preedit.size()), underline},
            {QInputMethodEvent::Cursor, int(m_preedit.size()), 1, QVariant()}};
        QInputMethodEvent e(m_preedit, attributes);
        QCoreApplication::sendEvent(m_target, &e);
    }

    void give()
    {
        if (m_preedit.isEmpty()) return;
        // Emptied before the event goes out, so a handler that moves the focus and re-enters
        // give() cannot commit the text twice.
        const QString text = std::exchange(m_preedit, QString());
        if (!m_target) return;
        QInputMethodEvent e;
        e.setCommitString(text);
        QCoreApplication::sendEvent(m_target, &e);
    }

    Keys m_keys;
    // Becomes null when the control is destroyed, and give() then discards the text.
    QPointer<QObject> m_target;
    QString m_preedit;
};

} // namespace

class InputMethodStandInPlugin : public QPlatformInputContextPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformInputContextFactoryInterface_iid FILE "InputMethodStandIn.json")
public:
    QPlatformInputContext* create(const QString& key, const QStringList&) override
    {
        return key == QLatin1String("teststandin") ? new StandInContext : nullptr;
    }
};

namespace testsupport::ime {

void Compose(const QString& syllable)
{
    if (g_context) g_context->compose(syllable);
}

QString Composing() { return g_context ? g_context->composing() : QString(); }

bool Active() { return g_context != nullptr; }

} // namespace testsupport::ime

#include "InputMethodStandIn.moc"
