#pragma once
// The Tab order a window sets for its controls. Its first control is where
// the window starts: the window opens with the keyboard there, and a return
// of the keyboard that has nowhere to go (the control the user was in has
// since been disabled or hidden) lands there too.
#include <QList>

class QWidget;

namespace taborder {

// Chains form's controls for Tab in this order; the first is the window's first control.
void Set(QWidget* form, const QList<QWidget*>& order);

// The first control of the order form set that can take the keyboard now
// (shown and enabled), or null when form set none or none of them can.
QWidget* FirstOf(QWidget* form);

} // namespace taborder
