#pragma once
// The relay operations as the issue procedures call them, recorded: a stand-in
// for the relay behind the core seam (trusbill::setRelay), answering its login
// and publication as scripted and making issue codes numbered from 0001.
#include "core/TrusBillRelay.h"

#include <QStringList>
#include <QVector>
#include <functional>

namespace testsupport {

class RecordingRelay : public trusbill::Relay {
public:
    QStringList calls;
    bool loginAccepted = true;
    bool publishAccepted = true;
    QString userId = QStringLiteral("trus01");
    int serial = 0;
    QVector<EBillRecord> published;
    std::function<void()> onPublish;

    bool EnsureTrusBillLogin(qint32 certFlag) override
    {
        calls << QStringLiteral("login %1").arg(certFlag);
        return loginAccepted;
    }
    QString MakePubCode(const QString& bizNo, const QString& infix1, const QString& infix2) override
    {
        calls << QStringLiteral("code %1 %2 %3").arg(bizNo, infix1, infix2);
        return QStringLiteral("LLVL02") + bizNo + userId + QStringLiteral("20240520") + infix1 + QStringLiteral("120000")
               + infix2 + QStringLiteral("%1").arg(++serial, 4, 10, QLatin1Char('0'));
    }
    QString GetTaxInvoiceTypeCode(bool taxFree, bool zeroRated) override
    {
        calls << QStringLiteral("type %1 %2").arg(int(taxFree)).arg(int(zeroRated));
        return taxFree ? QStringLiteral("0301") : zeroRated ? QStringLiteral("0102") : QStringLiteral("0101");
    }
    QString GetPurposeCode(bool claim) override
    {
        calls << QStringLiteral("purpose %1").arg(int(claim));
        return claim ? QStringLiteral("02") : QStringLiteral("01");
    }
    bool PublishEBills(QVector<EBillRecord>& list) override
    {
        calls << QStringLiteral("publish %1").arg(list.size());
        published = list;
        if (onPublish) onPublish();
        return publishAccepted;
    }
};

} // namespace testsupport
