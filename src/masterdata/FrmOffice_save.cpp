/*
 * Edits one office in a row of indexed boxes and stores it. The opener calls SetFormMode after
 * construction; in edit mode that loads the record through DispRec and fill. Saving runs
 * saveSteps, which corrects the boxes, collects them into a record and writes it, and then save
 * tells the owner while the boxes still hold the stored values. m_loading marks the times when
 * code, not the user, changes the boxes, and m_pending carries an unresolved write from one save
 * attempt to the next.
 */
#include "masterdata/FrmOffice_save.h"

#include "controls/FormHelpers.h"
#include "controls/ZRText.h"
#include "controls/ZRTextRules.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/db/ReadTrap.h"
#include "core/db/ReadsWhereWritten.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/settings/ServiceSettings.h"
#include "core/text/LeadingNumber.h"
#include "core/text/MduETC.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickWindows.h"
#include "core/ui/SyncOwners.h"
#include "core/ui/Twips.h"
#include "core/ui/modFrmCtrl.h"
#include "masterdata/MasterFormParts.h"
#include "masterdata/OfficeStore.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace masterdata {

namespace {

const QString kUnit = QStringLiteral("FrmOffice_save");
constexpr int kHangul = 10;
constexpr int kLatin = 8;
const long kLightYellow = RGBWin(255, 255, 128);

// These values index htField and are also the box numbers by which owners read the values during
// their callback; the office list, for example, reads 7 as the mobile number. Reordering them
// would therefore put values into wrong columns elsewhere. FCount is 15 and must agree with the
// size of htField.
enum Field {
    FCode = 0, FName, FCeo, FBizNo, FTel1, FTel2, FFax, FMobile, FStatus, FItem, FZip, FAddr1, FAddr2, FMail, FMemo,
    FCount
};

// The state of 자동 (cfg::autoCodeKey of the window).
constexpr const char* kAutoCodeKey = "FrmOffice_save_AutoCode";

// The notice for an address of the web-mail service the settings name.
QString webMailNotice(const QString& name)
{
    // The sentences are joined with two line breaks, which leaves an empty line between them in
    // the message.
    return QStringList{QStringLiteral("입력하신 메일주소는 ") + name + QStringLiteral(" 메일입니다."),
                       QStringLiteral("전자계산서(ETax)발송 / 출력물 EMail 전송 기능 등이 "),
                       QStringLiteral("상대방의 메일서버 보안 설정에 따라서 전송이 안될 수 도 있습니다.   "),
                       QStringLiteral("가급적 ") + name + QStringLiteral(" 메일은 사용하지 마십시오.")}
        .join(QStringLiteral("\r\n\r\n"));
}

} // namespace

FrmOffice_save::FrmOffice_save(QWidget* parent) : QDialog(parent)
{
    setObjectName(kUnit);
    setWindowTitle(QStringLiteral("사업장(사용자) 추가, 수정"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The boxes and buttons must exist before wireEvents connects them, and both must be done
    // before the fields are cleared below.
    buildLayout();
    wireEvents();

    // Load: style, the remembered auto-code state, an empty window; the state
    // of 자동 takes effect at once.
    SetFormStyle(this, true);
    // Neither new nor edit until SetFormMode is called.
    m_mode = 0;
    // A setting that was never written counts as "1", so automatic codes are on at first use; only
    // a stored "0" turns them off.
    chkAutoCode->setChecked(settings::GetSetting(g_sAppName, QString::fromUtf8(cfg::kConfig),
                                                 QString::fromUtf8(kAutoCodeKey), QStringLiteral("1"))
                            != QStringLiteral("0"));
    // The window is not visible yet, so this empties the boxes without moving the focus.
    ClearFields();
    // False because the state has just been read and need not be written back.
    applyAutoCode(false);
}

FrmOffice_save::~FrmOffice_save()
{
    // Repeats the close in done, for a window that is deleted without having been finished.
    if (g_oETaxDB) g_oETaxDB->ETaxDBClose();
}

void FrmOffice_save::done(int r)
{
    QDialog::done(r);
    // The owner is dropped once the dialog has ended, so it can no longer be told of anything.
    // m_addedRec is kept, because the opener reads it after the window has closed.
    m_owner.clear();
    if (g_oETaxDB) g_oETaxDB->ETaxDBClose();
}

void FrmOffice_save::buildLayout()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    // Creates the box, stores it under its index and returns it, so that creation and placing fit
    // in one line. Each Field value needs one such call: ClearFields and collect use the pointers
    // without testing them.
    auto box = [this](int i, int maxBytes, int ime, bool telephone = false) {
        htField[i] = MakeFieldBox(this, i, maxBytes, ime);
        if (telephone) htField[i]->setAcceptType(3);
        return htField[i];
    };
    auto label = [this](const QString& caption) { return MakeLabelPanel(this, caption); };

    // Row 1: code (with 자동) | company name.
    box(FCode, 4, kLatin);
    htField[FCode]->setAcceptType(1);
    htField[FCode]->setBackColor(ColorFromWin(kLightYellow));
    // Starts locked; whether the user may type a code is settled afterwards by the automatic-code
    // state and the mode.
    htField[FCode]->setLocked(true);
    auto* codeRow = MakeAutoCodeRow(this, htField[FCode], chkAutoCode);
    grid->addWidget(label(QStringLiteral("*코    드")), 0, 0);
    grid->addLayout(codeRow, 0, 1);
    grid->addWidget(label(QStringLiteral("*상    호")), 0, 2);
    grid->addWidget(box(FName, 40, kHangul), 0, 3);

    // Rows 2-5: two columns of boxes; the second telephone sits under the first.
    grid->addWidget(label(QStringLiteral(" 대표자명")), 1, 0);
    grid->addWidget(box(FCeo, 20, kHangul), 1, 1);
    grid->addWidget(label(QStringLiteral(" 사업자No")), 1, 2);
    grid->addWidget(box(FBizNo, 15, kHangul), 1, 3);
    grid->addWidget(label(QStringLiteral(" 전화번호")), 2, 0);
    grid->addWidget(box(FTel1, 14, 0, true), 2, 1);
    grid->addWidget(label(QStringLiteral(" 팩스번호")), 2, 2);
    grid->addWidget(box(FFax, 14, 0, true), 2, 3);
    grid->addWidget(box(FTel2, 14, 0, true), 3, 1);
    grid->addWidget(label(QStringLiteral(" 휴대폰No")), 3, 2);
    grid->addWidget(box(FMobile, 14, 0, true), 3, 3);
    grid->addWidget(label(QStringLiteral(" 업    태")), 4, 0);
    grid->addWidget(box(FStatus, 40, kHangul), 4, 1);
    grid->addWidget(label(QStringLiteral(" 종    목")), 4, 2);
    grid->addWidget(box(FItem, 40, kHangul), 4, 3);

    // Rows 6-8: postal code with its button, the two address parts, e-mail.
    box(FZip, 7, kHangul);
    htField[FZip]->setFixedWidth(TwipsToPx(1100));
    btnZipcode = MakePickButton(this, "btnZipcode", QStringLiteral("…"));
    btnZipcode->setToolTip(QStringLiteral("우편번호 찾기"));
    btnZipcode->setFixedWidth(TwipsToPx(375));
    auto* zipRow = new QHBoxLayout;
    zipRow->addWidget(htField[FZip]);
    zipRow->addWidget(btnZipcode);
    zipRow->addStretch(1);
    grid->addWidget(label(QStringLiteral(" 우편번호")), 5, 0);
    grid->addLayout(zipRow, 5, 1);
    grid->addWidget(label(QStringLiteral(" 주    소")), 6, 0);
    grid->addWidget(box(FAddr1, 60, kHangul), 6, 1);
    grid->addWidget(box(FAddr2, 40, kHangul), 6, 2, 1, 2);
    grid->addWidget(label(QStringLiteral(" E - Mail")), 7, 0);
    grid->addWidget(box(FMail, 0, kLatin), 7, 1, 1, 3);

    // Row 9: the web-mail warning, when the settings name the service.
    const QString webMail = WebMailWarnName();
    // The label is created even without the setting and merely hidden, so mailWarning() has an
    // object to return in both cases.
    lblMailWarn = new QLabel(this);
    lblMailWarn->setObjectName(QStringLiteral("lblMailWarn"));
    lblMailWarn->setWordWrap(true);
    QPalette red = lblMailWarn->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblMailWarn->setPalette(red);
    lblMailWarn->setText(QStringLiteral("※ ") + webMail
                         + QStringLiteral(" 메일은 받는 쪽 메일서버의 보안 설정 때문에 전송이 안될 수 있으니 "
                                          "사용을 피하십시오."));
    lblMailWarn->setVisible(!webMail.isEmpty());
    grid->addWidget(lblMailWarn, 8, 1, 1, 3);

    grid->addWidget(label(QStringLiteral(" 메    모")), 9, 0);
    grid->addWidget(box(FMemo, 50, kHangul), 9, 1, 1, 3);
    for (int c : {1, 3}) grid->setColumnMinimumWidth(c, TwipsToPx(2600));

    auto* bottom = MakeEditWindowButtons(this, chkContinueAdd, btnSave, btnClose);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(bottom);

    // The address box is filled by the look-up and stays out of the Tab order.
    SetTabStop(htField[FAddr1], false);
    const QList<QWidget*> order = {htField[FCode],   htField[FName],   htField[FCeo],  htField[FBizNo], htField[FTel1],
                                   htField[FTel2],   htField[FFax],    htField[FMobile], htField[FStatus],
                                   htField[FItem],   htField[FZip],    htField[FAddr2], htField[FMail], htField[FMemo],
                                   btnSave};
    // Links each widget to the one before it; 15 entries give 14 links. The order runs from the
    // first telephone to the second one below it and only then to the fax, and from the postal
    // code straight to the second address part.
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void FrmOffice_save::wireEvents()
{
    WireSaveAndClose(this, btnSave, btnClose, [this] { save(); });
    // Listens to clicked, which setChecked does not emit, so restoring the state in the
    // constructor does not write the setting.
    connect(chkAutoCode, &QCheckBox::clicked, this, [this] { applyAutoCode(true); });

    // The mode is handed over as a function because it is still 0 here; SetFormMode sets it later.
    RefuseCodeTyping(this, htField[FCode], [this] { return m_mode == pick::kModeEdit; });
    connect(htField[FCode], &ZRText::LostFocus, this, &FrmOffice_save::codeBoxLeft);
    // The business number takes digits alone, typed or pasted, in Latin input.
    htField[FBizNo]->setAcceptType(zrtext::Digits);
    htField[FBizNo]->setIMEMode(kLatin);
    connect(htField[FBizNo], &ZRText::LostFocus, this, &FrmOffice_save::bizNoLeft);
    connect(htField[FMail], &ZRText::LostFocus, this, &FrmOffice_save::mailBoxLeft);
    // The last argument lets the wired boxes ask whether a change comes from fill or ClearFields
    // and not from the user.
    WireZipcodeBoxes(this, htField[FZip], htField[FAddr1], htField[FAddr2], htField[FMail], btnZipcode,
                     [this] { return m_loading; });
}

void FrmOffice_save::bizNoLeft()
{
    ZRText* box = htField[FBizNo];
    // A stored number (also one of another form) stays as it is until edited.
    if (!box->bChanged()) return;
    const QString entry = FormatOfficeBizNo(box->Text());
    // The text is replaced only when formatting alters it.
    if (entry != box->Text()) box->setText(entry);
    // As the customer window warns: the number stays and does not block saving.
    if (!entry.isEmpty() && !BizNo_Check(entry)) WarnInvalidRegNo(this, box);
}

bool FrmOffice_save::takeBizNo()
{
    // A number the user has not edited is stored as it was loaded.
    ZRText* box = htField[FBizNo];
    // In new mode the loaded number is empty, so an empty box passes here without any check. In
    // edit mode an untouched number passes even if it would be refused as a new entry.
    if (box->Text() == m_loadedBizNo) return true;
    // An edit that never left the box (a drop, F2 in the box) is written as
    // leaving it would write it; any character but digits and dashes is refused.
    const std::optional<QString> entry = OfficeBizNoToStore(box->Text());
    // No value means the text cannot be stored; the focus goes back to the box and false ends the
    // save.
    if (!entry) {
        ShowInfoMsg(NotANumberText(QStringLiteral("사업자No"), box->Text()));
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // collect reads the boxes, so the corrected number has to stand in the box before the record
    // is built.
    if (*entry != box->Text()) box->setText(*entry);
    return true;
}

void FrmOffice_save::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can receive this event again, for example after being hidden; the starting focus is
    // set for the first showing only.
    if (m_shownOnce) return;
    m_shownOnce = true;
    FocusLater(this, htField[FCode]->Locked() ? static_cast<QWidget*>(htField[FName]) : htField[FCode]);
}

ZRText* FrmOffice_save::field(int i) const { return i >= 0 && i < FCount ? htField[i] : nullptr; }

void FrmOffice_save::ShowContinueAdd(bool checked)
{
    chkContinueAdd->setVisible(true);
    chkContinueAdd->setChecked(checked);
}

void FrmOffice_save::applyAutoCode(bool store)
{
    ApplyAutoCode(this, chkAutoCode, htField[FCode], kAutoCodeKey, store);
}

// To be called once after creation and before showing. param has two meanings: a company name to
// prefill in new mode, the office code as text in edit mode.
void FrmOffice_save::SetFormMode(int Mode, QWidget* Frm, const QString& param)
{
    m_mode = Mode;
    m_owner = Frm;
    if (Mode == pick::kModeNew) {
        setWindowTitle(QStringLiteral("사업장(사용자) - 『신규입력』"));
        if (!param.isEmpty()) htField[FName]->setText(param);
    } else if (Mode == pick::kModeEdit) {
        setWindowTitle(QStringLiteral("사업장(사용자) - 『수정』"));
        LockCodeForEdit(htField[FCode], chkAutoCode);
        // The code text becomes a number here; loading replaces the "0" that ClearFields left in
        // the code box.
        DispRec(long(LeadingNumber(param)));
    }
}

// Used for the empty window at construction and again between two entries when the user continues
// adding.
void FrmOffice_save::ClearFields()
{
    m_loading = true;
    for (ZRText* t : htField) t->setText(QString());
    // The loop has emptied the code box too, so the "0" must be set after it.
    htField[FCode]->setText(QStringLiteral("0"));
    // Without this the next entry would be compared with the number of the office shown before.
    m_loadedBizNo.clear();
    m_loading = false;
    // An invisible window is left alone here; showEvent sets its first focus. A locked code box
    // passes the focus on to the name.
    if (isVisible()) (htField[FCode]->Locked() ? htField[FName] : htField[FCode])->setFocus(Qt::OtherFocusReason);
}

void FrmOffice_save::fill(const OfficeRecord& r)
{
    // The postal code before the address: a changed postal code empties the address.
    m_loading = true;
    htField[FCode]->setText(QString::number(r.code));
    htField[FName]->setText(r.compname);
    htField[FCeo]->setText(r.ceoname);
    htField[FBizNo]->setText(r.compsn);
    // Taken from the box and not from the record, so takeBizNo compares like with like: if the box
    // alters the text on setting it, that does not count as an edit by the user.
    m_loadedBizNo = htField[FBizNo]->Text();
    htField[FTel1]->setText(r.telno1);
    htField[FTel2]->setText(r.telno2);
    htField[FFax]->setText(r.fax);
    htField[FMobile]->setText(r.hpno);
    htField[FStatus]->setText(r.status);
    htField[FItem]->setText(r.item);
    htField[FZip]->setText(r.zipcode);
    htField[FAddr1]->setText(r.addr1);
    htField[FAddr2]->setText(r.addr2);
    htField[FMail]->setText(r.email);
    htField[FMemo]->setText(r.bigo);
    m_loading = false;
}

void FrmOffice_save::DispRec(long code)
{
    try {
        const LostReadsTold told;
        OfficeRecord rec;
        // When no such office is found the boxes keep what they held.
        if (ReadOffice(code, rec)) fill(rec);
    } catch (const AppError& e) {
        // An exception inside fill would leave the flag set, and later typing by the user would
        // then pass for loading.
        m_loading = false;
        ReportError(e, QStringLiteral("DispRec"), UnitKind::Form, kUnit);
    }
}

// Reads the boxes as they stand and checks nothing. An automatic code and a corrected business
// number must have been written into them beforehand, which is the order saveSteps keeps.
OfficeRecord FrmOffice_save::collect() const
{
    OfficeRecord r;
    r.code = long(LeadingNumber(htField[FCode]->Text()));
    r.compname = htField[FName]->Text();
    r.ceoname = htField[FCeo]->Text();
    r.compsn = htField[FBizNo]->Text();
    r.zipcode = htField[FZip]->Text();
    r.addr1 = htField[FAddr1]->Text();
    r.addr2 = htField[FAddr2]->Text();
    r.status = htField[FStatus]->Text();
    r.item = htField[FItem]->Text();
    r.telno1 = htField[FTel1]->Text();
    r.telno2 = htField[FTel2]->Text();
    r.fax = htField[FFax]->Text();
    r.hpno = htField[FMobile]->Text();
    r.email = htField[FMail]->Text();
    r.bigo = htField[FMemo]->Text();
    return r;
}

void FrmOffice_save::codeBoxLeft()
{
    // Only a code typed by hand for a new office can collide; in edit mode the code belongs to the
    // record itself.
    if (m_mode != pick::kModeNew || chkAutoCode->isChecked()) return;
    // Save checks the code itself; Close needs no check.
    QWidget* next = QApplication::focusWidget();
    if (next == btnSave || next == btnClose) return;
    try {
        const LostReadsTold told;
        const long code = long(LeadingNumber(htField[FCode]->Text()));
        // Code 0 is the empty state of the box and is not looked up.
        if (code != 0 && ExistsNo(QStringLiteral("office"), QStringLiteral("code"), code)) {
            ShowInfoMsg(QStringLiteral("『") + htField[FCode]->Text() + QStringLiteral("』는 이미 존재하는 코드입니다."));
            // Sent back with a delay, because the current focus change is still being handled.
            FocusLater(this, htField[FCode]);
        }
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("htField_Validate"), UnitKind::Form, kUnit);
    }
}

void FrmOffice_save::mailBoxLeft()
{
    const QString name = WebMailWarnName();
    const QString domain = WebMailWarnDomain();
    // Both settings are needed. An empty domain would match every address, as any text ends with
    // the empty string.
    if (name.isEmpty() || domain.isEmpty()) return;
    // A warning about an address that stays: it stops no save.
    if (htField[FMail]->Text().trimmed().endsWith(domain, Qt::CaseInsensitive))
        msg::showNotice(webMailNotice(name), QString(), msg::vbInformation);
}

void FrmOffice_save::save()
{
    // A refused or failed save leaves the window open with the entries untouched by the steps
    // below.
    if (!RunSaveSteps([this] { return saveSteps(); }, kUnit)) return;
    // The steps after a written save: the added record or the login office's
    // name, the owner, the notice.
    const QString name = htField[FName]->Text();
    if (m_mode == pick::kModeNew) {
        // The NUL separates code and name without clashing with any character typed into the name.
        // The box already holds the code really stored, since saveSteps wrote it back.
        m_addedRec = htField[FCode]->Text() + QChar(0) + name;
    } else if (long(LeadingNumber(htField[FCode]->Text())) == g_nOfficeCode && !g_bStarting) {
        ShowOfficeNameInMain(name);
        g_sOfficeName = name;
    }
    // Nothing happens if the owner is gone, was never given or is not a BPlaceOwner. This must
    // come before FinishSave, which can clear the boxes the owner reads.
    if (auto* owner = dynamic_cast<pick::BPlaceOwner*>(m_owner.data())) owner->SyncUpdateBPlace(this, m_mode);
    // The document windows open elsewhere show the office as it is now stored.
    pick::TellDocumentWindowsOfficeSaved(this, m_mode, m_owner.data());
    FinishSave(this, chkContinueAdd, [this] { ClearFields(); });
}

bool FrmOffice_save::saveSteps()
{
    // The checks run from the name to the code, the business number and the mail address; the
    // first one that fails ends the save before anything is written.
    if (CheckRequired(htField[FName], QStringLiteral("상호"))) return false;
    bool autoCode = false;
    if (m_mode == pick::kModeNew) {
        if (chkAutoCode->isChecked()) {
            // The next free code is fetched at the moment of saving, not when the window opens,
            // which keeps the time short in which another user could take it.
            htField[FCode]->setText(QString::number(GetNextNo(QStringLiteral("office"), QStringLiteral("code"))));
            autoCode = true;
        } else if (CheckRequired(htField[FCode], QStringLiteral("코드"), true)
                   || !NumberForSave(htField[FCode], QStringLiteral("코드"))) {
            return false;
        }
    }
    if (!takeBizNo()) return false;
    if (!ConfirmMailFormat(htField[FMail])) return false;
    // Not const, because SaveOffice may replace the code in it.
    OfficeRecord rec = collect();
    if (!SaveOffice(m_mode, rec, autoCode, &m_pending)) {
        // The earlier entry kept as stored on the user's No: shown as the server holds it.
        if (m_pending.kept()) {
            const ReadsWhereWritten asStored;
            // The boxes then show the stored office, but the result is still false: the owner is
            // not told and the window stays open.
            DispRec(m_pending.key().toLong());
        }
        return false;
    }
    // The code actually stored (another user may have taken the first one).
    htField[FCode]->setText(QString::number(rec.code));
    return true;
}

} // namespace masterdata
