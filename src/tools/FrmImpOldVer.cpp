/*
 * Runs the window that replaces current products, customers and statements with those read from an
 * old data folder. A click on the start button passes through a chain of checks and questions,
 * each of which can end it, before WriteOldData is called. The ticks in List1 become a set of bit
 * flags, and that one value steers the reading, the counting of current rows and the deletion
 * notice. The write reports back through two callbacks that feed the log box and the progress bar.
 * Its result is then told as unknown, failed or complete, in that order of testing.
 */
#include "tools/FrmImpOldVer.h"

#include "controls/FormHelpers.h"
#include "controls/ZRText.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/text/Today.h"
#include "core/db/UnitOfWork.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/modFrmCtrl.h"
#include "platform/AccessReader.h"
#include "tools/OldDataImport.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace tools {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kSeparator = QString(40, QLatin1Char('-'));
// Caps the length of the message box: with 25 refusals, 20 are listed and one closing line counts
// the other 5.
constexpr int kListedRefusals = 20;

QString refusedText(const QStringList& refused)
{
    QString t = QStringLiteral("구버전 자료 중 %1건은 가져올 수 없습니다.").arg(refused.size()) + kCrLf;
    // Entries are joined with plus and not passed through arg, so a percent sign inside one of
    // them is shown as it stands.
    for (int i = 0; i < refused.size() && i < kListedRefusals; ++i) t += QStringLiteral(" - ") + refused.at(i) + kCrLf;
    if (refused.size() > kListedRefusals) t += QStringLiteral(" … 외 %1건").arg(refused.size() - kListedRefusals) + kCrLf;
    return t + kCrLf + QStringLiteral("데이터베이스는 바뀌지 않았습니다. 구버전 자료를 고친 뒤 다시 시작하세요.");
}
} // namespace

// Builds the controls, lays them out and fixes the window size. The order of the three list items
// matters beyond their looks, because tickedKinds finds them by row number.
FrmImpOldVer::FrmImpOldVer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmImpOldVer"));
    setWindowTitle(QStringLiteral("구버전 데이터 가져오기"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* outer = new QVBoxLayout(this);
    const char* notes[5] = {"※사전 준비 사항 및 유의사항(아래 준비사항은 꼭 확인해야 됩니다.)",
                            " - 구버전(타리계산서1)은 최종버전으로 업그레이드 하셔야 합니다.",
                            " - 신버전(타리계산서2)에 이미 데이터가 들어가 있을 경우, 해당 데이터는 모두 삭제됩니다.",
                            " - 구조상의 차이로 세금계산서자료는 가져올 수 없습니다.",
                            " - 아래 목록에서 자료 선택 후 [시작]을 누르면 작업이 시작됩니다."};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(QString::fromUtf8(notes[i]), this);
        MakeCtlArrayMember(l, QStringLiteral("lblNote"), i);
        // The third note, which warns that existing data will be deleted, is the one shown in red.
        if (i == 2) l->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
        outer->addWidget(l);
    }

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // Two columns of ticked items.
    List1->setFlow(QListView::TopToBottom);
    List1->setWrapping(true);
    List1->setResizeMode(QListView::Adjust);
    // Rows 0, 1 and 2 must stay in step with the kinds array in tickedKinds. An item added or
    // moved here without the same change there would import the wrong kind.
    for (const char* item : {"상품", "거래처", "거래명세표"}) {
        auto* it = new QListWidgetItem(QString::fromUtf8(item), List1);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        it->setCheckState(Qt::Unchecked);
    }
    // Room for exactly two rows makes the wrapping list put its third item into a second column.
    // With rows of 16 pixels and a frame of 1 the height is 16 * 2 + 2 * 1 + 4 = 38.
    List1->setFixedHeight(List1->sizeHintForRow(0) * 2 + 2 * List1->frameWidth() + 4);
    chkAll = new QCheckBox(QStringLiteral("All"), this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    // The clicked signal comes from a click and not from setChecked, so code that sets the box
    // leaves the items alone. The link runs one way: ticking single items does not change this
    // box.
    connect(chkAll, &QCheckBox::clicked, this, [this] {
        for (int i = 0; i < List1->count(); ++i) List1->item(i)->setCheckState(chkAll->isChecked() ? Qt::Checked : Qt::Unchecked);
    });

    txtPwd = new ZRText(this);
    txtPwd->setObjectName(QStringLiteral("txtPwd"));
    txtPwd->setPasswordChar(QStringLiteral("*"));
    txtPwd->setIMEMode(3);   // passwords are typed without the Hangul input method
    auto* pwdLabel = new QLabel(QStringLiteral("관리자 암호"), this);
    MakeCtlArrayMember(pwdLabel, QStringLiteral("Label1"), 0);

    btnOK = MakeButton(this, "btnOK", QStringLiteral("시작 &O   "));
    btnClose = MakeButton(this, "btnClose", QStringLiteral("닫기 &C   "));
    ProgressBar1[0] = new QProgressBar(this);
    MakeCtlArrayMember(ProgressBar1[0], QStringLiteral("ProgressBar1"), 0);
    ProgressBar1[0]->setValue(0);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setMinimumHeight(180);

    auto* pick = new QGridLayout;
    pick->addWidget(List1, 0, 0, 2, 1);
    pick->addWidget(chkAll, 0, 1, Qt::AlignTop);
    auto* pwdRow = new QHBoxLayout;
    pwdRow->addWidget(pwdLabel);
    pwdRow->addWidget(txtPwd, 1);
    pwdRow->addWidget(btnOK);
    pwdRow->addWidget(btnClose);
    outer->addLayout(pick);
    outer->addLayout(pwdRow);
    outer->addWidget(ProgressBar1[0]);
    outer->addWidget(Text1, 1);

    connect(btnOK, &QPushButton::clicked, this, &FrmImpOldVer::btnOK_Click);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    // The width is at least 8400 twips (560 pixels at 96 dpi) and grows if the layout asks for
    // more. The resulting size is then frozen.
    resize(std::max(TwipsToPx(8400), sizeHint().width()), sizeHint().height());
    setFixedSize(size());
    SetFormStyle(this, true);
}

void FrmImpOldVer::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show places the window and sets the focus, so a later show keeps the position
    // the user gave it.
    if (m_placed) return;
    m_placed = true;
    MoveFormToCtl(this, nullptr, 2, 5);   // centred on the screen
    txtPwd->setFocus();
}

// Turns the ticks into flags joined with a bitwise or, so 0 means nothing is ticked. Ticking rows
// 0 and 1 gives kProducts | kCustomers.
int FrmImpOldVer::tickedKinds() const
{
    const int kinds[3] = {oldver::kProducts, oldver::kCustomers, oldver::kSales};
    int ticked = 0;
    for (int i = 0; i < 3; ++i)
        if (List1->item(i)->checkState() == Qt::Checked) ticked |= kinds[i];
    return ticked;
}

void FrmImpOldVer::AddLog(const QString& line)
{
    // textCursor returns a copy, so the moved cursor has to be set back before the insert. Without
    // this, a line would land wherever the user last clicked in the log, or replace the text
    // selected there.
    QTextCursor c = Text1->textCursor();
    c.movePosition(QTextCursor::End);
    Text1->setTextCursor(c);
    Text1->insertPlainText(line + QLatin1Char('\n'));
}

// Handles the start button. Every return above the WriteOldData call leaves the database as it
// was, so a new check belongs before that call.
void FrmImpOldVer::btnOK_Click()
{
    // 1. The administrator's password.
    if (!m_password.pass(this, txtPwd)) return;
    // 2, 3. What to import.
    const int kinds = tickedKinds();
    if (kinds == 0) {
        ShowInfoMsg(QStringLiteral("복사할 자료를 선택하세요.(상품, 거래처등)"));
        SetFocusSafe(List1);
        return;
    }
    // Statements need their customers in the same run. Ticking only the third item sets kSales
    // without kCustomers and stops here, while customers without statements are accepted.
    if ((kinds & oldver::kSales) && !(kinds & oldver::kCustomers)) {
        ShowInfoMsg(QStringLiteral("거래명세서나 세금계산서 복사시 거래처도 같이 복사해야 됩니다."));
        SetFocusSafe(List1);
        return;
    }
    // 4, 5. The old folder and its statement file.
    const QString folder = oldver::OldDataFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        ShowInfoMsg(QStringLiteral("구버전 DB를 찾을 수 없습니다.") + kCrLf + QStringLiteral("경로: ") + folder);
        return;
    }
    // The statement file is looked for only when statements are ticked, so products and customers
    // can be imported from a folder that lacks it.
    if ((kinds & oldver::kSales) && mdb::FindFileNoCase(folder, oldver::BillFileName()).isEmpty()) {
        ShowInfoMsg(QStringLiteral("거래명세표 자료를 옮기기 위해선 구버전(타리계산서1)을 최종판으로 업그레이드 하세요."));
        return;
    }
    // Everything ticked is read and judged before anything changes.
    oldver::OldData data;
    QString why;
    bool read = false;
    {
        // The inner block ends the wait cursor's life before any message box below can open.
        WaitCursor wait;
        read = oldver::ReadOldData(folder, kinds, g_sUserCode, data, &why);
    }
    if (!read) {
        ShowInfoMsg(QStringLiteral("구버전 자료를 읽을 수 없습니다.") + kCrLf + why + kCrLf + kCrLf
                    + QStringLiteral("데이터베이스는 바뀌지 않았습니다."));
        return;
    }
    // A single refused record stops the whole import. There is no partial run that leaves the
    // refused ones out.
    if (!data.refused.isEmpty()) {
        ShowInfoMsg(refusedText(data.refused));
        return;
    }
    // What the database holds now, which the import would delete.
    oldver::CurrentRows now;
    // The counts serve both questions below, so an AppError here ends the attempt before either is
    // asked and before anything is written.
    try {
        now = oldver::CountCurrentRows(kinds);
    } catch (const AppError&) {
        return;
    }
    const QString cancelled = QStringLiteral("자료 복사를 취소했습니다. 데이터베이스는 작업 전과 같습니다.");
    // An old table read as empty replaces nothing unless the user says that emptiness is meant.
    const QString empty = oldver::EmptyReadQuestion(data, now);
    // An empty text means there is nothing to ask. Otherwise any answer but yes cancels.
    if (!empty.isEmpty() && AskYesNo(empty) != msg::vbYes) {
        ShowInfoMsg(cancelled);
        return;
    }
    // 6. The question, with what was read beside what will be deleted.
    if (AskYesNo(QStringLiteral("※작업전 데이터를 꼭 백업하세요!") + kCrLf + kCrLf
                 + QStringLiteral("타리계산서 구버전 프로그램이 열려 있을 경우 닫고 시작하세요.") + kCrLf
                 + QStringLiteral("지금 자료복사를 시작 하시겠습니까?") + kCrLf + kCrLf + oldver::ReadNotice(data) + kCrLf
                 + oldver::DeletionNotice(kinds, now))
        != msg::vbYes)
        return;
    // 7 to 12: one unit of work.
    Text1->clear();
    AddLog(kSeparator);
    AddLog(QStringLiteral("작업 시작"));
    AddLog(kSeparator);
    oldver::WriteEvents events;
    events.log = [this](const QString& line) { AddLog(line); };
    events.progress = [this](int value, int maximum) {
        // A maximum of 0 would turn the bar into Qt's endless busy display, so it is kept at 1 or
        // more. It is set before the value because the bar ignores values outside its range.
        ProgressBar1[0]->setMaximum(std::max(maximum, 1));
        ProgressBar1[0]->setValue(value);
        // The write runs inside the click handler, so the bar is painted at once and does not wait
        // for the event loop.
        ProgressBar1[0]->repaint();
    };
    oldver::WriteResult result;
    {
        WaitCursor wait;
        result = oldver::WriteOldData(data, g_nOfficeCode, Now(), events, m_batchRows);
    }
    // This must be tested before ok, since the branch below tells the user that the database is
    // unchanged, and that is not known here.
    if (result.unknown) {
        // Never "unchanged" unchecked: the server could not be asked.
        const QString unknown = UnitUnknownText(QStringLiteral("자료 복사"));
        AddLog(unknown);
        ShowWarnMsg(unknown);
        return;
    }
    if (!result.ok) {
        AddLog(cancelled);
        ShowInfoMsg(result.failure.isEmpty() ? cancelled : result.failure + kCrLf + kCrLf + cancelled);
        return;
    }
    AddLog(kSeparator);
    AddLog(QStringLiteral("자료 복사 완료"));
    AddLog(kSeparator);
    msg::showBox(QStringLiteral("자료 복사가 완료 되었습니다."), QString(), msg::vbOKOnly);
}

} // namespace tools
