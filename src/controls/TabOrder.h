#pragma once
// The Tab order a window sets for its controls. Its first control is where
// the window starts: the window opens with the keyboard there, and a return
// of the keyboard that has nowhere to go (the control the user was in has
// since been disabled or hidden) lands there too. A window that sets no
// order starts on the first box of the order its controls stand in, never on
// a button, a check box or a radio button nobody chose; a list window starts
// on its grid.
#include <QList>

class QWidget;

namespace taborder {

// Chains form's controls for Tab in this order; the first is the window's first control.
void Set(QWidget* form, const QList<QWidget*>& order);

// Where form starts, its Tab order left as its controls stand (a list
// window's grid): the first of `controls` that can take the keyboard.
void SetStart(QWidget* form, const QList<QWidget*>& controls);

// The first control of the order form set (Set, SetStart) that can take the
// keyboard now (shown and enabled), or null when form set none or none of
// them can.
QWidget* FirstOf(QWidget* form);

// The control form starts on: FirstOf when form set an order; else the first
// control of its focus chain that can take the keyboard now and that the user
// types or picks in (a text, number, date or list box that is not read-only,
// a grid), else the first such control that is no button (a check box and a
// radio button are buttons); null when form has none (the window then holds
// the keyboard on no control of its own).
QWidget* Start(QWidget* form);

} // namespace taborder
