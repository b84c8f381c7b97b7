/*
 * Builds and runs the dialog that adds or edits one product. The constructor lays out the
 * controls, wires their signals and restores the remembered switches; SetFormMode then chooses
 * between a new entry and an edit, and for an edit DispRec fills the boxes from the stored record.
 * Pressing save goes through saveSteps, which checks the input, settles the code and writes the
 * record. After a successful write the owner window is told through SyncUpdateProd while the boxes
 * still hold the saved product, and FinishSave comes last with ClearFields as its reset step.
 */
#include "masterdata/FrmProd_save.h"

#include "controls/FormHelpers.h"
#include "controls/ZRCombo.h"
#include "controls/ZRText.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/ReadTrap.h"
#include "core/db/ReadsWhereWritten.h"
#include "core/db/modMain_SQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/CKoreanString.h"
#include "core/ui/MsgBox.h"
#include "core/ui/SyncOwners.h"
#include "core/ui/Twips.h"
#include "core/ui/modCMDialog.h"
#include "core/ui/modFrmCtrl.h"
#include "masterdata/MasterCodes.h"
#include "masterdata/MasterFormParts.h"
#include "masterdata/ProductPictures.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace masterdata {

namespace {

const QString kUnit = QStringLiteral("FrmProd_save");
const QString kTable = QStringLiteral("product_m");
// Input modes handed to the boxes when they are made; applyInputMode later swaps them on the name
// and norm boxes.
constexpr int kHangul = 10;
constexpr int kLatin = 8;
// Indexes into htField, also passed to MakeFieldBox. buildLayout has to make a box for each value
// before FCount, because ClearFields walks the array without a null check. The order here is not
// the tab order.
enum Field { FCode = 0, FName, FNorm, FCode2, FUnit, FBuy, FSale, FMemo, FCount };

QString onOff(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

// The order matters: the controls must exist before they are wired or set, each switch is set
// before its apply method reads it, and m_defaultUnit is loaded before ClearFields puts it in the
// unit box.
FrmProd_save::FrmProd_save(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromUtf8(pick::kProdEditWindow));
    setWindowTitle(QStringLiteral("품목 추가, 수정"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildLayout();
    wireEvents();

    // Load: style, the remembered states, the classes, an empty window.
    SetFormStyle(this, true);
    m_mode = 0;
    // Any stored value but "0" ticks this box, and the same holds for chkSkipCode below;
    // chkHideBuyPrice needs exactly "1".
    chkAutoCode->setChecked(cfg::Get(QString::fromUtf8(cfg::kNewProdAutoCode)) != QStringLiteral("0"));
    m_defaultUnit = cfg::Get(QString::fromUtf8(cfg::kProductUnit));
    chkHideBuyPrice->setChecked(cfg::Get(QString::fromUtf8(cfg::kHideBuyPrice)) == QStringLiteral("1"));
    optIME[GetOption(QStringLiteral("prod_IME"), QStringLiteral("0")) == QStringLiteral("1") ? 1 : 0]->setChecked(true);
    // A failed class read is caught here so that the rest of the window is still set up. The combo
    // can then be empty, in which case the message below appears as well.
    try {
        FillPClassCombo(cmbClass, false, 0);
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("Form_Load"), UnitKind::Form, kUnit);
    }
    if (cmbClass->ListCount() == 0)
        ShowInfoMsg(QStringLiteral("등록된 대분류가 하나도 없습니다. 먼저, 대분류를 등록하세요."));
    chkSkipCode->setChecked(cfg::Get(QString::fromUtf8(cfg::kProductSkipCode)) != QStringLiteral("0"));
    // Passing false applies the restored states to the boxes without writing them back to the
    // settings.
    applyAutoCode(false);
    applySkipCode(false);
    applyHideBuyPrice(false);
    applyInputMode(false);
    ClearFields();
}

FrmProd_save::~FrmProd_save() = default;

void FrmProd_save::buildLayout()
{
    // Stores the new box in htField and also returns it, so a call can stand directly inside
    // addWidget.
    auto box = [this](int i, int maxBytes, int ime) { return htField[i] = MakeFieldBox(this, i, maxBytes, ime); };
    auto label = [this](const QString& caption) { return MakeLabelPanel(this, caption); };
    // Click focus keeps these check boxes out of the Tab chain, so keyboard entry runs from box to
    // box.
    auto check = [this](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromLatin1(name));
        c->setFocusPolicy(Qt::ClickFocus);
        return c;
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);

    cmbClass = new ZRCombo(this);
    cmbClass->setObjectName(QStringLiteral("cmbClass"));
    cmbClass->setBackColor(ColorFromWin(RGBWin(255, 255, 128)));
    cmbClass->setMinimumHeight(cmbClass->cmbMain()->sizeHint().height());
    grid->addWidget(label(QStringLiteral("*대 분 류")), 0, 0);
    grid->addWidget(cmbClass, 0, 1);
    box(FCode, 6, kLatin);
    htField[FCode]->setConvertCase(1);
    htField[FCode]->setBackColor(ColorFromWin(RGBWin(255, 255, 128)));
    auto* codeRow = MakeAutoCodeRow(this, htField[FCode], chkAutoCode);
    grid->addWidget(label(QStringLiteral("*코    드")), 0, 3);
    grid->addLayout(codeRow, 0, 4);

    grid->addWidget(label(QStringLiteral("*상 품 명")), 1, 0);
    grid->addWidget(box(FName, 40, kHangul), 1, 1);
    btnColor = new QPushButton(QStringLiteral("색상"), this);
    btnColor->setObjectName(QStringLiteral("btnColor"));
    btnColor->setAutoDefault(false);
    btnColor->setFocusPolicy(Qt::ClickFocus);
    btnColor->setFixedWidth(TwipsToPx(600));
    btnColor->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Spans rows 1 and 2, beside both name and norm; the expanding vertical policy lets the button
    // fill that height.
    grid->addWidget(btnColor, 1, 2, 2, 1);
    box(FCode2, 10, kLatin);
    htField[FCode2]->setConvertCase(1);
    chkSkipCode = check("chkSkipCode", QStringLiteral("무시"));
    auto* code2Row = new QHBoxLayout;
    code2Row->addWidget(htField[FCode2]);
    code2Row->addWidget(chkSkipCode);
    grid->addWidget(label(QStringLiteral(" 관리코드")), 1, 3);
    grid->addLayout(code2Row, 1, 4);

    grid->addWidget(label(QStringLiteral(" 규    격")), 2, 0);
    grid->addWidget(box(FNorm, 40, kHangul), 2, 1);
    grid->addWidget(label(QStringLiteral(" 단    위")), 2, 3);
    grid->addWidget(box(FUnit, 10, kLatin), 2, 4);

    // The decimals come from g_nDecPrice, the same setting DispRec uses to format stored prices,
    // so loaded and typed prices have the same number of places.
    for (int f : {FBuy, FSale}) {
        box(f, 0, 0);
        htField[f]->setAcceptType(1);
        htField[f]->setShowSeparate(true);
        htField[f]->setDecPlace(g_nDecPrice);
        htField[f]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    grid->addWidget(label(QStringLiteral(" 매 입 가")), 3, 0);
    grid->addWidget(htField[FBuy], 3, 1);
    grid->addWidget(label(QStringLiteral(" 매 출 가")), 3, 3);
    grid->addWidget(htField[FSale], 3, 4);
    grid->addWidget(label(QStringLiteral(" 비    고")), 4, 0);
    grid->addWidget(box(FMemo, 50, kHangul), 4, 1, 1, 4);
    auto* picHint = new QHBoxLayout;
    picHint->addWidget(label(QStringLiteral(" 사    진")));
    picHint->addWidget(new QLabel(QStringLiteral("(파일경로가 저장되며, 이미지 삭제는 이미지 클릭후 DEL키를 누르세요.)"), this), 1);
    grid->addLayout(picHint, 5, 0, 1, 5);
    for (int c : {1, 4}) grid->setColumnMinimumWidth(c, TwipsToPx(2400));

    auto* strip = new QHBoxLayout;
    // The index i ties together a slot's button, its picture and its entry in ProductRecord::pics;
    // the click handlers receive the same number.
    for (int i = 0; i < kPictureSlots; ++i) {
        auto* col = new QVBoxLayout;
        btnPic[i] = new QPushButton(PictureSlotCaption(i) + QLatin1Char(' '), this);
        btnPic[i]->setObjectName(QStringLiteral("btnPic_%1").arg(i));
        btnPic[i]->setAutoDefault(false);
        btnPic[i]->setFocusPolicy(Qt::ClickFocus);
        imgPic[i] = new PictureSlot(i, QStringLiteral("imgPic"), this);
        imgPic[i]->setFixedSize(TwipsToPx(1230), TwipsToPx(1200));
        col->addWidget(btnPic[i]);
        col->addWidget(imgPic[i]);
        strip->addLayout(col);
    }

    chkHideBuyPrice = check("chkHideBuyPrice", QStringLiteral("매입가 숨김(&B)"));
    chkKeepInput = check("chkKeepInput", QStringLiteral("저장후 입력내용 유지(&K)"));
    optIME[0] = new QRadioButton(QStringLiteral("한글"), this);
    optIME[1] = new QRadioButton(QStringLiteral("영문"), this);
    auto* imeGroup = new QButtonGroup(this);
    // The group makes the two buttons exclusive. Index 1 is the Latin mode, matching the "1"
    // stored under prod_IME.
    for (int i = 0; i < 2; ++i) {
        MakeCtlArrayMember(optIME[i], QStringLiteral("optIME"), i);
        optIME[i]->setFocusPolicy(Qt::ClickFocus);
        imeGroup->addButton(optIME[i], i);
    }
    auto* options = new QHBoxLayout;
    options->addWidget(chkHideBuyPrice);
    options->addWidget(chkKeepInput);
    options->addStretch();
    options->addWidget(new QLabel(QStringLiteral("상품명 입력모드:"), this));
    options->addWidget(optIME[0]);
    options->addWidget(optIME[1]);

    auto* bottom = MakeEditWindowButtons(this, chkContinueAdd, btnSave, btnClose);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(strip);
    outer->addLayout(options);
    outer->addLayout(bottom);
    // Stays out of the layout and is created after the other children, so it stacks above them
    // when slotClicked shows it over the window.
    picBig = new BigPicture(this);

    // Tab runs down name and norm before it crosses to the second code and the unit, unlike the
    // row order on screen. The pairs must be linked in sequence for the chain to hold.
    const QList<QWidget*> order = {cmbClass,        htField[FCode],  htField[FName], htField[FNorm], htField[FCode2],
                                   htField[FUnit],  htField[FBuy],   htField[FSale], htField[FMemo], btnSave};
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    // The class is normally preset by the caller; SetFormMode restores this tab stop when a new
    // product comes without one.
    SetTabStop(cmbClass, false);
}

// The switches use clicked, which setChecked does not emit, so setting them from code never
// reaches the storing calls.
void FrmProd_save::wireEvents()
{
    WireSaveAndClose(this, btnSave, btnClose, [this] { save(); });
    connect(chkAutoCode, &QCheckBox::clicked, this, [this] { applyAutoCode(true); });
    connect(chkSkipCode, &QCheckBox::clicked, this, [this] { applySkipCode(true); });
    connect(chkHideBuyPrice, &QCheckBox::clicked, this, [this] { applyHideBuyPrice(true); });
    for (QRadioButton* o : optIME) connect(o, &QRadioButton::clicked, this, [this] { applyInputMode(true); });
    connect(btnColor, &QPushButton::clicked, this, &FrmProd_save::chooseColor);
    for (int i = 0; i < kPictureSlots; ++i) {
        connect(btnPic[i], &QPushButton::clicked, this, [this, i] { btnPic_Click(i); });
        connect(imgPic[i], &PictureSlot::clicked, this, &FrmProd_save::slotClicked);
    }
    connect(picBig, &BigPicture::deletePressed, this, &FrmProd_save::deletePicture);

    // Only a locked code box reacts. Characters from 32 up and backspace (8) are zeroed and
    // explained: "A" (65) brings the message, while Tab (9) passes silently. The text depends on
    // whether the lock comes from editing or from automatic codes.
    connect(htField[FCode], &ZRText::KeyPress, this, [this](int& key) {
        if (!htField[FCode]->Locked() || !(key >= 32 || key == 8)) return;
        key = 0;
        ShowInfoMsg(m_mode == pick::kModeEdit ? QStringLiteral("코드는 수정할 수 없습니다.")
                                              : QStringLiteral("자동에 체크된 경우 코드는 입력할 수 없습니다."));
    });
    connect(htField[FCode], &ZRText::LostFocus, this, &FrmProd_save::codeBoxLeft);
}

// Sets the first focus only once, so showing the window again leaves the focus alone. A locked
// code box is passed over for the name, which is why SetFormMode should run before the window is
// shown.
void FrmProd_save::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shownOnce) return;
    m_shownOnce = true;
    FocusLater(this, htField[FCode]->Locked() ? static_cast<QWidget*>(htField[FName]) : htField[FCode]);
}

ZRText* FrmProd_save::field(int i) const { return i >= 0 && i < FCount ? htField[i] : nullptr; }
// Text2 of the combo is the class code, the value collect stores; Text is the name.
QString FrmProd_save::ClassCode() const { return cmbClass->Text2(); }
QString FrmProd_save::ClassName() const { return cmbClass->Text(); }
QString FrmProd_save::Code() const { return htField[FCode]->Text(); }
QString FrmProd_save::Code2() const { return htField[FCode2]->Text(); }
QString FrmProd_save::ProdName() const { return htField[FName]->Text(); }
QString FrmProd_save::Norm() const { return htField[FNorm]->Text(); }
QString FrmProd_save::Unit() const { return htField[FUnit]->Text(); }
QString FrmProd_save::BuyPrice() const { return htField[FBuy]->Text(); }
QString FrmProd_save::SalePrice() const { return htField[FSale]->Text(); }
QString FrmProd_save::Memo() const { return htField[FMemo]->Text(); }
QString FrmProd_save::PicPath(int slot) const { return slot >= 0 && slot < kPictureSlots ? imgPic[slot]->path() : QString(); }

void FrmProd_save::ShowContinueAdd(bool checked)
{
    chkContinueAdd->setVisible(true);
    chkContinueAdd->setChecked(checked);
}

void FrmProd_save::setCommonDialog(CommonDialog* dlg) { m_dialog = dlg; }

// A dialog given through setCommonDialog takes precedence; otherwise the window creates its own on
// first use and keeps it for later calls.
CommonDialog& FrmProd_save::dialogs()
{
    if (m_dialog) return *m_dialog;
    if (!m_ownDialog) m_ownDialog = std::make_unique<QtCommonDialog>(this);
    return *m_ownDialog;
}

void FrmProd_save::applyAutoCode(bool store)
{
    ApplyAutoCode(this, chkAutoCode, htField[FCode], cfg::kNewProdAutoCode, store);
}

// Takes the second code out of the Tab chain only. The box can still be clicked into, and collect
// saves whatever it holds.
void FrmProd_save::applySkipCode(bool store)
{
    SetTabStop(htField[FCode2], !chkSkipCode->isChecked());
    // The visibility test keeps a call made before the window is shown from writing the setting.
    if (store && isVisible()) cfg::Save(QString::fromUtf8(cfg::kProductSkipCode), onOff(chkSkipCode->isChecked()));
}

// Masks the display only: saveSteps still takes the price from this box.
void FrmProd_save::applyHideBuyPrice(bool store)
{
    htField[FBuy]->setPasswordChar(chkHideBuyPrice->isChecked() ? QStringLiteral("*") : QString());
    if (store && isVisible()) cfg::Save(QString::fromUtf8(cfg::kHideBuyPrice), onOff(chkHideBuyPrice->isChecked()));
}

// Changes the name and norm boxes; the memo keeps its own mode.
void FrmProd_save::applyInputMode(bool store)
{
    const bool english = optIME[1]->isChecked();
    if (store && isVisible()) SetOption(QStringLiteral("prod_IME"), onOff(english));
    for (int f : {FName, FNorm}) htField[f]->setIMEMode(english ? kLatin : kHangul);
}

// The meaning of param depends on the mode: the initial product name for a new entry, the product
// code for an edit. kind, the class to preselect, is used only for a new entry, since an edit
// takes the class from the record. A null owner keeps the one set before.
void FrmProd_save::SetFormMode(int Mode, const QString& kind, QWidget* owner, const QString& param)
{
    m_mode = Mode;
    if (owner) m_owner = owner;
    if (Mode == pick::kModeNew) {
        setWindowTitle(QStringLiteral("상품 - 『신규입력』"));
        if (!param.isEmpty()) htField[FName]->setText(param);
        if (kind.isEmpty()) SetTabStop(cmbClass, true);
        else cmbClass->FindCODE(kind, true);
    } else if (Mode == pick::kModeEdit) {
        setWindowTitle(QStringLiteral("상품 - 『수정』"));
        LockCodeForEdit(htField[FCode], chkAutoCode);
        DispRec(param);
    }
}

// With "keep input" ticked only the code is emptied, so prices, pictures and colour carry over to
// the next product. The chosen class stays in both cases.
void FrmProd_save::ClearFields()
{
    if (chkKeepInput->isChecked()) {
        htField[FCode]->setText(QString());
    } else {
        for (ZRText* t : htField) t->setText(QString());
        // Follows the blanking loop so that both prices end as "0" and not as empty text.
        for (int f : {FBuy, FSale}) htField[f]->setText(QStringLiteral("0"));
        for (PictureSlot* s : imgPic) s->clearSlot();
        setColor(kWhite);
    }
    picBig->hide();
    // Fills in the default only where the unit is empty; a unit kept from the last product is not
    // overwritten.
    if (htField[FUnit]->Text().isEmpty() && !m_defaultUnit.isEmpty()) htField[FUnit]->setText(m_defaultUnit);
    // The constructor also calls this method, before the window is visible, and then showEvent
    // places the focus instead.
    if (isVisible()) (htField[FCode]->Locked() ? htField[FName] : htField[FCode])->setFocus(Qt::OtherFocusReason);
}

// Keeps the Windows colour value in m_color, which collect saves, and paints the button with the
// converted colour.
void FrmProd_save::setColor(long color)
{
    m_color = color;
    QPalette p = btnColor->palette();
    p.setColor(QPalette::Button, ColorFromWin(color));
    btnColor->setPalette(p);
    btnColor->setAutoFillBackground(true);
    btnColor->setStyleSheet(QStringLiteral("background-color: %1").arg(ColorFromWin(color).name()));
}

// If no record is found the boxes stay as they were. An unknown class brings a message, but the
// other fields are still filled. Besides loading an edit, this also redisplays a kept entry after
// a save that did not go through.
void FrmProd_save::DispRec(const QString& code)
{
    try {
        const LostReadsTold told;
        ProductRecord r;
        if (!ReadProduct(code, r)) return;
        if (cmbClass->FindCODE(r.classcode, true) < 0)
            ShowInfoMsg(FormatMsg(QStringLiteral("동일한 %0 자료를 찾을 수 없습니다."), {QStringLiteral("대분류")}));
        htField[FCode]->setText(r.code);
        htField[FCode2]->setText(r.code2);
        htField[FName]->setText(r.name);
        htField[FNorm]->setText(r.norm);
        htField[FBuy]->setText(r.buyprice.toString(g_nDecPrice));
        htField[FSale]->setText(r.saleprice.toString(g_nDecPrice));
        htField[FUnit]->setText(r.unit);
        htField[FMemo]->setText(r.bigo);
        LoadProdImg(r.pics);
        setColor(r.color);
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("DispRec"), UnitKind::Form, kUnit);
    }
}

// One picture that fails to load is reported and the loop goes on, so the remaining slots are
// still filled. kPictureSlots must not exceed the six paths.
void FrmProd_save::LoadProdImg(const std::array<QString, 6>& paths)
{
    for (int i = 0; i < kPictureSlots; ++i) {
        if (imgPic[i]->setPath(paths[size_t(i)]) == PictureLoad::Failed)
            ReportError(AppError(481, QStringLiteral("Invalid picture")), QStringLiteral("LoadProdImg"), UnitKind::Form, kUnit);
    }
}

// Both checks come before setPath, so a refused path leaves the slot's current picture in place.
void FrmProd_save::btnPic_Click(int slot)
{
    const QString path = SelectPictureFile(dialogs(), QStringLiteral("상품 이미지(그림) 선택"), imgPic[slot]->path());
    if (path.isEmpty()) return;
    const int bytes = LenByte(path);
    // The limit is in bytes as LenByte counts them: 100 passes, 101 is refused.
    if (bytes > 100) {
        ShowInfoMsg(QStringLiteral("이미지 경로가 너무 깁니다. 최대 100자까지 허용됩니다. 현재길이:") + QString::number(bytes)
                    + QStringLiteral("\r\n\r\n") + path);
        return;
    }
    if (!PicturePathStorable(path)) {
        ShowInfoMsg(QStringLiteral("이미지 경로에 저장할 수 없는 문자가 있습니다. 다른 위치의 파일을 선택하세요.\r\n\r\n") + path);
        return;
    }
    if (imgPic[slot]->setPath(path) == PictureLoad::Failed)
        ReportError(AppError(481, QStringLiteral("Invalid picture")), QStringLiteral("btnPic_Click"), UnitKind::Form, kUnit);
}

void FrmProd_save::slotClicked(int slot)
{
    if (!imgPic[slot]->hasPicture()) return;
    picBig->showSlot(*imgPic[slot], rect());
}

// Clears the slot, not the image file. The stored record changes only at the next save, when
// collect reads the empty path.
void FrmProd_save::deletePicture(int slot)
{
    if (slot < 0 || slot >= kPictureSlots) return;
    if (AskYesNo(QStringLiteral("상품 이미지를 삭제하시겠습니까?\r\n\r\n※이미지파일이 삭제되지는 않습니다. 언제든지 재지정 가능합니다."),
                 QStringLiteral("상품이미지 삭제"))
        != msg::vbYes)
        return;
    imgPic[slot]->clearSlot();
    picBig->hide();
}

void FrmProd_save::chooseColor()
{
    const long c = SelectColor(dialogs(), QStringLiteral("상품색상 선택"), m_color);
    // -1 means no colour was chosen, so the current one stays.
    if (c != -1) setColor(c);
}

// Acts only on a hand-typed code of a new product. Moving to save or close skips it: saving
// settles the code itself through CodeForSave, and closing needs no code. When focus leaves the
// application focusWidget is null, which matches neither button, so the call goes on.
void FrmProd_save::codeBoxLeft()
{
    if (m_mode != pick::kModeNew || chkAutoCode->isChecked()) return;
    QWidget* next = QApplication::focusWidget();
    if (next == btnSave || next == btnClose) return;
    CodeBoxLeft(htField[FCode], kTable, kUnit);
}

// Leaves both prices unset; saveSteps adds them from the numbers it has already parsed.
ProductRecord FrmProd_save::collect() const
{
    ProductRecord r;
    r.code = htField[FCode]->Text();
    r.code2 = htField[FCode2]->Text();
    r.name = htField[FName]->Text();
    r.norm = htField[FNorm]->Text();
    r.classcode = cmbClass->Text2();
    r.unit = htField[FUnit]->Text();
    r.bigo = htField[FMemo]->Text();
    for (int i = 0; i < kPictureSlots; ++i) r.pics[size_t(i)] = imgPic[i]->path();
    r.color = m_color;
    return r;
}

// A false result from the steps ends here: the input stays in the window and the owner is not
// told.
void FrmProd_save::save()
{
    if (!RunSaveSteps([this] { return saveSteps(); }, kUnit)) return;
    if (m_mode == pick::kModeNew) {
        const QChar nul(0);
        // Six fields parted by NUL characters, the fourth always empty: code A1, name Pen, norm
        // Red, price 500 and unit EA give A1, Pen, Red, nothing, 500, EA. It is built before
        // FinishSave, because ClearFields may empty these boxes.
        m_addedRec = Code() + nul + ProdName() + nul + Norm() + nul + nul + SalePrice() + nul + Unit();
    }
    // The cast gives null when there is no owner or it is not a ProdOwner, and the notice is then
    // skipped.
    if (auto* owner = dynamic_cast<pick::ProdOwner*>(m_owner.data())) owner->SyncUpdateProd(this, m_mode);
    FinishSave(this, chkContinueAdd, [this] { ClearFields(); });
}

// CheckRequired returns true when it has to stop the save. Each failing step returns false before
// anything is written by SaveProduct.
bool FrmProd_save::saveSteps()
{
    if (CheckRequired(cmbClass, QStringLiteral("대분류"))) return false;
    if (CheckRequired(htField[FName], QStringLiteral("상품명"))) return false;
    // The prices as numbers, before a code is numbered for the product.
    const std::optional<Decimal> buy = NumberForSave(htField[FBuy], QStringLiteral("매입가"));
    if (!buy) return false;
    const std::optional<Decimal> sale = NumberForSave(htField[FSale], QStringLiteral("매출가"));
    if (!sale) return false;
    const bool autoCode = m_mode == pick::kModeNew && chkAutoCode->isChecked();
    // Only a new product has its code settled here; an edit keeps the locked code. The required
    // check on the code follows because an automatic code is not in place earlier.
    if (m_mode == pick::kModeNew && !CodeForSave(htField[FCode], kTable, autoCode)) return false;
    if (CheckRequired(htField[FCode], QStringLiteral("코드"))) return false;
    ProductRecord rec = collect();
    rec.buyprice = *buy;
    rec.saleprice = *sale;
    if (!SaveProduct(m_mode, rec, autoCode, &m_pending)) {
        // The earlier entry kept as stored on the user's No: shown as the server holds it.
        if (m_pending.kept()) {
            const ReadsWhereWritten asStored;
            DispRec(m_pending.key());
        }
        return false;
    }
    // Puts the code of the saved record back in the box, since save and the owner read it from
    // there through Code().
    htField[FCode]->setText(rec.code);
    return true;
}

} // namespace masterdata
