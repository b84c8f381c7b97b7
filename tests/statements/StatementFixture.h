#pragma once
// The statement window against a fresh database: office 1 (and 2), customers
// and products, the login state of user "07", scripted pick windows, and
// helpers that type into the line grid as a user does.
#include "documents/DocumentWindowFixture.h"

#include "controls/DateBox.h"
#include "controls/ZRDate.h"
#include "controls/ZRTerm.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/text/Today.h"
#include "statements/FrmSlip_sale.h"
#include "statements/FrmSlip_sale2.h"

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

// The batch statement window shown and queried as a user does: May 2024 for
// 가나상사 (000001), issued on the 31st; the query's answer.
inline bool QueryBatchOfMay(statements::FrmSlip_sale2& b)
{
    showActive(&b);
    b.htDate->SetText1(QStringLiteral("2024-05-01"));
    b.htDate->SetText2(QStringLiteral("2024-05-31"));
    b.hdField0->SetText(QStringLiteral("2024-05-31"));
    b.fbCust->setText(QString::fromUtf8("가나상사"));
    b.fbCust->setCode(QStringLiteral("000001"));
    b.ShowBuyer();
    return b.LoadPeriodLines();
}

} // namespace sttest
