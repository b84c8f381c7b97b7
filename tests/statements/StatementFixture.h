#pragma once
// The statement window against a fresh database: office 1 (and 2), customers
// and products, the login state of user "07", scripted pick windows, and
// helpers that type into the line grid as a user does.
#include "documents/DocumentWindowFixture.h"

#include "controls/DateBox.h"
#include "controls/ZRDate.h"
#include "controls/ZRTerm.h"
#include "controls/ZRText.h"
#include "core/text/Today.h"
#include "statements/FrmSlip_sale.h"

#include <QApplication>
#include <QLabel>

namespace sttest {

using statements::FrmSlip_sale;
using testsupport::presenter;
using testsupport::rec;

// The statements' customers are sales customers (part 1).
class StatementTest : public testsupport::DocumentWindowTest<FrmSlip_sale> {
protected:
    StatementTest() : DocumentWindowTest(QStringLiteral("StatementTest"), 1) {}

    // Types into the active cell key by key and ends the edit with Enter.
    void type(const QString& text, bool enter = true) { testsupport::typeIntoGrid(w->spDetl, text, enter); }
    QString label(QLabel* l) { return l->text(); }
};

} // namespace sttest
