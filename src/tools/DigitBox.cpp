#include "tools/DigitBox.h"

#include "core/ui/VbKeys.h"
#include "core/ui/modFrmCtrl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace tools {

bool DigitBoxEvent(QLineEdit* box, QEvent* e, const std::function<QString(const QString&)>& onLeave)
{
    switch (e->type()) {
    case QEvent::FocusIn: QTimer::singleShot(0, box, [] { SelectAllText(); }); return false;
    case QEvent::FocusOut: box->setText(onLeave(box->text())); return false;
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
