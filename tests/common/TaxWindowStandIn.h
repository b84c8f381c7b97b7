#pragma once
// The tax-invoice window as the statement window reaches it: registered under
// the window's name, its PrintFromSale invoked by name and recorded as
// "code/index".
#include <QStringList>
#include <QWidget>

namespace testsupport {

class TaxWindowStandIn : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    Q_INVOKABLE bool PrintFromSale(const QString& code, int index)
    {
        calls << QStringLiteral("%1/%2").arg(code).arg(index);
        return true;
    }
    static inline QStringList calls;
};

} // namespace testsupport
