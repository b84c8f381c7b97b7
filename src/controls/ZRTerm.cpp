/*
 * Lays out two date frames around a button and passes their key, change and calendar signals on as
 * the control's own. The dates and the focus, tab and empty-text switches live in the two boxes;
 * the switches' setters write both boxes and their getters ask the first. WriteProperties and
 * ReadProperties must agree on names and defaults, because a value equal to its default is left
 * out of the map.
 */
#include "controls/ZRTerm.h"

#include "controls/DateBox.h"
#include "controls/DateFrame.h"
#include "controls/DatePeriod.h"
#include "controls/FrmEasyDate.h"
#include "core/text/Today.h"
#include "controls/DesignProps.h"
#include "core/ui/Twips.h"

#include <QPushButton>
#include <QToolButton>

using namespace dateperiod;

namespace {
constexpr int kAdvnTw = 240;
}

// The frames must exist before the focus proxy and ToDay are reached: both go through m_frames,
// which holds nulls until the loop has run.
ZRTerm::ZRTerm(QWidget* parent) : QWidget(parent), m_advn(new QPushButton(QStringLiteral("▼"), this))
{
    setObjectName(QStringLiteral("ZRTerm"));
    for (int i = 0; i < 2; ++i) {
        auto* f = new DateFrame(i, this);
        DateBox* b = f->box();
        b->refuseInvalidMove = true;
        b->checkAfterLeave = true;
        b->focusEffectColor = ColorFromWin(m_focusEffectParam);
        connect(b, &DateBox::KeyDown, this, &ZRTerm::KeyDown);
        connect(b, &DateBox::KeyPress, this, &ZRTerm::KeyPress);
        connect(b, &DateBox::KeyUp, this, &ZRTerm::KeyUp);
        connect(b, &QLineEdit::textChanged, this, &ZRTerm::Change);
        connect(f, &DateFrame::calendarClicked, this, [this, f] {
            if (PickDateFromCalendar(f->box(), f->calendarButton()->height())) emit DateClick();
        });
        m_frames[i] = f;
    }
    setFocusProxy(box(0));
    m_advn->setObjectName(QStringLiteral("cmdAdvn"));
    m_advn->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(ColorFromWin(12648384L).name()));
    // In a dialog, Enter can press an auto-default button; here that would open the picker.
    m_advn->setAutoDefault(false);
    connect(m_advn, &QPushButton::clicked, this, &ZRTerm::openQuickPeriod);
    ToDay();
    resize(TwipsToPx(3960), TwipsToPx(390));
}

DateBox* ZRTerm::box(int i) const { return m_frames[i]->box(); }

void ZRTerm::resizeEvent(QResizeEvent*)
{
    const int inner = PxToTwips(width());
    // The 60 twips are two gaps of 30 beside the button. At 3960 twips half is 1830: the start
    // frame spans 0 to 1830, the button 1860 to 2100 and the end frame 2130 to 3960.
    const int half = (inner - kAdvnTw - 60) / 2;
    const int h = height();
    m_frames[0]->setGeometry(0, 0, TwipsToPx(half), h);
    m_frames[1]->setGeometry(TwipsToPx(kAdvnTw + half + 60), 0, TwipsToPx(half), h);
    m_advn->setGeometry(TwipsToPx(half + 30), 0, TwipsToPx(kAdvnTw), h);
}

QString ZRTerm::Text1() const { return box(0)->dateText(); }
void ZRTerm::SetText1(const QString& text) { box(0)->setDateText(text); }
QString ZRTerm::Text2() const { return box(1)->dateText(); }
void ZRTerm::SetText2(const QString& text) { box(1)->setDateText(text); }

void ZRTerm::ToDay()
{
    box(0)->setText(DateText(Today()));
    // Copied from the start box, not read from the clock again, so both hold the same day even
    // across midnight.
    box(1)->setText(box(0)->shownText());
}

void ZRTerm::ThisMonth()
{
    // Read once for both ends. The period stops at today, not at the month's end: on 2024-05-17 it
    // runs from 2024-05-01 to 2024-05-17.
    const QDate t = Today();
    box(0)->setText(DateText(QDate(t.year(), t.month(), 1)));
    box(1)->setText(DateText(t));
}

void ZRTerm::ThisYear()
{
    const QDate t = Today();
    box(0)->setText(DateText(QDate(t.year(), 1, 1)));
    box(1)->setText(DateText(t));
}

// The first box can answer for both as long as they are switched together through the setter;
// box(i) also lets a caller change one alone.
bool ZRTerm::FocusEffect() const { return box(0)->focusEffect; }
void ZRTerm::SetFocusEffect(bool on) { box(0)->focusEffect = box(1)->focusEffect = on; }
void ZRTerm::SetFocusEffectParam(long bgr)
{
    // The number is kept as given for saving; the boxes get only the converted colour.
    m_focusEffectParam = bgr;
    box(0)->focusEffectColor = box(1)->focusEffectColor = ColorFromWin(bgr);
}
bool ZRTerm::AutoTab() const { return box(0)->autoTab; }
void ZRTerm::SetAutoTab(bool on) { box(0)->autoTab = box(1)->autoTab = on; }
bool ZRTerm::AllowEmpty() const { return box(0)->allowEmpty; }
void ZRTerm::SetAllowEmpty(bool on) { box(0)->allowEmpty = box(1)->allowEmpty = on; }

void ZRTerm::openQuickPeriod()
{
    FrmEasyDate picker(window());
    picker.setText1(box(0)->shownText());
    picker.setText2(box(1)->shownText());
    const QPoint at = mapToGlobal(QPoint(0, 0));
    int left = 0;
    // When no left position is worked out, the picker is not moved; otherwise its top lines up
    // with the control's.
    if (EasyDatePickerLeft(m_showPos, at.x(), width(), picker.width(), &left)) picker.move(left, at.y());
    picker.exec();
    // A cancelled picker leaves both dates alone, but the focus goes to the start box either way.
    if (picker.OK()) {
        box(0)->setShownText(picker.Text1());
        box(1)->setShownText(picker.Text2());
    }
    box(0)->takeFocus();
}

QVariantMap ZRTerm::WriteProperties() const
{
    QVariantMap m;
    auto put = [&m](const char* name, const QVariant& v, const QVariant& def) {
        if (v != def) m.insert(QString::fromLatin1(name), v);
    };
    // The dates' default is the day of saving, so a period of today is not saved.
    const QString today = DateText(Today());
    put("ForeColor", qint64(m_foreColor), qint64(0));
    put("BackStyle", m_backStyle, 0);
    put("BorderStyle", m_borderStyle, 0);
    put("Text1", box(0)->shownText(), today);
    put("Text2", box(1)->shownText(), today);
    put("AllowEmpty", AllowEmpty(), false);
    put("FocusEffect", FocusEffect(), false);
    put("FocusEffectParam", qint64(m_focusEffectParam), qint64(design::kFocusColorDefault));
    // Stored only when it differs from the parent's font, and not at all without a parent.
    if (parentWidget()) put("Font", box(0)->font().toString(), parentWidget()->font().toString());
    put("AutoTab", AutoTab(), true);
    put("EasyDateShowPos", m_showPos, 0);
    return m;
}

void ZRTerm::ReadProperties(const QVariantMap& props)
{
    auto get = [&props](const char* name, const QVariant& def) { return props.value(QString::fromLatin1(name), def); };
    // A missing date reads as the day of loading: a period of today saved on the 5th comes back on
    // the 9th as the 9th.
    const QString today = DateText(Today());
    m_foreColor = long(get("ForeColor", 0).toLongLong());
    m_backStyle = get("BackStyle", 0).toInt();
    m_borderStyle = get("BorderStyle", 0).toInt();
    box(0)->setShownText(get("Text1", today).toString());
    box(1)->setShownText(get("Text2", today).toString());
    SetAllowEmpty(get("AllowEmpty", false).toBool());
    SetFocusEffect(get("FocusEffect", false).toBool());
    SetFocusEffectParam(long(get("FocusEffectParam", qint64(design::kFocusColorDefault)).toLongLong()));
    // Unlike the other settings, a missing or unreadable font resets nothing: the boxes keep the
    // fonts they have.
    if (props.contains(QStringLiteral("Font"))) {
        QFont f;
        if (f.fromString(props.value(QStringLiteral("Font")).toString())) {
            box(0)->setFont(f);
            box(1)->setFont(box(0)->font());
        }
    }
    SetAutoTab(get("AutoTab", true).toBool());
    m_showPos = get("EasyDateShowPos", 0).toInt();
}
