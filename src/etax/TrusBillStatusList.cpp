/*
 * Lays out the invoice grid, fills it from the relay's XML answer and reads the user's ticks back
 * out of it. SetupStatusGrid has to run first, since the other functions rely on its columns.
 * Filling keeps the transmission code and the document code of each invoice in two hidden columns,
 * and UnsentTickedCodes later picks from these what can be sent. The grid is the only store: a new
 * filling discards rows and ticks.
 */
#include "etax/TrusBillStatusList.h"

#include "core/AppState.h"
#include "core/text/MduETC.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "etax/modTrusBill.h"
#include "grid/Spread.h"
#include "grid/modSpread60.h"

#include <pugixml.hpp>

namespace trusbilllist {

namespace {

constexpr long kBlue = RGBWin(0, 0, 255);
constexpr long kRed = RGBWin(255, 0, 0);
constexpr long kGreen = RGBWin(0, 255, 0);
constexpr long kBlack = RGBWin(0, 0, 0);
constexpr long kTotalBack = RGBWin(224, 240, 224);
const QString kTotalLabel = QStringLiteral("[합 계]");
// Must stay equal to the code of the first item of cmbNts in FrmTrusBill_Manage.cpp.
const QString kAllNts = QStringLiteral("  ");

// Compares the names that GetDocStatusName returns, not the relay's codes, so a name reworded
// there falls through to black here.
long StatusColor(const QString& name)
{
    if (name == u"수신승인") return kBlue;
    if (name == u"수신거부" || name == u"취소요청(수신)" || name == u"취소요청(발신)") return kRed;
    if (name == u"발행취소") return kGreen;
    return kBlack;
}

// Works on the code itself: in the window's list "30" is 전송성공 and "40" is 전송실패.
long NtsColor(const QString& code)
{
    if (code == QLatin1String("30")) return kBlue;
    if (code == QLatin1String("40")) return kRed;
    return kBlack;
}

QString tickOf(const spread::Spread& sp, int row) { return sp.text(ColTick, row); }

} // namespace

void SetupStatusGrid(spread::Spread& sp)
{
    CommonSpreadDesign(sp, true, true, true, false, true);
    // Rows are ticked by dragging over them.
    sp.look().selectBlockOptions = 4;
    sp.setMaxCols(ColCount);
    // Headers and widths follow the column order, entry c - 1 belonging to column c; a new column
    // needs an entry in both.
    const char* const headers[ColCount] = {"선택",   "작성일자", "발행일자", "회사명", "사업자번호", "거래내용", "공급가액",
                                           "부가세", "합계금액", "상태",     "사유",   "NTS",        "국세청전송상태", "ROWKEY"};
    // Amounts of fifteen digits show whole.
    const double widths[ColCount] = {3.75, 10, 10, 18.37, 11.5, 13.5, 17.5, 17.5, 17.5, 8.08, 18, 8, 12.08, 8};
    for (int c = 1; c <= ColCount; ++c) {
        sp.setText(c, 0, QString::fromUtf8(headers[c - 1]));
        sp.setColWidth(c, widths[c - 1]);
    }
    sp.setColWidth(0, 3.37);
    // Hidden but needed: UnsentTickedCodes reads both columns.
    sp.setColHidden(ColNts, true);
    sp.setColHidden(ColPubCode, true);
    // Row -1 formats the whole column, so rows added by a later filling get the check box too.
    spread::CellTypeDef tick;
    tick.kind = spread::CellTypeCheckBox;
    sp.setCellType(ColTick, -1, tick);
    sp.setHAlign(ColTick, -1, spread::HAlignCenter);
    for (int c : {ColSupply, ColTax, ColTotal}) SetSpreadNumCol(sp, c, g_nDecAmount, true, -1, true);
    sp.lookChanged();
}

// Puts hyphens between digit groups: 20240105 with {4, 2, 2} gives 2024-01-05. Empty text, or text
// with anything but ASCII digits, comes back unchanged.
QString FormatDigitGroups(const QString& text, std::initializer_list<int> groups)
{
    if (text.isEmpty()) return text;
    for (QChar c : text)
        if (!c.isDigit() || c.unicode() > 0x7F) return text;
    // Read as a number: leading zeros go, the picture's zeros come back.
    QString digits = text;
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    // Restores the zeros stripped above: 0123456789 with {3, 2, 5} shrinks to nine digits, is
    // filled up to ten and gives 012-34-56789.
    int width = 0;
    for (int g : groups) width += g;
    if (digits.size() < width) digits = QString(width - digits.size(), QLatin1Char('0')) + digits;
    QStringList parts;
    int end = int(digits.size());
    const std::vector<int> sizes(groups);
    // Cuts from the right, so surplus digits end up in the first group: 123456789 with {4, 2, 2}
    // gives 12345-67-89.
    for (int i = int(sizes.size()) - 1; i > 0; --i) {
        parts.prepend(digits.mid(end - sizes[size_t(i)], sizes[size_t(i)]));
        end -= sizes[size_t(i)];
    }
    parts.prepend(digits.left(end));
    return parts.join(QLatin1Char('-'));
}

QString FillStatusRows(spread::Spread& sp, const QString& answer, const QString& ntsFilter)
{
    sp.setMaxRows(0);
    pugi::xml_document doc;
    const QByteArray utf8 = answer.toUtf8();
    // The text is Unicode whatever its declaration says; no outside
    // references are read.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(utf8.constData(), size_t(utf8.size()), pugi::parse_default, pugi::encoding_utf8);
    // The grid is already empty here, so a failed parse leaves no old rows behind.
    if (!parsed) return QString::number(int(parsed.status)) + QLatin1Char(':') + QString::fromUtf8(parsed.description());

    const pugi::xpath_node_set nodes = doc.select_nodes("/ebconnector_rule/result/data");
    const bool redraw = sp.reDraw();
    sp.setReDraw(false);
    // Room for every invoice; the filter may skip some, and the count is cut to the rows really
    // filled after the loop.
    sp.setMaxRows(int(nodes.size()));
    int row = 0;
    for (const pugi::xpath_node& x : nodes) {
        const pugi::xml_node n = x.node();
        // A missing attribute reads as an empty string, so its cell just stays blank.
        const auto attr = [&n](const char* name) { return QString::fromUtf8(n.attribute(name).value()); };
        const QString nts = attr("nts");
        if (ntsFilter != kAllNts && nts != ntsFilter) continue;
        ++row;
        sp.setText(ColTick, row, QStringLiteral("0"));
        sp.setText(ColPubDate, row, FormatDigitGroups(attr("pubdate"), {4, 2, 2}));
        sp.setText(ColSignDate, row, FormatDigitGroups(attr("signdate"), {4, 2, 2}));
        sp.setText(ColCoName, row, attr("coname"));
        sp.setText(ColCoRegNo, row, FormatDigitGroups(attr("coregno"), {3, 2, 5}));
        sp.setText(ColItem, row, attr("itemname1"));
        sp.setText(ColSupply, row, attr("supprice"));
        sp.setText(ColTax, row, attr("tax"));
        const QString status = modTrusBill::GetDocStatusName(attr("status"));
        sp.setText(ColStatus, row, status);
        sp.setForeColor(ColStatus, row, StatusColor(status));
        sp.setText(ColReason, row, attr("reason"));
        sp.setText(ColNts, row, nts);
        sp.setText(ColNtsName, row, modTrusBill::GetNtsStatusName(nts));
        sp.setForeColor(ColNtsName, row, NtsColor(nts));
        sp.setText(ColPubCode, row, attr("pubcode"));
    }
    sp.setMaxRows(row);
    // Columns 7 and 8 are the supply amount and the tax; moving either means changing this text.
    // It is set before the total row is added, whose sums come from SetTotalFormula.
    sp.setFormula(ColTotal, -1, QStringLiteral("RC7+RC8"));
    AddTotalRow(sp, ColSignDate, true, kTotalLabel, kTotalBack);
    for (int c : {ColSupply, ColTax, ColTotal}) SetTotalFormula(sp, c);
    sp.setReDraw(redraw);
    return QString();
}

// A personal number of 13 characters is split 6-7, and a business number 3-2-5, as in
// 123-45-67890. Hyphens are removed before the business split, so a number already formatted comes
// out the same. A number failing both checks is reported and returned as an empty string.
QString FormatRegNo(const QString& text)
{
    if (text.isEmpty()) return text;
    if (IDNo_Check(text)) return text.size() == 13 ? text.left(6) + QLatin1Char('-') + text.right(7) : text;
    if (!BizNo_Check(text)) {
        ShowInfoMsg(QStringLiteral("유효한 사업자/주민 등록번호가 아닙니다."));
        return QString();
    }
    QString digits = text;
    digits.remove(QLatin1Char('-'));
    return digits.left(3) + QLatin1Char('-') + digits.mid(3, 2) + QLatin1Char('-') + digits.right(5);
}

void TickAll(spread::Spread& sp, bool ticked)
{
    const int last = sp.dataRowCnt();
    for (int r = 1; r <= last; ++r) sp.setText(ColTick, r, ticked ? QStringLiteral("1") : QStringLiteral("0"));
}

void FlipTick(spread::Spread& sp, int row)
{
    // Row 0 is the header, so a click there changes nothing.
    if (row <= 0 || row > sp.maxRows()) return;
    sp.setText(ColTick, row, tickOf(sp, row) == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"));
}

void TickBlock(spread::Spread& sp, int row, int row2)
{
    if (row <= 0) return;
    // The first row of the block decides for all: "0" clears the block, any other content ticks
    // it. With 7 rows, a block from 3 to 9 stops at 7.
    const QString tick = tickOf(sp, row) == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
    for (int r = row; r <= std::min(row2, sp.maxRows()); ++r) sp.setText(ColTick, r, tick);
}

// Takes a row only if it is ticked and its state is "10" (미전송); ticked rows in another state are
// passed over. An empty result tells SendToNts that there is nothing to send.
QStringList UnsentTickedCodes(const spread::Spread& sp)
{
    QStringList codes;
    for (int r = 1; r <= sp.maxRows(); ++r)
        if (tickOf(sp, r) == QLatin1String("1") && sp.text(ColNts, r) == QLatin1String("10"))
            codes << sp.text(ColPubCode, r);
    return codes;
}

} // namespace trusbilllist
