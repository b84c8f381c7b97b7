#include "core/TrusBillRelay.h"

namespace trusbill {

namespace {

// Without the relay module nothing can be logged in, coded or published.
class RefusingRelay final : public Relay {
public:
    bool EnsureTrusBillLogin(qint32) override { return false; }
    QString MakePubCode(const QString&, const QString&, const QString&) override { return QString(); }
    QString GetTaxInvoiceTypeCode(bool, bool) override { return QString(); }
    QString GetPurposeCode(bool) override { return QString(); }
    bool PublishEBills(QVector<EBillRecord>&) override { return false; }
};

RefusingRelay g_refusing;
Relay* g_relay = &g_refusing;

} // namespace

Relay& relay() { return *g_relay; }

void setRelay(Relay* r) { g_relay = r ? r : &g_refusing; }

} // namespace trusbill
