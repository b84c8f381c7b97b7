#pragma once
// The pick driver: turns a typed search text into one chosen customer or
// product through the pick windows of the master data (protocol in
// PickWindows.h). One match is taken at once without showing anything; several
// open the pick window modally; none tells the user or offers registration
// through the edit window. None of these routines traps errors: a window that
// cannot be made (no factory registered) throws AppError 429 to the caller.
#include <QString>

class QWidget;

namespace pick {

// Where the pick and edit windows appear: the main window's toolbar, which the
// main window registers when it builds it (nullptr: centred on the screen).
void SetMainToolbar(QWidget* toolbar);
QWidget* MainToolbar();
// The horizontal alignment the callers pass: centred under the anchor.
inline constexpr int kAlignCentre = 2;

// Runs a pick or edit window modally: a QDialog with exec, any other widget as
// an application-modal window until it hides. The caller deletes it afterwards.
void ShowModal(QWidget* w);

} // namespace pick

// Common part of FindCustomer and FindProduct. Answers "1" when handled
// (something was chosen, or nothing was and the user has been told) and "0"
// when nothing matched and registration is to be offered (bAddNew). sCode is
// emptied first and receives the chosen code; sRest receives the fields after
// the code (still joined by NUL) and is left as passed when nothing was chosen.
// The filter reaches the pick window only when it is not empty.
QString FindAndSelect(const QString& sKind, const QString& sPickWindow, const QString& sFWord, QString& sCode,
                      QString& sRest, QWidget* anchor, int nAlign, bool bAddNew, const QString& sFilter);

// The chosen customer's company name ("" when nothing was chosen); the code by
// reference. nSide: 0 purchase, 1 sales (each with the customers of both sides),
// 2 all; the pick window's filter and the side of a newly registered customer.
QString FindCustomer(const QString& sFWord, QString& sCode, int nSide, QWidget* anchor, int nAlign, bool bAddNew);

// The chosen product: with bRaw its fields after the code joined by NUL,
// otherwise the display name "name(norm)" ("name" when the norm is empty). The
// code "000000" marks the typed text taken as an unregistered product.
QString FindProduct(const QString& sFWord, QString& sCode, QWidget* anchor, int nAlign, bool bAddNew, bool bRaw,
                    const QString& sFilter);

// Splits a pick result at its first NUL (when one follows the first character)
// into the code and the rest; otherwise both stay as they were.
void SplitPickResult(const QString& sResult, QString& sCode, QString& sRest);
