// The line grid of the estimate window: its set-up, loading, the saving of
// each cell as its edit ends, the line delete and the keys of the grid.
#include "estimates/FrmSlip_esti.h"

#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/AmountLimit.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMain_SQL.h"
#include "core/db/ReadTrap.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/CKoreanString.h"
#include "core/text/Cp949.h"
#include "core/text/Today.h"
#include "core/ui/FindPick.h"
#include "core/ui/MsgBox.h"
#include "core/ui/VbKeys.h"
#include "documents/DocumentForm.h"
#include "documents/DocumentUnits.h"
#include "estimates/EstimateStore.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <functional>
#include <optional>

namespace estimates {

namespace {

// Grid columns.
enum Col : int { kName = 1, kNorm = 2, kQnt = 3, kUnit = 4, kPrice = 5, kAmount = 6, kSeq = 7, kPCode = 8 };
constexpr int kCols = 8;

// The unit the cell-edit errors are reported under.
const QString kEditUnit = QStringLiteral("FrmEsimateNew");
const QString kFreeProduct = QStringLiteral("000000");

// Byte widths of the text cells (their line columns).
int cellBytes(int col)
{
    switch (col) {
    case kName: return 100;
    case kNorm: return 100;
    case kUnit: return 10;
    default: return 0;
    }
}

// Runs one step of the cell-edit handling; a failure is reported and the
// handling goes on. Answers whether the step ran through.
bool editStep(const std::function<void()>& f)
{
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("spList_EditMode"), UnitKind::Form, kEditUnit);
        return false;
    }
}

// The error box of a save that failed unexpectedly: the prompt with the
// error's number and description.
void showFailure(const QString& prompt, const std::exception& e)
{
    if (const auto* err = dynamic_cast<const AppError*>(&e)) ShowErrMsg(prompt, *err);
    else ShowErrMsg(prompt, AppError(0, QString::fromLocal8Bit(e.what())));
}

} // namespace

spread::Spread& FrmSlip_esti::sheet() const { return spList->spread(); }

QString FrmSlip_esti::colIdentifier(int col) const { return m_colIds.value(col); }

int FrmSlip_esti::entryRow() const { return sheet().maxRows(); }

void FrmSlip_esti::InitSheet()
{
    spread::Spread& sp = sheet();
    sp.setMaxCols(kCols);
    CommonSpreadDesign(sp, false, true, false, true, true);
    const char* captions[] = {"상품명", "규격", "수량", "단위", "단가", "금액", "순번", "pcode"};
    const double widths[] = {24.87, 22.37, 8.25, 6.87, 11, 12, 5.25, 8};
    sp.setColWidth(0, 2.5);
    for (int c = 1; c <= kCols; ++c) {
        sp.setText(c, 0, QString::fromUtf8(captions[c - 1]));
        sp.setColWidth(c, widths[c - 1]);
    }
    sp.setColHidden(kSeq, true);
    sp.setColHidden(kPCode, true);
    SetSpreadNumCol(sp, kQnt, g_nDecQty);
    SetSpreadNumCol(sp, kPrice, g_nDecPrice);
    sp.setNumberType(kAmount, -1, 0, true, -100000000000.0, 100000000000.0, false);
    m_colIds = {QString(), QStringLiteral("pname"), QStringLiteral("pnorm"), QStringLiteral("qnt"), QStringLiteral("unit"),
                QStringLiteral("price"), QStringLiteral("amount"), QString(), QString()};
}

void FrmSlip_esti::AddEmptyRow()
{
    spread::Spread& sp = sheet();
    sp.setMaxRows(sp.maxRows() + 1);
}

long FrmSlip_esti::GetRowSeq(int nRow) const
{
    const spread::Spread& sp = sheet();
    const int row = nRow == -2 ? sp.activeRow() : nRow;
    return long(Decimal::fromText(GetCellText(sp, kSeq, row)).units() / Decimal::kOne);
}

void FrmSlip_esti::DispDetail()
{
    spread::Spread& sp = sheet();
    sp.setMaxRows(0);
    const QString c = code();
    if (c.isEmpty()) return;
    sp.setReDraw(false);
    RecordsetPtr rs;
    bool unread = false;
    try {
        // The lost connection is told once, by the report below.
        const LostReadsTold told;
        rs = ReadEstimateLines(c);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("DispDetail"), UnitKind::Form, QStringLiteral("FrmSlip_esti"));
        // An estimate whose lines could not be read is not shown: its header
        // alone would take new lines over the stored ones.
        ClearForm(false);
        unread = true;
    }
    int n = 0;
    if (rs) {
        const Recordset& r = *rs;
        const int iPCode = r.columnIndex(QStringLiteral("pcode")), iName = r.columnIndex(QStringLiteral("pname")),
                  iNorm = r.columnIndex(QStringLiteral("pnorm")), iQnt = r.columnIndex(QStringLiteral("qnt")),
                  iUnit = r.columnIndex(QStringLiteral("unit")), iPrice = r.columnIndex(QStringLiteral("price")),
                  iAmount = r.columnIndex(QStringLiteral("amount")), iSeq = r.columnIndex(QStringLiteral("seq"));
        sp.setMaxRows(r.RecordCount());
        for (int i = 0; i < r.RecordCount(); ++i) {
            const int row = i + 1;
            const auto put = [&](int col, int index) {
                if (index >= 0) sp.setText(col, row, r, i, index);
            };
            put(kPCode, iPCode);
            put(kName, iName);
            put(kNorm, iNorm);
            put(kQnt, iQnt);
            put(kUnit, iUnit);
            put(kPrice, iPrice);
            put(kAmount, iAmount);
            put(kSeq, iSeq);
        }
        n = r.RecordCount();
    }
    if (n == 0 && !unread && isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1);
    AddEmptyRow();
    sp.setReDraw(true);
    sp.setActiveCell(kName, sp.maxRows());
    if (isVisible()) spList->setFocus();
    CloseRecordset(rs);
}

bool FrmSlip_esti::takeChange(const documents::ChangeResult& r, const QString& failText)
{
    return documents::TakeChange(r, m_doc, m_reload, failText, QStringLiteral("견적 내역 저장"));
}

bool FrmSlip_esti::takeChange(const std::function<documents::ChangeResult()>& change, const QString& failText,
                              documents::ChangeResult* result)
{
    return documents::TakeChange(change, m_doc, m_reload, failText, QStringLiteral("견적 내역 저장"), result);
}

void FrmSlip_esti::showStoredTotal()
{
    if (m_storedTotal) htField[4]->setText(m_storedTotal->toString(0));
}

bool FrmSlip_esti::SaveNewRow(int nRow, long& nSeq)
{
    nSeq = -1;
    spread::Spread& sp = sheet();
    if (m_reload.pending()) return false;
    try {
        EstimateLine line;
        line.pcode = sp.text(kPCode, nRow);
        line.pname = sp.text(kName, nRow);
        line.pnorm = sp.text(kNorm, nRow);
        line.unit = sp.text(kUnit, nRow);
        line.qnt = documents::CellNumber(sp, kQnt, nRow);
        line.price = documents::CellNumber(sp, kPrice, nRow);
        line.amount = documents::CellNumber(sp, kAmount, nRow);
        // Numbers of more than 15 integer digits are refused by name before anything is sent.
        if (!EstimateLineFits(line) || !totalTakes(line.amount)) return false;
        if (!code().isEmpty()) {
            // A later line: one change of the estimate shown, its total moved
            // by the stored lines inside it.
            documents::ChangeResult r;
            if (!takeChange([&] { return m_doc.insertLine(0, EstimateLineValues(line), EstimateLineRefs(line.pcode)); },
                            QStringLiteral("자료 저장중 Detail에서 오류가 발생했습니다."), &r))
                return false;
            nSeq = r.seq;
            showStoredTotal();
            return true;
        }
        switch (m_lineSave.before()) {
        case documents::PendingSave::Step::StillUnknown: return false;
        case documents::PendingSave::Step::Stored:
            // The earlier try stored the line and the header: that line it
            // is, written again as the row is now.
            setCode(m_lineSave.code());
            m_doc.load(m_lineSave.code(), false, m_lineSave.ident());
            nSeq = m_lineSave.number();
            return UpdateDetail(code(), nSeq, QStringLiteral("pname"), line.pname, nRow)
                && UpdateDetail(code(), nSeq, QStringLiteral("qnt"), line.qnt.toString(), nRow);
        case documents::PendingSave::Step::Run: break;
        }
        // The first line of a new estimate brings its header, whose total is
        // the total box's with the line's amount; one unit of work.
        EstimateHeader h;
        h.ocode = g_nOfficeCode;
        h.ccode = fbCust->code();
        h.estidate = hdField[0]->Text();
        h.derivedate = hdField[1]->Text();
        h.title = htField[3]->Text();
        h.amount = totalAmount() + line.amount;
        h.vattype = VatTypeOfOption(vatOption());
        h.refer = htField[0]->Text();
        h.validate = cboField[1]->currentText();
        h.paytype = cboField[0]->currentText();
        h.bigo = memoText();
        h.state = 0;
        // The date box lets no wrong date go; should one stand, the code takes today's.
        QString date = h.estidate;
        if (!QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid()) date = Today().toString(QStringLiteral("yyyy-MM-dd"));
        QString stored;
        qint64 ident = 0;
        long seq = -1;
        bool headerFailed = false, overflow = false;
        RowWrite written = RowWrite::Failed;
        const UnitResult r = RunUnitOfWork([&] {
            seq = -1;
            ident = 0;
            headerFailed = true;
            stored = InsertEstimateHeader(EstimateCodePrefix(date, g_sUserCode), h, &overflow);
            if (stored.isEmpty()) return false;
            headerFailed = false;
            ident = documents::HeaderIdentity(documents::EstimateTables(), stored);
            seq = InsertEstimateLine(stored, line, &written);
            return ident > 0 && seq >= 0;
        });
        switch (r.outcome) {
        case UnitOutcome::Committed:
            setCode(stored);
            m_doc.created(stored, ident);
            nSeq = seq;
            showTotalMoved(line.amount);
            return true;
        case UnitOutcome::Unknown: m_lineSave.remember(r, stored, ident, seq); return false;
        case UnitOutcome::NotCommitted: break;
        }
        // The line's product another user has deleted.
        if (!headerFailed && written == RowWrite::Gone) {
            m_reload.changedByOtherUser();
            return false;
        }
        // No serial left has been told by the numbering itself.
        if (headerFailed && !overflow) ShowWarnMsg(UnitFailureText(r, QStringLiteral("자료 저장중 Master에서 오류가 발생했습니다.")));
        if (!headerFailed) ShowWarnMsg(UnitFailureText(r, QStringLiteral("자료 저장중 Detail에서 오류가 발생했습니다.")));
        return false;
    } catch (const std::exception& e) {
        showFailure(QStringLiteral("자료를 저장하는 중 오류가 발생했습니다."), e);
    }
    return false;
}

bool FrmSlip_esti::UpdateDetail(const QString& sBillNo, long nBillSEQ, const QString& sColName, const QString& vNewValue,
                                int nRow)
{
    const QString col = sColName.toLower();
    if (nBillSEQ == -1) {
        ShowWarnMsg(QStringLiteral("내역순번 정의 오류입니다."));
        return false;
    }
    if (!LineColumns().contains(col)) return false;
    if (m_reload.pending()) return false;
    // The line is one of the estimate this window loaded.
    if (sBillNo != m_doc.code()) return false;
    spread::Spread& sp = sheet();
    try {
        if (!EstimateNumberFits(col, Decimal::fromText(vNewValue))) return false;
        // The columns written.
        documents::ColumnValues values;
        QString pcode;
        std::optional<Decimal> amount;
        if (col == QStringLiteral("qnt") || col == QStringLiteral("price")) {
            // A new quantity or price makes the line's amount anew: the
            // figure and its amount go in one change, or neither does.
            const Decimal typed = Decimal::forField(vNewValue, col);
            const bool quantity = col == QStringLiteral("qnt");
            const Decimal qnt = quantity ? typed : documents::CellNumber(sp, kQnt, nRow);
            const Decimal price = quantity ? documents::CellNumber(sp, kPrice, nRow) : typed;
            Decimal made;
            const std::optional<documents::ColumnValues> figures = EstimateFigureValues(col, qnt, price, &made);
            if (!figures) return false;
            values = *figures;
            amount = made;
        } else if (col == QStringLiteral("amount")) {
            values = {{col, SqlNumber(Decimal::forField(vNewValue, col))}};
        } else if (col == QStringLiteral("pname")) {
            values = {{QStringLiteral("pname"), SqlText(vNewValue)},
                      {QStringLiteral("pcode"), SqlText(sp.text(kPCode, nRow))},
                      {QStringLiteral("pnorm"), SqlText(sp.text(kNorm, nRow))},
                      {QStringLiteral("unit"), SqlText(sp.text(kUnit, nRow))},
                      {QStringLiteral("price"), SqlNumber(Decimal::fromText(sp.text(kPrice, nRow)))},
                      {QStringLiteral("amount"), SqlNumber(Decimal::fromText(sp.text(kAmount, nRow)))}};
        } else if (col == QStringLiteral("pnorm")) {
            pcode = GetPCodeByName(sp.text(kName, nRow), vNewValue);
            values = {{QStringLiteral("pnorm"), SqlText(vNewValue)}, {QStringLiteral("pcode"), SqlText(pcode)}};
        } else {
            values = {{col, SqlText(vNewValue)}};
        }
        // The product a changed name or norm names must still be there. The
        // line and the total (moved by the stored lines) are one unit.
        const QString named = col == QStringLiteral("pname") ? sp.text(kPCode, nRow) : pcode;
        if (!takeChange([&] { return m_doc.updateLine(nBillSEQ, values, EstimateLineRefs(named)); },
                        QStringLiteral("자료를 수정하는 중 오류가 발생했습니다.")))
            return false;
        showStoredTotal();
        if (amount) sp.setText(kAmount, nRow, amount->toString());
        if (!pcode.isEmpty()) sp.setText(kPCode, nRow, pcode);
        return true;
    } catch (const std::exception& e) {
        showFailure(QStringLiteral("자료를 수정하는 중 오류가 발생했습니다."), e);
    }
    return false;
}

bool FrmSlip_esti::totalTakes(Decimal change) const
{
    return change.isZero() || CheckAmountFits(QStringLiteral("견적금액"), totalAmount() + change);
}

void FrmSlip_esti::reloadAfterOtherUser()
{
    const QString c = code();
    const QString notLoaded = QStringLiteral("저장된 견적서를 다시 불러오지 못했습니다.");
    long stored = 0;
    try {
        // A lost connection keeps the estimate shown: its next change finds
        // it changed again and loads it then.
        if (!c.isEmpty()
            && !ReadUnlessLost(notLoaded, [&] {
                   stored = GetSQLCount(QStringLiteral("estimate_m"), QStringLiteral("code = ") + SqlText(c));
                   return true;
               }))
            return;
    } catch (const std::exception& e) {
        showFailure(notLoaded, e);
        return;
    }
    if (stored > 0) DispData(c);
    else NewEstimate();
}

void FrmSlip_esti::showTotalMoved(Decimal change)
{
    if (change.isZero()) return;
    htField[4]->setText((totalAmount() + change).toString(0));
}

void FrmSlip_esti::DeleteLine()
{
    spread::Spread& sp = sheet();
    const int row = sp.activeRow();
    const long seq = row >= 1 && row <= sp.maxRows() ? GetRowSeq(row) : 0;
    const QString c = code();
    if (c.isEmpty() || seq <= 0) {
        ShowInfoMsg(QStringLiteral("삭제할 행을 먼저 선택하세요."));
        spList->setFocus();
        return;
    }
    sp.setOperationMode(spread::OpModeRow);
    const int answer = AskYesNo(QStringLiteral("선택된 내역을 삭제하시겠습니까?"), QStringLiteral("견적내역 삭제"));
    sp.setOperationMode(spread::OpModeNormal);
    if (answer != msg::vbYes) {
        spList->setFocus();
        return;
    }
    if (m_reload.pending()) return;
    // The line and the total (moved by the stored lines) change together;
    // after a failure the window shows what the database holds.
    const documents::ChangeResult r = m_doc.deleteLine(seq);
    if (r.done()) {
        SpreadDelRow(sp, row, true, true);
        AddEmptyRow();
        showStoredTotal();
        return;
    }
    if (r.outcome == documents::Change::Failed) {
        ShowWarnMsg(documents::DeleteNotDoneText(r.unit, QStringLiteral("삭제도중 오류가 발생했습니다."),
                                                  QStringLiteral("견적 내역 삭제")));
        DispData(c);
    } else {
        documents::TakeChange(r, m_doc, m_reload, QString(), QStringLiteral("견적 내역 삭제"));
    }
    spList->setFocus();
}

// ---- cell edits ------------------------------------------------------------------------

void FrmSlip_esti::onEditMode(int col, int row, int mode, bool changeMade)
{
    if (mode == 1) {
        m_cellEntryText = sheet().text(col, row);
        m_bEnterKey = false;
        return;
    }
    editEnded(col, row, changeMade);
}

bool FrmSlip_esti::pickProduct(int row, QString& newText)
{
    spread::Spread& sp = sheet();
    QString pcode, record;
    const bool ran = editStep([&] {
        record = FindProduct(newText, pcode, pick::MainToolbar(), pick::kAlignCentre, true, true, QString());
    });
    spList->setFocus();
    if (!ran || pcode.isEmpty()) {
        // Cancelled: the name as it was, the cell still active.
        sp.setText(kName, row, m_cellEntryText);
        sp.setActiveCell(kName, row);
        return false;
    }
    const QStringList f = record.split(QChar(0));
    sp.setText(kPCode, row, pcode);
    sp.setText(kName, row, LeftByte(f.value(0), cellBytes(kName)));
    sp.setText(kNorm, row, LeftByte(f.value(1), cellBytes(kNorm)));
    if (Decimal::fromText(sp.text(kQnt, row)).isZero()) sp.setText(kQnt, row, QStringLiteral("1"));
    sp.setText(kPrice, row, QStringLiteral("0"));
    sp.setText(kAmount, row, QStringLiteral("0"));
    if (Decimal::fromText(pcode).units() != 0) {
        sp.setText(kUnit, row, LeftByte(f.value(4), cellBytes(kUnit)));
        sp.setText(kPrice, row, f.value(3));
        editStep([&] {
            const Decimal amount = LineAmount(Decimal::fromText(sp.text(kQnt, row)), Decimal::fromText(sp.text(kPrice, row)));
            sp.setText(kAmount, row, amount.toString());
        });
    }
    newText = sp.text(kName, row);
    return true;
}

void FrmSlip_esti::editEnded(int col, int row, bool changeMade)
{
    spread::Spread& sp = sheet();
    if (row < 1 || row > sp.maxRows()) return;
    QString newText = sp.text(col, row);
    if (const int bytes = cellBytes(col); bytes > 0 && cp949::byteLength(newText) > bytes) {
        newText = LeftByte(newText, bytes);
        sp.setText(col, row, newText);
    }

    // A registered product's norm is its stock's: changing it is asked.
    if (changeMade && col == kNorm && sp.text(kPCode, row) != kFreeProduct) {
        const QString question = QStringLiteral("규격을 직접 수정할 경우 납품처리시 재고관리가 제대로 되지 않습니다.\r\n\r\n"
                                                "임의발행한 상품이 아닐 경우는 상품명칸에서 검색을 하세요.\r\n\r\n"
                                                "그래도, 수정을 하시겠습니까?");
        const int answer = AskYesNo(question);
        spList->setFocus();
        if (answer != msg::vbYes) {
            sp.setText(col, row, m_cellEntryText);
            return;
        }
    }
    // Enter in an empty name opens the product search.
    if (!changeMade && !(col == kName && newText.isEmpty() && m_bEnterKey)) return;
    if (col == kName && !pickProduct(row, newText)) return;

    bool saved = false;
    long seq = 0;
    const bool savedLine = row != entryRow();
    if (!savedLine) {
        if (col == kName) {
            editStep([&] { saved = SaveNewRow(row, seq); });
            if (saved) {
                sp.setText(kSeq, row, QString::number(seq));
                AddEmptyRow();
            } else {
                // The entry row is empty again, not half a product.
                sp.clearRange(kNorm, row, kCols, row, true);
            }
        } else {
            ShowInfoMsg(QStringLiteral("품목을 먼저 입력하세요."));
            sp.setActiveCell(kName, row);
            spList->setFocus();
        }
    } else {
        seq = GetRowSeq(row);
        editStep([&] { saved = UpdateDetail(code(), seq, m_colIds.value(col), newText, row); });
    }
    // Not written: the cell shows what the estimate holds.
    if (!saved) sp.setText(col, row, m_cellEntryText);
}

// ---- keys and moves ------------------------------------------------------------------------

void FrmSlip_esti::onGridKeyDown(int& keyCode, int shift)
{
    const spread::Spread& sp = sheet();
    switch (keyCode) {
    case vbkey::vbKeyF4:
        // F4 alone deletes the line (Ctrl+F4 is the window's close).
        if (shift != 0) {
            m_bUpKey = false;
            break;
        }
        keyCode = 0;
        m_bUpKey = false;
        documents::DropCellEditBeforeLineDelete(spList);
        DeleteLine();
        break;
    case vbkey::vbKeyReturn:
        keyCode = 0;
        m_bUpKey = false;
        m_bEnterKey = true;
        gridEnter();
        // Enter's move is done: a later click or arrow in the row is the user's own.
        m_bEnterKey = false;
        break;
    case vbkey::vbKeyUp: m_bUpKey = sp.activeRow() == sp.maxRows() && sp.activeCol() != kQnt; break;
    default: m_bUpKey = false; break;
    }
}

void FrmSlip_esti::gridEnter()
{
    spread::Spread& sp = sheet();
    const int col = sp.activeCol(), row = sp.activeRow();
    if (row < 1 || row > sp.maxRows()) return;
    // The edit ends (as an unchanged one when none was open), then the next cell of the row.
    if (spList->editor()) spList->finishEdit(true);
    else editEnded(col, row, false);
    if (sp.activeCol() != col || sp.activeRow() != row) return;
    int next = col + 1;
    while (next <= kCols && sp.colHidden(next)) ++next;
    if (next <= kCols) sp.moveActiveCell(next, row);
    else if (row < sp.maxRows()) sp.moveActiveCell(kName, row + 1);
}

void FrmSlip_esti::onLeaveCell(int col, int row, int newCol, int newRow, bool& cancel)
{
    spread::Spread& sp = sheet();
    const int last = sp.maxRows();
    // The entry row is typed from its product name.
    if (newRow == last && newCol != kName && sp.text(kName, last).isEmpty()) {
        cancel = true;
        sp.setActiveCell(kName, last);
        return;
    }
    // Up from the entry row lands in the quantity of the line above.
    if (row == last && newRow == row - 1 && m_bUpKey) {
        m_bUpKey = false;
        cancel = true;
        sp.setActiveCell(kQnt, newRow);
        return;
    }
    // Enter along the last saved line: name, then quantity, then the next entry.
    if (row == newRow && last == row + 1 && m_bEnterKey) {
        if (col == kName) {
            cancel = true;
            sp.setActiveCell(kQnt, row);
        } else if (col == kQnt && !Decimal::fromText(sp.text(kAmount, row)).isZero()) {
            cancel = true;
            sp.setActiveCell(kName, row + 1);
        }
    }
}

} // namespace estimates
