/*
 * Couples a name field with a code panel so that a changed name drops the code shown beside it.
 * Typed characters and committed input-method text pass through KeyPress before they are inserted;
 * Enter runs the pick, and FindName fills the box from a stored code. A text change clears the
 * panel through onNameChanged, so the code has to be written after the name, an order that
 * ReadProperties, ProcFind and FindName keep. Signals run host code that may delete the box, which
 * is why the key handlers and look-ups test a QPointer before they go on.
 */
#include "controls/ucFindBox.h"

#include "controls/FocusVisit.h"

#include "controls/DesignProps.h"
#include "core/AppError.h"
#include "core/db/ReadTrap.h"
#include "core/ui/FindPick.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"
#include "core/db/modMain_SQL.h"

#include <QFocusEvent>
#include <QFont>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>

namespace {

constexpr int kPanelTwips = 735;
constexpr int kGapTwips = 50;

// A code that the look-up writes into its statement as a number.
long numericCode(const QString& code)
{
    // Digits with blanks around them pass: " 12 " gives 12. An empty text, "-3", "1.5" or more
    // digits than a long can hold leaves ok false and raises error 13.
    static const QRegularExpression re(QStringLiteral("^\\s*[0-9]+\\s*$"));
    bool ok = false;
    const long n = re.match(code).hasMatch() ? code.trimmed().toLong(&ok) : 0;
    if (!ok) throw AppError(13, QStringLiteral("Type mismatch"), QStringLiteral("FindName"));
    return n;
}

} // namespace

// The name field: hands keys, input-method text and focus changes to the box.
class FindBoxEdit : public QLineEdit {
public:
    explicit FindBoxEdit(ucFindBox* box) : QLineEdit(box), m_box(box) {}
    // The way back into QLineEdit for a key the box lets through; sending it to keyPressEvent
    // would land in editKeyPress again and recurse.
    void baseKeyPress(QKeyEvent* e) { QLineEdit::keyPressEvent(e); }
    void baseInputMethod(QInputMethodEvent* e) { QLineEdit::inputMethodEvent(e); }

protected:
    void keyPressEvent(QKeyEvent* e) override { m_box->editKeyPress(e); }
    void inputMethodEvent(QInputMethodEvent* e) override { m_box->editInputMethod(e); }
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        // A window switch, and the return from it, is no visit (FocusVisit.h).
        if (!focusvisit::EnteringReturns(this, e->reason())) m_box->editFocusIn();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        if (!focusvisit::LeavingSwitches(this, e->reason())) m_box->editFocusOut();
    }

private:
    ucFindBox* m_box;
};

ucFindBox::ucFindBox(QWidget* parent) : QWidget(parent)
{
    m_panel = new QLabel(this);
    m_panel->setObjectName(QStringLiteral("pnlCCode"));
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_panel->setAlignment(Qt::AlignCenter);
    m_edit = new FindBoxEdit(this);
    m_edit->setObjectName(QStringLiteral("txtName"));
    // Only the member is set here. The field keeps its inherited palette, WA_SetPalette stays off,
    // and WriteProperties leaves BackColor out until setBackColor runs.
    m_backColor = QPalette().color(QPalette::Base);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_edit, &QLineEdit::textChanged, this, &ucFindBox::onNameChanged);
    resize(TwipsToPx(3000), m_edit->sizeHint().height());
    // Qt holds back the resize event of a hidden widget until it is shown, so the first layout is
    // done by hand.
    layoutBox();
}

ucFindBox::~ucFindBox() = default;

QLineEdit* ucFindBox::txtName() const { return m_edit; }

void ucFindBox::ReadProperties(const QVariantMap& design)
{
    auto has = [&](const char* key) { return design.contains(QString::fromLatin1(key)); };
    auto get = [&](const char* key) { return design.value(QString::fromLatin1(key)); };
    // Text must come before CODE: a changed text clears the panel, so the other order would lose
    // the stored code.
    if (has("Text")) m_edit->setText(get("Text").toString());
    if (has("CODE")) setCode(get("CODE").toString());
    if (has("FilterVal")) m_filterVal = get("FilterVal").toString();
    if (has("FindType")) m_findType = get("FindType").toInt();
    if (has("Enabled")) setEnabled(get("Enabled").toBool());
    if (has("bAddNew")) m_addNew = get("bAddNew").toBool();
    if (has("AutoTab")) m_autoTab = get("AutoTab").toBool();
    if (has("Font")) m_edit->setFont(design::font(get("Font")));
    if (has("IMEMode")) setIMEMode(get("IMEMode").toInt());
    if (has("CodeShow")) m_codeShow = get("CodeShow").toBool();
    if (has("Appearance")) setAppearance(get("Appearance").toInt());
    if (has("BackColor")) setBackColor(design::color(get("BackColor"), QPalette().color(QPalette::Base), QPalette().color(QPalette::Text)));
    m_imeRemembered = m_imeMode;
    layoutBox();
}

QVariantMap ucFindBox::WriteProperties() const
{
    QVariantMap d;
    auto put = [&](const char* key, const QVariant& v, const QVariant& def) {
        // Values equal to their default are left out, so the defaults here have to match the
        // members' initial values: AutoTab true is not stored, and a fresh box already has it.
        if (v != def) d.insert(QString::fromLatin1(key), v);
    };
    put("Text", Text(), QString());
    put("CODE", code(), QString());
    put("FilterVal", m_filterVal, QStringLiteral("0"));
    put("FindType", m_findType, 0);
    put("Enabled", Enabled(), true);
    put("bAddNew", m_addNew, false);
    put("AutoTab", m_autoTab, true);
    if (m_edit->testAttribute(Qt::WA_SetFont)) d.insert(QStringLiteral("Font"), m_edit->font().toString());
    put("IMEMode", m_imeMode, 0);
    put("CodeShow", m_codeShow, true);
    put("Appearance", m_appearance, 1);
    if (m_edit->testAttribute(Qt::WA_SetPalette)) d.insert(QStringLiteral("BackColor"), design::winColor(m_backColor));
    return d;
}

QString ucFindBox::Text() const { return m_edit->text(); }

void ucFindBox::setText(const QString& text)
{
    // An equal text is not set again, so the panel keeps its code and the field its cursor and
    // undo history.
    if (text != m_edit->text()) m_edit->setText(text);
}

QString ucFindBox::code() const { return m_panel->text(); }
void ucFindBox::setCode(const QString& code) { m_panel->setText(code); }

void ucFindBox::setCodeShow(bool on)
{
    m_codeShow = on;
    layoutBox();
}

bool ucFindBox::Enabled() const { return m_edit->isEnabled(); }
// QWidget::setEnabled is not virtual, so this one only hides it: called on a ucFindBox it switches
// the name field alone, called through a QWidget pointer it switches the whole box.
void ucFindBox::setEnabled(bool on) { m_edit->setEnabled(on); }

void ucFindBox::setIMEMode(int mode)
{
    m_imeMode = mode;
    m_imeRemembered = mode;
    applyInputHints();
}

void ucFindBox::setAppearance(int v)
{
    // Kept for the design; both looks draw the platform's one frame.
    m_appearance = v;
}

void ucFindBox::setBackColor(const QColor& c)
{
    m_backColor = c;
    QPalette p = m_edit->palette();
    p.setColor(QPalette::Base, c);
    m_edit->setPalette(p);
}

void ucFindBox::applyInputHints()
{
    Qt::InputMethodHints hints = Qt::ImhNone;
    if (m_imeRemembered == 3) hints |= Qt::ImhLatinOnly;
    else if (m_imeRemembered == 8) hints |= Qt::ImhPreferLatin;
    m_edit->setInputMethodHints(hints);
    // The property has three states: true for mode 10, false for 8, absent for the rest, since an
    // invalid QVariant removes it. editFocusOut reads it back and leaves the remembered mode alone
    // when it is absent.
    if (m_imeRemembered == 8 || m_imeRemembered == 10) m_edit->setProperty("imeHangul", m_imeRemembered == 10);
    else m_edit->setProperty("imeHangul", QVariant());
}

// ---- events -----------------------------------------------------------------

void ucFindBox::onNameChanged()
{
    // A name the user (or anyone) touches no longer belongs to the found record.
    m_panel->clear();
    emit AfterFind(false);
}

int ucFindBox::raiseKeyPress(int ch)
{
    int key = ch;
    emit KeyPress(key);
    return key;
}

void ucFindBox::editKeyPress(QKeyEvent* e)
{
    QPointer<ucFindBox> self(this);
    const int code = vbkey::fromQt(e);
    if (code == vbkey::vbKeyUp || code == vbkey::vbKeyDown) {
        if (m_autoTab) moveFocus(code == vbkey::vbKeyDown);
        else m_edit->baseKeyPress(e);
        return;
    }
    if (code == vbkey::vbKeyReturn) {
        ProcFind();
        return;
    }
    const QString text = e->text();
    if (text.isEmpty()) {
        m_edit->baseKeyPress(e);
        return;
    }
    // Control characters (backspace, clipboard keys) reach the field as keys when the
    // host leaves them; printable ones are inserted as the host left them.
    if (text.size() == 1 && text[0].unicode() < 32) {
        const int key = raiseKeyPress(text[0].unicode());
        if (!self) return;
        // An unchanged control character goes on as the original event, so backspace still
        // deletes. If the host turns 8 into 65, an "A" is inserted; 0 or another control character
        // drops the key.
        if (key == text[0].unicode()) m_edit->baseKeyPress(e);
        else if (key >= 32) m_edit->insert(QString(QChar(char16_t(key))));
        return;
    }
    QString typed;
    for (QChar ch : text) {
        const int key = raiseKeyPress(ch.unicode());
        if (!self) return;
        if (key >= 32) typed += QChar(char16_t(key));
    }
    // Inserted in one go, so a text of several characters changes the name once. For "ab", a host
    // that answers 65 and 0 leaves "A".
    if (!typed.isEmpty()) m_edit->insert(typed);
}

void ucFindBox::editInputMethod(QInputMethodEvent* e)
{
    if (e->commitString().isEmpty()) {
        m_edit->baseInputMethod(e);
        return;
    }
    QPointer<ucFindBox> self(this);
    QString committed;
    for (QChar ch : e->commitString()) {
        const int key = raiseKeyPress(ch.unicode());
        if (!self) return;
        if (key >= 32) committed += QChar(char16_t(key));
    }
    // The new event keeps the preedit text, its attributes and the replaced range. It is sent even
    // when the host cancelled the whole commit, so the field still gets the rest.
    QInputMethodEvent filtered(e->preeditString(), e->attributes());
    filtered.setCommitString(committed, e->replacementStart(), e->replacementLength());
    m_edit->baseInputMethod(&filtered);
}

void ucFindBox::editFocusIn()
{
    m_edit->selectAll();
    const QVariant ime = m_edit->property("imeHangul");
    // Without the property the design mode counts as current. A field whose property says false
    // (8) while 10 is remembered gets its hints and property set again.
    const int current = ime.isValid() ? (ime.toBool() ? 10 : 8) : m_imeMode;
    if (current != m_imeRemembered) applyInputHints();
}

void ucFindBox::editFocusOut()
{
    const QVariant ime = m_edit->property("imeHangul");
    if (ime.isValid()) m_imeRemembered = ime.toBool() ? 10 : 8;
}

void ucFindBox::moveFocus(bool next) { focusNextPrevChild(next); }

// ---- look-ups ---------------------------------------------------------------

void ucFindBox::ProcFind()
{
    QPointer<ucFindBox> self(this);
    if (!code().isEmpty()) {
        if (m_autoTab) moveFocus(true);
        return;
    }
    QString found;
    QString name;
    try {
        switch (m_findType) {
        case Customer:
            name = FindCustomer(Text(), found, int(LeadingNumber(m_filterVal)), pick::MainToolbar(), pick::kAlignCentre, m_addNew);
            break;
        case Product:
            name = FindProduct(Text(), found, pick::MainToolbar(), pick::kAlignCentre, m_addNew, false, m_filterVal);
            break;
        default:
            break;   // users, delivery cars and construction sites have no pick
        }
    } catch (const AppError& err) {
        ReportError(err, QStringLiteral("ProcFind"), UnitKind::UserControl, QStringLiteral("ucFindBox"));
        // A reported error ends like a pick without a choice: AfterFind(false), and the focus goes
        // back to the name.
        found.clear();
    }
    if (!self) return;
    if (found.isEmpty()) {
        emit AfterFind(false);
        if (self) m_edit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A picked name that differs from the typed text first raises AfterFind(false) through
    // onNameChanged. For "Nor" completed to "North" the host hears false, then true with the code
    // in place.
    setText(name);
    if (!self) return;
    setCode(found);
    emit AfterFind(true);
    if (self && m_autoTab) moveFocus(true);
}

void ucFindBox::FindName(const QString& CCode)
{
    QString name;
    if (!CCode.isEmpty()) {
        try {
            const LostReadsTold told;
            switch (m_findType) {
            case Customer: name = GetCustName(CCode); break;
            case Product: name = GetName_Prod(CCode, true); break;
            case User: name = GetUserName(CCode); break;
            // A code such as "A12" makes numericCode throw; the box then shows an empty name
            // beside that code.
            case DeliveryCar: name = GetCarNo(numericCode(CCode)); break;
            case ConstructionSite: name = GetConstName(numericCode(CCode)); break;
            default: break;   // no look-up of its own: just the code
            }
        } catch (const AppError& err) {
            ReportError(err, QStringLiteral("FindName"), UnitKind::UserControl, QStringLiteral("ucFindBox"));
            name.clear();
        }
    }
    QPointer<ucFindBox> self(this);
    setText(name);
    if (self) setCode(CCode);
}

// ---- layout -----------------------------------------------------------------

void ucFindBox::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutBox();
}

void ucFindBox::layoutBox()
{
    // A box no wider than the field's present left edge keeps its old geometry: with the field at
    // x = 52, a width of 52 changes nothing.
    if (width() <= m_edit->x()) return;
    const int h = height();
    if (!m_codeShow) {
        m_panel->hide();
        m_edit->setGeometry(0, 0, width(), h);
        return;
    }
    const int panelW = TwipsToPx(kPanelTwips);
    m_panel->setGeometry(0, 0, panelW, h);
    m_panel->show();
    const int left = TwipsToPx(kPanelTwips + kGapTwips);
    // The field may still stand at x = 0 while the box is narrower than this offset, hence the
    // floor of 0 for the width.
    m_edit->setGeometry(left, 0, std::max(0, width() - left), h);
}
