/*
 * Joins a pick-only QComboBox with a parallel list of code strings and shows both as one control.
 * The inner list hands its keys, focus changes and double clicks to the outer widget, which raises
 * the host's signals and may then move the focus, open the list or give the key back to the base
 * class. Selection changes arrive in onIndexChanged through Qt's signal, which refreshes the
 * current code and raises Click unless m_silent is set. Row i of the visible list and m_codes[i]
 * must belong to the same item, so items are added and cleared through this class.
 */
#include "controls/ZRCombo.h"

#include "controls/FocusVisit.h"
#include "controls/CommandGate.h"
#include "controls/DesignProps.h"
#include "core/AppError.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"
#include "core/ui/modComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>

// The visible list: hands its key, focus and mouse events to the combo.
class ZRComboBox : public QComboBox {
public:
    explicit ZRComboBox(ZRCombo* owner) : QComboBox(owner), m_owner(owner) {}
    // A way to the protected base handler; calling keyPressEvent from the owner would land in
    // listKeyPress again.
    void baseKeyPress(QKeyEvent* e) { QComboBox::keyPressEvent(e); }

protected:
    void keyPressEvent(QKeyEvent* e) override { m_owner->listKeyPress(e, false); }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        m_owner->listKeyRelease(e);
        QComboBox::keyReleaseEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QComboBox::focusInEvent(e);
        // A window switch, and the return from it, is no visit (FocusVisit.h).
        if (!focusvisit::EnteringReturns(this, e->reason())) m_owner->listFocusIn(e->reason());
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QComboBox::focusOutEvent(e);
        // The own dropped list taking the keyboard is no leaving either.
        if (m_owner->ownListHasKeyboard()) return;
        if (!focusvisit::LeavingSwitches(this, e->reason())) m_owner->listFocusOut();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // A local guard, because it can still be read if the base handler's work destroys the
        // combo and this list with it.
        QPointer<ZRCombo> owner(m_owner);
        QComboBox::mouseDoubleClickEvent(e);
        if (owner) emit owner->DblClick();
    }

private:
    ZRCombo* m_owner;
};

namespace {
const QColor kWhite(255, 255, 255);
using design::kFocusColorDefault;
} // namespace

long ZRCombo::ItemDataOfCode(const QString& code)
{
    // Every part may be empty, so a lone sign or point matches too; the test for missing digits
    // below turns those into 0.
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?)(\\d*)(?:\\.(\\d*))?\\s*$"));
    const QRegularExpressionMatch m = re.match(code);
    if (!m.hasMatch()) return 0;
    QString whole = m.captured(2);
    const QString frac = m.captured(3);
    if (whole.isEmpty() && frac.isEmpty()) return 0;
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    const bool fracZero = !frac.contains(QRegularExpression(QStringLiteral("[1-9]")));
    // At most 2147483647 in size, fraction included.
    const QString limit = QStringLiteral("2147483647");
    // With leading zeros gone, digit texts of equal length compare as numbers, and longer ones
    // never reach toLongLong. "2147483647" passes, "2147483647.1" gives 0.
    if (whole.size() > limit.size() || (whole.size() == limit.size() && (whole > limit || (whole == limit && !fracZero))))
        return 0;
    long long value = whole.toLongLong();
    if (!frac.isEmpty()) {
        // Rounding works on the digits, so no binary fraction can blur a half: "2.5" stays 2,
        // "3.5" becomes 4 and "2.51" becomes 3. The sign is put on afterwards, so "-2.5" gives -2.
        const QChar first = frac.at(0);
        const bool restZero = !frac.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        if (first > QLatin1Char('5') || (first == QLatin1Char('5') && !restZero)) ++value;
        else if (first == QLatin1Char('5') && value % 2 != 0) ++value;   // a half goes to the even neighbour
    }
    return long(m.captured(1) == QStringLiteral("-") ? -value : value);
}

ZRCombo::ZRCombo(QWidget* parent)
    : QWidget(parent), m_focusColor(ColorFromWin(kFocusColorDefault))
{
    m_list = new ZRComboBox(this);
    m_list->setObjectName(QStringLiteral("cmbMain"));
    m_list->setEditable(false);
    m_backColor = m_list->palette().color(QPalette::Base);
    // Focus given to the combo goes to the inner list, whose focus events drive listFocusIn and
    // listFocusOut.
    setFocusProxy(m_list);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_list, &QComboBox::currentIndexChanged, this, [this](int i) { onIndexChanged(i); });
    // While the list is dropped, its view receives the keys instead of the combo box, so they are
    // caught there.
    m_list->view()->installEventFilter(this);
    resize(m_list->sizeHint());
}

ZRCombo::~ZRCombo() = default;

QComboBox* ZRCombo::cmbMain() const { return m_list; }

void ZRCombo::onIndexChanged(int index)
{
    // The code is set before Click goes out, so a host reading Text2 in its slot gets the new
    // item's code. Index -1 empties it.
    m_extText = (index >= 0 && index < m_codes.size()) ? m_codes.at(index) : QString();
    if (!m_silent) emit Click();
}

void ZRCombo::checkIndex(int index) const
{
    if (index < 0 || index >= m_list->count()) throw AppError(381, QStringLiteral("Invalid property array index"), QStringLiteral("ZRCombo"));
}

void ZRCombo::AddItem(const QString& item, int index, const QString& item2)
{
    const int at = (index < 0 || index > m_list->count()) ? m_list->count() : index;
    const int selected = m_list->currentIndex();
    // Qt selects the first item put into an empty pick-only list by itself; without the flag that
    // would reach the host as a Click.
    m_silent = true;
    // The code goes in before the item, since insertItem can change the index at once and
    // onIndexChanged then looks in m_codes.
    m_codes.insert(at, item2);
    m_list->insertItem(at, item, QVariant::fromValue(qlonglong(ItemDataOfCode(item2))));
    // A list keeps its selection on the same item; nothing is selected by adding.
    const int keep = selected < 0 ? -1 : (at <= selected ? selected + 1 : selected);
    // With item 2 selected, an insertion at 1 makes this 3, and one at 3 leaves it 2. With nothing
    // selected it takes back Qt's own choice of the first item.
    if (m_list->currentIndex() != keep) m_list->setCurrentIndex(keep);
    m_extText = keep >= 0 ? m_codes.at(keep) : QString();
    m_silent = false;
    m_newIndex = at;
}

void ZRCombo::Clear()
{
    // Dropping the selection along with the items is not reported as a Click.
    m_silent = true;
    m_list->clear();
    m_codes.clear();
    m_extText.clear();
    m_silent = false;
}

int ZRCombo::ListCount() const { return m_list->count(); }
int ZRCombo::ListIndex() const { return m_list->currentIndex(); }

void ZRCombo::setListIndex(int index)
{
    if (index < -1 || index >= m_list->count())
        throw AppError(380, QStringLiteral("Invalid property value"), QStringLiteral("ZRCombo"));
    // Qt signals only a real change, so setting the current index again raises no Click and leaves
    // a code given by setText2 in place.
    m_list->setCurrentIndex(index);
}

QString ZRCombo::Text() const { return m_list->currentIndex() >= 0 ? m_list->currentText() : QString(); }

void ZRCombo::setText(const QString& text)
{
    // The first of several items with the same text is taken.
    const int i = m_list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) m_list->setCurrentIndex(i);
}

QString ZRCombo::List(int index) const
{
    checkIndex(index);
    return m_list->itemText(index);
}

void ZRCombo::setList(int index, const QString& text)
{
    checkIndex(index);
    m_list->setItemText(index, text);
}

QString ZRCombo::List2(int index) const
{
    checkIndex(index);
    return m_codes.at(index);
}

void ZRCombo::setList2(int index, const QString& code)
{
    checkIndex(index);
    // Only the stored code changes; the item data worked out in AddItem and the current Text2 stay
    // as they are.
    m_codes[index] = code;
}

long ZRCombo::ItemData(int index) const
{
    // With nothing selected this becomes -1, which checkIndex answers with error 381.
    if (index == -2) index = m_list->currentIndex();
    checkIndex(index);
    return long(m_list->itemData(index, kItemDataRole).toLongLong());
}

void ZRCombo::setItemData(int index, long value)
{
    checkIndex(index);
    m_list->setItemData(index, QVariant::fromValue(qlonglong(value)), kItemDataRole);
}

int ZRCombo::FindItemData(long nItem) const
{
    // The first match wins. Codes that are no number were given 0 when added, so a search for 0
    // can stop at one of them.
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->itemData(i, kItemDataRole).toLongLong() == nItem) return i;
    return -1;
}

int ZRCombo::FindCODE(const QString& code, bool bMoveListidx)
{
    // Whole codes are compared, case included, and the first of duplicates is taken. Without a
    // match the selection stays and -1 goes back.
    const int i = int(m_codes.indexOf(code));
    if (i >= 0 && bMoveListidx) setListIndex(i);
    return i;
}

void ZRCombo::SetListSize(long TwipWidth, long TwipHeight)
{
    // A failure is reported here and does not reach the host.
    try {
        ApplyDropDownSize(m_list, TwipsToPx(int(TwipWidth)), TwipsToPx(int(TwipHeight)));
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("SetListSize"), UnitKind::UserControl, QStringLiteral("ZRCombo"));
    }
}

void ZRCombo::setListColor(const QColor& c)
{
    // Both roles are set because a style may draw the closed box as a button and the dropped list
    // as a text field. m_backColor is left alone, so a focus colour is not saved as BackColor.
    QPalette pal = m_list->palette();
    pal.setColor(QPalette::Base, c);
    pal.setColor(QPalette::Button, c);
    m_list->setPalette(pal);
}

void ZRCombo::setBackColor(const QColor& c)
{
    m_backColor = c;
    setListColor(c);
}

QColor ZRCombo::ForeColor() const { return m_list->palette().color(QPalette::Text); }

void ZRCombo::setForeColor(const QColor& c)
{
    QPalette pal = m_list->palette();
    pal.setColor(QPalette::Text, c);
    pal.setColor(QPalette::ButtonText, c);
    m_list->setPalette(pal);
}

void ZRCombo::moveFocus(bool next) { focusNextPrevChild(next); }

// Takes a key through KeyDown, the moves between fields, KeyPress and last the list itself. True
// means the key is used up; false comes back only for the open list, whose view then handles it.
bool ZRCombo::listKeyPress(QKeyEvent* e, bool inPopup)
{
    QPointer<ZRCombo> self(this);
    const int original = vbkey::fromQt(e);
    int code = original;
    if (code != 0) {
        emit KeyDown(code, vbkey::shiftOf(e->modifiers()));
        // A host's slot may have destroyed the combo, and no member may be touched after that.
        if (!self) return true;
        if (code == 0) return true;   // cancelled by the host
    }
    // The code as the host left it is tested, so a host can turn another key into Enter and have
    // the focus move on.
    if (m_autoTab && (code == vbkey::vbKeyRight || code == vbkey::vbKeyReturn || code == vbkey::vbKeyLeft)) {
        if (inPopup) {
            // Enter takes the highlighted item, as a dropped list does; the arrows keep the selection.
            if (code == vbkey::vbKeyReturn && m_list->view()->currentIndex().isValid())
                m_list->setCurrentIndex(m_list->view()->currentIndex().row());
            m_list->hidePopup();
        }
        moveFocus(code != vbkey::vbKeyLeft);
        return true;
    }
    const QString text = e->text();
    // Keys such as Backspace or Escape carry no printable text and raise no KeyPress.
    if (!text.isEmpty() && text.at(0).isPrint()) {
        int key = text.at(0).unicode();
        emit KeyPress(key);
        if (!self) return true;
        if (key == 0) return true;
        if (key != text.at(0).unicode()) {
            // The list searches its items by the event's text, so a host that turns "a" into "A"
            // needs a new event carrying "A".
            QKeyEvent changed(QEvent::KeyPress, Qt::Key_unknown, e->modifiers(), QString(QChar(static_cast<char16_t>(key))));
            if (inPopup) return false;
            m_list->baseKeyPress(&changed);
            return true;
        }
    }
    if (inPopup) return false;   // the dropped list handles it
    // KeyDown may have swapped the key, for instance Right for Down; the list then gets the new
    // key with the same modifiers.
    if (code != original) {
        QKeyEvent changed(QEvent::KeyPress, vbkey::toQt(code), e->modifiers());
        m_list->baseKeyPress(&changed);
    } else {
        m_list->baseKeyPress(e);
    }
    return true;
}

void ZRCombo::listKeyRelease(QKeyEvent* e)
{
    int code = vbkey::fromQt(e);
    // A held key sends repeated releases in Qt; only the last, real one counts as KeyUp. What the
    // host writes into the code is dropped.
    if (code != 0 && !e->isAutoRepeat()) emit KeyUp(code, vbkey::shiftOf(e->modifiers()));
}

bool ZRCombo::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_list->view()) {
        // (Tab and a command key close the open list before it sees them,
        // its highlighted item taken: controls/CommandGate.h.)
        if (e->type() == QEvent::KeyPress) return listKeyPress(static_cast<QKeyEvent*>(e), true);
        if (e->type() == QEvent::KeyRelease) listKeyRelease(static_cast<QKeyEvent*>(e));
    }
    return QWidget::eventFilter(watched, e);
}

void ZRCombo::listFocusIn(Qt::FocusReason reason)
{
    if (m_focusEffect) setListColor(m_focusColor);
    // Raised before the items are counted below, so a list the host fills in this slot still drops
    // open.
    emit GotFocus();
    // A click opens the list by itself; the keyboard given back after a
    // command is no new visit either.
    if (m_autoShowItem && reason != Qt::MouseFocusReason && !commandgate::GivingBack() && m_list->count() > 0)
        m_list->showPopup();
}

bool ZRCombo::ownListHasKeyboard() const
{
    if (m_list->view()->isVisible()) return true;
    // The dropped list is a window of its own, but its chain of parents still leads back to the
    // combo box.
    for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w == m_list) return true;
    return false;
}

void ZRCombo::listFocusOut()
{
    if (m_focusEffect) setListColor(kWhite);
    emit LostFocus();
}

void ZRCombo::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int h = m_list->sizeHint().height();
    m_list->setGeometry(0, 0, width(), h);
    // The height always follows the list's own size hint. This call brings a second resize event,
    // which finds the heights equal and ends there.
    if (height() != h) resize(width(), h);
}

void ZRCombo::ReadProperties(const QVariantMap& d)
{
    // A missing property reads as 0 or false, so those that default to true must be tested for
    // presence first. WriteProperties leaves defaults out, which makes missing ones the normal
    // case.
    auto has = [&d](const char* name) { return d.contains(QLatin1String(name)); };
    auto get = [&d](const char* name) { return d.value(QLatin1String(name)); };
    setBorderStyle(get("BorderStyle").toInt());
    setAutoTab(has("AutoTab") ? get("AutoTab").toBool() : true);
    setAutoShowItem(has("AutoShowItem") ? get("AutoShowItem").toBool() : true);
    const QColor sysBack = QPalette().color(QPalette::Base);
    const QColor sysText = QPalette().color(QPalette::Text);
    if (has("BackColor")) setBackColor(design::color(get("BackColor"), sysBack, sysText));
    if (has("ForeColor")) setForeColor(design::color(get("ForeColor"), sysBack, sysText));
    if (has("Enabled")) setEnabled(get("Enabled").toBool());
    if (has("Font")) setFont(design::font(get("Font")));
    setBackStyle(get("BackStyle").toInt());
    setFocusEffect(get("FocusEffect").toBool());
    setFocusEffectParam(has("FocusEffectParam") ? design::color(get("FocusEffectParam"), sysBack, sysText)
                                                : ColorFromWin(kFocusColorDefault));
    // A combo always starts empty: a saved selection, Text and Text2 are not read back.
}

QVariantMap ZRCombo::WriteProperties() const
{
    QVariantMap d;
    auto put = [&d](const char* name, const QVariant& v, const QVariant& def) {
        if (v != def) d.insert(QLatin1String(name), v);
    };
    const auto win = design::winColor;
    put("BorderStyle", m_borderStyle, 0);
    put("AutoTab", m_autoTab, true);
    put("AutoShowItem", m_autoShowItem, true);
    if (m_backColor != QPalette().color(QPalette::Base)) d.insert(QStringLiteral("BackColor"), win(m_backColor));
    if (ForeColor() != QPalette().color(QPalette::Text)) d.insert(QStringLiteral("ForeColor"), win(ForeColor()));
    put("Enabled", isEnabled(), true);
    // Only a font set on the combo itself is saved; an inherited one goes on following the parent.
    if (testAttribute(Qt::WA_SetFont)) d.insert(QStringLiteral("Font"), font().toString());
    put("BackStyle", m_backStyle, 0);
    put("FocusEffect", m_focusEffect, false);
    put("FocusEffectParam", win(m_focusColor), QVariant::fromValue(qlonglong(kFocusColorDefault)));
    put("ListIndex", ListIndex(), -1);
    put("Text", Text(), QString());
    put("Text2", Text2(), QString());
    return d;
}
