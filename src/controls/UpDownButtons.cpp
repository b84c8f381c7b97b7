/*
 * Stacks two arrow buttons and passes their clicks on as the up and down signals, leaving the
 * meaning of a step to whoever connects.
 */
#include "controls/UpDownButtons.h"

#include <QToolButton>

UpDownButtons::UpDownButtons(QWidget* parent) : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    setFocusPolicy(Qt::NoFocus);
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    for (QToolButton* b : {m_up, m_down}) {
        b->setFocusPolicy(Qt::NoFocus);
        // Holding a button down repeats its click, and so the signal.
        b->setAutoRepeat(true);
        b->setIconSize(QSize(6, 6));
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, &UpDownButtons::up);
    connect(m_down, &QToolButton::clicked, this, &UpDownButtons::down);
}

void UpDownButtons::resizeEvent(QResizeEvent*)
{
    // The lower button takes the odd pixel: height 21 gives 10 above and 11 below.
    const int h = height() / 2;
    m_up->setGeometry(0, 0, width(), h);
    m_down->setGeometry(0, h, width(), height() - h);
}
