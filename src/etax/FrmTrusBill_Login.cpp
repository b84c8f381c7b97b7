/*
 * Logs a member in at the relay server through modTrusBill::TrusBillLogin and opens the relay's
 * web pages for sign-up, charges and information. The constructor loads the saved ID, the tick
 * and, if ticked, the password, and connects its handlers after that. ID and tick are saved as
 * soon as the user changes them, the password after an accepted login. Page addresses are built
 * from the configured site, and an empty address travels through the helpers until OpenURL ignores
 * it.
 */
#include "etax/FrmTrusBill_Login.h"

#include "core/settings/ProtectedSetting.h"
#include "core/settings/ServiceSettings.h"
#include "core/ui/MsgBox.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modGoURL.h"
#include "core/ui/modWinApi.h"
#include "etax/modTrusBill.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kApp = QString::fromUtf8(modTrusBill::kSettingsApp);
const QString kSection = QString::fromUtf8(modTrusBill::kSettingsSection);
const QString kRecentID = QStringLiteral("RecentID");
const QString kSavePWD = QStringLiteral("SavePWD");
const QString kPasswd = QStringLiteral("passwd");

// The page path of the relay's site the sign-up returns to, as hexadecimal ASCII.
const QString kJoinQuery = QStringLiteral("?&_origin=2f636f6d6d6f6e2f636f72702f4d61696e2e6a7370&Biz_R=");

// The index is the label's number in the "Label1" control array, not its place in the window; each
// call therefore needs its own number.
QLabel* makeLabel(QWidget* parent, int index, const QString& text)
{
    auto* l = new QLabel(text, parent);
    MakeCtlArrayMember(l, QStringLiteral("Label1"), index);
    return l;
}

} // namespace

FrmTrusBill_Login::FrmTrusBill_Login(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QString::fromUtf8(modTrusBill::kLoginWindow));
    setWindowTitle(QStringLiteral("전자계산서 로그인"));
    setWindowIcon(QApplication::windowIcon());

    auto* root = new QVBoxLayout(this);
    for (const auto& [index, text] : {std::pair{3, "국세청 신고용 전자세금계산서를 발행합니다."},
                                      std::pair{4, "금융결제원(Trusbill)중계서버를 거쳐 국세청에 신고되며"},
                                      std::pair{7, "회원정보,전자계산서 정보는 [금융결제원]서버에 저장됩니다."}})
        root->addWidget(makeLabel(this, index, QString::fromUtf8(text)));

    auto* pages = new QHBoxLayout;
    btnJoin = new QPushButton(QStringLiteral("신규 회원가입"), this);
    btnJoin->setObjectName(QStringLiteral("btnJoin"));
    btnCharge = new QPushButton(QStringLiteral("이용 요금안내"), this);
    btnCharge->setObjectName(QStringLiteral("btnCharge"));
    btnInfo = new QPushButton(QStringLiteral("전자계산서 정보"), this);
    btnInfo->setObjectName(QStringLiteral("btnInfo"));
    for (QPushButton* b : {btnJoin, btnCharge, btnInfo}) {
        // Keeps Enter from pressing one of these buttons through the dialog; the two text boxes
        // handle Enter in eventFilter.
        b->setAutoDefault(false);
        pages->addWidget(b);
    }
    root->addLayout(pages);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* box = new QVBoxLayout(frame);
    box->addWidget(makeLabel(frame, 2, QStringLiteral("Trusbill 회원아이디와 비밀번호를 입력하세요.")));
    auto* rows = new QGridLayout;
    rows->addWidget(makeLabel(frame, 0, QStringLiteral("아이디(ID):")), 0, 0);
    txtID = new QLineEdit(frame);
    txtID->setObjectName(QStringLiteral("txtID"));
    rows->addWidget(txtID, 0, 1);
    rows->addWidget(makeLabel(frame, 1, QStringLiteral("비밀번호:")), 1, 0);
    txtPwd = new QLineEdit(frame);
    txtPwd->setObjectName(QStringLiteral("txtPwd"));
    txtPwd->setEchoMode(QLineEdit::Password);
    rows->addWidget(txtPwd, 1, 1);
    chkSavePwd = new QCheckBox(QStringLiteral("암호저장"), frame);
    chkSavePwd->setObjectName(QStringLiteral("chkSavePwd"));
    rows->addWidget(chkSavePwd, 1, 2);
    box->addLayout(rows);
    for (QLineEdit* e : {txtID, txtPwd}) {
        e->setStyleSheet(QStringLiteral("QLineEdit { background-color: #EEFFEE; }"));
        // Both boxes report their key presses to eventFilter, which gives Enter a different
        // meaning in each.
        e->installEventFilter(this);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnLogin = new QPushButton(QStringLiteral("로그인(&O)"), frame);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), frame);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {btnLogin, btnClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    box->addLayout(buttons);
    root->addWidget(frame);

    lblInfo1 = new QLabel(QStringLiteral("[로그인]->[인증서암호]를 입력하면 전자계산서가 발행됩니다."), this);
    lblInfo1->setObjectName(QStringLiteral("lblInfo1"));
    lblInfo1->setStyleSheet(QStringLiteral("color: #0000FF;"));
    // The hint comes and goes without moving the rest of the window.
    QSizePolicy keep = lblInfo1->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    lblInfo1->setSizePolicy(keep);
    root->addWidget(lblInfo1);
    auto* notice = new QLabel(QStringLiteral("전자계산서 발행은 안전하고 편리한 [금융결제원]서버를 이용합니다."), this);
    notice->setObjectName(QStringLiteral("Label2"));
    notice->setStyleSheet(QStringLiteral("color: #FF0000;"));
    root->addWidget(notice);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    root->addWidget(line);
    root->addWidget(makeLabel(this, 5, QStringLiteral("※ 2009-12-15일 이후로는 국세청 실서버 연동을 위해")));
    root->addWidget(makeLabel(this, 6, QStringLiteral("새버전으로 반드시 업그레이드 하셔야 합니다.")));

    // This order also serves Enter in the ID box: eventFilter calls focusNextChild, which has to
    // land in the password box.
    setTabOrder(txtID, txtPwd);
    setTabOrder(txtPwd, chkSavePwd);
    setTabOrder(chkSavePwd, btnLogin);
    setTabOrder(btnLogin, btnClose);

    // Load: nothing written yet, since the window is not visible.
    setCertFlag(0);
    txtID->setText(settings::GetSetting(kApp, kSection, kRecentID));
    // A missing value counts as "0", and a text that is not a number converts to 0 as well, so
    // both leave the box unticked.
    chkSavePwd->setChecked(settings::GetSetting(kApp, kSection, kSavePWD, QStringLiteral("0")).trimmed().toInt() != 0);
    // An unticked box leaves the password field empty, whatever the store holds.
    if (chkSavePwd->isChecked()) txtPwd->setText(GetProtectedSetting(kApp, kSection, kPasswd));

    connect(txtID, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Saved at each change of the text, so the ID is remembered even if no login follows.
        if (isVisible()) settings::SaveSetting(kApp, kSection, kRecentID, text);
    });
    // Bound to clicked, not toggled, so that a setChecked from code writes nothing and deletes no
    // saved password.
    connect(chkSavePwd, &QCheckBox::clicked, this, [this](bool on) {
        if (!isVisible()) return;
        settings::SaveSetting(kApp, kSection, kSavePWD, on ? QStringLiteral("1") : QStringLiteral("0"));
        // A password is remembered only once the relay has accepted it; unticking forgets it at once.
        if (!on) SaveProtectedSetting(kApp, kSection, kPasswd, QString());
    });
    connect(btnLogin, &QPushButton::clicked, this, &FrmTrusBill_Login::tryLogin);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // The address is built at the click, so the site setting is read anew each time.
    connect(btnCharge, &QPushButton::clicked, this, [this] { OpenURL(SiteAddress(QStringLiteral("/use/use3.jsp"))); });
    connect(btnJoin, &QPushButton::clicked, this, [this] { OpenURL(JoinAddress()); });
    connect(btnInfo, &QPushButton::clicked, this, &FrmTrusBill_Login::showInfoMenu);

    setFixedSize(sizeHint());
}

void FrmTrusBill_Login::setCertFlag(int flag)
{
    // The flag is kept for tryLogin, which hands it to the relay login; the blue hint about the
    // certificate password shows for the value 1 and is hidden for any other.
    m_certFlag = flag;
    lblInfo1->setVisible(flag == 1);
}

QString FrmTrusBill_Login::SiteAddress(const QString& path)
{
    QString site = ConfigSetting(QStringLiteral("TrusBillURL"), "").trimmed();
    // Without a configured site the answer is empty, not a bare path, so callers can test for it.
    if (site.isEmpty()) return QString();
    while (site.endsWith(QLatin1Char('/'))) site.chop(1);
    // The trailing slashes are gone and each path begins with one, so "host//" and "/use/use3.jsp"
    // join to "host/use/use3.jsp".
    return site + path;
}

QString FrmTrusBill_Login::JoinAddress()
{
    const QString site = SiteAddress(QStringLiteral("/install_check_nomember.jsp"));
    if (site.isEmpty()) return QString();
    const QString bizNo = ConfigSetting(QStringLiteral("TrusBillJoinBizNo"), "").trimmed();
    // Percent-encoding keeps a character such as "&" in the setting from starting a new query
    // field. Digits and hyphens pass unchanged, so "123-45-67890" stays as it is; an empty number
    // leaves the last field blank.
    return site + kJoinQuery + QString::fromLatin1(QUrl::toPercentEncoding(bizNo));
}

QString FrmTrusBill_Login::InfoAddress(int command)
{
    // The commands match the leading numbers of the entries in showInfoMenu, so both have to
    // change together. Any other value gives an empty address, which opens nothing.
    switch (command) {
    case 1: return SiteAddress(QStringLiteral("/service/service4.jsp"));
    case 2: return SiteAddress(QStringLiteral("/service/service1.jsp"));
    case 3: return SiteAddress(QStringLiteral("/introduction/introduction1.jsp"));
    default: return QString();
    }
}

void FrmTrusBill_Login::OpenURL(const QString& address)
{
    // Without a site there is no page to open.
    if (address.isEmpty()) return;
    OpenURLInBrowser(address);
}

void FrmTrusBill_Login::showInfoMenu()
{
    // For example, command 2, the entry marked 02, leads to service1.jsp. The menu's answer goes
    // straight into InfoAddress without a test of its own.
    OpenURL(InfoAddress(ShowPopupMenu(btnInfo, {QStringLiteral("01법제화란?"), QStringLiteral("02TrusBill이란?"),
                                                QStringLiteral("03이용효과")})));
}

void FrmTrusBill_Login::tryLogin()
{
    // The ID is checked first, so with both boxes empty the user is sent to the ID. The texts are
    // not trimmed: a single blank counts as input.
    if (txtID->text().isEmpty()) {
        msg::showBox(QStringLiteral("아이디를 입력해 주세요."), QString(), msg::vbOKOnly);
        txtID->setFocus();
        return;
    }
    if (txtPwd->text().isEmpty()) {
        msg::showBox(QStringLiteral("비밀번호를 입력해 주세요."), QString(), msg::vbOKOnly);
        txtPwd->setFocus();
        return;
    }
    // Disabled for the length of the call, so that neither a click nor Enter in the password box
    // can start a second login meanwhile.
    btnLogin->setEnabled(false);
    const bool ok = modTrusBill::TrusBillLogin(txtID->text(), txtPwd->text(), m_certFlag);
    if (ok) {
        // Stored before the window closes and only with the tick set; a refused password never
        // reaches the store.
        if (chkSavePwd->isChecked()) SaveProtectedSetting(kApp, kSection, kPasswd, txtPwd->text());
        accept();
        return;
    }
    // The relay has shown its message, when it gave one; the typed values stay.
    btnLogin->setEnabled(true);
}

bool FrmTrusBill_Login::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main Enter key, Key_Enter the one on the number pad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtID) {
                focusNextChild();
                return true;
            }
            if (watched == txtPwd) {
                // While a login is running the button is disabled and Enter does nothing; it is
                // still swallowed, so the dialog does not see it.
                if (btnLogin->isEnabled()) btnLogin->click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmTrusBill_Login::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres on the area the taskbar leaves free; the offset comes from the window's inner
    // rectangle, without its title bar.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}
