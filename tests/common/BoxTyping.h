#pragma once
// A box typed in as a user types in it: the focus brought by Tab (which
// selects what the box holds), then the keys over it, one by one; the focus
// is left in the box.
#include "controls/WidgetTestUtil.h"

#include "controls/ZRText.h"

#include <QLineEdit>
#include <QString>
#include <QTest>

namespace testsupport {

inline void typeInto(QLineEdit* box, const char* keys)
{
    box->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClicks(box, QString::fromLatin1(keys));
}

// The same into a text box's line.
inline void typeInto(ZRText* box, const char* keys) { typeInto(box->txtBox(), keys); }

} // namespace testsupport
