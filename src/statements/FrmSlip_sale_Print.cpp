// The statement on paper (its stationery after the preview), the list's grid
// print, the batch statement, and the statement's tax invoice: made by the
// conversion dialog when the statement has none, linked, and handed to the
// tax-invoice window by name.
#include "statements/FrmSlip_sale.h"

#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppState.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/FindPick.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"
#include "core/ui/modFrmCtrl.h"
#include "documents/DocumentForm.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "printing/FrmPrintPreview.h"
#include "printing/cFpPreview.h"
#include "printing/modPrnOption.h"
#include "printing/modVBPrint.h"
#include "statements/FrmSaleToTax.h"
#include "statements/FrmSlip_sale_Common.h"
#include "statements/SaleStore.h"
#include "statements/SaleToTax.h"
#include "statements/StatementPrint.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <map>

namespace statements {

using namespace salewindow;

void FrmSlip_sale::PrintSale()
{
    if (m_sSlipCode.isEmpty()) {
        ShowInfoMsg(QStringLiteral("입력된 내용이 없습니다. 먼저 명세표 내역을 입력하세요."));
        return;
    }
    if (!printing::PrinterInstalled()) return;
    const StatementPrintOptions opt = ReadStatementPrintOptions();
    // The supplier as stored now (as shown when it cannot be read, but for a
    // lost connection, which leaves the statement unread as well).
    QString supplierName = cboBPlace[0]->currentText();
    if (!ReadUnlessLost(documents::PaperNotReadText(), [&] {
            ShowStoredSupplier(supplierName);
            return ReadDB().err_no() == 0;
        }))
        return;
    if (!SupplierNumberConfirmed(opt, lblDispFr[0]->text())) return;
    m_sCurrencySign = opt.currency;
    if (opt.sealPath != m_sSealPath) {
        m_sSealPath = opt.sealPath;
        LoadSealImg();
    }

    // The statement's figures as stored (the grid's cells hold them rounded
    // to the window's decimals), of the statement this window loaded: another
    // user's change is told, the statement loaded again, and nothing prints.
    SaleHeader stored;
    std::vector<SaleLine> storedLines;
    const documents::ChangeResult read = m_doc.readAsLoaded([&] {
        if (!ReadSaleHeader(m_sSlipCode, stored)) return false;
        storedLines = ReadSaleLines(m_sSlipCode);
        return ReadDB().err_no() == 0;
    });
    if (!takeChange(read, documents::PaperNotReadText())) return;
    StatementSheet sheet;
    sheet.dateLine = StatementDateText(hdField0->Text()) + (opt.printSerial ? lblSN->text() : QString());
    sheet.remark = lblBigo->text();
    sheet.supplierName = supplierName;
    sheet.customerName = fbCust->Text();
    for (int i = 0; i < 8; ++i) {
        sheet.fr[i] = lblDispFr[i]->text();
        sheet.to[i] = lblDispTo[i]->text();
    }
    std::map<int, SaleLine> lines;
    for (const SaleLine& l : storedLines) lines[l.seq] = l;
    const spread::Spread& sp = detail();
    // Every line but the entry row, which is the last row holding data: its
    // texts as shown, its figures those of the stored line of its number.
    for (int r = 1; r <= sp.dataRowCnt() - 1; ++r) {
        const auto it = lines.find(r);
        documents::DocumentLine l = it == lines.end() ? documents::DocumentLine{} : it->second;
        l.unit = GetCellText(sp, cUnit, r);
        AddStoredLine(sheet, GetCellText(sp, cItem, r), l);
    }
    sheet.prevBalance = stored.prebaln.toString();
    sheet.curBalance = stored.curbaln.toString();
    sheet.seal = picSign->pixmap().toImage();

    StatementPrinter printer(opt, std::move(sheet));
    PrintStatement(printer, [this, &opt](printing::FrmPrintPreview& prv) {
        if (opt.paperKind == kFullA4) SetMailInfo(prv);
        else prv.Label1->setText(HalfSheetPreviewNote());
    });
}

void FrmSlip_sale::SetMailInfo(printing::FrmPrintPreview& prv)
{
    QString sendName, sendMail, recName, recMail;
    long office = long(LeadingNumber(cfg::Get(QString::fromUtf8(cfg::kDefaultOCode))));
    if (office == 0) office = g_nOfficeCode;
    RecordsetPtr rs;
    if (GetRecordset(rs, QStringLiteral("SELECT compname, email FROM office WHERE code = ") + QString::number(office)) > 0 && rs
        && !rs->isEOF()) {
        sendName = rs->value(0);
        sendMail = rs->value(1);
    }
    CloseRecordset(rs);
    if (GetRecordset(rs, QStringLiteral("SELECT compname, email FROM customer WHERE code = '") + CnvSQLData(fbCust->code())
                             + QLatin1Char('\''))
            > 0
        && rs && !rs->isEOF()) {
        recName = rs->value(0);
        recMail = rs->value(1);
    }
    CloseRecordset(rs);
    prv.SyncSendMailView(sendName, sendMail, recName, recMail,
                         QLatin1Char('[') + sendName + QStringLiteral("] - 거 래 명 세 표"), true);
}

void FrmSlip_sale::LoadSealImg() { printing::LoadSealPicture(picSign, m_sSealPath, QStringLiteral("FrmPrn_sale")); }

void FrmSlip_sale::PrintList()
{
    if (!g_oFpPreview) return;
    g_oFpPreview->SpreadPreview(*spMast, kUnit, QStringLiteral("발행된 명세표"), g_sOfficeName, QString(), 1, 0.3, 0.2, 0.5,
                                0.5, true, 1, QString(), false);
}

void FrmSlip_sale::OpenBatchStatement() { documents::ShowModalByName(winname::kSaleBatch, this); }

void FrmSlip_sale::IssueTaxInvoice(int index)
{
    if (index < 0 || index > 2) return;
    if (m_sSlipCode.isEmpty()) {
        ShowInfoMsg(QStringLiteral("입력된 내용이 없습니다. 먼저 명세표 내역을 입력하세요.\r\n\r\n"
                                   "입력된 명세표 내역에 대한 계산서를 발행하는 기능입니다."));
        return;
    }
    const QString slip = m_sSlipCode;
    QString taxNo;
    if (!ReadUnlessLost(StatementNotReadText(), [&] {
            taxNo = GetSQLResult(QStringLiteral("SELECT taxlistno FROM sale_m WHERE code = '") + CnvSQLData(slip)
                                 + QLatin1Char('\''));
            return true;
        }))
        return;
    if (taxNo.isEmpty()) {
        QPointer<QWidget> w = winreg::create(QString::fromUtf8(winname::kSaleToTax), window());
        if (!w) return;
        if (auto* dlg = qobject_cast<FrmSaleToTax*>(w.data())) dlg->Load(this);
        QPushButton* b = btnPrintTax[index];
        MoveFormToCtl(w, b, 1, 4, 0, PxToTwips(b->height()));
        pick::ShowModal(w);
        taxNo = w ? w->property("TaxNo").toString() : QString();
        delete w.data();
        // The dialog has linked the statement with its invoice.
        if (taxNo.isEmpty()) return;
        lblDispTax->setText(QStringLiteral("(계산서 발행분)"));
        documents::SetTextColour(lblDispTax, Qt::red);
        lblDispTax->setProperty("tag", taxNo);
    }
    QWidget* tax = FormFocus(QString::fromUtf8(winname::kTax));
    if (!tax) return;
    QMetaObject::invokeMethod(tax, "PrintFromSale", Q_ARG(QString, taxNo), Q_ARG(int, index));
    // The paper print and the mail e-issue come back here; the relay's issue stays there.
    if (index != 2) FormFocus(this);
}

} // namespace statements
