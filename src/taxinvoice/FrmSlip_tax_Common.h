#pragma once
// What the files of the tax-invoice window (FrmSlip_tax.cpp and its
// FrmSlip_tax_*.cpp) share beside its class: its name in error reports, its
// four item lines, the columns of its item grid and of its issued list, and
// the relay's web site.
#include <QString>

namespace taxinvoice::taxwindow {

inline const QString kUnit = QStringLiteral("FrmSlip_tax");
// The work of a delete in the unknown-outcome notice.
inline const QString kDeleteWork = QStringLiteral("계산서 삭제");
constexpr int kLines = 4;

// Item grid columns: the line number (hidden), "MM-DD", item, unit,
// quantity, unit price, supply, VAT, and the hidden sums of supply and VAT.
enum DetailCol : int { cSeq = 1, cDate, cItem, cUnit, cQty, cPrice, cSupply, cVat, cSupplySum, cVatSum };
// Issued list columns.
enum ListCol : int { lDate = 1, lSerial, lCust, lType, lTotal, lMark, lCode, lAdmit };

inline QString u(const char* s) { return QString::fromUtf8(s); }

// What an e-issue whose invoice could not be read tells: nothing went out.
inline QString IssueNotReadText()
{
    return QStringLiteral("저장된 계산서를 읽지 못해 전자계산서를 발행하지 않았습니다. 아무것도 전송하지 않았습니다.");
}

// The relay's web site ("Config" / "TrusBillURL"); a missing address says
// which setting to fill.
void OpenTrusBillSite();

} // namespace taxinvoice::taxwindow
