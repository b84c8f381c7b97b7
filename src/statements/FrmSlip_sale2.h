#pragma once
// "거래명세표 일괄발행": every statement line of one customer and office over a
// period, printed as one statement on the half-A4 stationery with an issue
// date, a remark and balances typed here. Reads the statements, writes
// nothing. Opened modally from the statement window.
#include "core/text/Decimal.h"
#include "core/ui/SyncOwners.h"
#include "documents/DocumentLines.h"

#include <QDialog>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class ZRDate;
class ZRTerm;
class ZRText;
class ucFindBox;
namespace spread { class Spread; class SpreadView; }

namespace statements {

class FrmSlip_sale2 : public QDialog, public pick::BPlaceOwner {
    Q_OBJECT
public:
    explicit FrmSlip_sale2(QWidget* parent = nullptr);

    // The supplier block of office nCode as stored now (its list item takes
    // the stored name); false when the office cannot be read.
    bool ShowSupplier(long nCode);
    // An office saved anywhere: its list item takes the new name and the
    // block is shown again (mode 1, a new office, changes nothing).
    void SyncUpdateBPlace(QWidget* Frm, int eUpdateMode) override;
    void ShowBuyer();
    // The period's lines of the customer and office (F5); false without a customer.
    bool LoadPeriodLines();
    void ClearTotals();
    void CalcCurBaln();
    void InitSheets();
    // btnPrintSale, F7.
    void PrintSale();
    void LoadSealImg();
    // btnOptions: the statement print options without the serial option.
    void OpenPrintOptions();
    spread::Spread& list();

    // The dialog's own controls: it is no document window (it lists the lines
    // of many statements and writes nothing), so it has not their base.
    ZRTerm* htDate = nullptr;
    QComboBox* cboBPlace[1] = {};
    ucFindBox* fbCust = nullptr;
    QPushButton* btnOptions = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnQuery = nullptr;
    ZRDate* hdField0 = nullptr;
    ZRText* htBigo = nullptr;
    QPushButton* btnPrintSale = nullptr;
    QLabel* lblDispTot[4] = {};
    ZRText* htbaln[2] = {};
    QCheckBox* chkAutoUncollect = nullptr;
    spread::SpreadView* spList = nullptr;
    QLabel* picSign = nullptr;
    QLabel* lblDispFr[8] = {};
    QLabel* lblDispTo[8] = {};

private:
    void officeClicked();
    void custAfterFind(bool found);
    Decimal tagNumber(int i) const;

    QString m_sCurrencySign;
    QString m_sSealPath;
    // The figures of the last query's lines as read, row by row of the grid:
    // the print takes them (the grid shows them rounded to the window's decimals).
    std::vector<documents::DocumentLine> m_lines;
    // The current balance 미수계산 made (전미수 + the lines' total), exact,
    // while its box holds it: the box shows it at the window's decimals, the
    // paper prints it whole. Typing in the box drops it.
    std::optional<Decimal> m_autoBalance;
    bool m_fillingBalance = false;
};

} // namespace statements
