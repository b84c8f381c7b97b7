/*
 * Builds one framed date group from a date box, a day stepper and a calendar button, and draws the
 * border around them. The stepper's signals go straight to StepDateBox for this box, while a click
 * on the calendar button is only passed on as the frame's own signal, for the owner to act on. No
 * layout is used: each resize places the three parts by hand.
 */
#include "controls/DateFrame.h"

#include "controls/CommandGate.h"
#include "controls/DateBox.h"
#include "controls/UpDownButtons.h"
#include "controls/ZRDate.h"
#include "core/ui/Twips.h"

#include <QPainter>
#include <QToolButton>

DateFrame::DateFrame(int index, QWidget* parent)
    : QWidget(parent), m_box(new DateBox(this)), m_step(new UpDownButtons(this)), m_caln(MakeCalendarButton(this))
{
    // A single group (index -1) names its parts without an index.
    const QString n = index < 0 ? QString() : QStringLiteral("_%1").arg(index);
    setObjectName(QStringLiteral("RectRound") + n);
    m_box->setObjectName(QStringLiteral("meDate") + n);
    m_step->setObjectName(QStringLiteral("udMvDay") + n);
    m_caln->setObjectName(QStringLiteral("cmdCaln") + n);
    setFocusProxy(m_box);
    commandgate::MarkActsOnBox(m_step);
    connect(m_step, &UpDownButtons::up, this, [this] { StepDateBox(m_box, 1); });
    connect(m_step, &UpDownButtons::down, this, [this] { StepDateBox(m_box, -1); });
    connect(m_caln, &QToolButton::clicked, this, &DateFrame::calendarClicked);
}

void DateFrame::resizeEvent(QResizeEvent*)
{
    // Box 30 twips inside the frame; the stepper and the button follow it 30 twips apart.
    const int gap = TwipsToPx(30);
    const int stepW = TwipsToPx(240);
    const int btnW = TwipsToPx(285);
    const int boxH = height() - 2 * gap;
    // Four gaps come off the width: one at each outer edge and two between the parts.
    const int boxW = width() - stepW - btnW - 4 * gap;
    m_box->setGeometry(gap, gap, boxW, boxH);
    m_step->setGeometry(gap + boxW + gap, gap, stepW, boxH);
    m_caln->setGeometry(gap + boxW + gap + stepW + gap, gap, btnW, boxH);
}

void DateFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(ColorFromWin(0x808080));
    // A one-pixel pen draws the right and bottom edges one pixel outside the given rectangle, so
    // without the shrink they would be clipped.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
