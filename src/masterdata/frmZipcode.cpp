/*
 * Searches a local postal-code database and hands back one chosen code with its address. A search
 * fills the grid from the query, and each way of choosing a row ends in SelectPostRow, which
 * copies the grid's text into the two result fields. A caller runs InitForm first, shows the
 * window only when that answers 2, and then reads the results. The connection opens in the
 * constructor, is closed and reopened around a database upgrade, and is released in the
 * destructor.
 */
#include "masterdata/frmZipcode.h"

#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"
#include "core/ui/modFrmCtrl.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "masterdata/MasterFormParts.h"
#include "masterdata/PostalCodes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace masterdata {

namespace {
// Grid columns count from 1 and follow the field order of the search query, which RefreshSheet
// copies by position.
enum Col { ColZip = 1, ColSido, ColGugun, ColDong, ColBunji, ColCount = ColBunji };

// "000-000" for a code of exactly six characters.
QString dashedCode(const QString& code)
{
    // "135080" becomes "135-080"; a five-character code stays as it is.
    return code.size() == 6 ? code.left(3) + QLatin1Char('-') + code.mid(3) : code;
}
} // namespace

frmZipcode::frmZipcode(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZipcode"));
    setWindowTitle(QStringLiteral("우편번호 검색"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    txtInput = new QLineEdit(this);
    txtInput->setObjectName(QStringLiteral("txtInput"));
    txtInput->setPlaceholderText(QStringLiteral("(읍/면/동을 입력하세요.)"));
    btnSel = new QPushButton(QStringLiteral("선택 &S"), this);
    btnSel->setObjectName(QStringLiteral("btnSel"));
    btnClose = new QPushButton(QStringLiteral("닫기 &C"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnDBUpdate = new QPushButton(QStringLiteral("최신 우편번호 업그레이드"), this);
    btnDBUpdate->setObjectName(QStringLiteral("btnDBUpdate"));
    for (QPushButton* b : {btnSel, btnClose, btnDBUpdate}) {
        // Without this, Return in the dialog could press a button instead of starting a search or
        // taking a row.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::ClickFocus);
    }
    spList = new SpreadView(this);
    spList->setObjectName(QStringLiteral("spList"));
    spList->setMinimumSize(TwipsToPx(9000), TwipsToPx(4000));

    auto* top = new QHBoxLayout;
    top->addWidget(txtInput, 1);
    top->addWidget(btnSel);
    top->addWidget(btnClose);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(spList, 1);
    lay->addWidget(btnDBUpdate, 0, Qt::AlignRight);

    Spread& sp = list();
    CommonSpreadDesign(sp, true, true, false, true, false);
    sp.setOddEvenRowColor(RGBWin(255, 255, 255), 0, RGBWin(245, 245, 245), 0);
    sp.setMaxCols(ColCount);
    const QStringList headers = {QStringLiteral("우편번호"), QStringLiteral("시/도"), QStringLiteral("구/군"),
                                 QStringLiteral("동/면"), QStringLiteral("번지")};
    for (int c = 1; c <= ColCount; ++c) sp.setText(c, 0, headers[c - 1]);
    sp.setColWidth(ColSido, 10);
    sp.setColWidth(ColGugun, 10.37);
    sp.setColWidth(ColDong, 22.5);
    sp.setColWidth(ColBunji, 13.62);
    spList->viewport()->setCursor(Qt::ArrowCursor);

    txtInput->installEventFilter(this);
    connect(btnSel, &QPushButton::clicked, this, &frmZipcode::takeActiveRow);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDBUpdate, &QPushButton::clicked, this, &frmZipcode::updateDb);
    connect(&sp, &Spread::DblClick, this, [this](int col, int row) {
        // Row 0 holds the headers, so a double-click there picks nothing. Column 0 is moved to 1
        // to give a valid active cell.
        if (row <= 0) return;
        list().setActiveCell(qMax(col, 1), row);
        takeActiveRow();
    });
    connect(&sp, &Spread::KeyDown, this, [this](int& key, int) {
        if (key != vbkey::vbKeyReturn) return;
        // The key is passed by reference, so zeroing it hands no Return back to the grid.
        key = 0;
        takeActiveRow();
    });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, &frmZipcode::SearchPost);
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, [this] { txtInput->setFocus(Qt::ShortcutFocusReason); });

    postal::OpenPostDb(m_conn);
}

frmZipcode::~frmZipcode() { CloseRecordset(m_conn); }

spread::Spread& frmZipcode::list() { return spList->spread(); }

int frmZipcode::RefreshSheet()
{
    WaitCursor wait;
    Spread& sp = list();
    sp.setReDraw(false);
    // Emptied before the query, so a failed one returns 0 rather than the count of the previous
    // search.
    sp.setMaxRows(0);
    RecordsetPtr rs;
    if (OpenMDBRecordset(m_conn, rs, postal::PostSearchSQL(txtInput->text()))) {
        sp.setMaxRows(rs->RecordCount());
        int row = 1;
        for (; !rs->isEOF(); rs->MoveNext(), ++row)
            for (int c = 0; c < ColCount; ++c) sp.setText(c + 1, row, rs->value(c));
        // With the first match active, Return in the grid takes it without any further move.
        if (sp.maxRows() > 0) sp.setActiveCell(ColZip, 1);
    }
    CloseRecordset(rs);
    sp.setReDraw(true);
    return sp.maxRows();
}

int frmZipcode::InitForm(const QString& sData)
{
    // Results of an earlier look-up must not survive into this one, whatever it finds.
    m_post.clear();
    m_addr.clear();
    if (sData.isEmpty()) return 2;
    txtInput->setText(sData);
    const int n = RefreshSheet();
    if (n == 1) {
        // A single row can still fail when its code is empty; the user is told and the answer is
        // 0, as for no match.
        if (SelectPostRow(1)) return 1;
        ShowInfoMsg(QStringLiteral("데이터에 문제가 있어 우편번호를 찾을 수 없습니다."));
        return 0;
    }
    return n == 0 ? 0 : 2;
}

void frmZipcode::ShowModal(QWidget* owner)
{
    // setParent without flags would reset them and turn the dialog into an embedded child widget.
    if (owner && owner != parentWidget()) setParent(owner, windowFlags());
    exec();
}

bool frmZipcode::SelectPostRow(int row)
{
    const Spread& sp = list();
    if (row <= 0 || row > sp.maxRows()) return false;
    const QString code = sp.text(ColZip, row);
    // Both refusals come before the fields are written, so a failed pick changes neither of them.
    if (code.isEmpty()) return false;
    m_post = dashedCode(code);
    // The address joins the first three address columns only; the ColBunji text is shown in the
    // grid but left out.
    m_addr = sp.text(ColSido, row) + QLatin1Char(' ') + sp.text(ColGugun, row) + QLatin1Char(' ') + sp.text(ColDong, row);
    return true;
}

void frmZipcode::takeActiveRow()
{
    // An empty list passes row 0, which SelectPostRow refuses, so the active row is not consulted
    // when there are no rows.
    if (!SelectPostRow(list().maxRows() > 0 ? list().activeRow() : 0)) {
        ShowInfoMsg(QStringLiteral("리스트에서 선택하세요."));
        return;
    }
    accept();
}

void frmZipcode::SearchPost()
{
    const QString text = txtInput->text();
    if (text.isEmpty()) {
        ShowInfoMsg(QStringLiteral("검색어를 입력하세요."));
        return;
    }
    if (RefreshSheet() > 0) {
        // Focus moves to the grid so that the next Return picks a row instead of searching again.
        spList->setFocus(Qt::OtherFocusReason);
    } else {
        ShowInfoMsg(QLatin1Char('\'') + text + QStringLiteral("' 를 찾을 수 없습니다."));
        txtInput->setFocus(Qt::OtherFocusReason);
    }
}

void frmZipcode::updateDb()
{
    if (AskYesNo(QStringLiteral("정말 최신 우편번호로 업그레이드 하시겠습니까?\r\n\r\n"
                                "컴퓨터환경에 따라 수분의 시간이 소요될수 있으며,\r\n"
                                "업그레이드 도중 다른작업은 할 수 없습니다."))
        != msg::vbYes)
        return;
    // The rows and the connection go before the update, so this window does not hold the database
    // open meanwhile. It is reopened afterwards whatever the update's outcome, since later
    // searches use m_conn.
    list().setMaxRows(0);
    CloseRecordset(m_conn);
    postal::UpdatePostDb();
    postal::OpenPostDb(m_conn);
}

bool frmZipcode::eventFilter(QObject* o, QEvent* e)
{
    if (o == txtInput) {
        if (e->type() == QEvent::FocusIn) {
            // Deferred to the next turn of the event loop, because the mouse press that gave the
            // focus would otherwise place the cursor and drop the selection.
            QTimer::singleShot(0, this, [] { SelectAllText(); });
        } else if (e->type() == QEvent::KeyPress && vbkey::fromQt(static_cast<QKeyEvent*>(e)) == vbkey::vbKeyReturn) {
            SearchPost();
            // Consumes the key, so neither the line edit nor the dialog handles the same Return.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmZipcode::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // This event arrives on losing activation too, hence the second test. With rows already
    // listed, as after InitForm answers 2, the grid gets the focus and Return can pick at once.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (list().maxRows() > 0) spList->setFocus(Qt::OtherFocusReason);
        else txtInput->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace masterdata
