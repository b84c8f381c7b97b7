/*
 * Builds both date controls on one base: the plain one makes and places its own box and button,
 * the advanced one takes box, button and stepper from a DateFrame. Either way m_box holds the date
 * and the editing flags, so accessors such as Text or AutoTab read straight from it, and its
 * signals are passed on as the control's own. A click on the calendar button ends in openCalendar,
 * which raises DateClick. Colour numbers are also kept in the control, because the saved
 * properties are written from them.
 */
#include "controls/ZRDate.h"

#include "controls/CommandGate.h"
#include "controls/DateBox.h"
#include "controls/DateFrame.h"
#include "controls/UpDownButtons.h"
#include "core/text/Today.h"
#include "controls/DatePeriod.h"
#include "core/ui/Twips.h"

#include <QStyle>
#include <QToolButton>

QToolButton* MakeCalendarButton(QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("cmdCaln"));
    // A click must not take the focus, or the box would be left before the calendar opens.
    b->setFocusPolicy(Qt::NoFocus);
    commandgate::MarkActsOnBox(b);
    b->setText(QStringLiteral("…"));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

ZRDateBase::ZRDateBase(bool advanced, QWidget* parent) : QWidget(parent)
{
    if (advanced) {
        m_frame = new DateFrame(-1, this);
        m_box = m_frame->box();
        m_caln = m_frame->calendarButton();
        // Stays null in the plain control, so any use of the stepper has to test it first.
        m_step = m_frame->stepper();
        resize(TwipsToPx(1815), TwipsToPx(390));
    } else {
        m_box = new DateBox(this);
        m_caln = MakeCalendarButton(this);
        connect(m_caln, &QToolButton::clicked, this, &ZRDateBase::openCalendar);
        resize(TwipsToPx(1500), TwipsToPx(330));
    }
    if (m_frame) connect(m_frame, &DateFrame::calendarClicked, this, &ZRDateBase::openCalendar);
    setFocusProxy(m_box);
    // This flag and the frame are what set the advanced control apart here; the rest of the wiring
    // is shared.
    m_box->refuseInvalidMove = advanced;
    m_box->checkAfterLeave = true;
    m_box->focusEffectColor = ColorFromWin(m_focusEffectParam);
    // Signals joined this way run at once and share the same int reference, so a key the host
    // changes or cancels comes back changed to the box.
    connect(m_box, &DateBox::KeyDown, this, &ZRDateBase::KeyDown);
    connect(m_box, &DateBox::KeyPress, this, &ZRDateBase::KeyPress);
    connect(m_box, &DateBox::KeyUp, this, &ZRDateBase::KeyUp);
    connect(m_box, &QLineEdit::textChanged, this, &ZRDateBase::Change);
    connect(m_box, &DateBox::leftWithDate, this, &ZRDateBase::leftWithDate);
}

ZRDate::ZRDate(QWidget* parent) : ZRDateBase(false, parent) { setObjectName(QStringLiteral("ZRDate")); }
ZRDateAdv::ZRDateAdv(QWidget* parent) : ZRDateBase(true, parent) { setObjectName(QStringLiteral("ZRDateAdv")); }

void ZRDateBase::resizeEvent(QResizeEvent*)
{
    if (m_frame) {
        // The frame fills the control; box and button are its children here and are not placed
        // from this method.
        m_frame->setGeometry(rect());
        return;
    }
    const int gap = TwipsToPx(30);
    const int btnW = TwipsToPx(285);
    // The button keeps its width and the box takes what is left: of the plain control's 1500
    // twips, 285 go to the button and 30 to the gap, leaving about 1185.
    const int boxW = width() - btnW - gap;
    m_box->setGeometry(0, 0, boxW, height());
    m_caln->setGeometry(boxW + gap, 0, btnW, height());
}

void ZRDateBase::openCalendar()
{
    // A day picked, also the one the box held, ends the editing of the date
    // as leaving the box ends it; so does a calendar that changed the box
    // (closed over an empty box, which then takes its entering date).
    bool picked = false;
    const bool changed = PickDateFromCalendar(m_box, m_caln->height(), &picked);
    if (picked || changed) emit DateClick();
}

QString ZRDateBase::Text() const { return m_box->dateText(); }
void ZRDateBase::SetText(const QString& text) { m_box->setDateText(text); }
void ZRDateBase::ToDay() { m_box->setDateText(dateperiod::DateText(Today())); }

bool ZRDateBase::Enabled() const { return m_box->isEnabled(); }
void ZRDateBase::SetEnabled(bool on)
{
    m_box->setEnabled(on);
    // The button goes with the box, since the calendar could otherwise still change the date of a
    // disabled one.
    m_caln->setEnabled(on);
    if (m_step) m_step->setEnabled(on);
}

bool ZRDateBase::FocusEffect() const { return m_box->focusEffect; }
void ZRDateBase::SetFocusEffect(bool on) { m_box->focusEffect = on; }
void ZRDateBase::SetFocusEffectParam(long bgr)
{
    m_focusEffectParam = bgr;
    m_box->focusEffectColor = ColorFromWin(bgr);
}
void ZRDateBase::SetBackColor(long bgr)
{
    m_backColor = bgr;
    QPalette p = m_box->palette();
    // The colours handed over for system colours come from the style, not from the box, whose own
    // palette an earlier call may already have changed.
    const QPalette sys = m_box->style()->standardPalette();
    p.setColor(QPalette::Base, design::color(QVariant::fromValue(qlonglong(bgr)), sys.color(QPalette::Base), sys.color(QPalette::Text)));
    m_box->setPalette(p);
}
bool ZRDateBase::AutoTab() const { return m_box->autoTab; }
void ZRDateBase::SetAutoTab(bool on) { m_box->autoTab = on; }
bool ZRDateBase::AllowEmpty() const { return m_box->allowEmpty; }
void ZRDateBase::SetAllowEmpty(bool on) { m_box->allowEmpty = on; }

QVariantMap ZRDateBase::WriteProperties() const
{
    QVariantMap m;
    // Value and default must have the same type to compare well, and QVariant takes no plain long,
    // hence the casts to qint64 below.
    auto put = [&m](const char* name, const QVariant& v, const QVariant& def) {
        if (v != def) m.insert(QString::fromLatin1(name), v);
    };
    put("ForeColor", qint64(m_foreColor), qint64(0));
    put("BackStyle", m_backStyle, 0);
    put("BorderStyle", m_borderStyle, 0);
    // The text is saved as the box shows it, so a box showing just the empty mask is left out.
    put("Text", m_box->shownText(), dateperiod::kEmptyMask);
    put("AllowEmpty", AllowEmpty(), false);
    put("Enabled", Enabled(), true);
    put("FocusEffect", FocusEffect(), false);
    put("FocusEffectParam", qint64(m_focusEffectParam), qint64(kDefaultFocusEffectParam));
    put("BackColor", qint64(m_backColor), qint64(kSystemWindowColor));
    // A font equal to the parent's is not saved, and without a parent there is nothing to compare
    // it with.
    if (parentWidget()) put("Font", font().toString(), parentWidget()->font().toString());
    put("AutoTab", AutoTab(), true);
    return m;
}

void ZRDateBase::ReadProperties(const QVariantMap& props)
{
    // The defaults given here must match those in WriteProperties, because a value left out there
    // comes back through them.
    auto get = [&props](const char* name, const QVariant& def) { return props.value(QString::fromLatin1(name), def); };
    m_foreColor = long(get("ForeColor", 0).toLongLong());
    m_backStyle = get("BackStyle", 0).toInt();
    m_borderStyle = get("BorderStyle", 0).toInt();
    m_box->setShownText(get("Text", dateperiod::kEmptyMask).toString());
    SetAllowEmpty(get("AllowEmpty", false).toBool());
    SetEnabled(get("Enabled", true).toBool());
    SetFocusEffect(get("FocusEffect", false).toBool());
    SetFocusEffectParam(long(get("FocusEffectParam", qint64(kDefaultFocusEffectParam)).toLongLong()));
    SetBackColor(long(get("BackColor", qint64(kSystemWindowColor)).toLongLong()));
    // Without a saved font none is set, so the control goes on inheriting its parent's. A text Qt
    // cannot read as a font changes nothing either.
    if (props.contains(QStringLiteral("Font"))) {
        QFont f;
        if (f.fromString(props.value(QStringLiteral("Font")).toString())) setFont(f);
    }
    SetAutoTab(get("AutoTab", true).toBool());
}
