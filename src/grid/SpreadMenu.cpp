/*
 * Lets the user adjust a grid at run time and confirms cell edits. A right-click choice runs from
 * the item list through a popup to a command switch, where the number at the front of each caption
 * is the only link between the text and the action. Height and font size follow one path: ask,
 * apply to the live grid, store under the form's settings. Key presses take a separate switch that
 * acts on the grid's active row. Rows and columns count from 1, with 0 for the headers and -1 for
 * all.
 */
#include "grid/SpreadMenu.h"

#include "core/AppError.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"
#include "core/ui/modWinApi.h"
#include "grid/FrmFindInSpread.h"
#include "grid/FrmSprRPTCol.h"
#include "grid/SpreadView.h"
#include "grid/modFormIni.h"

#include <QApplication>

namespace {

const QString kSubTotalTag = QStringLiteral("subtot");

// Asks for a whole number in [lo, hi] or 0 until the answer is one of them.
// Answers the typed text ("" when cancelled or empty) and its number.
QString askNumber(const QString& prompt, const QString& title, int current, int lo, int hi, int& number)
{
    for (;;) {
        const QString answer = msg::InputBox(prompt, title, QString::number(current)).value_or(QString()).trimmed();
        // The fraction is cut off before the range test, so with limits 8 to 100 an answer of 8.9
        // counts as 8, while 7.9 becomes 7 and the question comes again.
        number = int(LeadingNumber(answer));
        if (number == 0 || (number >= lo && number <= hi)) return answer;
    }
}

void changeRowHeight(QWidget* form, spread::SpreadView* view, const QString& suffix)
{
    Spread& sp = view->spread();
    const int current = int(sp.rowHeight(-1));
    int n = 0;
    const QString answer = askNumber(QStringLiteral("변경할 그리드의 줄높이를 입력하세요.(입력범위: 8~100, 0:기본값)"),
                                     QStringLiteral("그리드의 줄높이 변경"), current, 8, 100, n);
    // Cancel and a typed 0 both give n = 0; only the empty text tells them apart, so it must be
    // tested before 0 is stored.
    if (answer.isEmpty() || n == current) return;
    // A 0 is only stored and leaves the open grid as it is. Otherwise the header row is kept 2
    // higher than the rows: 20 gives rows of 20 and a header of 22.
    if (n != 0) {
        sp.setRowHeight(-1, n);
        sp.setRowHeight(0, n + 2);
    }
    SaveSpreadIni_Gn(form, view, QStringLiteral("RowHeight"), QString::number(n), suffix);
}

void changeFontSize(QWidget* form, spread::SpreadView* view, const QString& suffix)
{
    Spread& sp = view->spread();
    // The size shown: a cell without a size of its own shows the grid's font.
    const double own = sp.cellStyle(1, 1).fontSize;
    // Cell (1, 1) stands for the whole grid here. The size is cut to a whole number, so 9.75 is
    // offered as 9, and answering 9 then counts as no change.
    const int current = int(own > 0 ? own : view->cellFont(1, 1).pointSizeF());
    int n = 0;
    const QString answer = askNumber(QStringLiteral("변경할 글자의 크기를 입력하세요.(입력범위: 8~60, 0:기본값)"),
                                     QStringLiteral("그리드내 글자크기 변경"), current, 8, 60, n);
    if (answer.isEmpty() || n == current) return;
    if (n != 0) {
        sp.setFontSize(-1, -1, n);
        sp.setFontSize(-1, 0, n);
    }
    SaveSpreadIni_Gn(form, view, QStringLiteral("FontSize"), QString::number(n), suffix);
}

void resetLayout(QWidget* form, const QString& suffix)
{
    if (AskYesNo(QStringLiteral("해당폼의 폼의 위치 및 크기, 그리드의 각 칸의 넓이\n\n, 줄높이, 글자크기등이 모두 초기화 됩니다."
                                "\n\n초기화 하시겠습니까?"),
                 QString(), true)
        != msg::vbYes)
        return;
    // Only the stored settings go, under the form's object name plus suffix; the open window keeps
    // its present layout.
    DelFormIni(form->objectName() + suffix);
    ShowInfoMsg(QStringLiteral("초기화를 완료하였습니다.\n\n현재창을 닫고 다시 열어 주셔야 초기화된 형태가 제대로 보여집니다."));
}

// Inverts the hidden state of the rows tagged as sub-totals (or of all the others).
void toggleRows(Spread& sp, bool subTotals)
{
    for (int r = 1; r <= sp.maxRows(); ++r)
        if ((sp.cellTag(0, r) == kSubTotalTag) == subTotals) sp.setRowHidden(r, !sp.rowHidden(r));
}

} // namespace

QStringList SpreadMenuItems(bool bReportCols, bool bHotKeys, bool bSubTotal)
{
    QStringList items{QStringLiteral("01그리드 【줄높이】변경"), QStringLiteral("02【글자크기】       변경"),
                      QStringLiteral("-"), QStringLiteral("03폼 및 그리드 설정【초기화】")};
    if (bReportCols) items << QStringLiteral("-") << QStringLiteral("04【보고서】용 칼럼 설정");
    // The hot-key item needs both flags; bHotKeys alone adds nothing.
    if (bReportCols && bHotKeys) items << QStringLiteral("-") << QStringLiteral("05시트내 【단축키】 목록");
    if (bSubTotal)
        items << QStringLiteral("-") << QStringLiteral("06【소계】숨김/보기") << QStringLiteral("07【소계만】보기/해제");
    // Command 00 falls to the default branch of RunSpreadMenuCommand, so choosing it just closes
    // the menu.
    items << QStringLiteral("-") << QStringLiteral("00메    뉴      닫    기");
    return items;
}

void RunSpreadMenuCommand(QWidget* form, spread::SpreadView* view, int command, const QString& suffix)
{
    if (!form || !view) return;
    Spread& sp = view->spread();
    switch (command) {
    case 1: changeRowHeight(form, view, suffix); break;
    case 2: changeFontSize(form, view, suffix); break;
    case 3: resetLayout(form, suffix); break;
    case 4: {
        FrmSprRPTCol dlg(form);
        dlg.SetParam(form, view);
        dlg.exec();
        break;
    }
    case 5: ShowSpreadHotKeys(sp); break;
    case 6: toggleRows(sp, true); view->viewport()->update(); break;
    case 7: toggleRows(sp, false); view->viewport()->update(); break;
    default: break;
    }
}

void ShowSpreadMenu(QWidget* form, spread::SpreadView* view, bool bReportCols, const QString& suffix, bool bHotKeys,
                    bool bSubTotal)
{
    RunSpreadMenuCommand(form, view, ShowPopupMenu(view, SpreadMenuItems(bReportCols, bHotKeys, bSubTotal)), suffix);
}

void SpreadHotKey(Spread& sp, int keyCode, int shift)
{
    using namespace vbkey;
    if (shift != vbCtrlMask) return;
    switch (keyCode) {
    case vbKeyA + ('F' - 'A'): ShowFindInSpread(sp, -1, -1); break;
    case vbKeyA + ('E' - 'A'):
        // Row 0 is the header and must not be hidden from here.
        if (sp.activeRow() != 0) sp.setRowHidden(sp.activeRow(), true);
        break;
    case vbKeyA + ('W' - 'A'):
        // Only the direct neighbours are shown, not the active row itself: from row 6, rows 5 and
        // 7 appear. The tests keep row 0 and rows past the end out.
        if (sp.activeRow() > 1) sp.setRowHidden(sp.activeRow() - 1, false);
        if (sp.activeRow() < sp.maxRows()) sp.setRowHidden(sp.activeRow() + 1, false);
        break;
    case vbKeyA + ('H' - 'A'): ShowSpreadHotKeys(sp); break;
    default: break;
    }
}

void ShowSpreadHotKeys(Spread& sp)
{
    ShowInfoMsg(QStringLiteral(" - Ctrl + H : 단축키 목록보기\n\n - Ctrl + F : 찾기\n\n - Ctrl + E : 행숨김\n\n"
                               " - Ctrl + W : 행숨김 취소(아래/위행)"),
                QStringLiteral("시트내 단축키 목록"));
    // Hands the keyboard back to the grid after the message box.
    sp.setFocus();
}

void ShowFindInSpread(Spread& sp, int MinCol, int MaxCol)
{
    FrmFindInSpread dlg(QApplication::activeWindow());
    dlg.SetFormInit(&sp, MinCol, MaxCol);
    dlg.exec();
}

bool ReallyEdit(Spread& sp, const QString& sOldValue, int col, int row, bool bDefaultYes, const QString& sPrompt)
{
    try {
        const spread::CellStyle st = sp.cellStyle(col, row);
        // Taken before highlighting, because the cell's own colours, or kNoColor for none, must go
        // back afterwards.
        const long back = st.backColor, fore = st.foreColor;
        sp.setBackColor(col, row, RGBWin(0, 80, 250));
        sp.setForeColor(col, row, RGBWin(255, 255, 128));
        const QString prompt = sPrompt.isEmpty() ? QStringLiteral("정말 수정하시겠습니까?") : sPrompt;
        const int answer = AskYesNo(prompt + QStringLiteral("\n이전 데이터: ") + sOldValue, QString(), bDefaultYes);
        sp.setBackColor(col, row, back);
        sp.setForeColor(col, row, fore);
        // Any answer other than yes counts as no. The caller must have kept sOldValue from before
        // the edit, since the cell may already hold the new text.
        if (answer != msg::vbYes) sp.setText(col, row, sOldValue);
        sp.setFocus();
        return answer == msg::vbYes;
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("ReallyEdit"), UnitKind::Module, QStringLiteral("modSpread60"));
        return false;
    }
}
