/*
 * Compares the typed text with the password of user code "00" and counts refusals in m_wrong,
 * which a correct entry does not set back to 0.
 */
#include "tools/AdminPassword.h"

#include "controls/FormHelpers.h"
#include "controls/ZRText.h"
#include "core/AppError.h"
#include "core/db/UserPassword.h"
#include "core/ui/MsgBox.h"

#include <QWidget>

namespace tools {

namespace {
constexpr int kMaxWrongPasswords = 3;
}

bool AdminPasswordGate::pass(QWidget* window, ZRText* box)
{
    bool admin = false;
    try {
        admin = CheckUserCodePassword(QStringLiteral("00"), box->Text());
    } catch (const AppError&) {
        return false;
    }
    if (admin) return true;
    ShowInfoMsg(m_wrongText);
    SetFocusSafe(box);
    // Incremented before the comparison: 2 becomes 3 and closes the window.
    if (++m_wrong >= kMaxWrongPasswords) window->close();
    return false;
}

} // namespace tools
