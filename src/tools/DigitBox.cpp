#include "tools/DigitBox.h"

#include "controls/FocusVisit.h"
#include "core/ui/VbKeys.h"
#include "core/ui/modFrmCtrl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace tools {

bool DigitBoxEvent(QLineEdit* box, QEvent* e, const std::function<QString(const QString&)>& onLeave)
{
    switch (e->type()) {
    // A window switch, and the return from it, is no visit (FocusVisit.h):
    // the text stays as typed, and what is typed next goes on from there.
    case QEvent::FocusIn:
        if (!focusvisit::EnteringReturns(box, static_cast<QFocusEvent*>(e)->reason()))
            QTimer::singleShot(0, box, [] { SelectAllText(); });
        return false;
    case QEvent::FocusOut:
        if (!focusvisit::LeavingSwitches(box, static_cast<QFocusEvent*>(e)->reason())) box->setText(onLeave(box->text()));
        return false;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(e);
        const int code = vbkey::fromQt(ke);
        if (code == vbkey::vbKeyReturn || code == vbkey::vbKeyDown || code == vbkey::vbKeyUp) {
            EnterToTab(code);
            return true;
        }
        const QString t = ke->text();
        return !t.isEmpty() && t[0].isPrint() && !t[0].isDigit();
    }
    default: return false;
    }
}

} // namespace tools
