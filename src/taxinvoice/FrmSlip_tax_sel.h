#pragma once
// The pick window of invoices typed in the tax-invoice window
// ("임의발행한 계산서 검색"): the invoices of one side (sales or purchases) of
// the login office with immd 1, by issue period and optionally one customer;
// a choice hands back the invoice code. No window opens it yet; an opener
// makes it by name ("FrmSlip_tax_sel"), calls InitForm(side) and DoReport()
// (invokable by name), shows it modally and reads Result (also a property)
// after it closed.
#include <QDialog>

class QPushButton;
class ZRTerm;
class ucFindBox;
namespace spread { class Spread; class SpreadView; }

namespace taxinvoice {

class FrmSlip_tax_sel : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Result READ Result)
public:
    explicit FrmSlip_tax_sel(QWidget* parent = nullptr);

    Q_INVOKABLE void InitForm(int busimode);
    Q_INVOKABLE void DoReport() { Refresh_Sheet(); }
    Q_INVOKABLE void Refresh_Sheet();
    // The chosen invoice code; "" until a choice is made.
    QString Result() const { return m_result; }
    int BusiMode() const { return m_nBusiMode; }
    // Select, double click, or Enter in the list.
    void Choose();

    spread::Spread& list();
    ZRTerm* htDate = nullptr;
    ucFindBox* fbCust = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnSel = nullptr;
    QPushButton* btnClose = nullptr;
    spread::SpreadView* spList = nullptr;

protected:
    void changeEvent(QEvent* e) override;

private:
    void InitSheet();
    QString GetSelCode();

    QString m_result;
    int m_nBusiMode = 1;
};

} // namespace taxinvoice
