#include "masterdata/MasterFormParts.h"

#include "core/ui/Twips.h"

#include <QApplication>
#include <QLabel>

namespace masterdata {

QLabel* MakeLabelPanel(QWidget* parent, const QString& caption, int widthTwips)
{
    auto* l = new QLabel(caption, parent);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, ColorFromWin(0x808000));
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    l->setFixedWidth(TwipsToPx(widthTwips));
    l->setContentsMargins(3, 0, 0, 0);
    return l;
}

void SetTabStop(QWidget* control, bool on)
{
    const Qt::FocusPolicy policy = on ? Qt::StrongFocus : Qt::ClickFocus;
    for (QWidget* w = control; w; w = w->focusProxy()) w->setFocusPolicy(policy);
}

bool IsTabStop(const QWidget* control)
{
    for (const QWidget* w = control; w; w = w->focusProxy())
        if (!(w->focusPolicy() & Qt::TabFocus)) return false;
    return control != nullptr;
}

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

} // namespace masterdata
