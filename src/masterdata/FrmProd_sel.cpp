/*
 * Lets the user pick a product, or several, from a grid that is filtered by product class and by a
 * search word. FindRecords() takes the caller's word and options, loads the classes and then the
 * products, and a single match becomes the result without any choice by the user. Otherwise the
 * class list, the search box and the "전체보기" box each lead to Refresh_SheetP(), which queries again
 * and shows the pictures of the active row. choose() turns grid rows into NUL-joined records and
 * closes the dialog. Products saved in the edit window come back through SyncUpdateProd() and
 * change the grid without a new query.
 */
#include "masterdata/FrmProd_sel.h"

#include "controls/FormHelpers.h"
#include "controls/ZRLimit.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/SearchCond.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/FindPick.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/modFrmCtrl.h"
#include "grid/FrmFindFldList.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "masterdata/FrmProd_save.h"
#include "masterdata/MasterFormParts.h"
#include "masterdata/ProductPictures.h"
#include "masterdata/ProductStore.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace masterdata {

namespace {

const QString kUnit = QStringLiteral("FrmProd_sel");
const long kYellow = RGBWin(254, 254, 186);
const long kGreen = RGBWin(224, 255, 224);
const long kWhiteCell = RGBWin(255, 255, 255);

// Product grid columns.
enum PCol {
    // Column numbers start at 1 and their order must match the header list in InitSheet(), which
    // fills columns 1 to 14. The six picture paths follow the barcode: PPic1 is 15 and PCount is
    // 20, the last of them.
    PTick = 1, PKind, PCode, PName, PNorm, PColor, PUnit, PBuy, PSale, PMemo, PStock, PBuyChange, PClass, PBarcode,
    PPic1, PCount = PPic1 + 5
};

// File-wide, so the next window opens where the previous one was left. They are row numbers, not
// codes: after the data changes, the same number may point to another product. 0 means nothing is
// remembered.
int g_rememberedProductRow = 0;
int g_rememberedClassRow = 0;

void setSelColor(spread::Spread& sp, long color)
{
    sp.look().selBackColor = color;
    sp.lookChanged();
}

} // namespace

int FrmProd_sel::RememberedProductRow() { return g_rememberedProductRow; }
int FrmProd_sel::RememberedClassRow() { return g_rememberedClassRow; }
void FrmProd_sel::ForgetRememberedRows() { g_rememberedProductRow = g_rememberedClassRow = 0; }

// The order matters: buildLayout() makes the widgets, InitSheet() sets the column widths, and only
// then can hidePriceChanged() move width between columns.
FrmProd_sel::FrmProd_sel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromUtf8(pick::kProdPickWindow));
    setWindowTitle(QStringLiteral("상품 검색"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildLayout();

    // Load.
    SetFormStyle(this, true);
    m_result.clear();
    // These values hold until FindRecords() gets a filter. Store 0 leaves the stock table out of
    // the query, and mode 2 keeps the purchase price change column hidden.
    m_storeCode = 0;
    m_modeNo = 2;
    m_multi = 0;
    InitSheet();
    // setChecked() does not emit clicked(), so a stored tick is applied by hand, with false so
    // that it is not written back. Only the ticked case is applied: the other branch would take
    // width from the name column that was never added to it.
    chkHidePrice->setChecked(cfg::Get(QString::fromUtf8(cfg::kHideBuyPrice)) == QStringLiteral("1"));
    if (chkHidePrice->isChecked()) hidePriceChanged(false);
    m_buyChange = LeadingNumber(cfg::Get(QString::fromUtf8(cfg::kShowBuyPriceChange)));
    chkHideImage->setChecked(cfg::Get(QString::fromUtf8(cfg::kHideProdImg)) == QStringLiteral("1"));
    if (chkHideImage->isChecked()) hideImageChanged(false);

    m_picker = new FrmFindFldList(this);
    m_picker->setParentName(kUnit);
    // The field names are written for the FROM clause of Refresh_SheetP(), where p stands for
    // product_m; renaming that alias breaks them. The loop below marks indices 0 to 3, so the memo
    // is not among the default search fields.
    m_picker->AddFItem(QStringLiteral("코드"), QStringLiteral("p.code"), QStringLiteral("s*"));
    m_picker->AddFItem(QStringLiteral("상품명"), QStringLiteral("p.name"), QStringLiteral("*s*"));
    m_picker->AddFItem(QStringLiteral("규격"), QStringLiteral("norm"), QStringLiteral("*s*"));
    m_picker->AddFItem(QStringLiteral("관리코드"), QStringLiteral("p.code2"), QStringLiteral("s*"));
    m_picker->AddFItem(QStringLiteral("메모"), QStringLiteral("bigo"), QStringLiteral("*s*"));
    for (int i = 0; i < 4; ++i) m_picker->SelDefFItem(i);
    m_picker->ReadSetting();
}

FrmProd_sel::~FrmProd_sel() = default;

spread::Spread& FrmProd_sel::classList() { return spCList->spread(); }
spread::Spread& FrmProd_sel::productList() { return spPList->spread(); }

void FrmProd_sel::buildLayout()
{
    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameShape(QFrame::StyledPanel);
    pnlTop->setFixedHeight(TwipsToPx(480) + 8);
    zrlimit = new ZRLimit(pnlTop);
    zrlimit->setObjectName(QStringLiteral("zrlimit"));
    zrlimit->ReadProperties(QVariantMap(), kUnit);
    // Freezes the size the control has after ReadProperties(), so the layout can neither stretch
    // nor squeeze it.
    zrlimit->setFixedSize(zrlimit->size());
    lblCountRec = new QLabel(QStringLiteral("000"), pnlTop);
    lblCountRec->setObjectName(QStringLiteral("lblCountRec"));
    txtInput = new QLineEdit(pnlTop);
    txtInput->setObjectName(QStringLiteral("txtInput"));
    txtInput->setFont(QFont(QStringLiteral("굴림"), 10));
    txtInput->setMinimumWidth(TwipsToPx(1800));
    btnShowFindFld = new QPushButton(QStringLiteral("..."), pnlTop);
    btnShowFindFld->setObjectName(QStringLiteral("btnShowFindFld"));
    btnShowFindFld->setToolTip(QStringLiteral("단축키: Shift + F3"));
    btnShowFindFld->setAutoDefault(false);
    btnShowFindFld->setFocusPolicy(Qt::ClickFocus);
    btnShowFindFld->setFixedWidth(TwipsToPx(375));
    chkAllPList = new QCheckBox(QStringLiteral("전체보기(&L)"), pnlTop);
    chkAllPList->setObjectName(QStringLiteral("chkAllPList"));
    chkHidePrice = new QCheckBox(QStringLiteral("매입가 숨김"), pnlTop);
    chkHidePrice->setObjectName(QStringLiteral("chkHidePrice"));
    chkHideImage = new QCheckBox(QStringLiteral("이미지 숨김"), pnlTop);
    chkHideImage->setObjectName(QStringLiteral("chkHideImage"));
    // ClickFocus takes these boxes out of the Tab chain, so Tab does not stop at them on its way
    // from the search box.
    for (QCheckBox* c : {chkAllPList, chkHidePrice, chkHideImage}) c->setFocusPolicy(Qt::ClickFocus);
    btnSel = MakePickButton(pnlTop, "btnSel", QStringLiteral("선택 &S   "));
    btnRecAdd = MakePickButton(pnlTop, "btnRecAdd", QStringLiteral("추가 F2  "));
    btnRecEdit = MakePickButton(pnlTop, "btnRecEdit", QStringLiteral("수정 &E   "));
    btnClose = MakePickButton(pnlTop, "btnClose", QStringLiteral("닫기 &C   "));
    auto* hide = new QVBoxLayout;
    hide->setSpacing(0);
    hide->addWidget(chkHidePrice);
    hide->addWidget(chkHideImage);
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(4, 2, 4, 2);
    top->addWidget(zrlimit);
    top->addSpacing(8);
    top->addWidget(new QLabel(QStringLiteral("선택수:"), pnlTop));
    top->addWidget(lblCountRec);
    top->addWidget(new QLabel(QStringLiteral("검색(F3):"), pnlTop));
    top->addWidget(txtInput, 1);
    top->addWidget(btnShowFindFld);
    top->addWidget(chkAllPList);
    top->addLayout(hide);
    for (QPushButton* b : {btnSel, btnRecAdd, btnRecEdit, btnClose}) {
        b->setFixedSize(TwipsToPx(1125), TwipsToPx(375));
        top->addWidget(b);
    }

    pnlList = new QWidget(this);
    pnlList->setObjectName(QStringLiteral("pnlList"));
    spCList = new SpreadView(pnlList);
    spCList->setObjectName(QStringLiteral("spCList"));
    spCList->setFixedWidth(TwipsToPx(3090));
    spPList = new SpreadView(pnlList);
    spPList->setObjectName(QStringLiteral("spPList"));
    spPList->setMinimumSize(TwipsToPx(10980), TwipsToPx(2500));
    pnlPicture = new QFrame(pnlList);
    pnlPicture->setObjectName(QStringLiteral("pnlPicture"));
    pnlPicture->setFixedHeight(TwipsToPx(2055));
    auto* pics = new QHBoxLayout(pnlPicture);
    pics->setContentsMargins(2, 2, 2, 2);
    // LoadProdImg() reads column PPic1 + i for each of these slots, and the grid has six such
    // columns, so kPictureSlots must not go above 6 unless the grid grows too.
    for (int i = 0; i < kPictureSlots; ++i) {
        auto* col = new QVBoxLayout;
        col->setSpacing(0);
        auto* caption = new QLabel(PictureSlotCaption(i), pnlPicture);
        caption->setFont(QFont(QStringLiteral("굴림체"), 9));
        imgPic[i] = new PictureSlot(i, QStringLiteral("imgPic"), pnlPicture);
        imgPic[i]->setFixedSize(TwipsToPx(1725), TwipsToPx(1740));
        col->addWidget(caption);
        col->addWidget(imgPic[i]);
        pics->addLayout(col);
        connect(imgPic[i], &PictureSlot::clicked, this, &FrmProd_sel::slotClicked);
    }
    pics->addStretch();
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(spPList, 1);
    right->addWidget(pnlPicture);
    auto* list = new QHBoxLayout(pnlList);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(2);
    list->addWidget(spCList);
    list->addLayout(right, 1);
    // Belongs to no layout, so it can lie over the lists. It is made after its siblings because Qt
    // stacks a newer child above the older ones.
    picBig = new BigPicture(pnlList);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->addWidget(pnlTop);
    outer->addWidget(pnlList, 1);
    // The designed size, or more where the top panel's controls need more at
    // the desktop's font: a layout squeezed below its controls' room lays
    // them over one another.
    const QSize need = outer->minimumSize();
    setMinimumSize(std::max(TwipsToPx(14205), need.width()), std::max(TwipsToPx(7620), need.height()));

    new SearchBoxKeys(txtInput, [this] { searchFromBox(); });
    spPList->installEventFilter(this);
    spCList->installEventFilter(this);
    connect(btnSel, &QPushButton::clicked, this, &FrmProd_sel::choose);
    connect(btnRecAdd, &QPushButton::clicked, this, &FrmProd_sel::addRecord);
    connect(btnRecEdit, &QPushButton::clicked, this, &FrmProd_sel::editRecord);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnShowFindFld, &QPushButton::clicked, this, &FrmProd_sel::showPicker);
    // toggled() also fires on setChecked(), and FindRecords() relies on that to load the list. The
    // two hide boxes below use clicked() instead, so only the user's own click stores a setting.
    connect(chkAllPList, &QCheckBox::toggled, this, &FrmProd_sel::allProductsChanged);
    connect(chkHidePrice, &QCheckBox::clicked, this, [this] { hidePriceChanged(true); });
    connect(chkHideImage, &QCheckBox::clicked, this, [this] { hideImageChanged(true); });
    AddPickWindowKeys(this, txtInput, [this] { addRecord(); }, [this] { showPicker(); });
}

// Sets up both grids and wires their signals. Widths come before the widenCol() call, which works
// from the current width, and the headers rely on the order of PCol.
void FrmProd_sel::InitSheet()
{
    Spread& cl = classList();
    // The narrow class list keeps its width for the two columns.
    cl.setRowHeadersShow(false);
    CommonSpreadDesign(cl, true, true, true, true, true);
    cl.setMaxCols(2);
    cl.setText(1, 0, QStringLiteral("코드"));
    cl.setText(2, 0, QStringLiteral("대분류명"));
    cl.setColWidth(1, 5);   // a class code of four digits whole
    cl.setColWidth(2, 19.37);

    Spread& pl = productList();
    CheckSpreadDesign(pl, PTick, true, false);
    pl.setMaxCols(PCount);
    const QStringList headers = {QStringLiteral("선택"), QStringLiteral("구분"), QStringLiteral("코드"),
                                 QStringLiteral("상품명"), QStringLiteral("규격"), QStringLiteral("색상"),
                                 QStringLiteral("단위"), QStringLiteral("매입가"), QStringLiteral("매출가"),
                                 QStringLiteral("비고"), QStringLiteral("현재고"), QStringLiteral("매입변동"),
                                 QStringLiteral("대분류명"), QStringLiteral("바코드")};
    for (int c = 1; c <= headers.size(); ++c) pl.setText(c, 0, headers[c - 1]);
    for (int i = 0; i < 6; ++i) pl.setText(PPic1 + i, 0, QStringLiteral("pic%1").arg(i + 1));
    const QPair<int, double> widths[] = {{PTick, 4},  {PKind, 6}, {PCode, 6.5},   {PName, 16.37},    {PNorm, 15.08},
                                         {PColor, 4}, {PUnit, 4}, {PBuy, 10},   {PSale, 10},       {PMemo, 18.75},
                                         {PStock, 7.87}, {PBuyChange, 25.5}};
    for (const auto& [c, w] : widths) pl.setColWidth(c, w);
    pl.setRowHeadersShow(true);
    spread::CellTypeDef tick;
    tick.kind = spread::CellTypeCheckBox;
    pl.setCellType(PTick, -1, tick);
    pl.setHAlign(PColor, -1, spread::HAlignCenter);
    // Hidden columns still carry data: rowRecord() reads the barcode from here and LoadProdImg()
    // the picture paths. FindRecords() may show the stock and price change columns, and
    // allProductsChanged() the class name.
    for (int c : {PKind, PStock, PBuyChange, PClass, PBarcode}) pl.setColHidden(c, true);
    for (int i = 0; i < 6; ++i) pl.setColHidden(PPic1 + i, true);
    setSelColor(pl, kGreen);
    pl.setOperationMode(spread::OpModeRow);
    // The name column takes over the room of the tick column: 16.37 + 4 = 20.37. FindRecords()
    // gives it back when several products may be picked. The width is read while the tick column
    // is still shown.
    widenCol(PName, pl.colWidth(PTick));
    pl.setColHidden(PTick, true);
    // Merging joins neighbouring cells with equal names, which works because the query sorts by
    // name first.
    pl.setColMerge(PName, true);
    for (int c : {PBuy, PSale, PBuyChange}) SetSpreadNumCol(pl, c, g_nDecPrice);
    SetSpreadNumCol(pl, PStock, g_nDecQty);

    // The code is taken from newRow, the row being entered, and not from the active row. A move
    // within the same row, or to a row number that is not positive, starts no query.
    connect(&cl, &Spread::LeaveCell, this, [this](int, int row, int, int newRow, bool&) {
        if (newRow > 0 && newRow != row) Refresh_SheetP(GetClassCode(newRow));
    });
    // When WrapRows() has handled the key, the products are loaded here for the row that is now
    // active. Right and Enter move on to the product grid, but only if it has rows; setting key to
    // 0 marks the key as used.
    connect(&cl, &Spread::KeyDown, this, [this](int& key, int) {
        if (WrapRows(classList(), key)) {
            Refresh_SheetP(GetClassCode(-2));
            return;
        }
        if ((key == vbkey::vbKeyRight || key == vbkey::vbKeyReturn) && productList().maxRows() > 0) {
            key = 0;
            spPList->setFocus(Qt::OtherFocusReason);
        }
    });
    connect(&pl, &Spread::LeaveCell, this, [this](int, int row, int, int newRow, bool&) {
        if (newRow > 0 && newRow != row) LoadProdImg(newRow);
    });
    connect(&pl, &Spread::KeyDown, this, [this](int& key, int) {
        Spread& p = productList();
        if (WrapRows(p, key)) {
            LoadProdImg(p.activeRow());
            return;
        }
        if (key == vbkey::vbKeyReturn && p.maxRows() > 0) {
            key = 0;
            // Left returns to the class list, so it does nothing special while "전체보기" hides that
            // list. When several products may be picked, Left is needed to walk through the cells
            // and leaves the grid only from the tick column.
            choose();
        } else if (key == vbkey::vbKeyLeft && !chkAllPList->isChecked() && (m_multi != 1 || p.activeCol() == PTick)) {
            key = 0;
            // Space ticks the row from any other column. In the tick column the key is left to the
            // check box cell, since toggling here as well would compete with it.
            spCList->setFocus(Qt::OtherFocusReason);
        } else if (key == vbkey::vbKeySpace && p.activeCol() != PTick && p.activeRow() > 0 && p.maxRows() > 0) {
            key = 0;
            toggleTick(p.activeRow());
        }
    });
    connect(&pl, &Spread::ButtonClicked, this, [this](int col, int row, int down) {
        if (col == PTick && row > 0) tickClicked(row, down != 0);
    });
    // Rows outside the data, such as the header, are ignored. In multiple choice an unticked row
    // is ticked first, so it joins the rows already ticked in the result. A column number of 0 is
    // raised to 1 before it becomes the active cell.
    connect(&pl, &Spread::DblClick, this, [this](int col, int row) {
        if (row <= 0 || row > productList().maxRows()) return;
        if (col != PTick) toggleTick(row);
        productList().setActiveCell(qMax(col, 1), row);
        choose();
    });
}

// Changes the width by delta but not below 1, so a narrowing that hits the limit is not undone by
// the same widening: 3 - 4 gives 1, and 1 + 4 gives 5.
void FrmProd_sel::widenCol(int col, double delta)
{
    Spread& pl = productList();
    pl.setColWidth(col, qMax(1.0, pl.colWidth(col) + delta));
}

// Returns the number of classes, or a negative number on failure, with the grid emptied
// beforehand. It makes the first class active but loads no products; the caller does that next.
// Redraw is switched on again outside the try block, so an AppError does not leave the grid
// frozen.
long FrmProd_sel::RefreshClassList()
{
    WaitCursor wait;
    Spread& cl = classList();
    cl.setReDraw(false);
    cl.setMaxRows(0);
    long n = -1;
    try {
        RecordsetPtr rs;
        n = GetRecordset(rs, QStringLiteral("SELECT code, name FROM pclass ORDER BY name, code"));
        if (n >= 0 && rs) {
            cl.setMaxRows(rs->RecordCount());
            for (int row = 1; !rs->isEOF(); rs->MoveNext(), ++row) {
                cl.setText(1, row, rs->value(0));
                cl.setText(2, row, rs->value(1));
            }
            n = cl.maxRows();
        }
        CloseRecordset(rs);
    } catch (const AppError& e) {
        n = -1;
        ReportError(e, QStringLiteral("RefreshClassList"), UnitKind::Form, kUnit);
    }
    if (cl.maxRows() > 0) cl.setActiveCell(2, 1);
    cl.setReDraw(true);
    return n;
}

// Row -2 stands for the active row. An empty class list gives an empty code, which
// Refresh_SheetP() takes as no class condition at all.
QString FrmProd_sel::GetClassCode(int row)
{
    const Spread& cl = classList();
    if (cl.maxRows() <= 0) return QString();
    return GetCellText(cl, 1, row);
}

QString FrmProd_sel::GetSelCode()
{
    const Spread& pl = productList();
    if (pl.maxRows() <= 0) return QString();
    return GetCellText(pl, PCode, -2);
}

// Rebuilds the product grid from the class code, the search box, the row limit and the store.
// Returns the row count, 0 when nothing matches and -1 on failure; m_lastListFailed keeps that
// difference for callers that go through allProductsChanged(), which returns nothing.
long FrmProd_sel::Refresh_SheetP(const QString& classcode)
{
    WaitCursor wait;
    Spread& pl = productList();
    pl.setReDraw(false);
    pl.setMaxRows(0);
    const QString office = QString::number(g_nOfficeCode);
    QString sql = QStringLiteral("SELECT ") + zrlimit->GetSQLTop()
        + QStringLiteral("c.name AS cname, p.code, p.name AS pname, p.norm, d.buyprice, d.saleprice, p.bigo, p.bcode, "
                         "p.unit, p.pic1, p.pic2, p.pic3, p.pic4, p.pic5, p.pic6, p.color, ");
    // Without a store a constant 0 takes the same alias, so the loop that fills the grid need not
    // know which query ran.
    sql += m_storeCode > 0 ? QStringLiteral("i.qnt AS curqnt") : QStringLiteral("0 AS curqnt");
    const QString word = txtInput->text();
    const TextSearch search = word.isEmpty() ? TextSearch() : m_picker->GetSearch(word);
    // Appended straight after curqnt, so the text must bring its own leading comma, and must be
    // empty when there is no search.
    sql += search.selectList();
    sql += QStringLiteral(" FROM product_m p, pclass c, product_d d");
    if (m_storeCode > 0) sql += QStringLiteral(", invn_real i");
    // These are inner joins: a product appears only if its class exists and it has a price row for
    // this office. With a store chosen it also needs a stock row for that store and office.
    sql += QStringLiteral(" WHERE p.classcode = c.code AND p.code = d.pcode");
    if (m_storeCode > 0)
        sql += QStringLiteral(" AND p.code = i.pcode AND i.scode = ") + QString::number(m_storeCode)
            + QStringLiteral(" AND i.ocode = ") + office;
    sql += QStringLiteral(" AND p.hidden = 0");
    if (!classcode.isEmpty() && !chkAllPList->isChecked())
        sql += QStringLiteral(" AND p.classcode = '") + CnvSQLData(classcode) + QLatin1Char('\'');
    sql += QStringLiteral(" AND d.ocode = ") + office;
    // The brackets keep an OR inside the search condition from bypassing the class, office and
    // hidden conditions joined by AND.
    if (!search.isEmpty()) sql += QStringLiteral(" AND (") + search.condition() + QLatin1Char(')');
    sql += QStringLiteral(" ORDER BY p.name, p.norm, p.code");

    long n = -1;
    try {
        // The row limit counts the rows confirmed character by character.
        RecordsetPtr rs;
        n = GetSearchedRecordset(rs, sql, search, zrlimit->RowLimit());
        if (n >= 0 && rs) {
            pl.setMaxRows(rs->RecordCount());
            for (int row = 1; !rs->isEOF(); rs->MoveNext(), ++row) {
                const Recordset& r = *rs;
                pl.setText(PCode, row, r[QStringLiteral("code")]);
                pl.setText(PName, row, r[QStringLiteral("pname")]);
                pl.setText(PNorm, row, r[QStringLiteral("norm")]);
                // The mark has the same colour as its cell, so the whole cell looks like a swatch.
                // When tickClicked() repaints the background of the row, the mark still shows the
                // product's colour.
                pl.setText(PColor, row, QStringLiteral("■"));
                const long color = StoredColor(r[QStringLiteral("color")]);
                pl.setBackColor(PColor, row, color);
                pl.setForeColor(PColor, row, color);
                pl.setText(PUnit, row, r[QStringLiteral("unit")]);
                pl.setText(PBuy, row, r[QStringLiteral("buyprice")]);
                pl.setText(PSale, row, r[QStringLiteral("saleprice")]);
                pl.setText(PMemo, row, r[QStringLiteral("bigo")]);
                pl.setText(PStock, row, r[QStringLiteral("curqnt")]);
                pl.setText(PClass, row, r[QStringLiteral("cname")]);
                pl.setText(PBarcode, row, r[QStringLiteral("bcode")]);
                for (int i = 0; i < 6; ++i) pl.setText(PPic1 + i, row, r[QStringLiteral("pic%1").arg(i + 1)]);
            }
            n = pl.maxRows();
        } else {
            n = -1;
        }
        CloseRecordset(rs);
    } catch (const AppError& e) {
        pl.setMaxRows(0);
        n = -1;
        ReportError(e, QStringLiteral("Refresh_SheetP"), UnitKind::Form, kUnit);
    }
    m_lastListFailed = n < 0;
    const int rows = pl.maxRows();
    // Returns to the remembered row if the new list reaches that far, otherwise to row 1: with 12
    // remembered, a list of 20 rows opens at 12 and a list of 8 at 1.
    if (rows > 0) pl.setActiveCell(PName, g_rememberedProductRow >= 1 && g_rememberedProductRow <= rows ? g_rememberedProductRow : 1);
    pl.setReDraw(true);
    if (rows > 0) LoadProdImg(pl.activeRow());
    // The new rows carry no ticks, so the count starts again.
    lblCountRec->setText(QStringLiteral("0"));
    return n;
}

// Returns -1 on failure, 0 for no match, 1 when m_result already holds the only match, and more
// when the user has to choose. Call it once per window, because the width changes are relative and
// would add up on a second call.
long FrmProd_sel::FindRecords(const QString& sFWord, const std::optional<QString>& filter)
{
    // The filter holds fields joined by NUL, of which 0 is the store, 2 the mode and 4 the
    // multiple choice flag. A field beyond the end keeps the current value: "3", "", "1" sets
    // store 3 and mode 1 and leaves m_multi alone.
    if (filter && !filter->isEmpty()) {
        const QStringList parts = filter->split(QChar(0));
        auto part = [&parts](int i, int fallback) {
            return i < parts.size() ? int(LeadingNumber(parts[i])) : fallback;
        };
        m_storeCode = part(0, m_storeCode);
        // A store code is a 16-bit number: a larger one names no store.
        if (m_storeCode < -32768 || m_storeCode > 32767) m_storeCode = 0;
        m_modeNo = part(2, m_modeNo);
        m_multi = part(4, m_multi);
    }
    Spread& pl = productList();
    if (m_multi == 1) {
        pl.setColHidden(PTick, false);
        widenCol(PName, -pl.colWidth(PTick));
    } else {
        pl.look().selectBlockOptions = 0;
    }
    // Must come before the lists are loaded, because Refresh_SheetP() reads the word from this
    // box.
    txtInput->setText(sFWord);
    if (m_storeCode > 0) {
        // Name and norm give up 4 each, 8 together, which makes room for the stock column of 7.87.
        widenCol(PName, -4);
        widenCol(PNorm, -4);
        pl.setColHidden(PStock, false);
    }
    if (!sFWord.isEmpty() && m_buyChange != 0 && m_modeNo != 2) {
        widenCol(PName, -4);
        widenCol(PNorm, -4);
        pl.setColHidden(PBuyChange, false);
    }
    if (RefreshClassList() < 0) return -1;
    long n = 0;
    if (!sFWord.isEmpty()) {
        // A search word looks through all classes. Ticking the box loads the list through
        // toggled(), but a box that is already ticked emits nothing, so then the handler is called
        // directly.
        if (chkAllPList->isChecked()) allProductsChanged();
        else chkAllPList->setChecked(true);
        n = pl.maxRows();
        if (m_lastListFailed) return -1;
    } else {
        Spread& cl = classList();
        if (g_rememberedClassRow >= 1 && g_rememberedClassRow <= cl.dataRowCnt()) cl.setActiveCell(2, g_rememberedClassRow);
        if (Refresh_SheetP(GetClassCode(-2)) < 0) return -1;
        // Without a search word the count is raised to at least 2, so a class holding a single
        // product is not taken as a unique match and the user still gets to choose.
        n = qMax<long>(pl.maxRows(), 2);
    }
    if (n == 1) {
        m_result = rowRecord(1);
        g_rememberedProductRow = 1;
    } else if (n > 1) {
        SetTabStop(spPList, false);
    }
    return n;
}

// Fields in order: code, name, norm, barcode, sales price, unit. This is the layout of
// FrmProd_save::AddedRec(), so a picked and a newly added product can be read the same way.
QString FrmProd_sel::rowRecord(int row)
{
    const Spread& pl = productList();
    const QChar nul(0);
    return GetCellText(pl, PCode, row) + nul + GetCellText(pl, PName, row) + nul + GetCellText(pl, PNorm, row) + nul
        + GetCellText(pl, PBarcode, row) + nul + GetCellText(pl, PSale, row) + nul + GetCellText(pl, PUnit, row);
}

void FrmProd_sel::choose()
{
    Spread& pl = productList();
    if (pl.maxRows() <= 0) {
        ShowInfoMsg(QStringLiteral("리스트에서 자료를 선택하세요."));
        return;
    }
    if (m_multi == 1) {
        // Each ticked row is added with a separator in front, and the first separator is cut off
        // afterwards: ticks on rows 2 and 5 give record 2, separator, record 5. With no tick at
        // all the code falls through and returns the active row.
        QString result;
        for (int row = 1; row <= pl.maxRows(); ++row)
            if (pl.text(PTick, row) == QStringLiteral("1")) result += pick::multiPickSeparator() + rowRecord(row);
        if (!result.isEmpty()) {
            m_result = result.mid(pick::multiPickSeparator().size());
            // One past the end, so a list of the same length opens at row 1 next time and not at
            // one of the ticked rows.
            g_rememberedProductRow = pl.maxRows() + 1;
            g_rememberedClassRow = classList().activeRow();
            accept();
            return;
        }
    }
    m_result = rowRecord(pl.activeRow());
    g_rememberedProductRow = pl.activeRow();
    g_rememberedClassRow = classList().activeRow();
    accept();
}

// Only the text "1" counts as ticked, which is also what choose() tests; clearing writes an empty
// text.
void FrmProd_sel::toggleTick(int row)
{
    Spread& pl = productList();
    pl.setText(PTick, row, pl.text(PTick, row) == QStringLiteral("1") ? QString() : QStringLiteral("1"));
}

// The label itself is the counter: its text is read, changed by one and written back. The initial
// "000" reads as 0.
void FrmProd_sel::tickClicked(int row, bool ticked)
{
    Spread& pl = productList();
    lblCountRec->setText(QString::number(int(LeadingNumber(lblCountRec->text())) + (ticked ? 1 : -1)));
    SetBlockBackColor(pl, 1, row, pl.maxCols(), row, ticked ? kYellow : kWhiteCell);
}

// Refresh_SheetP() looks at the box itself and drops the class condition while it is ticked. Focus
// moves only once the window is visible; before that showEvent() decides where it goes.
void FrmProd_sel::allProductsChanged()
{
    spCList->setVisible(!chkAllPList->isChecked());
    productList().setColHidden(PClass, !chkAllPList->isChecked());
    Refresh_SheetP(GetClassCode(-2));
    if (isVisible() && productList().maxRows() > 0) spPList->setFocus(Qt::OtherFocusReason);
}

// The name column gains the width of the purchase price column when that is hidden and returns it
// when it is shown. In both branches the price column is measured while shown. The setting is
// stored only for a change made in the visible window.
void FrmProd_sel::hidePriceChanged(bool store)
{
    if (store && isVisible())
        cfg::Save(QString::fromUtf8(cfg::kHideBuyPrice), chkHidePrice->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    Spread& pl = productList();
    pl.setReDraw(false);
    if (chkHidePrice->isChecked()) {
        widenCol(PName, pl.colWidth(PBuy));
        pl.setColHidden(PBuy, true);
    } else {
        pl.setColHidden(PBuy, false);
        widenCol(PName, -pl.colWidth(PBuy));
    }
    pl.setReDraw(true);
}

void FrmProd_sel::hideImageChanged(bool store)
{
    if (store && isVisible())
        cfg::Save(QString::fromUtf8(cfg::kHideProdImg), chkHideImage->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    if (chkHideImage->isChecked()) {
        pnlPicture->hide();
        for (PictureSlot* s : imgPic) s->clearSlot();
    } else {
        // The panel must be shown first, since LoadProdImg() returns at once while it is hidden.
        pnlPicture->show();
        if (productList().maxRows() > 0) LoadProdImg(productList().activeRow());
    }
}

// isHidden() is true only after an explicit hide(), so pictures also load while the window itself
// has not been shown yet; isVisible() would be false then. A picture that fails is reported and
// the remaining slots are still tried.
void FrmProd_sel::LoadProdImg(int row)
{
    // Pictures are read only while the panel shows them.
    if (pnlPicture->isHidden()) return;
    const Spread& pl = productList();
    for (int i = 0; i < kPictureSlots; ++i) {
        if (imgPic[i]->setPath(pl.text(PPic1 + i, row)) == PictureLoad::Failed)
            ReportError(AppError(481, QStringLiteral("Invalid picture")), QStringLiteral("LoadProdImg"), UnitKind::Form, kUnit);
    }
}

void FrmProd_sel::slotClicked(int slot)
{
    if (imgPic[slot]->hasPicture()) picBig->showSlot(*imgPic[slot], pnlList->rect());
}

// The active class is handed over for preselection, even while "전체보기" hides the class list.
void FrmProd_sel::addRecord()
{
    const QString classcode = GetClassCode(-2);
    if (classList().maxRows() == 1 && classcode.isEmpty()) {
        ShowInfoMsg(QStringLiteral("등록된 대분류가 하나도 없습니다. 먼저, 대분류를 등록하세요."));
        spCList->setFocus(Qt::OtherFocusReason);
        return;
    }
    openEdit(pick::kModeNew, classcode, QString());
}

void FrmProd_sel::editRecord()
{
    const QString code = GetSelCode();
    if (code.isEmpty()) {
        ShowInfoMsg(QStringLiteral("먼저 그리드에서 수정할 자료를 선택하세요."));
        return;
    }
    openEdit(pick::kModeEdit, QString(), code);
}

// The list is not queried again afterwards, because each save has already reached the grid through
// SyncUpdateProd().
void FrmProd_sel::openEdit(int mode, const QString& classcode, const QString& param)
{
    RunEditWindow(pick::kProdEditWindow, this, mode, classcode, param, pnlTop, kUnit);
    spPList->setFocus(Qt::OtherFocusReason);
}

// Runs while the edit window still holds the saved values. If the product belongs to the class on
// show, or all classes are shown, its row is written. If an edit moved it to another class, the
// active row is deleted, which relies on that row still being the edited product. A new product of
// another class changes nothing.
void FrmProd_sel::SyncUpdateProd(QWidget* Frm, int eUpdateMode)
{
    auto* edit = qobject_cast<FrmProd_save*>(Frm);
    if (!edit) return;
    Spread& pl = productList();
    if (edit->ClassCode() == GetClassCode(-2) || chkAllPList->isChecked()) {
        const int row = RowForSavedRecord(pl, eUpdateMode);
        if (row == 0) return;
        pl.setText(PCode, row, edit->Code());
        pl.setText(PName, row, edit->ProdName());
        pl.setText(PNorm, row, edit->Norm());
        pl.setText(PUnit, row, edit->Unit());
        pl.setText(PBuy, row, edit->BuyPrice());
        pl.setText(PSale, row, edit->SalePrice());
        pl.setText(PMemo, row, edit->Memo());
        pl.setText(PStock, row, QStringLiteral("0"));
        pl.setText(PClass, row, edit->ClassName());
        for (int i = 0; i < 6; ++i) pl.setText(PPic1 + i, row, edit->PicPath(i));
        pl.setBackColor(PColor, row, edit->Color());
        pl.setForeColor(PColor, row, edit->Color());
        pl.setActiveCell(qMax(pl.activeCol(), 1), row);
        LoadProdImg(row);
    } else if (eUpdateMode == pick::kModeEdit && pl.maxRows() > 0) {
        SpreadDelRow(pl, -2, false, true);
    }
}

// Closing the picker starts no search; the chosen fields take effect the next time
// Refresh_SheetP() runs with a word in the box.
void FrmProd_sel::showPicker()
{
    MoveFormToCtl(m_picker, txtInput, 0, 3);
    m_picker->exec();
}

// Searches within the active class unless "전체보기" is ticked; an empty box lists the class whole. A
// negative count shows no "nothing found" message, because a failed query says nothing about
// matches.
void FrmProd_sel::searchFromBox()
{
    const long n = Refresh_SheetP(GetClassCode(-2));
    if (n == 0) ShowInfoMsg(QStringLiteral("검색된 자료가 없습니다."));
    else if (n > 0) spPList->setFocus(Qt::OtherFocusReason);
}

// Marks which list has the keyboard by its selection colour. The event is only watched and goes on
// to the base class.
bool FrmProd_sel::eventFilter(QObject* o, QEvent* e)
{
    if (o == spPList || o == spCList) {
        const bool in = e->type() == QEvent::FocusIn, out = e->type() == QEvent::FocusOut;
        if (in || out) {
            Spread& sp = o == spPList ? productList() : classList();
            setSelColor(sp, in ? kYellow : kGreen);
            // Ticking needs the cells one by one; otherwise the whole row is marked.
            if (o == spPList && m_multi == 1) sp.setOperationMode(in ? spread::OpModeNormal : spread::OpModeRow);
        }
    }
    return QDialog::eventFilter(o, e);
}

// The class list gets the focus only when there is more than one class to choose from and it is on
// show.
void FrmProd_sel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (classList().maxRows() > 1 && spCList->isVisible()) spCList->setFocus(Qt::OtherFocusReason);
    else spPList->setFocus(Qt::OtherFocusReason);
}

// When the window becomes active again, for example after a message box, the focus returns to a
// list by the same rule as in showEvent(). It stays where it is if a list or the search box
// already has it, so typing is not interrupted.
void FrmProd_sel::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !spCList->hasFocus() && !spPList->hasFocus()
        && !txtInput->hasFocus()) {
        if (classList().maxRows() > 1 && spCList->isVisible()) spCList->setFocus(Qt::OtherFocusReason);
        else spPList->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace masterdata
