#pragma once
// Option-button groups: a control array of option buttons, indexes 0 to count − 1.
#include <QList>
#include <QString>

class QAbstractButton;

// Index of the first button that is set; 0 when none is set.
int GetSelOptionIdx(const QList<QAbstractButton*>& group);
// Caption of the first button that is set; the empty text when none is set.
QString GetSelOptionCaption(const QList<QAbstractButton*>& group);
