/*
 * Builds the settings dialog, fills it from the stored values and writes back only what the user
 * changed. The constructor creates the controls and then calls loadValues; from there an edit goes
 * through mark, which sets the group's entry in m_marks and enables the Apply button. Apply checks
 * the input, stores each marked group through SetOption or cfg::Save and, for some groups, updates
 * the matching global. The enabled state of the Apply button doubles as the sign of unsaved
 * changes: the OK handler and reject both read it.
 */
#include "shell/frmOptions.h"

#include "core/AppState.h"
#include "core/settings/ConfigKeys.h"
#include "core/ui/MsgBox.h"
#include "controls/FormHelpers.h"
#include "controls/ZRText.h"
#include "core/db/ReadTrap.h"
#include "core/db/StartupData.h"
#include "core/db/modMain_SQL.h"
#include "core/db/modMySQL_Func.h"

#include <QButtonGroup>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cfenv>
#include <cmath>

namespace shell {

namespace {
// The order is shared with cmbDecNum and with the targets array in Apply. Moving one entry alone
// would store a value under the wrong option.
const QString kDecOptions[3] = {QStringLiteral("수량소수점수"), QStringLiteral("단가소수점수"), QStringLiteral("금액소수점수")};
const QString kVatOption = QStringLiteral("부가세소수처리");

// The box gets a QVBoxLayout whatever the notes; the constructor and makeOptions cast its layout
// to that type to add their row.
QGroupBox* groupBox(const QString& title, const QString& note1, const QString& note2 = QString())
{
    auto* box = new QGroupBox(title);
    auto* lay = new QVBoxLayout(box);
    if (!note1.isEmpty()) lay->addWidget(new QLabel(note1));
    if (!note2.isEmpty()) lay->addWidget(new QLabel(note2));
    return box;
}

QString cfgKey(const char* key) { return QString::fromUtf8(key); }
} // namespace

// Commas are dropped first, so "1,234" gives 1234; 2.5 gives 2 and 3.5 gives 4. The range is
// tested after rounding: 32767.4 passes as 32767, while 32767.5 becomes 32768 and is refused.
// Refused text answers 0 with ok false, so a caller needs ok to tell it from a real 0.
long frmOptions::RoundBaseQty(const QString& text, bool* ok)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty()) { *ok = true; return 0; }
    bool num = false;
    const double v = t.toDouble(&num);
    // Halves go to the even neighbour (the current rounding mode is to-nearest-even).
    const int saved = std::fegetround();
    // nearbyint follows the current rounding mode, so the mode is set for this one call and put
    // back, or later arithmetic in the thread would inherit it.
    std::fesetround(FE_TONEAREST);
    const double r = num ? std::nearbyint(v) : 0;
    std::fesetround(saved);
    *ok = num && r >= -32768 && r <= 32767;
    return *ok ? long(r) : 0;
}

frmOptions::frmOptions(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("환경설정"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QApplication::windowIcon());

    tbsOptions = new QTabWidget(this);
    tbsOptions->setObjectName(QStringLiteral("tbsOptions"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabGeneral"));
    tbsOptions->addTab(page, QStringLiteral("  일  반  "));
    auto* grid = new QGridLayout(page);

    // Decimals.
    auto* decBox = groupBox(QStringLiteral(" 소수점 "), QStringLiteral("- 수량, 단가의 소수점 자리수 설정"));
    decBox->setObjectName(QStringLiteral("fraDecimals"));
    auto* decRow = new QHBoxLayout;
    const QString decCaptions[3] = {QStringLiteral("수량:"), QStringLiteral("단가:"), QStringLiteral("금액:")};
    for (int i = 0; i < 3; ++i) {
        auto* lbl = new QLabel(decCaptions[i]);
        cmbDecNum[i] = new QComboBox;
        cmbDecNum[i]->setObjectName(QStringLiteral("cmbDecNum_%1").arg(i));
        // The list position equals the number of decimals, 0 to 3, so Apply stores currentIndex as
        // it is.
        cmbDecNum[i]->addItems({QStringLiteral("적용안함(정수)"), QStringLiteral("한자리(1.0)"),
                                QStringLiteral("두자리(1.00)"), QStringLiteral("세자리(1.000)")});
        // activated comes from the user's choice alone, not from setCurrentIndex, so loadValues
        // sets no mark through it.
        connect(cmbDecNum[i], &QComboBox::activated, this, [this] { mark(Decimals); });
        decRow->addWidget(lbl);
        decRow->addWidget(cmbDecNum[i]);
        if (i == 2) { lbl->setVisible(false); cmbDecNum[i]->setVisible(false); }   // the amount list stays hidden
    }
    static_cast<QVBoxLayout*>(decBox->layout())->addLayout(decRow);
    grid->addWidget(decBox, 0, 0);

    auto* vatBox = groupBox(QStringLiteral(" 부가세 "), QStringLiteral("- 부가세 별도의 계산시 소수점 이하 금액의 처리에 대한 설정"));
    optTaxCalcType = makeOptions(vatBox, QStringLiteral("optTaxCalcType"),
                                 {QStringLiteral("버림(절하)"), QStringLiteral("반올림(사사오입)"), QStringLiteral("올림(절상)")}, VatRule);
    grid->addWidget(vatBox, 1, 0);

    auto* startBox = groupBox(QStringLiteral(" 시작화면 "), QStringLiteral("- 프로그램 시작시 띄울 화면 선택"));
    optStartForm = makeOptions(startBox, QStringLiteral("optStartForm"),
                               {QStringLiteral("없음"), QStringLiteral("견적서"), QStringLiteral("거래명세서"), QStringLiteral("세금계산서")}, StartForm);
    grid->addWidget(startBox, 2, 0);

    auto* msgBox = groupBox(QStringLiteral(" 신규상품처리 "), QStringLiteral("- 상품검색시 검색된 상품이 없을때"));
    opMsg = makeOptions(msgBox, QStringLiteral("opMsg"), {QStringLiteral("메세지 띄움"), QStringLiteral("기초등록무시")}, NewProduct);
    grid->addWidget(msgBox, 3, 0);

    auto* vatBaseBox = groupBox(QStringLiteral(" 부가세 구분값 "), QString());
    opVATBase = makeOptions(vatBaseBox, QStringLiteral("opVATBase"), {QStringLiteral("무시"), QStringLiteral("유지")}, VatBase);
    grid->addWidget(vatBaseBox, 0, 1);

    auto* mcodeBox = groupBox(QStringLiteral(" 세금계산서 일련번호 부여 설정 "),
                              QStringLiteral("- 일련번호를 부여하는 방식을 년도별로 할것인지 년도와 상관없이"),
                              QStringLiteral("처음부터 순차적으로 할것인지에 대한 설정"));
    opMCodeSet = makeOptions(mcodeBox, QStringLiteral("opMCodeSet"),
                             {QStringLiteral("년도별로 부여"), QStringLiteral("년도 무시하고 전체로 부여")}, MCode);
    grid->addWidget(mcodeBox, 1, 1);

    auto* qtyBox = groupBox(QStringLiteral(" 세금계산서 등록시 기본 수량 설정 "), QString());
    htField0 = new ZRText;
    htField0->setObjectName(QStringLiteral("htField_0"));
    htField0->setAcceptType(1);   // numbers, with thousands separators
    htField0->setShowSeparate(true);
    htField0->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    htField0->setMinimumWidth(120);
    // m_loading keeps the text put in by loadValues from counting as an edit.
    connect(htField0, &ZRText::Change, this, [this] { if (!m_loading) mark(BaseQty); });
    qtyBox->layout()->addWidget(htField0);
    grid->addWidget(qtyBox, 2, 1);

    auto* recvBox = groupBox(QStringLiteral(" 계산서 기본값 "), QString());
    opReceive = makeOptions(recvBox, QStringLiteral("opReceive"), {QStringLiteral("청구"), QStringLiteral("영수")}, Receive);
    grid->addWidget(recvBox, 3, 1);

    btnOK = new QPushButton(QStringLiteral("확인 &O"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("취소 &C"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnApply = new QPushButton(QStringLiteral("적용 &A"));
    btnApply->setObjectName(QStringLiteral("btnApply"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field could
    // then press one of them.
    for (QPushButton* b : {btnOK, btnCancel, btnApply}) b->setAutoDefault(false);
    connect(btnApply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        Apply();
        // The button is disabled when nothing was changed or everything was written. After a
        // refusal or a failed write it is still enabled, and the dialog stays open.
        if (!btnApply->isEnabled()) { m_closing = true; accept(); }
    });
    // close() reaches reject through QDialog's close event, so Cancel asks the same question as
    // Escape.
    connect(btnCancel, &QPushButton::clicked, this, [this] { close(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnApply);
    auto* main = new QVBoxLayout(this);
    main->addWidget(tbsOptions);
    main->addLayout(buttons);

    SetFormStyle(this);
    loadValues();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QButtonGroup* frmOptions::makeOptions(QWidget* box, const QString& name, const QStringList& captions, Group g)
{
    auto* group = new QButtonGroup(this);
    group->setObjectName(name);
    auto* row = new QHBoxLayout;
    for (int i = 0; i < captions.size(); ++i) {
        auto* rb = new QRadioButton(captions[i]);
        rb->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
        // The id is the caption's position and the very number stored: "올림(절상)", third in its
        // list, is saved as 2. Reordering captions would change the meaning of values already
        // stored.
        group->addButton(rb, i);
        row->addWidget(rb);
    }
    row->addStretch();
    static_cast<QVBoxLayout*>(box->layout())->addLayout(row);
    // Only a click of the user marks the group; values set while loading do not.
    connect(group, &QButtonGroup::buttonClicked, this, [this, g] { mark(g); });
    return group;
}

int frmOptions::selected(const QButtonGroup* g)
{
    const int id = g->checkedId();
    // checkedId is -1 while no button is checked, as when the stored number matched none; that
    // counts as the first choice.
    return id < 0 ? 0 : id;
}

void frmOptions::select(QButtonGroup* g, int index)
{
    if (QAbstractButton* b = g->button(index)) b->setChecked(true);
}

// Text that is no number turns into 0 and so picks the first choice. Marks and the Apply button
// are reset after the controls are filled, so the dialog starts as unchanged.
void frmOptions::loadValues()
{
    m_loading = true;
    ReadOptions();
    const int decs[3] = {int(g_nDecQty), int(g_nDecPrice), int(g_nDecAmount)};
    // A value outside 0 to 3, such as 5, selects -1: the list shows no choice, and Apply refuses
    // it once Decimals is marked.
    for (int i = 0; i < 3; ++i) cmbDecNum[i]->setCurrentIndex(decs[i] >= 0 && decs[i] <= 3 ? decs[i] : -1);
    select(optTaxCalcType, int(g_nVatRound));
    select(optStartForm, cfg::Get(cfgKey(cfg::kStartForm)).toInt());
    select(opMsg, cfg::Get(cfgKey(cfg::kAutoAddProduct)).toInt());
    select(opMCodeSet, cfg::Get(cfgKey(cfg::kMCodeSetting)).toInt());
    htField0->setText(QString::number(cfg::Get(cfgKey(cfg::kBaseQnt)).toLong()));
    select(opReceive, cfg::Get(cfgKey(cfg::kCheckReceive)).toInt());
    select(opVATBase, cfg::Get(cfgKey(cfg::kCheckVatBaseAuto)).toInt());
    tbsOptions->setCurrentIndex(0);
    m_marks.fill(false);
    btnApply->setEnabled(false);
    m_loading = false;
}

void frmOptions::mark(Group g)
{
    m_marks[g] = true;
    btnApply->setEnabled(true);
}

// Works in two passes: the input checks come first, then the writes. In the second pass a failed
// group does not stop the settings-store groups after it, and the next call tries only the groups
// still marked.
bool frmOptions::Apply()
{
    if (!btnApply->isEnabled()) return true;

    // Refuse what cannot be stored before anything is written.
    if (m_marks[Decimals])
        for (QComboBox* c : cmbDecNum)
            if (c->currentIndex() < 0) {
                ShowWarnMsg(QStringLiteral("소수점 자리수를 선택하십시오. (0~3자리)"));
                return false;
            }
    bool qtyOk = true;
    // Worked out even when the box was not edited, but a bad number counts only if BaseQty is
    // marked, so it cannot block other changes.
    const long qty = RoundBaseQty(htField0->Text(), &qtyOk);
    if (m_marks[BaseQty] && !qtyOk) {
        ShowWarnMsg(QStringLiteral("기본 수량은 -32768에서 32767 사이의 정수로 입력하십시오."));
        htField0->txtBox()->setFocus();
        return false;
    }

    bool allWritten = true;
    auto done = [&](Group g, bool ok) {
        if (ok) m_marks[g] = false;
        else allWritten = false;
    };
    auto save = [](const char* key, int value) { return cfg::Save(cfgKey(key), QString::number(value)); };
    // Once the database is out of reach (told by the first option that
    // failed), the options after it are not tried: each would tell it again.
    bool reachable = true;
    auto setOption = [&reachable](const QString& name, int value) {
        if (!reachable) return false;
        if (SetOption(name, QString::number(value))) return true;
        // If the first decimal option fails on a lost connection, the other two and the VAT rule
        // fail at once and keep their marks, while the settings-store groups are still written. A
        // failure with both connections alive leaves the later options to be tried.
        reachable = !ConnectionLost(ReadDB()) && !ConnectionLost(WriteDB());
        return false;
    };

    if (m_marks[Decimals]) {
        int* targets[3] = {&g_nDecQty, &g_nDecPrice, &g_nDecAmount};
        bool ok = true;
        for (int i = 0; i < 3; ++i) {
            const int v = cmbDecNum[i]->currentIndex();
            // The global follows only a successful write, so it does not run ahead of the stored
            // value. If only the price fails, the new quantity decimals already apply, and the
            // kept mark makes the next Apply write all three again.
            if (setOption(kDecOptions[i], v)) *targets[i] = v;
            else ok = false;
        }
        done(Decimals, ok);
    }
    if (m_marks[VatRule]) {
        const int v = selected(optTaxCalcType);
        const bool ok = setOption(kVatOption, v);
        if (ok) g_nVatRound = v;
        done(VatRule, ok);
    }
    if (m_marks[StartForm]) done(StartForm, save(cfg::kStartForm, selected(optStartForm)));
    if (m_marks[NewProduct]) done(NewProduct, save(cfg::kAutoAddProduct, selected(opMsg)));
    if (m_marks[MCode]) done(MCode, save(cfg::kMCodeSetting, selected(opMCodeSet)));
    if (m_marks[BaseQty]) {
        // With this group marked, qty has passed the 16-bit check above, so the cast to int keeps
        // its value.
        const bool ok = save(cfg::kBaseQnt, int(qty));
        if (ok) g_nBaseQty = qty;
        done(BaseQty, ok);
    }
    if (m_marks[Receive]) {
        const int v = selected(opReceive);
        const bool ok = save(cfg::kCheckReceive, v);
        if (ok) g_nCheckReceive = v;
        done(Receive, ok);
    }
    if (m_marks[VatBase]) {
        const int v = selected(opVATBase);
        const bool ok = save(cfg::kCheckVatBaseAuto, v);
        if (ok) g_bCheckVatBaseAuto = (v == 1);
        done(VatBase, ok);
    }
    if (!allWritten) return false;   // the failed groups keep their marks; nothing claims a save
    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500, 1);
    btnApply->setEnabled(false);
    return true;
}

void frmOptions::reject()
{
    // Escape and the close box go through the same question.
    if (m_closing) { QDialog::reject(); return; }
    // Only vbYes goes on. Returning without QDialog::reject leaves the dialog visible, and QDialog
    // then ignores the close event that led here.
    if (btnApply->isEnabled() &&
        AskYesNo(QStringLiteral("변경된 내용이 저장되지 않았습니다. 정말 닫으시겠습니까?"), QString(), false) != msg::vbYes)
        return;
    // Set first, so a further call goes straight to closing without asking again.
    m_closing = true;
    QDialog::reject();
}

} // namespace shell
